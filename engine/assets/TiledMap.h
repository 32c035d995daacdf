// TiledMap: a tile map file (".tmx", XML) as a node: its tile layers as child
// nodes, its tilesets' tile properties, its object groups.
//
// Owns: the layers (children), the tilesets' tile frames and properties, the
// object groups. Depends on tinyxml2, zlib, FileUtils, SpriteFrame, Sprite, Log.
// Decisions:
// - Orthogonal maps only; another orientation is logged once per file and
//   gives no map. Image layers are logged once per file and skipped.
// - Layer data: CSV, base64, base64 with zlib or gzip, or one <tile gid>
//   element a cell. The three flip bits (and the hexagonal turn bit) are
//   masked off every id: ids read back without them, and a tile's sprite
//   shows them (the diagonal one as a quarter turn about the tile's centre,
//   right for square tiles).
// - Tilesets inline or in their own file (relative to the map), several a
//   map: an id belongs to the tileset with the greatest first id not above
//   it. Tiles are cut with the tileset's margin and spacing.
// - An id no tileset holds is an empty cell (reads 0), logged once per file.
// - Each layer is a child at z = its place among the file's layers, so a
//   child added by the game at a z between two layers' draws between them.
//   A hidden layer is a hidden node, its opacity is the node's opacity (and
//   its tiles', as opacity does not pass to children): both still read ids.
// - A cell's tile is a sprite with anchor (0, 0) at the cell's lower-left
//   corner (row 0 is the top row), made at load for every non-empty cell.
// - Maps above 2^18 cells, or 2^20 over all layers, are damage (the game's
//   have 375 a layer): no input makes the loader allocate gigabytes.
// - Objects: "name", "type", "width", "height", custom properties, "gid" for
//   a tile object, and "x", "y": a custom integer property of that name wins;
//   else the object's lower-left corner with the origin at the map's lower
//   left (y = map height - file y - height; a tile object's file y is already
//   its bottom). Both present and different: logged once per file.
// - Any damage (unreadable XML, a missing attribute, data of the wrong
//   size, bad base64, a failed inflate, a missing tileset file) is one log
//   line naming the file and the fault, and no map. Lines go through a
//   FaultLog: with the element's line where there is one, file text escaped
//   and cut.
// - Numbers in properties are text; propertyInt reads them as the C library's
//   atoi does (sign, leading digits), clamped to the int range.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "scene/Node.h"

namespace engine {

class Sprite;
class SpriteFrame;

using PropertyMap = std::map<std::string, std::string>;

// "-1" -> -1, "12ab" -> 12, " 7" -> 7, "abc" or missing -> 0.
int propertyInt(const PropertyMap& p, const std::string& key);
int propertyInt(const std::string& text);

class TiledLayer : public Node {
public:
    const std::string& layerName() const { return layerName_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Row 0 on top; outside the layer: 0.
    int tileIdAt(int column, int row) const;
    // The cell's tile node, nullptr if empty or outside.
    Sprite* tileAt(int column, int row);
    const PropertyMap& properties() const { return properties_; }

    // A tile taken out of the layer leaves its cell's id but no tile node.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

private:
    friend class TiledMap;
    friend struct TiledMapLoader;
    TiledLayer() = default;
    std::string layerName_;
    int columns_ = 0, rows_ = 0;
    std::vector<uint32_t> ids_;
    std::vector<Sprite*> tiles_;  // children, per cell, or nullptr
    PropertyMap properties_;
};

class TiledObjectGroup : public Ref {
public:
    const std::string& groupName() const { return groupName_; }
    // File order; see the header block for "x" and "y".
    const std::vector<PropertyMap>& objects() const { return objects_; }
    const PropertyMap& properties() const { return properties_; }

private:
    friend class TiledMap;
    friend struct TiledMapLoader;
    TiledObjectGroup() = default;
    std::string groupName_;
    std::vector<PropertyMap> objects_;
    PropertyMap properties_;
};

class TiledMap : public Node {
public:
    // nullptr (logged) when missing or damaged.
    static TiledMap* create(const std::string& file);
    // The same from the file's text; `file` names it in log lines and is
    // where external tilesets and pictures are looked up from.
    static TiledMap* createFromText(const std::string& text, const std::string& file);

    TiledLayer* layerNamed(const std::string& name);
    const std::vector<TiledLayer*>& layers() const { return layers_; }
    TiledObjectGroup* objectGroupNamed(const std::string& name);
    const std::vector<RefPtr<TiledObjectGroup>>& objectGroups() const { return groups_; }
    // nullptr if the tile has none.
    const PropertyMap* tileProperties(int tileId) const;
    const PropertyMap& properties() const { return properties_; }

    const std::string& fileName() const { return file_; }
    int mapColumns() const { return columns_; }
    int mapRows() const { return rows_; }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }

    // A layer taken out of the map is no longer found by name.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    ~TiledMap() override;

private:
    friend struct TiledMapLoader;
    TiledMap() = default;

    struct Tileset {
        uint32_t firstId = 1;
        int tileWidth = 0, tileHeight = 0;
        int spacing = 0, margin = 0;
        int columns = 0;
        int tileCount = -1;  // -1: not known (no picture size)
        std::string picture;  // for FileUtils, relative to the search path
        std::map<uint32_t, PropertyMap> tileProperties;  // by local id
        std::map<uint32_t, std::string> tilePictures;    // a picture per tile
    };
    const Tileset* tilesetFor(uint32_t id) const;
    SpriteFrame* frameFor(uint32_t id);

    std::string file_;
    int columns_ = 0, rows_ = 0, tileWidth_ = 0, tileHeight_ = 0;
    std::vector<Tileset> tilesets_;  // by first id
    std::vector<TiledLayer*> layers_;
    std::vector<RefPtr<TiledObjectGroup>> groups_;
    std::map<uint32_t, RefPtr<SpriteFrame>> frames_;
    PropertyMap properties_;
};

}  // namespace engine
