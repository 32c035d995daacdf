/*
 * Parses text-format bitmap font descriptions and caches the fonts by file name. Parsing handles
 * one line at a time by its leading tag, stops at the first bad line, and then checks what can be
 * judged only on the whole file. A font is returned complete or not at all. load() puts the result
 * in the cache, which owns the fonts; callers get plain pointers.
 */
#include "assets/BitmapFont.h"

#include <cstdlib>
#include <sstream>

#include "base/Log.h"
#include "core/FileUtils.h"

namespace engine {
namespace {
// key=value pairs of one line; values may be quoted and hold spaces.
std::map<std::string, std::string> fields(const std::string& line, size_t from) {
    // The text face="My Font" size=32 gives face as My Font and size as 32. A key given twice
    // keeps its later value.
    std::map<std::string, std::string> out;
    size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t eq = line.find('=', i);
        // Without another equals sign there is no further pair, so trailing words are ignored.
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        i = eq + 1;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            size_t end = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line as its value.
            if (end == std::string::npos) end = line.size();
            value = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = line.size();
            value = line.substr(i, end - i);
            i = end;
        }
        out[key] = value;
    }
    return out;
}

bool number(const std::map<std::string, std::string>& f, const char* key, int& out) {
    auto it = f.find(key);
    if (it == f.end() || it->second.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    // The whole text must be a decimal integer, so 1.5 fails. The range makes the cast to int fit
    // and also catches strtol's overflow results. On failure out is left alone, so defaults
    // survive.
    if (*end || v < -100000 || v > 10000000) return false;
    out = static_cast<int>(v);
    return true;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // The slash is kept: fonts/a.fnt gives fonts/, ready to have a page's file name appended.
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::map<std::string, std::unique_ptr<BitmapFont>>& cache() {
    static std::map<std::string, std::unique_ptr<BitmapFont>> c;
    return c;
}
}  // namespace

std::unique_ptr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& nameForLog) {
    auto font = std::make_unique<BitmapFont>();
    std::istringstream in(text);
    std::string line, problem;
    int lineNumber = 0;
    bool common = false;
    while (problem.empty() && std::getline(in, line)) {
        ++lineNumber;
        // A carriage return also ends the tag, so files with Windows line ends parse the same way.
        size_t end = line.find_first_of(" \t\r");
        std::string tag = line.substr(0, end);
        auto f = fields(line, end == std::string::npos ? line.size() : end);
        if (tag == "info") {
            font->face_ = f["face"];
            // The result is ignored because size is optional; a missing face likewise just becomes
            // empty.
            number(f, "size", font->size_);
        } else if (tag == "common") {
            common = number(f, "lineHeight", font->lineHeight_) && font->lineHeight_ > 0;
            if (!common || !number(f, "base", font->base_)) problem = "bad common line";
        } else if (tag == "page") {
            int id = -1;
            if (!number(f, "id", id) || id < 0 || id > 255 || f["file"].empty()) problem = "bad page line";
            else {
                // Pages may come in any order. If id 2 comes first the list grows to 3, and
                // entries 0 and 1 stay empty until declared.
                if (font->pages_.size() <= static_cast<size_t>(id)) font->pages_.resize(static_cast<size_t>(id) + 1);
                font->pages_[static_cast<size_t>(id)] = directoryOf(nameForLog) + f["file"];
            }
        } else if (tag == "char") {
            Glyph g;
            bool ok = number(f, "id", g.id) && number(f, "x", g.x) && number(f, "y", g.y) &&
                      number(f, "width", g.width) && number(f, "height", g.height) &&
                      number(f, "xoffset", g.xoffset) && number(f, "yoffset", g.yoffset) &&
                      number(f, "xadvance", g.xadvance) && g.width >= 0 && g.height >= 0;
            // The page may be left out, which keeps the glyph's default, but one that is given
            // must be a valid number.
            if (f.count("page") && !number(f, "page", g.page)) ok = false;
            if (!ok) problem = "bad char line";
            else font->glyphs_[g.id] = g;
        } else if (tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!number(f, "first", first) || !number(f, "second", second) || !number(f, "amount", amount))
                problem = "bad kerning line";
            else font->kerning_[{first, second}] = amount;
        }
    }
    if (problem.empty() && !common) problem = "no common line";
    if (problem.empty() && font->glyphs_.empty()) problem = "no characters";
    // Checked after the last line, so page lines may follow the characters that use them. An empty
    // name marks a gap in the page ids.
    for (const auto& [id, g] : font->glyphs_)
        if (problem.empty() && (g.page < 0 || static_cast<size_t>(g.page) >= font->pages_.size() ||
                                font->pages_[static_cast<size_t>(g.page)].empty()))
            problem = "character " + std::to_string(id) + " on an undeclared page";
    if (!problem.empty()) {
        // Problems starting with "bad" arise inside the loop, which then stops, so lineNumber is
        // still the faulty line. The others concern the whole file and get no number.
        if (problem.rfind("bad", 0) == 0) problem += " at line " + std::to_string(lineNumber);
        logLine("damaged bitmap font %s: %s", nameForLog.c_str(), problem.c_str());
        return nullptr;
    }
    return font;
}

const BitmapFont* BitmapFont::load(const std::string& file) {
    auto it = cache().find(file);
    // A font that failed earlier is found here as a null entry, so its file is not read or logged
    // again until the cache is cleared.
    if (it != cache().end()) return it->second.get();
    std::string text;
    std::unique_ptr<BitmapFont> font;
    if (FileUtils::shared().readAll(file, text)) font = parse(text, file);
    return (cache()[file] = std::move(font)).get();
}

// Destroys the fonts, so pointers obtained from load() or glyph() must not be used afterwards.
void BitmapFont::clearCache() { cache().clear(); }

const Glyph* BitmapFont::glyph(int id) const {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(int first, int second) const {
    // The pair is ordered: an amount for A then V says nothing about V then A. A pair not listed
    // needs no adjustment and gives 0.
    auto it = kerning_.find({first, second});
    return it == kerning_.end() ? 0 : it->second;
}

}  // namespace engine
