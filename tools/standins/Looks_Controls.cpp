// Looks of controls and boards: button, icon, label, panel, tag, backdrop,
// bar, gauge, charmap.
#include "Looks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace standins::looks {

void button(Painter& p, const std::string& text, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(w, h) * 0.3f;
    Rgba c = m.colourOr(kPalette[4].colour);
    float sink = m.pressed ? std::max(1.0f, h * 0.04f) : 0;
    p.roundRect(1, 1 + sink, w - 2, h - 2 - sink, r, darker(c, 0.45f));
    float b = std::max(2.0f, std::min(w, h) * 0.06f);
    p.roundRect(1 + b, 1 + b + sink, w - 2 - 2 * b, h - 2 - 2 * b - sink, r - b, c);
    p.roundRect(1 + b * 2, 1 + b * 1.5f + sink, w - 2 - 4 * b, (h - 2) * 0.38f, r - b, lighter(c).withAlpha(0.45f));
    float pad = std::max(3.0f, h * 0.12f);
    p.text(text, pad, pad + sink, w - 2 * pad, h - 2 * pad, m.off ? Rgba{0.85f, 0.85f, 0.85f, 1} : kWhite, kInk);
}

void icon(Painter& p, const std::string& text, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(w, h) / 2 - 1;
    Rgba c = m.colourOr(kPalette[8].colour);
    p.ellipse(w / 2, h / 2, r, r, darker(c, 0.45f));
    p.ellipse(w / 2, h / 2, r * 0.88f, r * 0.88f, c);
    p.ellipse(w / 2, h / 2 - r * 0.3f, r * 0.6f, r * 0.4f, lighter(c).withAlpha(0.35f));
    p.text(text, w / 2 - r * 0.72f, h / 2 - r * 0.6f, r * 1.44f, r * 1.2f, kWhite, kInk);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        lines.push_back(text.substr(start, bar - start));
    lines.push_back(text.substr(start));
    return lines;
}

// "line|line": stacked, each in an equal share of the height, so a name
// too long for a narrow box reads in two lines instead of shrinking. With
// the right modifier the words keep to the right part of the picture (from
// 45% of its width), clear of what the screen shows beside its left edge.
void label(Painter& p, const std::string& text, const Mods& m) {
    const std::vector<std::string> lines = splitLines(text);
    const float share = (H(p) - 2) / static_cast<float>(lines.size());
    const float x0 = m.direction == "right" ? std::floor(W(p) * 0.45f) : 1, w = W(p) - 1 - x0;
    int size = 0;
    for (const std::string& line : lines) {
        int fit = p.fittedSize(line, w, share);
        size = size ? std::min(size, fit) : fit;
    }
    for (size_t i = 0; i < lines.size(); ++i)
        p.text(lines[i], x0, 1 + share * static_cast<float>(i), w, share, m.colourOr(kPalette[2].colour), kInk, true, size);
}

// "Title|line|line@Y": lines after the title sit evenly below it, or with
// "@Y" centred on the panel's row Y (pixels from its top), in its left part;
// "@Y:W" puts that line in a column W wide at the panel's left edge, beside
// what the screen lays over the rest of the row (a bar); "@Y:W:H" also
// gives the row's height; "@Y<X" ends the line at X, for a caption whose
// value the screen writes just right of it; "@Y:X0-X1" puts it between X0
// and X1. A line whose words are "$" is a coin in its place.

namespace {

void panelBody(Painter& p, const std::vector<std::string>& lines, float y0, float top, float b) {
    float w = W(p), h = H(p), lineH = std::min(34.0f, (h - y0) / 12);
    size_t plain = 0;
    for (size_t i = 1; i < lines.size(); ++i) plain += lines[i].find('@') == std::string::npos;
    size_t n = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        size_t at = line.find('@');
        if (at != std::string::npos) {
            float y = y0 + static_cast<float>(std::atof(line.c_str() + at + 1));
            size_t end = line.find('<', at);
            if (end != std::string::npos) {
                const std::string words = line.substr(0, at);
                const float right = static_cast<float>(std::atof(line.c_str() + end + 1));
                const int size = p.fittedSize(words, right - b * 2, lineH);
                const float wide = std::min(right - b * 2, p.textWidth(words, size) + 2);
                p.text(words, right - wide, y - lineH / 2, wide, lineH, kWhite, kInk, true, size);
                continue;
            }
            size_t colon = line.find(':', at);
            if (colon != std::string::npos) {
                const char* column = line.c_str() + colon + 1;
                float left = b * 2, right = static_cast<float>(std::atof(column)), rowH = std::min(30.0f, (h - y0) / 6);
                size_t tall = line.find(':', colon + 1), dash = line.find('-', colon + 1);
                if (dash != std::string::npos && dash < tall) {
                    left = right;
                    right = static_cast<float>(std::atof(line.c_str() + dash + 1));
                }
                if (tall != std::string::npos) rowH = static_cast<float>(std::atof(line.c_str() + tall + 1));
                if (line.substr(0, at) == "$")
                    coinAt(p, (left + right) / 2, y, std::min(right - left, rowH) / 2 - 1);
                else
                    p.text(line.substr(0, at), left, y - rowH / 2, right - left, rowH, kWhite, kInk);
                continue;
            }
            p.text(line.substr(0, at), w * 0.06f, y - lineH / 2, w * 0.36f, lineH, kWhite, kInk);
            continue;
        }
        float step = (h - top - b * 2) / static_cast<float>(plain + 1);
        p.text(line, b * 3, top + step * static_cast<float>(++n) - lineH / 2, w - 6 * b, lineH, kWhite, kInk);
    }
}

}  // namespace

// A side modifier puts a short panel's word at that end, leaving room for
// what the screen lays over the rest (a boss's bar, a counter): left or
// right in a third of its width, up or down as a small caption. A number is
// a see-through margin above the board: the picture's box reaches a button
// the screen hangs below its middle while the board stays clear of what
// lies above.
void panel(Painter& p, const std::string& text, const Mods& m) {
    const float y0 = std::clamp(static_cast<float>(m.number(0, 0)), 0.0f, std::max(0.0f, H(p) - 40));
    float w = W(p), h = H(p) - y0, r = std::min(18.0f, std::min(w, h) * 0.2f);
    Rgba c = m.colourOr(kPalette[9].colour);
    float b = std::max(2.0f, std::min(6.0f, std::min(w, h) * 0.05f));
    p.roundRect(0, y0, w, h, r, lighter(c, 0.5f).withAlpha(0.95f));
    p.roundRect(b, y0 + b, w - 2 * b, h - 2 * b, r - b, c.withAlpha(0.9f));
    const std::vector<std::string> lines = splitLines(text);
    const std::string& title = lines[0];
    if (h < 260 && lines.size() == 1) {
        if (m.direction == "right") return void(p.text(title, w * 0.62f, y0 + b * 2, w * 0.36f - 2 * b, h - 4 * b, kWhite, kInk));
        if (m.direction == "left") return void(p.text(title, b * 2, y0 + b * 2, w * 0.36f, h - 4 * b, kWhite, kInk));
        // a caption along the top or bottom edge, over the counter laid on the rest
        float caption = std::min(20.0f, h * 0.4f);
        if (m.direction == "up") return void(p.text(title, b * 2, y0 + b, w - 4 * b, caption, kPalette[2].colour, kInk));
        if (m.direction == "down")
            return void(p.text(title, b * 2, y0 + h - b - caption, w - 4 * b, caption, kPalette[2].colour, kInk));
        p.text(title, b * 2, y0 + b * 2, w - 4 * b, h - 4 * b, kWhite, kInk);
        return;
    }
    float band = std::min(44.0f, h * 0.16f);
    if (!title.empty()) {
        p.roundRect(b * 2, y0 + b * 2, w - 4 * b, band, r - b, darker(c, 0.7f));
        p.text(title, b * 3, y0 + b * 2, w - 6 * b, band, kPalette[2].colour, kInk);
    }
    panelBody(p, lines, y0, y0 + b * 2 + band, b);
}

// A see-through frame with a word on a banner at its foot: something to tap.
void tag(Painter& p, const std::string& text, const Mods& m) {
    float w = W(p), h = H(p), t = std::max(2.0f, std::min(5.0f, std::min(w, h) * 0.04f));
    Rgba c = m.colourOr(kPalette[3].colour);
    p.roundFrame(0, 0, w, h, std::min(w, h) * 0.12f, t, c);
    float bh = std::min(40.0f, h * 0.3f), bw = std::min(w * 0.7f, bh * 3.2f);
    p.roundRect(w / 2 - bw / 2, h - bh - t, bw, bh, bh * 0.3f, darker(c, 0.45f));
    p.roundRect(w / 2 - bw / 2 + t, h - bh, bw - 2 * t, bh - 2 * t, bh * 0.25f, c);
    p.text(text, w / 2 - bw / 2 + 2 * t, h - bh + t, bw - 4 * t, bh - 4 * t, kWhite, kInk);
}

void backdrop(Painter& p, const std::string& text, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[9].colour);
    const int bands = 24;
    for (int i = 0; i < bands; ++i) {
        float t = static_cast<float>(i) / (bands - 1);
        p.rect(0, h * static_cast<float>(i) / bands, w, h / bands + 1, lighter(c, 0.25f * (1 - t)));
    }
    if (!text.empty()) p.text(text, w * 0.1f, h * 0.02f, w * 0.8f, std::min(h * 0.08f, 60.0f), lighter(c, 0.5f).withAlpha(0.5f), Rgba{0, 0, 0, 0});
}

void bar(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), r = h / 2;
    Rgba c = m.colourOr(kPalette[0].colour);
    p.roundRect(0, 0, w, h, r, darker(c, 0.4f));
    float b = std::max(1.0f, h * 0.15f);
    p.roundRect(b, b, w - 2 * b, h - 2 * b, r - b, c);
    p.roundRect(b * 2, b * 1.5f, w - 4 * b, (h - 2 * b) * 0.35f, r - b, lighter(c, 0.5f).withAlpha(0.5f));
}

// A bar that names what it measures at its left end, which stays in sight
// as the screen shortens the bar from the right.
void gauge(Painter& p, const std::string& text, const Mods& m) {
    bar(p, m);
    float h = H(p);
    p.text(text, h * 0.4f, 0, std::min(W(p) - h * 0.8f, h * 3), h, kWhite, kInk);
}

// text: "CELLW CELLH FIRSTCHAR"; the characters fill the picture's cells.
void charmap(Painter& p, const std::string& text, const Mods& m) {
    int cw = 0, ch = 0;
    char first = ' ';
    if (std::sscanf(text.c_str(), "%d %d %c", &cw, &ch, &first) != 3 || cw <= 0 || ch <= 0) return;
    int columns = p.width() / cw, rows = p.height() / ch;
    for (int i = 0; i < columns * rows; ++i) {
        int c = first + i;
        if (c > 126) break;
        std::string s(1, static_cast<char>(c));
        p.text(s, static_cast<float>(i % columns * cw), static_cast<float>(i / columns * ch), static_cast<float>(cw),
               static_cast<float>(ch), m.colourOr(kWhite), kInk);
    }
}

}  // namespace standins::looks
