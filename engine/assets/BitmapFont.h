// BitmapFont: the text ".fnt" bitmap-font description (glyph boxes in page
// pictures, line metrics, kerning), read once per file and cached.
//
// Owns: the cache of parsed fonts, by file name, for the life of the process.
// Depends on FileUtils, Log.
// Decisions: lines other than info/common/page/char/kerning are ignored, as
// is the "chars count" (the char lines are what counts). A file without a
// "common" line with a positive lineHeight, without any char, with a char
// or kerning line lacking its numbers, or with a char on an undeclared page
// is damaged. Page files are relative to the font's directory. A failed load
// is logged once and remembered, so later calls return nullptr quietly.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Glyph {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

class BitmapFont {
public:
    // The cached font, or nullptr (logged) for a missing or damaged file.
    static const BitmapFont* load(const std::string& file);
    // Parses a font's text; nullptr (logged with nameForLog) when damaged.
    static std::unique_ptr<BitmapFont> parse(const std::string& text, const std::string& nameForLog);
    static void clearCache();

    const std::string& face() const { return face_; }
    int size() const { return size_; }
    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    const std::vector<std::string>& pages() const { return pages_; }
    const std::map<int, Glyph>& glyphs() const { return glyphs_; }
    const Glyph* glyph(int id) const;
    int kerning(int first, int second) const;

private:
    std::string face_;
    int size_ = 0, lineHeight_ = 0, base_ = 0;
    std::vector<std::string> pages_;
    std::map<int, Glyph> glyphs_;
    std::map<std::pair<int, int>, int> kerning_;
};

}  // namespace engine
