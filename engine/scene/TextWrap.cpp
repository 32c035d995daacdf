/*
 * Splits text at newlines, cuts each line into pieces at its break chances, and packs those pieces
 * greedily into output lines. Widths come only from the caller's measure function, so the same
 * rule serves different fonts or estimates. Text is decoded to code points first and re-encoded
 * piece by piece, so a break never falls inside a multi-byte character.
 */
#include "scene/TextWrap.h"

#include <cmath>

#include "scene/Utf8.h"

namespace engine {
namespace {

// The inverse of utf8::decode for one code point: the lead byte carries the length and top bits,
// each later byte six more. U+20AC becomes E2 82 AC.
std::string encode(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// A piece between break chances: a word, one wide character, or spaces.
struct Piece {
    std::string text;
    bool spaces = false;
};

std::vector<Piece> piecesOf(const std::vector<char32_t>& line) {
    std::vector<Piece> pieces;
    bool lastWide = false;
    for (char32_t c : line) {
        bool space = c == ' ' || c == '\t';
        bool wide = utf8::isWide(c);
        // A wide character stands alone; spaces, and other characters, run together.
        bool joins = !pieces.empty() && !wide && !lastWide && pieces.back().spaces == space;
        // lastWide forces a new piece after a wide character, so "a中b" gives three pieces.
        if (!joins) pieces.push_back(Piece{"", space});
        pieces.back().text += encode(c);
        lastWide = wide;
    }
    return pieces;
}

// Greedy filling of one '\n' line.
class LineFiller {
public:
    LineFiller(float width, const TextMeasure& measure, std::vector<std::string>& out)
        : width_(width), measure_(measure), out_(out) {}

    // Spaces wait in pendingSpaces_ until the next piece fits behind them, so they never widen a
    // finished line. With width 5 and one unit per character, "ab cd efghijk" gives "ab cd",
    // "efghi", "jk".
    void add(const Piece& p) {
        if (p.spaces) {
            if (!line_.empty()) pendingSpaces_ += p.text;
            return;
        }
        std::string joined = line_ + pendingSpaces_ + p.text;
        if (line_.empty() || measure_(joined) <= width_) {
            if (line_.empty() && measure_(p.text) > width_) return breakInside(p.text);
            line_ = joined;
        } else {
            out_.push_back(line_);
            line_.clear();
            if (measure_(p.text) > width_) return breakInside(p.text);
            line_ = p.text;
        }
        pendingSpaces_.clear();
    }
    void finish() { out_.push_back(line_); }

private:
    // A word wider than the line: as many characters a line as fit (one at least).
    void breakInside(const std::string& word) {
        // add returns straight after this call and skips its own clearing, so stale spaces must go
        // here.
        pendingSpaces_.clear();
        for (char32_t c : utf8::decode(word)) {
            std::string ch = encode(c);
            if (!line_.empty() && measure_(line_ + ch) > width_) {
                out_.push_back(line_);
                line_.clear();
            }
            // The last fragment stays in line_, so following pieces can still join it.
            line_ += ch;
        }
    }

    float width_;
    const TextMeasure& measure_;
    std::vector<std::string>& out_;
    std::string line_, pendingSpaces_;
};

}  // namespace

std::vector<std::string> wrapLines(const std::string& utf8Text, float width, const TextMeasure& measure) {
    std::vector<std::string> out;
    // Starting with one line makes empty text return one empty string; a trailing newline likewise
    // adds an empty line.
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : utf8::decode(utf8Text)) {
        if (c == '\n') lines.emplace_back();
        else if (c != '\r') lines.back().push_back(c);
    }
    bool wraps = std::isfinite(width) && width > 0;
    for (const auto& line : lines) {
        if (!wraps) {
            std::string s;
            for (char32_t c : line) s += encode(c);
            out.push_back(s);
            continue;
        }
        LineFiller filler(width, measure, out);
        for (const Piece& p : piecesOf(line)) filler.add(p);
        filler.finish();
    }
    return out;
}

}  // namespace engine
