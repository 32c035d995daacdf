// MissingPicture: what is drawn where a picture is not there (or does not
// decode): a box of the quad in a colour made from the piece's name, a
// darker outline, and the name. The one drawing of it for every canvas.
//
// Owns nothing. Depends on: render/TextRaster (the name's request),
// scene/Canvas (ImagePiece).
// Decisions:
// - The colour comes from the name by FNV-1a, so it is the same on every
//   run and machine (screenshots stay comparable).
// - The outline is one output pixel wide, inside the box, drawn with fills
//   so it turns and mirrors with the box: an opaque box is the outline's
//   colour with the box's inside it, a see-through one a fill and four
//   strips.
// - The name is a label for people: upright and unscaled (12 points,
//   smaller whole pixel sizes when the box is narrow, none below 7 pixels)
//   on the box's centre, whatever the box's turn or mirror. On an opaque
//   upright box that holds it, it is text on the box's colour (a plain copy).
// - The sprite frame cache has already reported a missing name; nothing
//   here reports it again.
#pragma once
#include <cstdint>
#include <string>

#include "base/Geometry.h"
#include "render/TextRaster.h"
#include "scene/Canvas.h"

namespace engine {

class MissingPicture {
public:
    // What a canvas lends the stand-in to draw with.
    class Target {
    public:
        virtual ~Target() = default;
        virtual void fill(const Rect& quad, const Affine& world, Color4 color) = 0;
        // The pixel size of the text asked for; false when it cannot be drawn.
        virtual bool textSize(const TextRequest& text, int& width, int& height) = 0;
        // The text with its top left at output pixel (x, y), at this opacity.
        virtual void drawTextAt(const TextRequest& text, int x, int y, uint8_t opacity) = 0;
    };

    // The stand-in colour for a picture name (opaque).
    static Color4 standInColor(const std::string& name);
    // A piece's stand-in box colour under a tint (its name's, or its file's).
    static Color4 fillColor(const ImagePiece& image, Color4 tint);
    // `textScale`: output pixels per design point.
    static void draw(Target& target, const ImagePiece& image, const Rect& quad, const Affine& world, Color4 tint,
                     float textScale);
};

}  // namespace engine
