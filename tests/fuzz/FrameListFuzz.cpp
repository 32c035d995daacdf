// A frame list (".plist", any of its formats) loaded into the frame cache,
// then a sprite made of every frame it holds and drawn.
#include <cstdint>

#include "FuzzSupport.h"
#include "assets/SpriteFrame.h"
#include "assets/PropertyList.h"
#include "scene/Sprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    cache.clear();
    const std::string path = fuzz::writeScratch("fuzz-frames.plist", data, size);
    if (cache.addFramesFromFile(path)) {
        // The names are the "frames" dict's keys; read them the same way.
        engine::PlistValue root;
        if (engine::plist::parse(fuzz::text(data, size), "fuzz frames", root)) {
            if (const engine::PlistValue* frames = root.get("frames")) {
                for (const auto& [name, value] : frames->dict) {
                    if (engine::SpriteFrame* f = cache.findFrame(name)) {
                        engine::Sprite* s = engine::Sprite::createWithSpriteFrame(f);
                        if (s) fuzz::drawTree(s);
                    }
                }
            }
        }
    }
    cache.clear();
    fuzz::drainPool();
    return 0;
}
