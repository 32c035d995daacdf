/*
 * Shows two pictures in turn over a white layer, then opens the main menu. init schedules
 * updateLoad, which swaps the picture and schedules updateLoad1, so each picture stays for
 * kPictureSeconds.
 */
#include "frontend/logoScene.h"

#include "garage/ScreenFactory.h"

#include "frontend/MainMenuScene.h"
#include "core/Director.h"

engine::Scene* logoScene::scene() { return wrapInScene(logoScene::create()); }

logoScene* logoScene::create() { return createScreenLayer(new logoScene()); }

bool logoScene::init() {
    const engine::Size win = engine::Director::shared().getWinSize();
    addChild(engine::LayerColor::create(engine::Color4{255, 255, 255, 255}));
    logo = engine::Sprite::create("logo.png");
    logo->setPosition(win.width / 2, win.height / 2);
    addChild(logo);
    scheduleOnce("updateLoad", [this](float dt) { updateLoad(dt); }, kPictureSeconds);
    return true;
}

void logoScene::updateLoad(float) {
    const engine::Size win = engine::Director::shared().getWinSize();
    // The old picture goes before logo is reassigned; otherwise it would stay on screen with no
    // pointer left to remove it.
    if (logo) removeChild(logo);
    logo = engine::Sprite::create("logo1.png");
    logo->setPosition(win.width / 2, win.height / 2);
    addChild(logo);
    scheduleOnce("updateLoad1", [this](float dt) { updateLoad1(dt); }, kPictureSeconds);
}

void logoScene::updateLoad1(float) { engine::Director::shared().replaceScene(MainMenuScene::scene()); }
