// The loader reads the XML in file order: map attributes and properties,
// tilesets, then layers and object groups as they come.
//
// Index:
//   [SECTION] Numbers and properties
//   [SECTION] Layer data decoding
//   [SECTION] Loader
//   [SECTION] Map, layer and group queries
#include "assets/TiledMap.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "assets/SpriteFrame.h"
#include "base/FaultLog.h"
#include "base/LogOnce.h"
#include "core/FileUtils.h"
#include "scene/Sprite.h"

namespace engine {

namespace {

// The top four bits of a raw cell value are flags and the low 28 bits the tile id: 0xA0000005 is
// tile 5 with the horizontal and diagonal flips set.
constexpr uint32_t kFlipHorizontal = 0x80000000u;
constexpr uint32_t kFlipVertical = 0x40000000u;
constexpr uint32_t kFlipDiagonal = 0x20000000u;
// placeTiles() strips this bit along with the others; orient() reads only the three flips.
constexpr uint32_t kHexTurn = 0x10000000u;
constexpr uint32_t kFlagBits = kFlipHorizontal | kFlipVertical | kFlipDiagonal | kHexTurn;
// More cells than this (a map, or all its layers together) are taken as
// damage, not as a wish for gigabytes: the game's maps have 375 a layer.
constexpr long long kMaxCells = 1 << 18;
// Counted over all layers of one map: four layers of kMaxCells, 4 * 262144 cells, just fit.
constexpr long long kMaxLayerCells = 1 << 20;
// Tile sizes, margins, spacings, picture sides and columns above this are
// damage too; below it no product of two of them overflows where it is used.
constexpr int kMaxPixels = 1 << 16;

// Zero passes, so a caller that needs a positive size, or divides by it, must test for that
// itself.
bool sane(int v) { return v >= 0 && v <= kMaxPixels; }

// "nan" and "inf" in a coordinate read as 0.
template <class T>
T finiteOr0(T v) { return std::isfinite(v) ? v : T(0); }

// Lines that are said once per file and fault, however often it loads.
bool firstTime(const std::string& file, const std::string& what) {
    // The newlines keep the three parts of the key apart, so a file name cannot run into a fault's
    // key.
    return firstTimeSaid("tiled map\n" + file + "\n" + what);
}

// `dir` must end in a slash, as directoryOf() leaves it. "maps/" and "../tiles/a.png" give
// "tiles/a.png"; an absolute name, or any name when `dir` is empty, comes back as it is.
std::string joinPath(const std::string& dir, const std::string& name) {
    if (name.empty() || name[0] == '/' || dir.empty()) return name;
    return std::filesystem::path(dir + name).lexically_normal().string();
}

// Keeps the slash: "maps/a.tmx" gives "maps/". A bare file name gives "", which makes joinPath()
// leave names alone.
std::string directoryOf(const std::string& file) {
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

// [SECTION] Numbers and properties ----------------------------------------------

std::string formatNumber(double v) {
    char buf[32];
    // Whole numbers are printed as integers because %g keeps six significant digits and would turn
    // 1234567 into 1.23457e+06. The 1e9 limit keeps the cast in range. 12.5 still prints as
    // "12.5".
    if (std::floor(v) == v && std::fabs(v) < 1e9)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Adds to `out` without clearing it. A name that is already there is overwritten, so the last of
// two equal names wins; a property without a name is skipped.
void readProperties(const tinyxml2::XMLElement* owner, PropertyMap& out) {
    const tinyxml2::XMLElement* props = owner->FirstChildElement("properties");
    if (!props) return;
    for (auto* p = props->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
        const char* name = p->Attribute("name");
        if (!name) continue;
        const char* value = p->Attribute("value");
        if (!value) value = p->GetText();  // multi-line strings are the element's text
        out[name] = value ? value : "";
    }
}

// Lets readTilesetBody() make a map entry only for tiles that have properties. Indexing the map
// for each tile would leave empty entries, and TiledMap::tileProperties() would return them
// instead of null.
bool hasProperties(const tinyxml2::XMLElement* owner) {
    const tinyxml2::XMLElement* props = owner->FirstChildElement("properties");
    return props && props->FirstChildElement("property");
}

// [SECTION] Layer data decoding ---------------------------------------------------

bool decodeBase64(const char* text, std::string& out) {
    out.clear();
    uint32_t acc = 0;
    int bits = 0, pad = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=') { ++pad; continue; }
        else return false;
        if (pad) return false;  // data after padding
        // `acc` is never cleared: bytes already written move up and out of the unsigned value, and
        // the 0xff mask below hides those still in it.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    // Only the number of '=' signs is limited here. Whether the data has the right length is found
    // by readLayerData(), which compares the byte count with the layer's cells.
    return pad <= 2;
}

// zlib or gzip (told apart by their headers), into exactly `size` bytes.
bool inflateExactly(const std::string& in, size_t size, std::string& out, std::string& why) {
    // The buffer has its final size before inflating starts and never grows, so a small file
    // cannot unpack into more memory than its layer needs.
    out.assign(size, '\0');
    z_stream zs{};
    // 15 is zlib's largest window, and adding 32 makes it detect a zlib or gzip header by itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        why = "cannot start inflating";
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(size);
    // One call with Z_FINISH is enough, since all the input and all the output space are there at
    // once. Only Z_STREAM_END means that the stream was complete and its checksum matched.
    int rc = inflate(&zs, Z_FINISH);
    size_t produced = size - zs.avail_out;
    inflateEnd(&zs);
    if (rc == Z_STREAM_END && produced == size) return true;
    // Z_BUF_ERROR means that inflate could not go on. With no output space left the data was too
    // long; with space left the input ended early.
    if (rc == Z_BUF_ERROR && zs.avail_out == 0) why = "compressed data holds more than the layer's cells";
    else if (rc == Z_STREAM_END || rc == Z_BUF_ERROR) why = "compressed data holds fewer than the layer's cells";
    else why = "compressed data is damaged";
    return false;
}

// Reads ids with their flag bits still set, in file order. True only when there are exactly
// `count` of them; on false `ids` may hold a part of the list, so the caller must not use it.
bool parseCsv(const char* text, size_t count, std::vector<uint32_t>& ids, std::string& why) {
    ids.clear();
    const char* p = text ? text : "";
    while (true) {
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
        if (!*p) break;
        // Testing for a digit first keeps out what strtoull would accept, such as a sign: "-1"
        // would otherwise wrap round to a huge number.
        if (*p < '0' || *p > '9') {
            why = "CSV data holds something that is not a tile id";
            return false;
        }
        errno = 0;
        char* end = nullptr;
        unsigned long long v = std::strtoull(p, &end, 10);
        // All 32 bits are allowed because of the flags: tile 1 mirrored horizontally is written as
        // 2147483649.
        if (errno || v > 0xFFFFFFFFull) {
            why = "CSV tile id out of range";
            return false;
        }
        ids.push_back(static_cast<uint32_t>(v));
        // Stops at one id too many. That is enough for the test after the loop to say "more", and
        // an overlong list takes no further memory.
        if (ids.size() > count) break;
        p = end;
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
        // A comma after the last id is accepted, so "1,2," gives two ids. Two commas in a row fail
        // at the digit test on the next round.
        if (*p == ',') ++p;
        else if (*p) {
            why = "CSV data holds something that is not a tile id";
            return false;
        }
    }
    if (ids.size() != count) {
        why = "CSV data holds " + std::string(ids.size() > count ? "more" : "fewer") + " ids than the layer's " +
              std::to_string(count) + " cells";
        return false;
    }
    return true;
}

// Whatever the encoding, success means exactly `count` raw ids, row by row from the top, with the
// flag bits left in for placeTiles(). On failure `why` holds the reason, without the layer's name,
// which readLayer() adds.
bool readLayerData(const tinyxml2::XMLElement* data, size_t count, std::vector<uint32_t>& ids, std::string& why) {
    if (!data) {
        why = "a layer without data";
        return false;
    }
    if (data->FirstChildElement("chunk")) {
        why = "infinite maps (data in chunks) are not read";
        return false;
    }
    const char* encoding = data->Attribute("encoding");
    const char* compression = data->Attribute("compression");
    std::string enc = encoding ? encoding : "";
    std::string comp = compression ? compression : "";
    // No encoding means one <tile> element a cell. An element without a gid counts as 0, an empty
    // cell.
    if (enc.empty()) {
        ids.clear();
        for (auto* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
            if (ids.size() == count) {
                why = "more tile elements than the layer's cells";
                return false;
            }
            ids.push_back(t->UnsignedAttribute("gid", 0));
        }
        if (ids.size() != count) {
            why = "fewer tile elements than the layer's cells";
            return false;
        }
        return true;
    }
    // GetText() gives null for an empty element; parseCsv() takes that as no ids, and the base64
    // branch below replaces it with "".
    if (enc == "csv") return parseCsv(data->GetText(), count, ids, why);
    if (enc != "base64") {
        why = "unknown data encoding \"" + quoteForLog(enc) + "\"";
        return false;
    }
    std::string bytes;
    if (!decodeBase64(data->GetText() ? data->GetText() : "", bytes)) {
        why = "bad base64 data";
        return false;
    }
    if (comp == "zlib" || comp == "gzip") {
        std::string raw;
        // Four bytes a cell. readLayer() has limited `count` to kMaxCells, so this asks for at
        // most 1 MiB.
        if (!inflateExactly(bytes, count * 4, raw, why)) return false;
        bytes.swap(raw);
    } else if (!comp.empty()) {
        why = "unknown data compression \"" + quoteForLog(comp) + "\"";
        return false;
    }
    // Uncompressed data has had no length check before this one, and the loop below reads four
    // bytes for each cell without looking.
    if (bytes.size() != count * 4) {
        why = "base64 data holds " + std::to_string(bytes.size()) + " bytes, not the layer's " +
              std::to_string(count * 4);
        return false;
    }
    ids.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
        // The file stores ids with the low byte first. Putting them together by shifts gives the
        // same result on any host: 05 00 00 80 becomes 0x80000005, tile 5 mirrored horizontally.
        ids[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    return true;
}

}  // namespace

// Reads the leading whole number and ignores what follows: "12.7" gives 12, and text without a
// number gives 0. Values outside int are held at its limits instead of wrapping.
int propertyInt(const std::string& text) {
    errno = 0;
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A missing key gives 0, just like a value of "0" or one that is no number; a caller that must
// tell them apart has to look in the map itself.
int propertyInt(const PropertyMap& p, const std::string& key) {
    auto it = p.find(key);
    return it == p.end() ? 0 : propertyInt(it->second);
}

// [SECTION] Loader -------------------------------------------------------------------

struct TiledMapLoader {
    // Not owned: createFromText() holds the reference and releases the map when reading fails.
    TiledMap* map;
    std::string file;
    FaultLog& faults;
    // The reason for a failure, logged by createFromText(). Empty after a failure means that there
    // is nothing more to log.
    std::string why;
    // The order number given to the next layer. It runs on through nested groups, so layers keep
    // their file order whatever group they are in.
    int layerCount = 0;
    long long cellsSoFar = 0;
    // Has a meaning only while unknownCells is above 0.
    uint32_t firstUnknown = 0;
    int unknownCells = 0;

    // Returns false so that a reader can store the reason and leave in one statement.
    bool fail(const std::string& text) {
        why = text;
        return false;
    }

    // Fills the map step by step and stops at the first serious fault, leaving it half filled. The
    // order matters: sizes first, since layers take their defaults and positions from them, then
    // tilesets, then layers.
    bool readMap(const tinyxml2::XMLElement* root) {
        const char* orientation = root->Attribute("orientation");
        if (orientation && std::string(orientation) != "orthogonal") {
            if (firstTime(file, "orientation"))
                faults.fault(root->GetLineNum(), "\"%s\" maps are not shown; only orthogonal ones",
                             quoteForLog(orientation).c_str());
            // The reason stays empty because the line above has its own wording and is said once
            // per file; a text here would be logged on every load.
            return fail("");
        }
        map->columns_ = root->IntAttribute("width", 0);
        map->rows_ = root->IntAttribute("height", 0);
        map->tileWidth_ = root->IntAttribute("tilewidth", 0);
        map->tileHeight_ = root->IntAttribute("tileheight", 0);
        if (root->IntAttribute("infinite", 0) != 0) return fail("infinite maps are not read");
        if (map->columns_ <= 0 || map->rows_ <= 0 || map->tileWidth_ <= 0 || map->tileHeight_ <= 0)
            return fail("the map needs positive width, height, tilewidth and tileheight");
        if (!sane(map->tileWidth_) || !sane(map->tileHeight_)) return fail("the map's tiles are too large");
        // Multiplied as long long, since two large int sides could overflow before the comparison.
        if (static_cast<long long>(map->columns_) * map->rows_ > kMaxCells) return fail("the map is too large");
        map->setContentSize(Size(float(map->columns_) * float(map->tileWidth_), float(map->rows_) * float(map->tileHeight_)));
        readProperties(root, map->properties_);
        // All tilesets must be known before readContents(), because placeTiles() looks up a frame
        // for each cell while the layers are read.
        for (auto* e = root->FirstChildElement("tileset"); e; e = e->NextSiblingElement("tileset"))
            if (!readTileset(e)) return false;
        // tilesetFor() stops at the first tileset that begins above the id, so it needs them in
        // ascending order, whatever order the file has.
        std::sort(map->tilesets_.begin(), map->tilesets_.end(),
                  [](const TiledMap::Tileset& a, const TiledMap::Tileset& b) { return a.firstId < b.firstId; });
        if (!readContents(root, true, 255)) return false;
        // Unknown ids are counted over all layers and reported in one line; they do not make the
        // load fail.
        if (unknownCells > 0 && firstTime(file, "unknown ids"))
            faults.fault(0, "%d cells hold tile ids no tileset has (the first %u); they are empty", unknownCells,
                         firstUnknown);
        return true;
    }

    // With a `source` attribute the tiles are described in a file of their own, but firstgid still
    // comes from the map's element, as it says where this map puts the tileset in its id range.
    bool readTileset(const tinyxml2::XMLElement* e) {
        TiledMap::Tileset ts;
        int64_t first = e->Int64Attribute("firstgid", 0);
        // Ids start at 1, since 0 is an empty cell, and must stay below the flag bits.
        if (first <= 0 || first > 0x0FFFFFFF) return fail("a tileset without a valid firstgid");
        ts.firstId = static_cast<uint32_t>(first);
        const char* source = e->Attribute("source");
        if (source) {
            std::string path = joinPath(directoryOf(file), source);
            std::string named = "its tileset file " + quoteForLog(path);
            std::string text;
            if (!FileUtils::shared().readAll(path, text)) return fail(named + " is missing");
            tinyxml2::XMLDocument doc;
            if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
                return fail(named + " is not readable XML (" + doc.ErrorName() + " at line " +
                            std::to_string(doc.ErrorLineNum()) + ")");
            const tinyxml2::XMLElement* root = doc.FirstChildElement("tileset");
            if (!root) return fail(named + " holds no tileset");
            // Picture names inside a tileset file are relative to that file, not to the map.
            if (!readTilesetBody(root, directoryOf(path), ts)) return false;
        } else if (!readTilesetBody(e, directoryOf(file), ts)) {
            return false;
        }
        map->tilesets_.push_back(std::move(ts));
        return true;
    }

    bool readTilesetBody(const tinyxml2::XMLElement* e, const std::string& dir, TiledMap::Tileset& ts) {
        ts.tileWidth = e->IntAttribute("tilewidth", 0);
        ts.tileHeight = e->IntAttribute("tileheight", 0);
        ts.spacing = e->IntAttribute("spacing", 0);
        ts.margin = e->IntAttribute("margin", 0);
        ts.columns = e->IntAttribute("columns", 0);
        // -1 stands for "not given". It is worked out below when the picture's size is known; if
        // it stays negative, frameFor() does not limit the local id.
        ts.tileCount = e->IntAttribute("tilecount", -1);
        if (ts.tileWidth <= 0 || ts.tileHeight <= 0) return fail("a tileset without positive tilewidth and tileheight");
        if (!sane(ts.tileWidth) || !sane(ts.tileHeight) || !sane(ts.spacing) || !sane(ts.margin) || !sane(ts.columns))
            return fail("a tileset with negative or too large sizes, margin, spacing or columns");
        if (const tinyxml2::XMLElement* image = e->FirstChildElement("image")) {
            const char* src = image->Attribute("source");
            if (!src) return fail("a tileset picture without a source");
            ts.picture = joinPath(dir, src);
            int w = image->IntAttribute("width", 0), h = image->IntAttribute("height", 0);
            if (!sane(w) || !sane(h)) return fail("a tileset picture of negative or too large size");
            // The size is needed only to work out missing columns and tile counts. If the picture
            // cannot be measured either, or is too large, both sides stay as they were and the
            // load goes on.
            if (w <= 0 || h <= 0) {
                Size s;
                std::string found = FileUtils::shared().find(ts.picture);
                if (!found.empty() && readPictureSize(found, s) && s.width <= kMaxPixels && s.height <= kMaxPixels) {
                    w = int(s.width);
                    h = int(s.height);
                }
            }
            int stepX = ts.tileWidth + ts.spacing, stepY = ts.tileHeight + ts.spacing;
            // There is no spacing after the last tile, so one is added before dividing. With a
            // width of 100, margin 1, spacing 1 and tiles of 32 this is (100 - 2 + 1) / 33 = 3
            // columns.
            if (ts.columns <= 0 && w > 0) ts.columns = std::max(0, (w - 2 * ts.margin + ts.spacing) / stepX);
            if (ts.tileCount < 0 && w > 0 && h > 0)
                ts.tileCount = int(std::min<long long>(INT_MAX, (long long)ts.columns *
                                                                      std::max(0, (h - 2 * ts.margin + ts.spacing) / stepY)));
            // frameFor() divides by the column count, so it must not stay 0 for a tileset with a
            // shared picture.
            if (ts.columns <= 0) ts.columns = 1;
        }
        for (auto* t = e->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
            int64_t id = t->Int64Attribute("id", -1);
            // These ids count from 0 within the tileset; frameFor() and tileProperties() subtract
            // firstId to get them.
            if (id < 0 || id > 0x0FFFFFFF) return fail("a tileset tile without a valid id");
            uint32_t local = static_cast<uint32_t>(id);
            if (hasProperties(t)) readProperties(t, ts.tileProperties[local]);
            // A tile may have a picture of its own, which frameFor() prefers to the tileset's
            // shared one.
            if (const tinyxml2::XMLElement* image = t->FirstChildElement("image"))
                if (const char* src = image->Attribute("source")) ts.tilePictures[local] = joinPath(dir, src);
        }
        if (ts.picture.empty() && ts.tilePictures.empty()) return fail("a tileset without pictures");
        return true;
    }

    // Layers and object groups, in file order; groups of layers are opened.
    bool readContents(const tinyxml2::XMLElement* parent, bool visible, int opacity) {
        // Elements of other kinds, such as the tilesets and properties already read, match no
        // branch and are passed over.
        for (auto* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
            std::string kind = e->Name();
            // A hidden group hides all the layers in it, however deep. Hidden layers are still
            // read and built, only not shown.
            bool shown = visible && e->IntAttribute("visible", 1) != 0;
            float fraction = e->FloatAttribute("opacity", 1.0f);
            // std::clamp lets NaN through, and rounding that to an integer has no defined result,
            // so it is replaced first.
            if (!std::isfinite(fraction)) fraction = 1.0f;
            // Opacity is multiplied down the groups and rounded at each level: a layer of 0.5 in a
            // group of 0.5 gets 255 to 128 to 64.
            int alpha = int(std::lround(opacity * std::clamp(fraction, 0.0f, 1.0f)));
            if (kind == "layer") {
                if (!readLayer(e, shown, alpha)) return false;
            } else if (kind == "objectgroup") {
                if (!readObjectGroup(e)) return false;
            } else if (kind == "group") {
                if (!readContents(e, shown, alpha)) return false;
            } else if (kind == "imagelayer") {
                if (firstTime(file, "imagelayer"))
                    faults.fault(e->GetLineNum(), "image layers are not shown (\"%s\" skipped)",
                                 quoteForLog(e->Attribute("name") ? e->Attribute("name") : "").c_str());
            }
        }
        return true;
    }

    bool readLayer(const tinyxml2::XMLElement* e, bool shown, int alpha) {
        auto* layer = new TiledLayer();
        // Done at once, so the failing returns below need no cleanup of the layer.
        layer->autorelease();
        layer->layerName_ = e->Attribute("name") ? e->Attribute("name") : "";
        // A layer without a size of its own takes the map's.
        layer->columns_ = e->IntAttribute("width", map->columns_);
        layer->rows_ = e->IntAttribute("height", map->rows_);
        if (layer->columns_ <= 0 || layer->rows_ <= 0 ||
            static_cast<long long>(layer->columns_) * layer->rows_ > kMaxCells)
            return fail("layer \"" + quoteForLog(layer->layerName_) + "\" has no valid size");
        size_t count = size_t(layer->columns_) * size_t(layer->rows_);
        // Added up before the data is decoded, so a map with too many cells is refused before this
        // layer's ids take memory.
        cellsSoFar += static_cast<long long>(count);
        if (cellsSoFar > kMaxLayerCells) return fail("the layers hold too many cells together");
        std::vector<uint32_t> raw;
        std::string fault;
        if (!readLayerData(e->FirstChildElement("data"), count, raw, fault))
            return fail("layer \"" + quoteForLog(layer->layerName_) + "\": " + fault);
        readProperties(e, layer->properties_);
        layer->setVisible(shown);
        layer->setOpacity(static_cast<uint8_t>(alpha));
        layer->setContentSize(Size(float(layer->columns_) * float(map->tileWidth_), float(layer->rows_) * float(map->tileHeight_)));
        // The file's y grows downwards and the scene's upwards, hence the minus sign.
        layer->setPosition(finiteOr0(e->FloatAttribute("offsetx", 0)), -finiteOr0(e->FloatAttribute("offsety", 0)));
        layer->setName(layer->layerName_);
        placeTiles(*layer, raw, static_cast<uint8_t>(alpha));
        map->addChild(layer, layerCount++);
        map->layers_.push_back(layer);
        return true;
    }

    // Opacity does not pass from a node to its children: each tile takes its layer's.
    void placeTiles(TiledLayer& layer, const std::vector<uint32_t>& raw, uint8_t opacity) {
        // `ids_` and `tiles_` share one index, row * columns + column with row 0 at the top. A
        // cell that is skipped below keeps 0 and null in them.
        layer.ids_.assign(raw.size(), 0);
        layer.tiles_.assign(raw.size(), nullptr);
        for (size_t i = 0; i < raw.size(); ++i) {
            // Only the plain id is stored, so tileIdAt() never returns flag bits; orient() gets
            // the raw value instead.
            uint32_t id = raw[i] & ~kFlagBits;
            if (id == 0) continue;
            SpriteFrame* frame = map->frameFor(id);
            if (!frame) {
                if (unknownCells++ == 0) firstUnknown = id;
                continue;
            }
            layer.ids_[i] = id;
            int column = int(i % size_t(layer.columns_)), row = int(i / size_t(layer.columns_));
            Sprite* tile = Sprite::createWithSpriteFrame(frame);
            tile->setAnchorPoint(Vec2(0, 0));
            // Turns the file's rows from the top into heights from the bottom: with 10 rows of 32
            // pixels, row 0 lies at y 288 and row 9 at 0. The corner anchor makes a tile larger
            // than its cell reach up and to the right.
            tile->setPosition(float(column) * float(map->tileWidth_), float(layer.rows_ - 1 - row) * float(map->tileHeight_));
            // Must follow setPosition(), since a diagonal flip moves the tile from the place it
            // has then.
            orient(*tile, raw[i]);
            tile->setOpacity(opacity);
            layer.addChild(tile);
            layer.tiles_[i] = tile;
        }
    }

    // The file's flips: the picture is mirrored along its diagonal first, then
    // horizontally, then vertically. The diagonal is a quarter turn clockwise
    // about the centre after the sprite's own mirroring, which then differs.
    static void orient(Sprite& tile, uint32_t raw) {
        bool h = (raw & kFlipHorizontal) != 0, v = (raw & kFlipVertical) != 0;
        if ((raw & kFlipDiagonal) == 0) {
            tile.setFlipX(h);
            tile.setFlipY(v);
            return;
        }
        Size s = tile.getContentSize();
        tile.setAnchorPoint(Vec2(0.5f, 0.5f));
        // The anchor is now the centre, so the position moves by half the tile to keep it over the
        // same area: a 32 by 32 tile at (64, 0) goes to (80, 16).
        tile.setPosition(tile.getPosition() + Vec2(s.width / 2, s.height / 2));
        tile.setRotation(90);
        // The turn swaps the axes, so the file's vertical flip becomes the sprite's horizontal
        // one, and the other way round with a sign change. Diagonal and horizontal together leave
        // both mirrors off: a plain quarter turn clockwise.
        tile.setFlipX(v);
        tile.setFlipY(!h);
    }

    bool readObjectGroup(const tinyxml2::XMLElement* e) {
        RefPtr<TiledObjectGroup> group(new TiledObjectGroup());
        group->release();  // the RefPtr holds the one reference
        group->groupName_ = e->Attribute("name") ? e->Attribute("name") : "";
        readProperties(e, group->properties_);
        // Object heights are turned over against the map's height. On a map 320 high, an object at
        // y 64 with height 32 ends up at 320 - 64 - 32 = 224, its lower edge; a tile object with
        // the same numbers at 256.
        const double mapHeight = double(map->rows_) * map->tileHeight_;
        for (auto* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
            PropertyMap obj;
            // Properties go in first. The name, type and size set below then replace properties
            // with those names, while placeCoordinate() lets "x" and "y" stand.
            readProperties(o, obj);
            double w = finiteOr0(o->DoubleAttribute("width", 0)), h = finiteOr0(o->DoubleAttribute("height", 0));
            double fileX = finiteOr0(o->DoubleAttribute("x", 0)), fileY = finiteOr0(o->DoubleAttribute("y", 0));
            uint32_t gid = o->UnsignedAttribute("gid", 0) & ~kFlagBits;
            // A tile object's file y is its bottom already.
            double y = mapHeight - fileY - (gid ? 0 : h);
            placeCoordinate(obj, "x", fileX, o->GetLineNum());
            placeCoordinate(obj, "y", y, o->GetLineNum());
            obj["name"] = o->Attribute("name") ? o->Attribute("name") : "";
            // Either attribute may carry the type, depending on the version of the Tiled format;
            // "type" is preferred.
            const char* type = o->Attribute("type") ? o->Attribute("type") : o->Attribute("class");
            obj["type"] = type ? type : "";
            obj["width"] = formatNumber(w);
            obj["height"] = formatNumber(h);
            // Written for tile objects only, as a plain id without its flips.
            if (gid) obj["gid"] = std::to_string(gid);
            group->objects_.push_back(std::move(obj));
        }
        map->groups_.push_back(group);
        return true;
    }

    // The game's own "x"/"y" property wins over the geometry.
    void placeCoordinate(PropertyMap& obj, const char* key, double geometric, int line) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            obj[key] = formatNumber(geometric);
            return;
        }
        // Compared as whole numbers, so a property of "100" agrees with a place of 100.4. A
        // difference is said once per file and key, not for every object.
        if (propertyInt(it->second) != int(std::lround(geometric)) && firstTime(file, std::string("coord-") + key))
            faults.fault(line, "an object's \"%s\" property (%s) differs from where it lies (%s); the property is used",
                         key, quoteForLog(it->second).c_str(), formatNumber(geometric).c_str());
    }
};

// Returns null when the file cannot be read or holds no usable map. The result is autoreleased, so
// a caller that wants to keep it must retain it or add it to a node.
TiledMap* TiledMap::create(const std::string& file) {
    std::string text;
    if (!FileUtils::shared().readAll(file, text)) return nullptr;  // logged as missing
    return createFromText(text, file);
}

// `file` is not opened here. It names the map in the log and in its frames' names, and its
// directory is where relative tileset and picture names start.
TiledMap* TiledMap::createFromText(const std::string& text, const std::string& file) {
    FaultLog faults("tiled map " + file);
    tinyxml2::XMLDocument doc;
    // tinyxml2's own message quotes the file; its name and line do not.
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        faults.fault(doc.ErrorLineNum(), "not readable XML (%s); no map", doc.ErrorName());
        return nullptr;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("map");
    if (!root) {
        faults.fault(0, "no <map> element; no map");
        return nullptr;
    }
    auto* map = new TiledMap();
    map->file_ = file;
    // The values follow the order of the loader's fields, so a new field there needs its place
    // here too.
    TiledMapLoader loader{map, file, faults, "", 0, 0, 0, 0};
    if (!loader.readMap(root)) {
        if (!loader.why.empty()) faults.fault(0, "%s; no map", loader.why.c_str());
        // Drops the only reference, and the half-filled map goes with it; no caller ever sees one.
        map->release();
        return nullptr;
    }
    map->autorelease();
    return map;
}

// [SECTION] Map, layer and group queries ---------------------------------------------

TiledMap::~TiledMap() = default;

// Finds the last tileset starting at or below the id. With first ids 1 and 101, id 100 belongs to
// the first and 150 to the second; 0 gives null. It does not check that the tileset really has so
// many tiles; frameFor() does.
const TiledMap::Tileset* TiledMap::tilesetFor(uint32_t id) const {
    const Tileset* found = nullptr;
    for (const Tileset& ts : tilesets_) {
        if (ts.firstId > id) break;
        found = &ts;
    }
    return found;
}

// Makes a frame the first time its id is used and keeps it in `frames_`, so all cells with the
// same tile share one. Null means that no tileset has the tile; that answer is not kept, and the
// next call searches again.
SpriteFrame* TiledMap::frameFor(uint32_t id) {
    auto it = frames_.find(id);
    if (it != frames_.end()) return it->second.get();
    const Tileset* ts = tilesetFor(id);
    if (!ts) return nullptr;
    uint32_t local = id - ts->firstId;
    SpriteFrame* frame = nullptr;
    // The map's file name is part of the frame's name, since the same id can mean another picture
    // in another map.
    std::string name = file_ + " tile " + std::to_string(id);
    auto own = ts->tilePictures.find(local);
    if (own != ts->tilePictures.end()) {
        Size s;
        std::string found = FileUtils::shared().find(own->second);
        // If the picture is missing or cannot be measured, the tileset's tile size stands in, so
        // the tile still gets a frame and its cell keeps its id.
        if (found.empty() || !readPictureSize(found, s)) s = Size(float(ts->tileWidth), float(ts->tileHeight));
        frame = SpriteFrame::create(name, own->second, Rect(0, 0, s.width, s.height), false, Vec2(), s);
    } else {
        if (ts->picture.empty() || (ts->tileCount >= 0 && local >= uint32_t(ts->tileCount))) return nullptr;
        // Tiles are numbered row by row: in 10 columns local id 37 is column 7, row 3. With margin
        // 1, tiles of 32 and spacing 2 its corner is at x 1 + 7 * 34 = 239 and y 1 + 3 * 34 = 103.
        int column = int(local % uint32_t(ts->columns)), row = int(local / uint32_t(ts->columns));
        float x = float(double(ts->margin) + double(column) * (ts->tileWidth + ts->spacing));
        float y = float(double(ts->margin) + double(row) * (ts->tileHeight + ts->spacing));
        Size s(float(ts->tileWidth), float(ts->tileHeight));
        frame = SpriteFrame::create(name, ts->picture, Rect(x, y, s.width, s.height), false, Vec2(), s);
    }
    frames_[id] = frame;
    return frame;
}

// Takes a map-wide id as tileIdAt() returns it, so an empty cell's 0 may be passed and gives null.
// Null also means a tile without properties.
const PropertyMap* TiledMap::tileProperties(int tileId) const {
    if (tileId <= 0) return nullptr;
    const Tileset* ts = tilesetFor(uint32_t(tileId));
    if (!ts) return nullptr;
    auto it = ts->tileProperties.find(uint32_t(tileId) - ts->firstId);
    return it == ts->tileProperties.end() ? nullptr : &it->second;
}

// The list is flat and in file order: layers inside groups are found too, and of two with the same
// name the first wins.
TiledLayer* TiledMap::layerNamed(const std::string& name) {
    for (TiledLayer* l : layers_)
        if (l->layerName() == name) return l;
    return nullptr;
}

// As with layers, the first group of that name in the file wins, at whatever depth it was. The map
// keeps ownership of what is returned.
TiledObjectGroup* TiledMap::objectGroupNamed(const std::string& name) {
    for (auto& g : groups_)
        if (g->groupName() == name) return g.get();
    return nullptr;
}

void TiledMap::removeChild(Node* child, bool cleanup) {
    // `layers_` holds plain pointers, so the layer is forgotten before the base class lets go of
    // it; otherwise layerNamed() could follow a pointer to a destroyed layer. Other children are
    // not in the list and leave it unchanged.
    layers_.erase(std::remove(layers_.begin(), layers_.end(), child), layers_.end());
    Node::removeChild(child, cleanup);
}

void TiledMap::removeAllChildren(bool cleanup) {
    layers_.clear();
    Node::removeAllChildren(cleanup);
}

void TiledLayer::removeChild(Node* child, bool cleanup) {
    // The entry is set to null, not erased, because a tile's index is its cell. `ids_` is left
    // alone, so tileIdAt() still gives the id of a cell whose sprite was removed.
    if (child && child->getParent() == this) std::replace(tiles_.begin(), tiles_.end(), static_cast<Sprite*>(child), static_cast<Sprite*>(nullptr));
    Node::removeChild(child, cleanup);
}

void TiledLayer::removeAllChildren(bool cleanup) {
    // Keeps the array's length, which tileAt() relies on for its index; the ids stay here too.
    std::fill(tiles_.begin(), tiles_.end(), nullptr);
    Node::removeAllChildren(cleanup);
}

// Row 0 is the top row, as in the file, although the sprites' y grows upwards. 0 means an empty
// cell, an id no tileset has, or a place outside the layer.
int TiledLayer::tileIdAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return 0;
    return static_cast<int>(ids_[size_t(row) * size_t(columns_) + size_t(column)]);
}

// Null for a cell outside the layer, an empty one, or one whose sprite has been removed. The layer
// keeps the sprite as its child, so the pointer is good only while it stays there or the caller
// retains it.
Sprite* TiledLayer::tileAt(int column, int row) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
    return tiles_[size_t(row) * size_t(columns_) + size_t(column)];
}

}  // namespace engine
