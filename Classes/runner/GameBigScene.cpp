#include "runner/GameBigScene.h"

#include "runner/GameVaskCover.h"

GameBigScene* GameBigScene::create() {
    GameBigScene* scene = new GameBigScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GameBigScene* GameBigScene::createWithChoiceOpen() {
    GameBigScene* scene = create();
    if (scene && scene->cover_) scene->cover_->start(nullptr);
    return scene;
}

bool GameBigScene::init() {
    cover_ = GameVaskCover::create();
    if (!cover_) return false;
    addChild(cover_);
    return true;
}
