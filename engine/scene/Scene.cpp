/*
 * Gives each new scene the director's window size as it stands at construction.
 */
#include "scene/Scene.h"

#include "core/Director.h"

namespace engine {

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    size_ = Director::shared().getWinSize();
}

Scene* Scene::create() {
    Scene* s = new Scene();
    s->autorelease();
    return s;
}

}  // namespace engine
