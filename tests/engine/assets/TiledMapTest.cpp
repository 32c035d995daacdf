// Tiled maps: the encodings, flip bits, tilesets, properties, objects, the
// node's layers among foreign children, and every kind of damage.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AssetTestDir.h"
#include "assets/TiledMap.h"
#include "scene/Sprite.h"

using engine::PropertyMap;
using engine::TiledMap;

namespace {

// 4 columns x 3 rows; ids as the file stores them (flip bits included).
const std::vector<uint32_t> kCells = {1, 2, 0, 3,  0, 0x80000002u, 0x40000001u, 0x20000003u,  5, 0, 0, 4};
const std::vector<int> kIds = {1, 2, 0, 3, 0, 2, 1, 3, 5, 0, 0, 4};

std::string littleEndian(const std::vector<uint32_t>& cells) {
    std::string out;
    for (uint32_t v : cells)
        for (int b = 0; b < 4; ++b) out.push_back(char((v >> (8 * b)) & 0xff));
    return out;
}

std::string base64(const std::string& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
    }
    if (i < in.size()) {
        uint32_t v = uint32_t(uint8_t(in[i])) << 16 | (i + 1 < in.size() ? uint32_t(uint8_t(in[i + 1])) << 8 : 0);
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += i + 1 < in.size() ? k[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// windowBits 15: zlib; 31: gzip.
std::string deflated(const std::string& in, int windowBits) {
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&zs, uLong(in.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string csv(const std::vector<uint32_t>& cells) {
    std::string out = "\n";
    for (size_t i = 0; i < cells.size(); ++i) out += std::to_string(cells[i]) + (i + 1 < cells.size() ? "," : "\n");
    return out;
}

std::string dataElement(const std::string& encoding, const std::vector<uint32_t>& cells) {
    if (encoding == "csv") return "<data encoding=\"csv\">" + csv(cells) + "</data>";
    if (encoding == "base64") return "<data encoding=\"base64\">\n  " + base64(littleEndian(cells)) + "\n</data>";
    if (encoding == "zlib" || encoding == "gzip")
        return "<data encoding=\"base64\" compression=\"" + encoding + "\">" +
               base64(deflated(littleEndian(cells), encoding == "zlib" ? 15 : 31)) + "</data>";
    std::string out = "<data>";
    for (uint32_t v : cells) out += v ? "<tile gid=\"" + std::to_string(v) + "\"/>" : "<tile/>";
    return out + "</data>";
}

// Tileset A: ids 1..4 of a 2 x 2 sheet with margin 1 and spacing 2, tile 3
// with properties; tileset B, from id 5: a 1-tile sheet.
std::string mapText(const std::string& data, const std::string& extra = "") {
    return "<?xml version=\"1.0\"?>\n"
           "<map version=\"1.2\" orientation=\"orthogonal\" width=\"4\" height=\"3\" tilewidth=\"32\" tileheight=\"32\">\n"
           " <tileset firstgid=\"1\" name=\"a\" tilewidth=\"32\" tileheight=\"32\" spacing=\"2\" margin=\"1\" tilecount=\"4\" columns=\"2\">\n"
           "  <image source=\"sheet.png\" width=\"68\" height=\"68\"/>\n"
           "  <tile id=\"2\"><properties><property name=\"rootY\" value=\"-1\"/><property name=\"rootX\" value=\"12ab\"/></properties></tile>\n"
           "  <tile id=\"3\"><properties></properties></tile>\n"
           " </tileset>\n"
           " <tileset firstgid=\"5\" name=\"b\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\" columns=\"1\">\n"
           "  <image source=\"one.png\" width=\"32\" height=\"32\"/>\n"
           " </tileset>\n"
           " <layer name=\"root\" width=\"4\" height=\"3\">" + data + "</layer>\n" + extra +
           "</map>\n";
}

class TiledMapTest : public engine::testing::AssetTestDir {
protected:
    TiledMap* load(const std::string& text, const std::string& name = "m.tmx") {
        write(name, text);
        return TiledMap::create(name);
    }
};

TEST_F(TiledMapTest, EveryEncodingGivesTheSameIdsWithFlipBitsMasked) {
    for (const char* encoding : {"csv", "base64", "zlib", "gzip", "xml"}) {
        SCOPED_TRACE(encoding);
        TiledMap* map = load(mapText(dataElement(encoding, kCells)));
        ASSERT_NE(map, nullptr);
        engine::TiledLayer* root = map->layerNamed("root");
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->columns(), 4);
        ASSERT_EQ(root->rows(), 3);
        std::vector<int> ids;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) ids.push_back(root->tileIdAt(column, row));
        EXPECT_EQ(ids, kIds);
        EXPECT_TRUE(log_.empty()) << logText();
    }
}
}  // namespace
