/*
 * Shows one level and hands it to the race. Set-up copies the level select's static choice into
 * levelIndex, and the marker, goal text, lock and play button all work from that copy. The frame
 * sheets and the animation set are loaded before any node is built, because marker, buttons and
 * lock are looked up by frame name. Leaving goes through callPlay, which passes the level on
 * through a GameScene static, or through backCallback, which builds the level select anew.
 */
#include "frontend/levleHelp.h"

#include "race/GameScene.h"
#include "frontend/HeroLevel.h"
#include "garage/ScreenFactory.h"
#include "garage/ScreenKit.h"
#include "action/Actions.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Transitions.h"
#include "app/iTools.h"
#include "scene/LabelTTF.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

// Indexed by level, so the order is the levels' order. x and y give the picture's top left corner,
// because set-up anchors the marker at (0, 1).
const levleHelp::MarkerPlace levleHelp::markerPlaces[12] = {
    {"ditu (1).png", 135, 393}, {"ditu (2).png", 148, 370},  {"ditu (3).png", 141, 349},
    {"ditu (4).png", 73, 363},  {"ditu (5).png", 58, 369},   {"ditu (6).png", 49, 319},
    {"ditu (7).png", 110, 311}, {"ditu (8).png", 129, 266},  {"ditu (9).png", 180, 282},
    {"ditu (10).png", 136, 312}, {"ditu (11).png", 143, 323}, {"ditu (12).png", 172, 304},
};

namespace {
constexpr const char* kPlaySound = "Sound/carsure2.ogg";
}  // namespace

engine::Scene* levleHelp::scene() {
    engine::Scene* s = engine::Scene::create();
    if (levleHelp* layer = levleHelp::create()) s->addChild(layer);
    return s;
}

levleHelp* levleHelp::create() { return createScreenLayer(new levleHelp()); }

bool levleHelp::init() {
    engine::SpriteFrameCache::shared().addFramesFromFile(iTools::isEnglish ? "fengmiane.plist" : "fengmian.plist");
    engine::AnimationSetLoader::shared().loadSet("fengz.xml");
    engine::SpriteFrameCache::shared().addFramesFromFile("ditua.plist");

    auto* backdrop = engine::Sprite::create(iTools::isEnglish ? "129e.png" : "129.png");
    backdrop->setPosition(270, 480);
    addChild(backdrop);

    levelIndex = HeroLevel::levelType;
    // Guards the array lookup below: an index of -1 or kLevelCount would read outside
    // markerPlaces, so marker stays null instead.
    const bool isLevel = levelIndex >= 0 && levelIndex < HeroLevel::kLevelCount;
    if (isLevel) {
        const MarkerPlace& m = markerPlaces[levelIndex];
        marker = engine::Sprite::createWithSpriteFrameName(m.frame);
        marker->setAnchorPoint(engine::Vec2(0, 1));
        marker->setPosition(m.x, m.y);
        addChild(marker);
        marker->runAction(engine::RepeatForever::create(engine::Blink::create(kBlinkSeconds, kBlinksPerCycle)));
    } else {
        engine::logLine("level briefing: level %d is no level; no marker, no goal", levelIndex);
    }

    setTouchEnabled(true);

    backItem = engine::MenuItemSprite::createWithFrameNames("62.png", "68.png", "",
                                                            [this](engine::Node* s) { backCallback(s); });
    backItem->setPosition(40, 15);
    playItem = engine::MenuItemSprite::createWithFrameNames("63.png", "67.png", "",
                                                            [this](engine::Node* s) { callPlay(s); });
    playItem->setPosition(500, 15);
    menu = engine::Menu::create(backItem, playItem);
    // Menu at the origin, so the items' positions count as this layer's coordinates.
    menu->setPosition(0, 0);
    addChild(menu);

    goalLabel = engine::LabelTTF::create(HeroLevel::goalOf(levelIndex), "Arial", 16, engine::Size(500, 960),
                                         engine::HAlign::Center, engine::VAlign::Top);
    goalLabel->setColor(engine::Color3{255, 255, 0});
    goalLabel->setPosition(270, 100);
    addChild(goalLabel);

    lockMark = ScreenKit::addFrame(this, "carbg (5).png", engine::Vec2(270, 560));
    // Tested once here; a level opened later shows no change until the screen is built again.
    lockMark->setVisible(!HeroLevel::isOpen(levelIndex));
    return true;
}

void levleHelp::callPlay(engine::Node*) {
    // Set before startRace, so the chosen level is already in place when the race start runs.
    GameScene::levelID = levelIndex;
    ScreenKit::playSound(kPlaySound);
    HeroLevel::startRace();
}

void levleHelp::backCallback(engine::Node*) {
    ScreenKit::playClick();
    engine::Director::shared().replaceScene(engine::TransitionSlideIn::create(
        HeroLevel::kBackSlideSeconds, HeroLevel::scene(), engine::TransitionSlideIn::From::Left));
}
