/*
 * Keeps a text with its style and box, and works out a content size without measuring the real
 * font. Creation and each change of text or dimensions end in updateSize(), and draw() passes the
 * resulting box to the canvas, which does the drawing. dimensions_.width and style_.wrapWidth must
 * stay equal, because the estimate wraps by the first and the canvas is given the second.
 */
#include "scene/LabelTTF.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "scene/TextWrap.h"
#include "scene/Utf8.h"

namespace engine {
namespace {
constexpr float kWideEm = 1.0f, kNarrowEm = 0.55f, kLineSpacing = 1.2f, kDefaultSize = 20;

// Treats each axis on its own: a NaN, infinite, zero or negative value becomes 0, meaning "not
// given", so (-5, 40) becomes (0, 40).
Size sanitized(Size s) {
    auto ok = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    return Size(ok(s.width), ok(s.height));
}
}  // namespace

LabelTTF::LabelTTF() { anchor_ = {0.5f, 0.5f}; }

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(0, 0), HAlign::Center, VAlign::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                           HAlign hAlign, VAlign vAlign) {
    auto* l = new LabelTTF();
    l->autorelease();
    // isfinite also stops NaN and infinity, which would otherwise spread through the estimate into
    // the content size.
    if (!(std::isfinite(fontSize) && fontSize > 0)) {
        logLine("text label \"%s\": font size %g is not positive; using %g", text.c_str(),
                static_cast<double>(fontSize), static_cast<double>(kDefaultSize));
        fontSize = kDefaultSize;
    }
    l->text_ = text;
    l->style_ = TextStyle{fontName, fontSize, hAlign, vAlign};
    l->dimensions_ = sanitized(dimensions);
    l->style_.wrapWidth = l->dimensions_.width;
    l->updateSize();
    return l;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateSize();
}

void LabelTTF::setDimensions(Size dimensions) {
    dimensions_ = sanitized(dimensions);
    style_.wrapWidth = dimensions_.width;
    updateSize();
}

// The same measure function serves for wrapping and for finding the widest line, so both agree. At
// size 20, "abc" is 3 x 11 = 33 wide and, as one line, 24 high.
Size LabelTTF::estimateSize(const std::string& text, float fontSize, float wrapWidth) {
    auto measure = [fontSize](const std::string& line) {
        float w = 0;
        for (char32_t c : utf8::decode(line)) w += (utf8::isWide(c) ? kWideEm : kNarrowEm) * fontSize;
        return w;
    };
    std::vector<std::string> lines = wrapLines(text, wrapWidth, measure);
    float widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, measure(line));
    return Size(widest, fontSize * kLineSpacing * static_cast<float>(lines.size()));
}

void LabelTTF::updateSize() {
    Size est = estimateSize(text_, style_.size, dimensions_.width);
    // Each axis chooses separately: dimensions (100, 0) at size 20 with text that wraps to two
    // lines give 100 x 48.
    setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : est.width,
                        dimensions_.height > 0 ? dimensions_.height : est.height));
}

void LabelTTF::draw(Canvas& canvas, const Affine& world) {
    if (text_.empty()) return;
    canvas.drawText(text_, style_, Rect(0, 0, size_.width, size_.height), world,
                    Color4{color_.r, color_.g, color_.b, opacity_});
}

}  // namespace engine
