// Tiled maps: the encodings, flip bits, tilesets, properties, objects, the
// node's layers among foreign children, and every kind of damage.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base64Encode.h"
#include "AssetTestDir.h"
#include "RecordingCanvas.h"
#include "assets/TiledMap.h"
#include "scene/Sprite.h"

using engine::PropertyMap;
using engine::TiledMap;

namespace {

// 4 columns x 3 rows; ids as the file stores them (flip bits included).
const std::vector<uint32_t> kCells = {1, 2, 0, 3,  0, 0x80000002u, 0x40000001u, 0x20000003u,  5, 0, 0, 4};
// kCells with the three top bits cleared, in the same order: 0x80000002 becomes 2, 0x40000001
// becomes 1 and 0x20000003 becomes 3.
const std::vector<int> kIds = {1, 2, 0, 3, 0, 2, 1, 3, 5, 0, 0, 4};

// Writes each id as four bytes, lowest first, whatever the byte order of the machine: 0x80000002
// becomes 02 00 00 80.
std::string littleEndian(const std::vector<uint32_t>& cells) {
    std::string out;
    for (uint32_t v : cells)
        for (int b = 0; b < 4; ++b) out.push_back(char((v >> (8 * b)) & 0xff));
    return out;
}

// windowBits 15: zlib; 31: gzip.
std::string deflated(const std::string& in, int windowBits) {
    // The zeroed struct leaves the allocator fields null, which makes zlib use its default
    // allocator.
    z_stream zs{};
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function returning a string.
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the most the output can take, so a single deflate call with Z_FINISH is
    // enough and no loop is needed.
    std::string out(deflateBound(&zs, uLong(in.size())) + 32, '\0');
    // zlib takes a non-const input pointer here but only reads through it.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    // Z_STREAM_END says that the whole input was consumed and the stream finished in this one
    // call.
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    // The buffer was made for the worst case; without the cut its unused zero bytes would be
    // encoded as part of the data.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Starts and ends with a newline and puts no comma after the last id, so {1, 2} gives a newline,
// "1,2" and a newline. The reader thus has to accept blank space around the ids.
std::string csv(const std::vector<uint32_t>& cells) {
    std::string out = "\n";
    for (size_t i = 0; i < cells.size(); ++i) out += std::to_string(cells[i]) + (i + 1 < cells.size() ? "," : "\n");
    return out;
}

// Builds the data element of a layer for one encoding name. "zlib" and "gzip" are base64 with a
// compression attribute, and a name matching none of the tests falls through to the form with one
// tile element a cell.
std::string dataElement(const std::string& encoding, const std::vector<uint32_t>& cells) {
    if (encoding == "csv") return "<data encoding=\"csv\">" + csv(cells) + "</data>";
    // The newlines and blanks around the text are deliberate input: the base64 reader has to skip
    // them.
    if (encoding == "base64") return "<data encoding=\"base64\">\n  " + base64(littleEndian(cells)) + "\n</data>";
    if (encoding == "zlib" || encoding == "gzip")
        return "<data encoding=\"base64\" compression=\"" + encoding + "\">" +
               base64(deflated(littleEndian(cells), encoding == "zlib" ? 15 : 31)) + "</data>";
    std::string out = "<data>";
    // An empty cell is a tile element without a gid, so the reader must take the missing attribute
    // as 0.
    for (uint32_t v : cells) out += v ? "<tile gid=\"" + std::to_string(v) + "\"/>" : "<tile/>";
    return out + "</data>";
}

// Tileset A: ids 1..4 of a 2 x 2 sheet with margin 1 and spacing 2, tile 3
// with properties; tileset B, from id 5: a 1-tile sheet.
std::string mapText(const std::string& data, const std::string& extra = "") {
    // The data lands inside the layer "root", and extra follows that layer just before the map
    // closes, so layers passed there come later in file order.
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
    // Writes the text into the test directory and loads it by name through the search path. A
    // second call with the same name overwrites the file, which the tests for messages said once
    // per file rely on.
    TiledMap* load(const std::string& text, const std::string& name = "m.tmx") {
        write(name, text);
        // The result is null when the map is refused, so callers assert on it before use.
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
        // Rows are the outer loop because the file stores its cells row by row, from the top.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) ids.push_back(root->tileIdAt(column, row));
        EXPECT_EQ(ids, kIds);
        // Flip bits are ordinary input and must not be reported.
        EXPECT_TRUE(log_.empty()) << logText();
    }
}

TEST_F(TiledMapTest, TilesComeFromTheirTilesetWithMarginAndSpacing) {
    // Cell (0, 2) holds 5 (tileset b), (3, 2) holds 4: column 1, row 1 of a
    // are at 1 + 34 = 35 on both axes. An id beyond both tilesets is empty.
    std::vector<uint32_t> cells = kCells;
    // The index is row * 4 + column, so 2 is cell (2, 0) and 9 is cell (1, 2). Neither 9 nor 77 is
    // covered by the tilesets, which end at 4 and at 5.
    cells[2] = 9;
    cells[9] = 77;
    TiledMap* map = load(mapText(dataElement("csv", cells)));
    ASSERT_NE(map, nullptr);
    engine::TiledLayer* root = map->layerNamed("root");
    engine::Sprite* four = root->tileAt(3, 2);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->displayFrame()->textureFile(), "sheet.png");
    EXPECT_EQ(four->displayFrame()->rect().origin, engine::Vec2(35, 35));
    // The tile measures 32 by 32, without the sheet's margin and spacing.
    EXPECT_EQ(four->getContentSize(), engine::Size(32, 32));
    engine::Sprite* five = root->tileAt(0, 2);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->displayFrame()->textureFile(), "one.png");
    // Tileset b sets neither margin nor spacing, so its first tile starts at the sheet's corner.
    EXPECT_EQ(five->displayFrame()->rect().origin, engine::Vec2(0, 0));
    // Cell (1, 1) holds 0x80000002 and cell (2, 1) holds 0x40000001: the top bit mirrors left to
    // right, the next one top to bottom.
    EXPECT_TRUE(root->tileAt(1, 1)->isFlipX());
    EXPECT_TRUE(root->tileAt(2, 1)->isFlipY());
    // The diagonal flip: a quarter turn about the cell's centre.
    engine::Sprite* turned = root->tileAt(3, 1);
    // The third bit swaps the tile's axes, which a rotation alone cannot do. It is expressed as a
    // quarter turn plus one mirroring, so isFlipY is true although the file sets no vertical flip
    // bit.
    EXPECT_EQ(turned->getRotation(), 90);
    // The turn must not move the tile out of its cell: column 3 starts at 3 * 32 = 96, and row 1
    // of 3 has one row below it, so it starts at 32.
    EXPECT_EQ(turned->boundingBox().origin, engine::Vec2(96, 32));
    EXPECT_TRUE(turned->isFlipY());
    EXPECT_FALSE(turned->isFlipX());
    // Unknown ids: empty cells, one line for the load.
    EXPECT_EQ(root->tileIdAt(2, 0), 0);
    EXPECT_EQ(root->tileAt(2, 0), nullptr);
    EXPECT_EQ(root->tileIdAt(1, 2), 0);
    // The same file is loaded a second time to show that the warning is not repeated.
    ASSERT_NE(load(mapText(dataElement("csv", cells))), nullptr);
    ASSERT_EQ(log_.size(), 1u) << "once per file: " << logText();
    EXPECT_NE(log_[0].find("m.tmx"), std::string::npos);
    // Both unknown ids are gathered into one count instead of giving a line each.
    EXPECT_NE(log_[0].find("2 cells"), std::string::npos) << log_[0];
}

TEST_F(TiledMapTest, LargestAcceptedNumbersDoNotOverflow) {
    // Tile and picture sides, columns and cells at their limits: the tile's
    // place in the picture and in the map lie beyond any int.
    std::string text =
        "<map orientation=\"orthogonal\" width=\"2\" height=\"131072\" tilewidth=\"65536\" tileheight=\"65536\">"
        "<tileset firstgid=\"1\" tilewidth=\"65536\" tileheight=\"65536\" spacing=\"65536\" margin=\"65536\" columns=\"65536\" tilecount=\"200000\">"
        "<image source=\"big.png\" width=\"65536\" height=\"65536\"/></tileset>"
        "<layer name=\"l\" width=\"2\" height=\"131072\"><data encoding=\"base64\" compression=\"zlib\">" +
        base64(deflated(littleEndian([] {
                            // 2 columns by 131072 rows make 262144 cells. They are sent
                            // compressed, which keeps the text small because nearly all are zero.
                            std::vector<uint32_t> cells(2u * 131072u, 0);
                            // Less firstgid 1 this is tile 131071, and with 65536 columns that is
                            // 1 * 65536 + 65535.
                            cells[0] = 65536 * 2;  // column 65535, row 1
                            return cells;
                        }()),
                        15)) +
        "</data></layer></map>";
    TiledMap* map = load(text);
    ASSERT_NE(map, nullptr) << logText();
    engine::Sprite* tile = map->layerNamed("l")->tileAt(0, 0);
    ASSERT_NE(tile, nullptr);
    // Margin plus column times tile and spacing together: 65536 + 65535 * 131072 = 8589869056,
    // about four times the largest 32-bit int. The product therefore has to be formed in a wider
    // type.
    EXPECT_FLOAT_EQ(tile->displayFrame()->rect().origin.x, 65536.0f + 65535.0f * 131072.0f);
    // Row 0 is the top one and y grows upwards, so 131071 rows of 65536 lie below it.
    EXPECT_FLOAT_EQ(tile->getPositionY(), 131071.0f * 65536.0f);
}

TEST_F(TiledMapTest, TilePropertiesAsDictionaryOrNone) {
    TiledMap* map = load(mapText(dataElement("csv", kCells)));
    ASSERT_NE(map, nullptr);
    // Tile ids inside a tileset count from 0, so the element with id 2 describes map id 1 + 2 = 3.
    const PropertyMap* three = map->tileProperties(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(engine::propertyInt(*three, "rootY"), -1);
    EXPECT_EQ(engine::propertyInt(*three, "rootX"), 12);
    // A name that is not in the dictionary reads as 0, the same as a stored 0.
    EXPECT_EQ(engine::propertyInt(*three, "jewelType"), 0);
    EXPECT_EQ(map->tileProperties(4), nullptr) << "an empty properties element is no dictionary";
    // Id 1 has no tile element at all, and id 5 belongs to the tileset without any.
    EXPECT_EQ(map->tileProperties(1), nullptr);
    EXPECT_EQ(map->tileProperties(5), nullptr);
    // Empty, negative and far too large ids must answer null too, so callers may pass an id
    // without checking its range.
    EXPECT_EQ(map->tileProperties(0), nullptr);
    EXPECT_EQ(map->tileProperties(-3), nullptr);
    EXPECT_EQ(map->tileProperties(1000), nullptr);
}

TEST(PropertyIntTest, ReadsAsTheCLibraryDoes) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"-1", -1},   {"12ab", 12}, {" 7", 7}, {"+5", 5},       {"abc", 0},
                 {"", 0},      {"-", 0},     {"3.9", 3}, {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    // Leading blanks and one sign are skipped, then digits are read up to the first other
    // character: "12ab" gives 12 and "3.9" gives 3. No digits give 0, and a number too large stops
    // at the nearest int limit. The quotes in the message make empty and blank texts visible.
    for (const Case& c : cases) EXPECT_EQ(engine::propertyInt(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(TiledMapTest, ObjectsInFileOrderWithLowerLeftCoordinates) {
    // A 25 x 15 map of 32: 480 high.
    std::string text =
        "<map orientation=\"orthogonal\" width=\"25\" height=\"15\" tilewidth=\"32\" tileheight=\"32\">"
        " <tileset firstgid=\"1\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\" columns=\"1\"><image source=\"t.png\"/></tileset>"
        " <objectgroup name=\"enemy\">"
        "  <object id=\"1\" name=\"first\" type=\"walker\" x=\"10\" y=\"96\"/>"
        "  <object id=\"2\" x=\"64.5\" y=\"100\" width=\"20\" height=\"40\"/>"
        "  <object id=\"3\" gid=\"2147483649\" x=\"32\" y=\"200\" width=\"32\" height=\"32\"/>"
        "  <object id=\"4\" x=\"5\" y=\"5\"><properties><property name=\"x\" type=\"int\" value=\"300\"/>"
        "   <property name=\"y\" value=\"120\"/><property name=\"speed\" value=\"3\"/></properties></object>"
        "  <object id=\"5\" x=\"300\" y=\"360\"><properties><property name=\"x\" value=\"300\"/><property name=\"y\" value=\"120\"/></properties></object>"
        " </objectgroup>"
        " <objectgroup name=\"task\"/>"
        "</map>";
    // The second pass must give the same objects while adding nothing to the log.
    for (int pass = 0; pass < 2; ++pass) {
        TiledMap* map = load(text);
        ASSERT_NE(map, nullptr);
        engine::TiledObjectGroup* enemy = map->objectGroupNamed("enemy");
        ASSERT_NE(enemy, nullptr);
        const auto& o = enemy->objects();
        // Object 2 has neither name nor type and still counts, so the indices below follow the
        // file order.
        ASSERT_EQ(o.size(), 5u);
        EXPECT_EQ(o[0].at("x"), "10");
        // The file measures y downwards from the top and the group answers from the bottom: 480 -
        // 96 - 0 = 384.
        EXPECT_EQ(o[0].at("y"), "384");
        EXPECT_EQ(o[0].at("name"), "first");
        EXPECT_EQ(o[0].at("type"), "walker");
        // A height left out of the file is stored as "0", so this key can be read without a check.
        EXPECT_EQ(o[0].at("height"), "0");
        // Fractions survive in the text, while whole results such as "384" carry no decimal point.
        EXPECT_EQ(o[1].at("x"), "64.5");
        EXPECT_EQ(o[1].at("y"), "340");  // 480 - 100 - 40
        EXPECT_EQ(o[2].at("y"), "280");  // a tile object's y is its bottom
        // 2147483649 is 0x80000001, so clearing the top bit leaves 1.
        EXPECT_EQ(o[2].at("gid"), "1");  // flip bit masked
        // The object's own place would give x 5 and y 480 - 5 = 475. Its properties x and y win
        // and are taken as they stand, without turning y over.
        EXPECT_EQ(o[3].at("x"), "300");
        EXPECT_EQ(o[3].at("y"), "120");
        EXPECT_EQ(o[3].at("speed"), "3");
        EXPECT_EQ(o[4].at("y"), "120");  // 480 - 360 = 120: the same place, nothing said
        ASSERT_NE(map->objectGroupNamed("task"), nullptr);
        // A group that exists but is empty is an object with an empty list, unlike the unknown
        // name below, which gives null.
        EXPECT_TRUE(map->objectGroupNamed("task")->objects().empty());
        EXPECT_EQ(map->objectGroupNamed("hinder"), nullptr);
    }
    // Object 4's properties differ from its place: said once over both loads, per axis.
    EXPECT_EQ(log_.size(), 2u) << logText();
    EXPECT_EQ(logged("m.tmx"), 2);
}

TEST_F(TiledMapTest, ExternalTilesetIsReadBesideTheMap) {
    write("maps/sets/ground.tsx",
          "<?xml version=\"1.0\"?><tileset name=\"g\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">"
          "<image source=\"../pics/ground.png\" width=\"32\" height=\"32\"/>"
          "<tile id=\"1\"><properties><property name=\"jewelType\" value=\"2\"/></properties></tile></tileset>");
    std::string text =
        "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">"
        "<tileset firstgid=\"10\" source=\"sets/ground.tsx\"/>"
        "<layer name=\"jewel\" width=\"2\" height=\"1\"><data encoding=\"csv\">11,13</data></layer></map>";
    // The tileset path is relative to the map, so sets/ground.tsx is looked up as
    // maps/sets/ground.tsx.
    TiledMap* map = load(text, "maps/a.tmx");
    ASSERT_NE(map, nullptr) << logText();
    // The external file has no firstgid; the map supplies 10, so the tile with id 1 in it becomes
    // 11.
    EXPECT_EQ(engine::propertyInt(*map->tileProperties(11), "jewelType"), 2);
    engine::Sprite* tile = map->layerNamed("jewel")->tileAt(1, 0);
    ASSERT_NE(tile, nullptr);
    // The image path is relative to the tileset file and not to the map: maps/sets/../pics is
    // reduced to maps/pics.
    EXPECT_EQ(tile->displayFrame()->textureFile(), "maps/pics/ground.png");
    // Cell (1, 0) holds 13, which is tile 3 of the set: column 1, row 1 of a sheet of two columns.
    EXPECT_EQ(tile->displayFrame()->rect().origin, engine::Vec2(16, 16));
}

TEST_F(TiledMapTest, LayersAreNodesAmongForeignChildrenByZ) {
    std::string layers = " <layer name=\"back\" width=\"4\" height=\"3\" visible=\"0\" opacity=\"0.5\">" +
                         dataElement("csv", kCells) + "</layer>\n <imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>\n"
                         " <layer name=\"front\" width=\"4\" height=\"3\">" + dataElement("csv", kCells) + "</layer>\n";
    TiledMap* map = load(mapText(dataElement("csv", kCells), layers));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize(), engine::Size(128, 96));
    EXPECT_EQ(map->mapColumns(), 4);
    EXPECT_EQ(map->mapRows(), 3);
    EXPECT_EQ(map->tileWidth(), 32);
    engine::TiledLayer* back = map->layerNamed("back");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isVisible());
    // Half of 255 is 127.5, which is rounded up.
    EXPECT_EQ(back->getOpacity(), 128);
    // The layer's opacity has to reach its tiles, since these are the sprites that get drawn.
    EXPECT_EQ(back->tileAt(0, 0)->getOpacity(), 128);
    EXPECT_EQ(back->tileIdAt(3, 2), 4) << "a hidden layer still reads";
    // An image layer is not a tile layer: it is logged and then cannot be found by name.
    EXPECT_EQ(map->layerNamed("sky"), nullptr);
    EXPECT_EQ(map->layerNamed("none"), nullptr);
    EXPECT_EQ(logged("image layers"), 1);

    engine::Node* between = engine::Node::create();
    map->addChild(between, 1);  // above "root" (0) and "back" (1, earlier), below "front" (2)
    std::vector<std::string> order;
    for (engine::Node* c : map->getChildren()) order.push_back(c == between ? "foreign" : c->getName());
    // Among children of equal z the one added first comes first, which puts "back" before the
    // foreign node. The image layer adds no child.
    EXPECT_EQ(order, (std::vector<std::string>{"root", "back", "foreign", "front"}));
    // Drawn so: the hidden layer not at all, the foreign child between the others.
    engine::Sprite* marker = engine::Sprite::createWithSpriteFrame(
        engine::SpriteFrame::create("marker", "marker.png", engine::Rect(0, 0, 4, 4), false, engine::Vec2(), engine::Size(4, 4)));
    // A plain node draws nothing, so the marker sprite makes its place in the drawing order
    // visible.
    between->addChild(marker);
    RecordingCanvas canvas;
    canvas.drawTree(map);
    std::vector<std::string> drawn = canvas.summary();
    // Eight of the twelve cells in kCells are not 0. The tiles of "root" take entries 0 to 7, the
    // marker is entry 8, and "front" follows; "back" is hidden and adds none.
    ASSERT_EQ(drawn.size(), 8u + 1 + 8);  // eight tiles a layer
    EXPECT_EQ(drawn[8], "image marker.png");
    EXPECT_EQ(drawn[0], "image sheet.png");

    // A cell's tile: lower-left corner, row 0 on top; visibility settable.
    engine::TiledLayer* front = map->layerNamed("front");
    engine::Sprite* tile = front->tileAt(0, 0);
    ASSERT_NE(tile, nullptr);
    // Two rows of 32 lie below row 0 of this map, hence y 64; cell (3, 2) further down is in the
    // bottom row, at y 0.
    EXPECT_EQ(tile->getPosition(), engine::Vec2(0, 64));
    EXPECT_EQ(tile->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(front->tileAt(3, 2)->getPosition(), engine::Vec2(96, 0));
    tile->setVisible(false);
    // Asking for the cell again has to give the same live sprite, so the change made above is
    // still there.
    EXPECT_FALSE(front->tileAt(0, 0)->isVisible());
    // Hiding a tile changes what is drawn and not what the cell holds.
    EXPECT_EQ(front->tileIdAt(0, 0), 1);
    // Outside and empty.
    EXPECT_EQ(front->tileAt(2, 0), nullptr);
    // One step past each of the four edges, then a cell far outside. A plain row * columns +
    // column would let (-1, 0) or (4, 0) reach a wrong or neighbouring cell, so each coordinate
    // needs its own check.
    for (auto [c, r] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {25, 14}}) {
        EXPECT_EQ(front->tileIdAt(c, r), 0);
        EXPECT_EQ(front->tileAt(c, r), nullptr);
    }
    // A tile taken out leaves no dangling node; a layer taken out is not found.
    front->removeChild(front->tileAt(3, 2));
    // The layer must forget a sprite once it is removed, or this call would hand out a pointer to
    // a node that may already be destroyed.
    EXPECT_EQ(front->tileAt(3, 2), nullptr);
    map->removeChild(front);
    // The lookup by name has to follow the children as they are now and not a list made at load
    // time.
    EXPECT_EQ(map->layerNamed("front"), nullptr);
    // The image layer is said once per file, however often it loads.
    ASSERT_NE(load(mapText(dataElement("csv", kCells), layers)), nullptr);
    EXPECT_EQ(logged("image layers"), 1);
}

TEST_F(TiledMapTest, NonOrthogonalMapIsSaidOnceAndGivesNoMap) {
    std::string text = mapText(dataElement("csv", kCells));
    // The 10 is the length of "orthogonal", so the word is replaced whole.
    text.replace(text.find("orthogonal"), 10, "isometric");
    EXPECT_EQ(load(text, "iso.tmx"), nullptr);
    EXPECT_EQ(load(text, "iso.tmx"), nullptr);
    ASSERT_EQ(log_.size(), 1u) << logText();
    EXPECT_NE(log_[0].find("iso.tmx"), std::string::npos);
    EXPECT_NE(log_[0].find("isometric"), std::string::npos);
}

TEST_F(TiledMapTest, DamageIsOneLineNamingFileAndFaultAndNoMap) {
    // One id fewer than the 4 x 3 cells of the layer.
    std::vector<uint32_t> eleven(kCells.begin(), kCells.end() - 1);
    std::string zlibData = base64(deflated(littleEndian(kCells), 15));
    std::string damagedZlib = zlibData;
    // Swapping one letter of the alphabet for another keeps the base64 valid, so the fault is left
    // for the decompressor to find. Character 6 falls in bytes 4 and 5, after the two-byte zlib
    // header.
    damagedZlib[6] = damagedZlib[6] == 'A' ? 'B' : 'A';
    // One cell more than the layer's twelve: the reader has to notice output beyond the expected
    // size.
    std::string longZlib = base64(deflated(littleEndian(std::vector<uint32_t>(13, 1)), 15));
    std::string shortGzip = base64(deflated(littleEndian(eleven), 31));
    // Five layers of 2^18 empty cells, compressed to almost nothing.
    std::string manyLayers;
    // 4 << 18 bytes are 2^18 cells of four bytes, just what a 512 x 512 map needs. The layer gives
    // no size of its own.
    std::string emptyLayer = "<layer name=\"z\"><data encoding=\"base64\" compression=\"zlib\">" +
                             base64(deflated(std::string(4u << 18, '\0'), 15)) + "</data></layer>";
    // Each layer has a cell count that is accepted alone; it is the sum of five, 1310720, that
    // goes past the limit.
    for (int i = 0; i < 5; ++i) manyLayers += emptyLayer;
    // Each case holds a label, the map text and a piece of the expected log line. The "no width"
    // case finds its offset in mapText(""), which works because both texts are the same up to the
    // layer data; the first match is the map's own width, and 10 is the length of that attribute.
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"not XML", "<map width=\"4\"", "not readable XML"},
        {"no map element", "<tileset/>", "no <map>"},
        {"no width", mapText(dataElement("csv", kCells)).replace(mapText("").find(" width=\"4\""), 10, ""), "positive width"},
        {"too few CSV ids", mapText(dataElement("csv", eleven)), "fewer ids"},
        {"too many CSV ids", mapText(dataElement("csv", std::vector<uint32_t>(13, 1))), "more ids"},
        {"CSV junk", mapText("<data encoding=\"csv\">1,2,x,4,5,6,7,8,9,10,11,12</data>"), "not a tile id"},
        {"CSV id beyond 32 bits", mapText("<data encoding=\"csv\">1,2,3,4,5,6,7,8,9,10,11,4294967296</data>"), "out of range"},
        {"bad base64", mapText("<data encoding=\"base64\">AAA*</data>"), "bad base64"},
        {"base64 of the wrong size", mapText(dataElement("base64", eleven)), "bytes, not the layer's 48"},
        {"damaged zlib", mapText("<data encoding=\"base64\" compression=\"zlib\">" + damagedZlib + "</data>"), "compressed data"},
        {"zlib with too many cells", mapText("<data encoding=\"base64\" compression=\"zlib\">" + longZlib + "</data>"), "more than the layer's cells"},
        {"gzip with too few cells", mapText("<data encoding=\"base64\" compression=\"gzip\">" + shortGzip + "</data>"), "fewer than the layer's cells"},
        {"unknown compression", mapText("<data encoding=\"base64\" compression=\"zstd\">" + zlibData + "</data>"), "unknown data compression"},
        {"unknown encoding", mapText("<data encoding=\"hex\">00</data>"), "unknown data encoding"},
        {"too few tile elements", mapText(dataElement("xml", eleven)), "fewer tile elements"},
        {"no data", mapText(""), "without data"},
        {"chunks", mapText("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"4\" height=\"3\">1</chunk></data>"), "infinite"},
        {"missing tileset file", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">"
                                 "<tileset firstgid=\"1\" source=\"gone.tsx\"/></map>", "gone.tsx is missing"},
        {"tileset without firstgid", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">"
                                     "<tileset tilewidth=\"32\" tileheight=\"32\"><image source=\"t.png\"/></tileset></map>", "firstgid"},
        {"tiles too large", "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"2147483647\" tileheight=\"32\"/>", "too large"},
        {"margin beyond reason", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">"
                                 "<tileset firstgid=\"1\" tilewidth=\"32\" tileheight=\"32\" margin=\"2147483647\"><image source=\"t.png\" width=\"64\" height=\"64\"/></tileset></map>", "margin"},
        {"picture beyond reason", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">"
                                  "<tileset firstgid=\"1\" tilewidth=\"1\" tileheight=\"1\"><image source=\"t.png\" width=\"65536\" height=\"2147483647\"/></tileset></map>", "too large size"},
        {"huge map", "<map orientation=\"orthogonal\" width=\"100000\" height=\"100000\" tilewidth=\"32\" tileheight=\"32\"/>", "too large"},
        {"too many cells in all", "<map orientation=\"orthogonal\" width=\"512\" height=\"512\" tilewidth=\"32\" tileheight=\"32\">" +
                                      std::string(5, ' ') + manyLayers + "</map>", "too many cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        EXPECT_EQ(load(c.text, "bad.tmx"), nullptr);
        int lines = 0;
        // Lines about a missing asset are left out of the count, because an absent tileset file
        // may be reported that way as well as by the map's own fault line.
        for (const std::string& l : log_) lines += l.find("missing asset") == std::string::npos;
        ASSERT_EQ(lines, 1) << logText();
        // The last line is taken as the fault, so the map has to log it after any missing asset
        // line.
        const std::string& line = log_.back();
        EXPECT_NE(line.find("bad.tmx"), std::string::npos) << line;
        EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    }
    log_.clear();
    // A map file that does not exist is refused like a damaged one, with a single line naming it.
    EXPECT_EQ(TiledMap::create("absent.tmx"), nullptr);
    EXPECT_EQ(logged("absent.tmx"), 1);
}

}  // namespace
