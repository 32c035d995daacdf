// A particle description read, then an emitter made of it run for two
// seconds in a scene and drawn.
#include <cstdint>

#include "FuzzSupport.h"
#include "assets/PropertyList.h"
#include "core/Director.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PlistValue root;
    // Bytes that give no property list, or below no usable config, end the run here, so the
    // emitter only meets configs the reader accepted.
    if (!engine::plist::parse(fuzz::text(data, size), "fuzz particles", root)) return 0;
    engine::ParticleSystem::Config config;
    if (!engine::ParticleSystem::readConfig(root, "fuzz particles", config)) return 0;
    engine::Director& director = engine::Director::shared();
    engine::Scene* scene = engine::Scene::create();
    engine::ParticleSystem* emitter = engine::ParticleSystem::createWithConfig(config);
    emitter->setPosition(270, 480);
    scene->addChild(emitter);
    director.runWithScene(scene);
    for (int frame = 0; frame < 120; ++frame) {
        director.tick();
        // Draws after frames 29, 59, 89 and 119, so the last draw follows the final tick.
        if (frame % 30 == 29) fuzz::drawTree(scene);
    }
    // The reset precedes the drain so that objects the director releases into the pool are dropped
    // before the next input.
    director.reset();
    fuzz::drainPool();
    return 0;
}
