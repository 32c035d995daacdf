// LabelBMFont: text drawn glyph by glyph from a bitmap font (".fnt") and
// its page pictures; the HUD numbers and counters.
//
// Owns: its text and the laid-out glyph list (the font itself stays in
// BitmapFont's cache). Depends on BitmapFont, Canvas, FaultLog, LogOnce.
// Decisions:
// - Layout: lines split at '\n'; a line's width is the sum of its glyphs'
//   xadvance plus kerning; the content size is the widest line (or the given
//   width) by lineHeight x lines. A text always has one line, so "" is
//   0 x lineHeight. Anchor (0.5, 0.5).
// - With a width > 0, a line longer than it wraps at its last space (or
//   before the glyph that overflows when there is none) and lines are
//   aligned left, centre or right inside that width.
// - A character the font lacks is skipped (no space kept) and logged once
//   per font and character, through a FaultLog: one text lacking many logs
//   the first ones, then their count. A missing or damaged font gives an empty label
//   (the font loader logs it).
// - Each glyph is drawn as the piece of its page picture; when that picture
//   is absent the canvas shows its stand-in.
#pragma once
#include <string>
#include <vector>

#include "scene/Canvas.h"
#include "scene/Node.h"

namespace engine {

class LabelBMFont : public Node {
public:
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               HAlign alignment = HAlign::Left);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFntFile() const { return fntFile_; }
    void setWidth(float width);
    float getWidth() const { return width_; }
    void setAlignment(HAlign alignment);
    HAlign getAlignment() const { return alignment_; }

    // A glyph as laid out: its box in node space and its piece of the page.
    struct PlacedGlyph {
        char32_t code = 0;
        Rect quad;
        Rect source;
        std::string page;
    };
    const std::vector<PlacedGlyph>& glyphs() const { return placed_; }
    int lineCount() const { return lines_; }

    void draw(Canvas& canvas, const Affine& world) override;

protected:
    LabelBMFont();
    void layout();

    std::string text_, fntFile_;
    float width_ = 0;
    HAlign alignment_ = HAlign::Left;
    std::vector<PlacedGlyph> placed_;
    int lines_ = 1;
};

}  // namespace engine
