/*
 * Builds the title scene from its three layers and tracks one exit toast, which reports back
 * through forgetOutLayer when it has gone.
 */
#include "runner/GameBigScene.h"

#include "runner/GameExitOut.h"
#include "runner/GameStageFirst.h"
#include "runner/GameTimeSign.h"
#include "runner/GameVaskCover.h"

GameBigScene* GameBigScene::create() {
    GameBigScene* scene = new GameBigScene();
    if (!scene->init()) {
        // Gives up the reference from new, so a half-built scene is not leaked.
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GameBigScene* GameBigScene::createWithChoiceOpen() {
    GameBigScene* scene = create();
    // Runs after init because the cover reaches its sibling layers through the scene.
    if (scene) scene->cover_->start(nullptr);
    return scene;
}

GameBigScene::~GameBigScene() = default;

bool GameBigScene::init() {
    cover_ = GameVaskCover::create();
    if (!cover_) return false;
    addChild(cover_);
    sign_ = GameTimeSign::create();
    if (!sign_) return false;
    addChild(sign_);
    stageChoice_ = GameStageFirst::create();
    if (!stageChoice_) return false;
    addChild(stageChoice_);
    exitOut_ = nullptr;
    return true;
}

void GameBigScene::openOutLayer() {
    if (exitOut_) return;
    exitOut_ = GameExitOut::create();
    if (!exitOut_) return;
    addChild(exitOut_);
    exitOut_->comein();
}

void GameBigScene::closeOutLayer() {
    // The pointer stays set during the slide-out, so openOutLayer does nothing until the toast has
    // left.
    if (exitOut_) exitOut_->backout();
}
