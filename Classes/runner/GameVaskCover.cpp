#include "runner/GameVaskCover.h"

#include "base/Log.h"
#include "scene/LabelTTF.h"

GameVaskCover* GameVaskCover::create() {
    GameVaskCover* layer = new GameVaskCover();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameVaskCover::init() {
    setTag(kTag);
    engine::LabelTTF* title = engine::LabelTTF::create("Runner", "Arial", 48);
    title->setPosition(400, 240);
    addChild(title);
    return true;
}

void GameVaskCover::start(engine::Node*) { engine::logLine("GameCoverLayer start"); }
