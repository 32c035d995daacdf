// make_standins: writes the stand-in frame lists, animation sets and bitmap
// fonts that the manifests in assets/standin/ describe (format: engine/assets/
// StandIns.h), and writes them, joined, beside them as manifest.txt for the
// run-time reader, with wordboxes.txt: where each picture's words lie, for
// the tests' layout check.
//
// Usage: make_standins MANIFEST_DIR OUTDIR
// Every *.txt in MANIFEST_DIR is a manifest: manifest.txt first, then the
// others in name order. Each is read on its own (an entry never continues
// from the file before), and together they must declare each name once.
// Decisions: every frame is drawn once, in its look (tools/standins/Looks.h),
// and packed into its list's PNG atlas (see pack), at most 2048 wide; each
// picture is a PNG of its own; a bitmap font's page holds its characters
// drawn; a sound with a kind is a short WAV under its declared name (the
// audio library reads the content, not the extension). Before writing, the
// files left in OUTDIR by an earlier run are removed, so a name dropped from
// the manifest does not linger. A faulty manifest, an animation frame no
// frame list declares, a look naming nothing declared, or a name declared
// twice fails the run (and so the build).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>

#include "assets/StandIns.h"
#include "standins/Looks.h"
#include "standins/Painter.h"
#include "standins/Sounds.h"

namespace fs = std::filesystem;
using engine::StandInManifest;

namespace {
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A name that stays inside the output directory.
bool safeName(const std::string& name) {
    fs::path p(name);
    if (name.empty() || p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

bool write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) std::fprintf(stderr, "make_standins: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

std::string pair(int a, int b) { return "{" + std::to_string(a) + "," + std::to_string(b) + "}"; }

// Where each frame of a list sits in its atlas, and the atlas's size.
struct Packing {
    std::vector<std::pair<int, int>> at;
    int width = 0, height = 0;
};

// Tallest first, each frame where it rests lowest on the skyline of those
// placed, in an atlas about as wide as it is tall: an atlas is decoded whole
// when its first frame is drawn, so its empty area is launch time spent for
// nothing.
Packing pack(const StandInManifest::FrameList& list) {
    const int maxWidth = 2048, pad = 2;
    std::vector<size_t> order(list.frames.size());
    double area = 0;
    int widest = 1;
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        const auto& f = list.frames[i];
        area += static_cast<double>(f.width + pad) * (f.height + pad);
        widest = std::max(widest, f.width + pad);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return list.frames[a].height > list.frames[b].height; });
    const int width = std::min(maxWidth, std::max(widest, static_cast<int>(std::sqrt(area) * 1.1)));
    std::vector<int> skyline(static_cast<size_t>(width), 0);
    Packing p;
    p.at.resize(list.frames.size());
    for (size_t i : order) {
        const int w = std::min(width, list.frames[i].width + pad), h = list.frames[i].height + pad;
        int bestX = 0, bestY = INT32_MAX;
        for (int x = 0; x + w <= width; ++x) {
            if (x > 0 && skyline[static_cast<size_t>(x)] == skyline[static_cast<size_t>(x - 1)]) continue;
            int y = *std::max_element(skyline.begin() + x, skyline.begin() + x + w);
            if (y < bestY) bestX = x, bestY = y;
        }
        std::fill(skyline.begin() + bestX, skyline.begin() + bestX + w, bestY + h);
        p.at[i] = {bestX, bestY};
        p.width = std::max(p.width, bestX + list.frames[i].width);
        p.height = std::max(p.height, bestY + list.frames[i].height);
    }
    return p;
}

std::string frameList(const StandInManifest::FrameList& list, const Packing& packing) {
    std::ostringstream frames;
    for (size_t i = 0; i < list.frames.size(); ++i) {
        const auto& f = list.frames[i];
        const int x = packing.at[i].first, y = packing.at[i].second;
        std::string size = pair(f.width, f.height);
        frames << "    <key>" << escape(f.name) << "</key>\n    <dict>\n"
               << "      <key>frame</key><string>{" << pair(x, y) << "," << size << "}</string>\n"
               << "      <key>offset</key><string>{0,0}</string>\n"
               << "      <key>rotated</key><false/>\n"
               << "      <key>sourceColorRect</key><string>{{0,0}," << size << "}</string>\n"
               << "      <key>sourceSize</key><string>" << size << "</string>\n    </dict>\n";
    }
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- stand-in, generated by tools/make_standins from assets/standin/manifest.txt -->\n"
        << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n"
        << frames.str() << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>format</key><integer>2</integer>\n"
        << "    <key>textureFileName</key><string>" << escape(list.texture) << "</string>\n"
        << "    <key>size</key><string>" << pair(packing.width, packing.height) << "</string>\n"
        << "  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

std::string animationSet(const StandInManifest::AnimSet& set) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- stand-in, generated by tools/make_standins from assets/standin/manifest.txt -->\n"
        << "<animationset>\n";
    for (const auto& list : set.lists) out << "  <framelist file=\"" << escape(list) << "\"/>\n";
    for (const auto& a : set.anims) {
        out << "  <animation name=\"" << escape(a.name) << "\" delay=\"" << a.delay << "\" flipX=\"0\" flipY=\"0\">\n";
        for (const auto& f : a.frames) out << "    <frame name=\"" << escape(f) << "\"/>\n";
        out << "  </animation>\n";
    }
    out << "</animationset>\n";
    return out.str();
}

struct Glyph {
    int c, x, y, w, h;
};

// Printable ASCII in a 16-column grid; widths by kind of character.
std::string bitmapFont(const StandInManifest::Font& font, std::vector<Glyph>& glyphs, int& pageW, int& pageH) {
    const int s = font.size;
    const int lineHeight = static_cast<int>(std::lround(s * 1.25)), base = s;
    const int cell = s + 2, columns = 16;
    std::string page = fs::path(font.file).stem().string() + ".png";
    std::ostringstream chars;
    int count = 0;
    for (int c = 32; c < 127; ++c, ++count) {
        int w = c == ' '                    ? 0
                : (c >= '0' && c <= '9')    ? static_cast<int>(std::lround(s * 0.6))
                : (c >= 'A' && c <= 'Z')    ? static_cast<int>(std::lround(s * 0.65))
                : (c >= 'a' && c <= 'z')    ? static_cast<int>(std::lround(s * 0.55))
                                            : static_cast<int>(std::lround(s * 0.4));
        int advance = c == ' ' ? static_cast<int>(std::lround(s * 0.3)) : w + std::max(1, s / 12);
        int h = c == ' ' ? 0 : s;
        glyphs.push_back({c, (count % columns) * cell, (count / columns) * cell, w, h});
        chars << "char id=" << c << " x=" << (count % columns) * cell << " y=" << (count / columns) * cell
              << " width=" << w << " height=" << h << " xoffset=0 yoffset=" << (lineHeight - s) / 2
              << " xadvance=" << advance << " page=0 chnl=15\n";
    }
    int rows = (count + columns - 1) / columns;
    pageW = columns * cell;
    pageH = rows * cell;
    std::ostringstream out;
    out << "info face=\"standin\" size=" << s << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
        << "padding=0,0,0,0 spacing=1,1\n"
        << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << columns * cell
        << " scaleH=" << rows * cell << " pages=1 packed=0\n"
        << "page id=0 file=\"" << page << "\"\n"
        << "chars count=" << count << "\n"
        << chars.str() << "kernings count=0\n";
    return out.str();
}

// A frame in several lists is one picture of the real art: whichever list
// the game loads last serves every screen that shows it, so each copy must
// be drawn the same.
bool sameInEveryList(const StandInManifest& m) {
    bool ok = true;
    std::map<std::string, std::pair<const StandInManifest::Frame*, std::string>> first;
    for (const auto& l : m.frameLists)
        for (const auto& f : l.frames) {
            auto [it, fresh] = first.emplace(f.name, std::make_pair(&f, l.file));
            const StandInManifest::Frame& o = *it->second.first;
            if (fresh || (o.width == f.width && o.height == f.height && o.look == f.look)) continue;
            std::fprintf(stderr, "make_standins: %s differs between %s and %s (size or look)\n", f.name.c_str(),
                         it->second.second.c_str(), l.file.c_str());
            ok = false;
        }
    return ok;
}

// Names declared twice, frames drawn differently in two lists, and
// animation frames no list declares.
bool consistent(StandInManifest& m) {
    bool ok = true;
    std::set<std::string> files, frames;
    auto declare = [&](const std::string& name) {
        if (!safeName(name)) {
            std::fprintf(stderr, "make_standins: %s would be written outside the output directory\n", name.c_str());
            ok = false;
        }
        if (!files.insert(name).second) {
            std::fprintf(stderr, "make_standins: %s is declared twice\n", name.c_str());
            ok = false;
        }
    };
    for (const auto& l : m.frameLists) {
        declare(l.file);
        if (!safeName(l.texture)) {
            std::fprintf(stderr, "make_standins: %s would be written outside the output directory\n", l.texture.c_str());
            ok = false;
        }
        for (const auto& f : l.frames) frames.insert(f.name);
    }
    for (const auto& s : m.animSets) declare(s.file);
    for (const auto& f : m.fonts) declare(f.file);
    for (const auto& p : m.pictures) declare(p.first);
    for (const auto& s : m.sounds) declare(s);
    std::vector<std::string> unknown;
    if (!m.applyNamedLooks(unknown)) {
        for (const auto& u : unknown) std::fprintf(stderr, "make_standins: a look names %s, which is not declared\n", u.c_str());
        ok = false;
    }
    ok = sameInEveryList(m) && ok;
    for (const auto& s : m.animSets) {
        for (const auto& l : s.lists)
            if (!files.count(l)) {
                std::fprintf(stderr, "make_standins: %s uses %s, which is not declared\n", s.file.c_str(), l.c_str());
                ok = false;
            }
        for (const auto& a : s.anims)
            for (const auto& f : a.frames)
                if (!frames.count(f)) {
                    std::fprintf(stderr, "make_standins: %s: animation %s names frame \"%s\", in no frame list\n",
                                 s.file.c_str(), a.name.c_str(), f.c_str());
                    ok = false;
                }
    }
    return ok;
}

// RGBA rows with no PNG filter and light compression: a few times faster
// to decode than the usual settings (the first race frame decodes several
// million pixels), for files two to three times larger.
constexpr int kPngCompressionLevel = 3;

bool writeRgbaPng(SDL_Surface* rgba, const fs::path& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, kPngCompressionLevel);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_IHDR(png, info, static_cast<png_uint_32>(rgba->w), static_cast<png_uint_32>(rgba->h), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < rgba->h; ++y) png_write_row(png, static_cast<png_bytep>(rgba->pixels) + y * rgba->pitch);
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::fclose(file) == 0 && ok;
}

bool savePng(SDL_Surface* surface, const fs::path& path) {
    fs::create_directories(path.parent_path());
    SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    bool ok = rgba && writeRgbaPng(rgba, path);
    if (!ok) std::fprintf(stderr, "make_standins: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(surface);
    return ok;
}

// The words each picture carries, one line a word: "NAME\tW H\tX Y W H\tTEXT"
// (the ink box in the picture's pixels, origin top left). Only looks whose
// kind carries a text count: a digit sheet's cells, a boat's number and an
// outline's name are not words a screen puts there to be read.
struct WordBoxes {
    std::string table = "# picture\twidth height\tink x y w h\tword (written by make_standins)\n";

    void add(const std::string& name, const standins::Painter& p, const engine::StandInLook& look) {
        bool hasText = false;
        if (!standins::vocabulary().lookKind(look.kind, hasText) || !hasText || look.kind == "charmap") return;
        char numbers[96];
        for (const auto& ink : p.inkBoxes()) {
            std::snprintf(numbers, sizeof numbers, "%d %d\t%.1f %.1f %.1f %.1f", p.width(), p.height(),
                          static_cast<double>(ink.x), static_cast<double>(ink.y), static_cast<double>(ink.w),
                          static_cast<double>(ink.h));
            table += name + "\t" + numbers + "\t" + ink.text + "\n";
        }
    }
};

// Copies a drawn frame into the atlas at (x, y), replacing what is there.
void place(SDL_Surface* frame, SDL_Surface* atlas, int x, int y) {
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_Rect to{x, y, frame->w, frame->h};
    SDL_BlitSurface(frame, nullptr, atlas, &to);
}

bool writeAtlas(const StandInManifest::FrameList& list, const Packing& packing, const fs::path& path,
                WordBoxes& words) {
    SDL_Surface* atlas =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, packing.width), std::max(1, packing.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!atlas) return savePng(nullptr, path);
    SDL_FillRect(atlas, nullptr, 0);
    for (size_t i = 0; i < list.frames.size(); ++i) {
        const auto& f = list.frames[i];
        if (f.width <= 0 || f.height <= 0) continue;
        standins::Painter p(f.width, f.height);
        standins::drawLook(p, f.look, f.name);
        words.add(f.name, p, f.look);
        SDL_Surface* drawn = p.surface();
        if (drawn) place(drawn, atlas, packing.at[i].first, packing.at[i].second);
        SDL_FreeSurface(drawn);
    }
    return savePng(atlas, path);
}

bool writePicture(const std::string& name, engine::Size size, const engine::StandInLook& look, const fs::path& path,
                  WordBoxes& words) {
    standins::Painter p(std::max(1, static_cast<int>(size.width)), std::max(1, static_cast<int>(size.height)));
    standins::drawLook(p, look, name);
    words.add(name, p, look);
    return savePng(p.surface(), path);
}

// The characters themselves, white with a dark edge (a label's colour tints them).
bool writeFontPage(const std::vector<Glyph>& glyphs, int w, int h, const fs::path& path) {
    standins::Painter p(w, h);
    for (const auto& g : glyphs)
        if (g.w > 0 && g.h > 0)
            p.text(std::string(1, static_cast<char>(g.c)), static_cast<float>(g.x), static_cast<float>(g.y),
                   static_cast<float>(g.w), static_cast<float>(g.h), {1, 1, 1, 1}, {0.05f, 0.05f, 0.1f, 0.9f});
    return savePng(p.surface(), path);
}

bool writeBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    return write(path, std::string(bytes.begin(), bytes.end()));
}

// Every file this run writes, in OUTDIR's terms; false (each clash named)
// when two of them would share a name, e.g. a font's page and an atlas.
bool writtenFiles(const StandInManifest& m, std::vector<std::string>& written) {
    for (const auto& l : m.frameLists) written.insert(written.end(), {l.file, l.texture});
    for (const auto& st : m.animSets) written.push_back(st.file);
    for (const auto& f : m.fonts)
        written.insert(written.end(), {f.file, (fs::path(f.file).parent_path() / (fs::path(f.file).stem().string() + ".png")).string()});
    for (const auto& pic : m.pictures) written.push_back(pic.first);
    for (const auto& [name, kind] : m.soundKinds)
        if (!standins::soundWav(kind).empty()) written.push_back(name);
    written.insert(written.end(), {"manifest.txt", "wordboxes.txt"});
    std::set<std::string> seen;
    bool ok = true;
    for (const auto& w : written)
        if (!seen.insert(w).second) {
            std::fprintf(stderr, "make_standins: two stand-ins would be written as %s\n", w.c_str());
            ok = false;
        }
    return ok;
}

// manifest.txt first, then the other *.txt files in name order.
std::vector<fs::path> manifestFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        bool aMain = a.filename() == "manifest.txt", bMain = b.filename() == "manifest.txt";
        return aMain != bMain ? aMain : a.filename() < b.filename();
    });
    return files;
}

// Parses every manifest into `m`; `joined` gets their texts for the run-time reader.
bool readManifests(const fs::path& dir, StandInManifest& m, std::string& joined) {
    std::vector<fs::path> files = manifestFiles(dir);
    if (files.empty() || files[0].filename() != "manifest.txt") {
        std::fprintf(stderr, "make_standins: %s holds no manifest.txt\n", dir.c_str());
        return false;
    }
    bool ok = true;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            std::fprintf(stderr, "make_standins: cannot read %s\n", file.c_str());
            ok = false;
            continue;
        }
        ok = m.parse(text.str(), file.filename().string(), &standins::vocabulary()) && ok;
        joined += "# ==== " + file.filename().string() + "\n" + text.str();
        if (!joined.empty() && joined.back() != '\n') joined += '\n';
    }
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_standins MANIFEST_DIR OUTDIR\n");
        return 2;
    }
    StandInManifest m;
    std::string joined;
    if (!readManifests(argv[1], m, joined) || !consistent(m)) return 1;

    const fs::path out = argv[2];
    fs::create_directories(out);
    // Only what an earlier run wrote goes: other generators share OUTDIR.
    const fs::path listed = out / "standins.files";
    {
        std::ifstream previous(listed);
        std::string name;
        while (std::getline(previous, name))
            if (safeName(name)) fs::remove(out / name);
    }
    std::vector<std::string> written;

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "make_standins: the font library did not start: %s\n", TTF_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    standins::Painter::setFonts(BOATRACE_STANDIN_BOLD_FONT, BOATRACE_STANDIN_FONT);

    bool ok = true;
    WordBoxes words;
    if (!writtenFiles(m, written)) return 1;
    std::string list;
    for (const auto& w : written) list += w + "\n";
    ok = write(listed, list) && ok;

    for (const auto& l : m.frameLists) {
        Packing packing = pack(l);
        ok = write(out / l.file, frameList(l, packing)) && ok;
        ok = writeAtlas(l, packing, out / l.texture, words) && ok;
    }
    for (const auto& s : m.animSets) ok = write(out / s.file, animationSet(s)) && ok;
    for (const auto& f : m.fonts) {
        std::vector<Glyph> glyphs;
        int w = 0, h = 0;
        ok = write(out / f.file, bitmapFont(f, glyphs, w, h)) && ok;
        ok = writeFontPage(glyphs, w, h, out / fs::path(f.file).parent_path() / (fs::path(f.file).stem().string() + ".png")) && ok;
    }
    for (const auto& [name, size] : m.pictures) {
        auto look = m.pictureLooks.find(name);
        ok = writePicture(name, size, look == m.pictureLooks.end() ? engine::StandInLook() : look->second, out / name, words) && ok;
    }
    for (const auto& [name, kind] : m.soundKinds) {
        std::vector<unsigned char> wav = standins::soundWav(kind);
        if (!wav.empty()) ok = writeBytes(out / name, wav) && ok;
    }
    standins::Painter::closeFonts();
    TTF_Quit();
    IMG_Quit();
    ok = write(out / "manifest.txt", joined) && ok;
    ok = write(out / "wordboxes.txt", words.table) && ok;
    ok = write(out / "standins.stamp", "") && ok;
    return ok ? 0 : 1;
}
