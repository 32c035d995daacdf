/*
 * Turns a string into a list of placed glyph boxes and draws that list. create() and the setters
 * store their values and end in layout(), which splits the text into lines, measures them and
 * rebuilds placed_, lines_ and the content size together. draw() only replays placed_, reading
 * colour and opacity at that moment, so changing those needs no new layout, while a change to
 * text, width or alignment does.
 */
#include "scene/LabelBMFont.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "assets/BitmapFont.h"
#include "base/FaultLog.h"
#include "base/LogOnce.h"
#include "scene/Utf8.h"

namespace engine {
namespace {

using Line = std::vector<char32_t>;

// Sum of advances and kerning; characters the font lacks take no room.
float measure(const BitmapFont& font, const Line& line) {
    float w = 0;
    char32_t prev = 0;
    for (char32_t c : line) {
        const Glyph* g = font.glyph(static_cast<int>(c));
        if (!g) continue;
        // prev is the last character the font has, so a skipped one in between does not break the
        // kerning pair. layout() moves its pen by the same steps; if the two differed, centred and
        // right-aligned lines would shift.
        if (prev) w += static_cast<float>(font.kerning(static_cast<int>(prev), static_cast<int>(c)));
        w += static_cast<float>(g->xadvance);
        prev = c;
    }
    return w;
}

// Greedy wrap, one character at a time. With width 50, advances of 10 and no kerning, "ab cdef"
// overflows at 'e' (60): the line is cut at the space into "ab" and "cde", then 'f' joins the
// second line.
std::vector<Line> splitLines(const std::vector<char32_t>& text, const BitmapFont& font, float width) {
    // Starting with one empty line makes "" count as a line; a trailing '\n' likewise leaves an
    // empty last line.
    std::vector<Line> lines(1);
    for (char32_t c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.emplace_back();
            continue;
        }
        Line& cur = lines.back();
        cur.push_back(c);
        // A line of one character is never broken, so a glyph wider than the width stays alone on
        // its line.
        if (width <= 0 || cur.size() < 2 || measure(font, cur) <= width) continue;
        // Overflow: break at the last space before this glyph, else before it.
        auto space = std::find(cur.rbegin() + 1, cur.rend(), U' ');
        Line rest;
        // base() points one past the space, so base() - 1 is the space itself. A space at the very
        // start is refused as a break, since it would leave an empty line behind.
        if (space != cur.rend() && space.base() - 1 != cur.begin()) {
            auto at = space.base() - 1;
            // Copying from at + 1 drops the space: it ends up on neither line.
            rest.assign(at + 1, cur.end());
            cur.erase(at, cur.end());
        } else {
            rest.push_back(c);
            cur.pop_back();
        }
        // push_back may move the lines in memory, so cur must not be used after this.
        lines.push_back(std::move(rest));
    }
    return lines;
}

}  // namespace

LabelBMFont::LabelBMFont() { anchor_ = {0.5f, 0.5f}; }

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 HAlign alignment) {
    auto* l = new LabelBMFont();
    l->autorelease();
    l->fntFile_ = fntFile;
    // NaN, infinite, zero and negative widths all become 0, which means no wrapping.
    l->width_ = std::isfinite(width) && width > 0 ? width : 0;
    l->alignment_ = alignment;
    l->text_ = text;
    l->layout();
    return l;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelBMFont::setWidth(float width) {
    width_ = std::isfinite(width) && width > 0 ? width : 0;
    layout();
}

void LabelBMFont::setAlignment(HAlign alignment) {
    alignment_ = alignment;
    layout();
}


void LabelBMFont::layout() {
    // Cleared before the font is looked up, so a failed load leaves no old glyphs to draw and a
    // line count of 1.
    placed_.clear();
    lines_ = 1;
    // The font is looked up each time, never kept: its cache may be cleared.
    const BitmapFont* font = BitmapFont::load(fntFile_);
    if (!font) {
        setContentSize(Size(0, 0));
        return;
    }
    FaultLog missing("bitmap font " + fntFile_);
    std::vector<Line> lines = splitLines(utf8::decode(text_), *font, width_);
    lines_ = static_cast<int>(lines.size());
    float lineHeight = static_cast<float>(font->lineHeight());
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, measure(*font, l));
    Size size(width_ > 0 ? width_ : widest, lineHeight * static_cast<float>(lines_));

    for (size_t i = 0; i < lines.size(); ++i) {
        float lineTop = size.height - lineHeight * static_cast<float>(i);
        float slack = size.width - measure(*font, lines[i]);
        float x = alignment_ == HAlign::Left ? 0 : alignment_ == HAlign::Center ? slack / 2 : slack;
        char32_t prev = 0;
        for (char32_t c : lines[i]) {
            const Glyph* g = font->glyph(static_cast<int>(c));
            if (!g) {
                if (firstTimeSaid("bitmap font\n" + fntFile_ + "\n" + std::to_string(c)))
                    missing.fault(0, "no character U+%04X; skipped", static_cast<unsigned>(c));
                continue;
            }
            if (prev) x += static_cast<float>(font->kerning(static_cast<int>(prev), static_cast<int>(c)));
            prev = c;
            PlacedGlyph p;
            p.code = c;
            // The font's yoffset runs down from the line's top, while node space runs up and the
            // box starts at its lower-left corner: lineTop 40, yoffset 4 and height 12 give y =
            // 24. xoffset moves only the picture, not the pen.
            p.quad = Rect(x + static_cast<float>(g->xoffset),
                          lineTop - static_cast<float>(g->yoffset) - static_cast<float>(g->height),
                          static_cast<float>(g->width), static_cast<float>(g->height));
            p.source = Rect(static_cast<float>(g->x), static_cast<float>(g->y), static_cast<float>(g->width),
                            static_cast<float>(g->height));
            // A page number outside the font's list gives an empty name; a negative one, cast to
            // size_t, becomes huge and fails the same test.
            p.page = static_cast<size_t>(g->page) < font->pages().size() ? font->pages()[g->page] : std::string();
            x += static_cast<float>(g->xadvance);
            // A glyph with no area still moves the pen but is not stored, so glyphs() can hold
            // fewer entries than the text has characters.
            if (g->width > 0 && g->height > 0) placed_.push_back(std::move(p));
        }
    }
    setContentSize(size);
}

void LabelBMFont::draw(Canvas& canvas, const Affine& world) {
    Color4 tint{color_.r, color_.g, color_.b, opacity_};
    for (const PlacedGlyph& g : placed_) {
        ImagePiece piece{g.page, g.source, false, fntFile_};
        canvas.drawImage(piece, g.quad, world, tint, false, false);
    }
}

}  // namespace engine
