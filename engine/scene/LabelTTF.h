// LabelTTF: UTF-8 text (Chinese included) in a TrueType font, drawn by the
// canvas; the tutorial prompts, names and descriptions.
//
// Owns: its text and style. Depends on Canvas (which does the real shaping
// and drawing), Log.
// Decisions:
// - The engine core has no font rasteriser, so the content size is an
//   estimate: per line (split at '\n'), CJK and other wide code points count
//   1 em and every other code point 0.55 em; width = the widest line, height
//   = fontSize x 1.2 x lines. A text always has one line.
// - Given dimensions are the content size and the text's box. A dimension of
//   0 takes the estimate on that axis. A width wraps the text to it (at
//   spaces and between CJK characters, scene/TextWrap.h), when drawn and in
//   the height estimate. Without dimensions the text is centred in its box.
// - Anchor (0.5, 0.5); the colour is the node's (setColor), the alpha its
//   opacity. A font size that is not positive is logged and taken as 20.
#pragma once
#include <string>

#include "scene/Canvas.h"
#include "scene/Node.h"

namespace engine {

class LabelTTF : public Node {
public:
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                            HAlign hAlign, VAlign vAlign = VAlign::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return style_.font; }
    float getFontSize() const { return style_.size; }
    Size getDimensions() const { return dimensions_; }
    void setDimensions(Size dimensions);
    HAlign getHorizontalAlignment() const { return style_.hAlign; }
    VAlign getVerticalAlignment() const { return style_.vAlign; }
    const TextStyle& getStyle() const { return style_; }

    // The content size the text is given without dimensions (see above);
    // `wrapWidth` > 0 counts wrapped lines for the height.
    static Size estimateSize(const std::string& text, float fontSize, float wrapWidth = 0);

    void draw(Canvas& canvas, const Affine& world) override;

protected:
    LabelTTF();
    void updateSize();

    std::string text_;
    TextStyle style_;
    Size dimensions_;
};

}  // namespace engine
