// An animation set (our XML) loaded into the caches, then every animation
// it names run on a sprite for a second and drawn.
#include <tinyxml2.h>

#include <cstdint>

#include "FuzzSupport.h"
#include "action/Animate.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "app/StartAssets.h"
#include "core/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

// Loads the start assets once, then writes each input to a scratch file, loads it as an animation
// set and plays what it names, one sprite per animation. An input that the loader or the XML
// parser rejects ends early.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    loadStartAssets();  // frames the sets may name
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratch("fuzz-animations.xml", data, size);
    engine::AnimationSetLoader& loader = engine::AnimationSetLoader::shared();
    if (!loader.loadSet(path)) return 0;
    // The loader is asked for animations by name, so the same bytes are parsed again to learn the
    // names.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) return 0;
    const tinyxml2::XMLElement* root = doc.RootElement();
    engine::Director& director = engine::Director::shared();
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    for (const tinyxml2::XMLElement* a = root ? root->FirstChildElement("animation") : nullptr; a;
         a = a->NextSiblingElement("animation")) {
        const char* name = a->Attribute("name");
        // A missing name attribute reads as null, and a name may have no animation; both are
        // skipped.
        engine::Animate* animate = name ? loader.animationNamed(name) : nullptr;
        if (!animate) continue;
        engine::Sprite* sprite = engine::Sprite::create();
        scene->addChild(sprite);
        sprite->runAction(animate);
    }
    fuzz::tick(60);
    fuzz::drawTree(scene);
    // The director lets go of the scene before the pool is drained, so that the drain can free its
    // nodes.
    director.reset();
    fuzz::drainPool();
    return 0;
}
