/*
 * Runs a timed show and then switches scene, the two linked by the loadDone flag. The bar and the
 * marker run separate sequences of equal length, 1 s of waiting and 2.5 s of motion; the marker's
 * last action calls callhuang, which raises the flag. The per-frame lodingziyuan polls it and
 * makes the switch. The bar's percentage is never read here, so it measures no real loading.
 */
#include "frontend/lodingScene.h"

#include "garage/ScreenFactory.h"

#include "garage/BuyGood.h"
#include "race/MainScene.h"
#include "action/Actions.h"
#include "action/Animate.h"
#include "action/ProgressActions.h"
#include "assets/AnimationSetLoader.h"
#include "base/Log.h"
#include "core/Director.h"

namespace {

engine::Sprite* frameAt(engine::Node* parent, const char* frame, engine::Vec2 at) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

void loopAnimation(engine::Sprite* sprite, const char* name) {
    // A null animation leaves the sprite as a still picture.
    if (engine::Animate* animate = engine::AnimationSetLoader::shared().animationNamed(name))
        sprite->runAction(engine::RepeatForever::create(animate));
}

}  // namespace

engine::Scene* lodingScene::scene() {
    engine::Scene* s = engine::Scene::create();
    if (lodingScene* layer = lodingScene::create()) s->addChild(layer);
    return s;
}

lodingScene* lodingScene::create() { return createScreenLayer(new lodingScene()); }

lodingScene::~lodingScene() = default;

bool lodingScene::init() {
    loadDone = false;

    frameAt(this, "loading_diban.png", {270, 600});

    bar = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("loading_shui.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint x 0 with change rate (1, 0) grows the bar from its left edge at full height.
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    bar->setPosition(270, 600);
    addChild(bar);
    bar->runAction(engine::Sequence::create(engine::DelayTime::create(kWait), engine::ProgressTo::create(kFill, 100)));

    // Keeps pace with the bar: halfway through the fill, 2.25 s in, the bar is at 50 and the
    // marker at 43 + 202.5 = 245.5.
    marker = frameAt(this, "loading_diban.png", {43, 600});
    loopAnimation(marker, "jindu00");
    marker->runAction(engine::Sequence::create(engine::DelayTime::create(kWait),
                                               engine::MoveBy::create(kFill, {kMarkerRun, 0}),
                                               engine::CallFunc::create([this](engine::Node* n) { callhuang(n); })));

    frameAt(this, "loading.png", {250, 500});
    loopAnimation(frameAt(this, "loading.png", {320, 500}), "jingdu11");

    schedule("lodingziyuan", [this](float dt) { lodingziyuan(dt); });
    return true;
}

void lodingScene::callhuang(engine::Node*) { loadDone = true; }

void lodingScene::lodingziyuan(float) {
    if (!loadDone) return;
    loadDone = false;
    // The key must match the one given to schedule in init.
    unschedule("lodingziyuan");
    engine::Scene* race = MainScene::scene();
    if (!race) {
        engine::logLine("loading screen: the race scene could not be made; back to the item shop");
        race = BuyGood::scene();
    }
    engine::Director::shared().replaceScene(race);
}
