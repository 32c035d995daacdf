// A tile map (".tmx") read from its text, then every layer's cells, every
// object group and every tile's properties read back, and the map drawn.
#include <cstdint>

#include "FuzzSupport.h"
#include "assets/TiledMap.h"
#include "scene/Sprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Nothing is written to this path here: the map text is passed directly, with the path beside
    // it.
    const std::string file = fuzz::scratchDir() + "/fuzz-map.tmx";
    engine::TiledMap* map = engine::TiledMap::createFromText(fuzz::text(data, size), file);
    if (map) {
        for (engine::TiledLayer* layer : map->layers()) {
            // Both loops go one cell past each edge: a layer of 3 columns and 2 rows gets 20
            // lookups, 6 of them inside.
            for (int row = -1; row <= layer->rows(); ++row) {
                for (int column = -1; column <= layer->columns(); ++column) {
                    const int id = layer->tileIdAt(column, row);
                    engine::Sprite* tile = layer->tileAt(column, row);
                    // Checked one way only: a nonzero id without a tile passes.
                    if (id == 0 && tile) fuzz::fail("an empty cell has a tile");
                    map->tileProperties(id);
                }
            }
            engine::propertyInt(layer->properties(), "x");
        }
        for (const auto& group : map->objectGroups())
            for (const engine::PropertyMap& object : group->objects()) {
                engine::propertyInt(object, "x");
                engine::propertyInt(object, "y");
            }
        fuzz::drawTree(map);
    }
    // Runs for a null map too, so objects pooled during a failed read do not pile up across
    // inputs.
    fuzz::drainPool();
    return 0;
}
