// Index:
//   1. Statics and the level table
//   2. Levels (bounds, texts)
//   3. Scene and set-up
//   4. Showing a level
//   5. Buttons, touches, keys
//   6. Race start
#include "frontend/HeroLevel.h"

#include <algorithm>

#include "race/GameScene.h"
#include "garage/HeroType.h"
#include "race/MainScene.h"
#include "garage/ScreenFactory.h"
#include "garage/ScreenKit.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "app/StartAssets.h"
#include "core/Director.h"
#include "core/Transitions.h"
#include "app/iTools.h"
#include "scene/LabelTTF.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

using engine::Vec2;

// [SECTION] 1. Statics and the level table

int HeroLevel::levelType = 0;

// The row index is the level number used in code, so row 0 reads "Level 1". Each row gives the
// picture frame, then name, description and goal, each as English followed by Chinese; the fields
// are filled by position, so swapping two strings would compile and show the wrong language. The
// required place drops by 8 per row, from 94 in row 0 to 14 in row 10, and the last row asks for
// 1.
const HeroLevel::LevelRow HeroLevel::levelTable[kLevelCount] = {
    {"guan (1).png", "Level 1", "第1关",
     "An easy battle, passing all obstacle cars and reaching the finishing point with the fastest speed.",
     "一场轻松的战斗，绕过所有的障碍车，最快速度达到终点。",
     "You need to reach No. 94 or above in 5 mins in this level.", "本关要求在5分钟内达到94名或者更高"},
    {"guan (2).png", "Level 2", "第2关",
     "Watch out the Bumblebee and oil barrels on the road, they are very dangerous.",
     "小心大黄蜂，还有路上的油桶，他们都是致命的。",
     "You need to reach No. 86 or above in 5 mins in this level.", "本关要求在5分钟内达到86名或者更高"},
    {"guan (3).png", "Level 3", "第3关", "The final battle of highway, the enemies are coming as the tide.",
     "公路赛道的最终对决，势不可挡的敌人如潮水涌来。",
     "You need to reach No. 78 or above in 5 mins in this level.", "本关要求在5分钟内达到78名或者更高"},
    {"guan (4).png", "Level 4", "第4关",
     "The barrier walls add some suspense to the competition, if you hit on you will die.",
     "阻挡墙的出现让比赛多了几分悬念，撞上去就直接死亡了。",
     "You need to reach No. 70 or above in 5 mins in this level.", "本关要求在5分钟内达到70名或者更高"},
    {"guan (5).png", "Level 5", "第5关", "there are more and more enemies, you must be careful.",
     "敌人的数量越来越多，你要小心了", "You need to reach No. 62 or above in 5 mins in this level.",
     "本关要求在5分钟内达到62名或者更高"},
    {"guan (6).png", "Level 6", "第6关", "Two strong competitors are coming, it will be more interesting.",
     "两个重量级的选手登场了，好戏才刚刚开始", "You need to reach No. 54 or above in 5 mins in this level.",
     "本关要求在5分钟内达到54名或者更高"},
    {"guan (7).png", "Level 7", "第7关", "The game is more and more exciting", "比赛将进入白热化",
     "You need to reach No. 46 or above in 5 mins in this level.", "本关要求在5分钟内达到46名或者更高"},
    {"guan (8).png", "Level 8", "第8关", "The victory is around the corner.", "胜利的气氛越来越近了",
     "You need to reach No. 38 or above in 5 mins in this level.", "本关要求在5分钟内达到38名或者更高"},
    {"guan (9).png", "Level 9", "第9关", "The horn of war has blow!", "战争的号角已经吹响",
     "You need to reach No. 30 or above in 5 mins in this level.", "本关要求在5分钟内达到30名或者更高"},
    {"guan (10).png", "Level 10", "第10关", "The destination is there!", "离终点越来越近了",
     "You need to reach No. 22 or above in 5 mins in this level.", "本关要求在5分钟内达到22名或者更高"},
    {"guan (11).png", "Level 11", "第11关", "For Triumph!", "胜利的召唤",
     "You need to reach No. 14 or above in 5 mins in this level.", "本关要求在5分钟内达到14名或者更高"},
    {"guan (12).png", "Level 12", "第12关", "Finals", "决赛", "You need to reach No. 1 in 5 mins in this level.",
     "本关要求在5分钟内达到第1名"},
};

namespace {

constexpr const char* kErrSound = "Sound/err.ogg";
constexpr const char* kPlaySound = "Sound/carsure2.ogg";
constexpr int kScreenState = 5;
const Vec2 kPicturePlace(270, 530);
// Taken off the height of the touch area only; the frame picture itself is drawn in full.
constexpr float kFrameTopCut = 20;
constexpr uint8_t kPressedOpacity = 128;

engine::MenuItemSprite* frameItem(const char* normal, const char* pressed, engine::MenuItem::Callback cb) {
    return engine::MenuItemSprite::createWithFrameNames(normal, pressed, "", std::move(cb));
}

// The text is aligned to the top of a fixed box, so its first line stays at the same height
// whether the string fills one line or several.
engine::LabelTTF* yellowText(const char* text, float size, engine::Size box, Vec2 at) {
    auto* label = engine::LabelTTF::create(text, "Arial", size, box, engine::HAlign::Center, engine::VAlign::Top);
    label->setColor(engine::Color3{255, 255, 0});
    label->setPosition(at);
    return label;
}

}  // namespace

// [SECTION] 2. Levels

int HeroLevel::highestOpenLevel() { return std::max(GameScene::passLevel, 0); }

// With passLevel 3, levels 0 to 3 are open and 4 is locked. The test sets no upper limit on the
// level, so callers pass a bounded one.
bool HeroLevel::isOpen(int level) { return level <= highestOpenLevel(); }

// Pulls a stray number to the nearest end, for example -4 to 0 and 15 to 11. It does not wrap
// round; the arrow callbacks do that themselves before calling showLevel.
int HeroLevel::bounded(int level) { return std::clamp(level, 0, kLevelCount - 1); }

namespace {
// Unlike bounded, this refuses a number outside the table instead of moving it to the nearest
// level, which lets the text getters return an empty string rather than another level's text.
const HeroLevel::LevelRow* rowOf(int level) {
    return level >= 0 && level < HeroLevel::kLevelCount ? &HeroLevel::levelTable[level] : nullptr;
}
}  // namespace

// The language is looked up on each call, so a label keeps its old text until it is set again. The
// result points at constant text that lives as long as the program; the caller must not free it.
const char* HeroLevel::nameOf(int level) {
    const LevelRow* r = rowOf(level);
    return r ? (iTools::isEnglish ? r->nameEn : r->nameCn) : "";
}
const char* HeroLevel::infoOf(int level) {
    const LevelRow* r = rowOf(level);
    return r ? (iTools::isEnglish ? r->infoEn : r->infoCn) : "";
}
const char* HeroLevel::goalOf(int level) {
    const LevelRow* r = rowOf(level);
    return r ? (iTools::isEnglish ? r->goalEn : r->goalCn) : "";
}

// [SECTION] 3. Scene and set-up

engine::Scene* HeroLevel::scene() {
    engine::Scene* s = engine::Scene::create();
    if (HeroLevel* layer = HeroLevel::create()) s->addChild(layer);
    return s;
}

HeroLevel* HeroLevel::create() { return createScreenLayer(new HeroLevel()); }

bool HeroLevel::init() {
    GameScene::isDIanhua = 0;
    // The frame lists are loaded before any sprite or button is made, since those below are
    // created by frame name.
    engine::SpriteFrameCache::shared().addFramesFromFile(iTools::isEnglish ? "fengmiane.plist" : "fengmian.plist");
    engine::SpriteFrameCache::shared().addFramesFromFile("guan.plist");
    engine::AnimationSetLoader::shared().loadSet("fengz.xml");

    if (GameScene::passLevel < 0)
        engine::logLine("level select: highest open level %d in the record is below 0; taken as 0",
                        GameScene::passLevel);
    if (levelType < 0 || levelType >= kLevelCount) {
        engine::logLine("level select: level shown %d is no level; kept within 0..11", levelType);
        levelType = bounded(levelType);
    }
    // Opens the screen on a level that can be played: with levelType 7 and passLevel 4 it shows 4.
    // Locked levels can still be reached by stepping. This needs the bounding above to have run,
    // because levelType is used as an array index further down.
    if (highestOpenLevel() < levelType) levelType = highestOpenLevel();
    // Placed after the cap, so it overrides both the remembered level and the highest open one.
    // The lock mark below is still decided by passLevel.
    if (GameScene::overLevel0 != 0) levelType = kOverLevel;

    auto* backdrop = engine::Sprite::create(iTools::isEnglish ? "guanbge.png" : "guanbg.png");
    backdrop->setPosition(270, 480);
    addChild(backdrop);
    setTouchEnabled(true);

    // All the pictures are created once, stacked on one spot and hidden. Changing level is then
    // just a matter of which one is visible.
    for (int k = 0; k < kLevelCount; ++k) {
        levelSprites[k] = ScreenKit::addFrame(this, levelTable[k].picture, kPicturePlace);
        levelSprites[k]->setVisible(false);
    }
    levelSprites[levelType]->setVisible(true);

    frameSprite = ScreenKit::addFrame(this, "18.png", kPicturePlace);
    const engine::Size fs = frameSprite->getContentSize();
    // The rectangle starts at the frame's lower left corner, found by going half its size back
    // from the centre. As y grows upwards, shortening the height by 20 removes a strip at the top
    // and leaves the lower edge where it is.
    pictureRect = engine::Rect(kPicturePlace.x - fs.width / 2, kPicturePlace.y - fs.height / 2, fs.width,
                               fs.height - kFrameTopCut);

    backItem = frameItem("62.png", "68.png", [this](engine::Node* s) { backCallback(s); });
    backItem->setPosition(40, 15);
    playItem = frameItem("63.png", "67.png", [this](engine::Node* s) { callPlay(s); });
    playItem->setPosition(500, 15);
    leftItem = frameItem("101.png", "102.png", [this](engine::Node* s) { callbackLeftButton(s); });
    leftItem->setPosition(130, 530);
    // The right arrow reuses the left arrow's two frames mirrored. It needs sprites of its own,
    // because flipping is set on the sprite and both states have to be turned.
    auto* rightNormal = engine::Sprite::createWithSpriteFrameName("101.png");
    auto* rightPressed = engine::Sprite::createWithSpriteFrameName("102.png");
    rightNormal->setFlipX(true);
    rightPressed->setFlipX(true);
    rightItem = engine::MenuItemSprite::create(rightNormal, rightPressed,
                                               [this](engine::Node* s) { callbackRightButton(s); });
    rightItem->setPosition(410, 530);
    menu = engine::Menu::create(backItem, playItem, leftItem, rightItem);
    menu->setPosition(0, 0);
    addChild(menu);

    infoLabel = yellowText(infoOf(levelType), 14, engine::Size(160, 100), Vec2(270, 100));
    addChild(infoLabel);
    nameLabel = yellowText(nameOf(levelType), 14, engine::Size(160, 100), Vec2(270, 870));
    addChild(nameLabel);

    // Added on the same spot as the level pictures and shown only for a locked level. callPlay
    // reads this visibility as its lock test, so it must be set again whenever levelType changes.
    lockMark = ScreenKit::addFrame(this, "carbg (5).png", kPicturePlace);
    lockMark->setVisible(!isOpen(levelType));

    setKeypadEnabled(true);
    return true;
}

// [SECTION] 4. Showing a level

engine::Sprite* HeroLevel::currentPicture() const { return levelSprites[bounded(levelType)]; }

void HeroLevel::showLevel(int k) {
    ScreenKit::playClick();
    // Hiding the whole set first means the code need not know which picture was showing. The new
    // level is bounded before it is used as an index, and name, description and lock mark are
    // refreshed together so that they all describe the same level.
    for (engine::Sprite* s : levelSprites) s->setVisible(false);
    levelType = bounded(k);
    levelSprites[levelType]->setVisible(true);
    nameLabel->setString(nameOf(levelType));
    infoLabel->setString(infoOf(levelType));
    lockMark->setVisible(!isOpen(levelType));
}

// [SECTION] 5. Buttons, touches, keys

void HeroLevel::callbackLeftButton(engine::Node*) {
    // Stepping left from 0 gives -1, which becomes 11. The wrap has to happen here, because
    // showLevel would clamp -1 back to 0 and the ring would stop at its end.
    const int k = bounded(levelType) - 1;
    showLevel(k < 0 ? kLevelCount - 1 : k);
}

void HeroLevel::callbackRightButton(engine::Node*) {
    // Stepping right from 11 gives 12, which becomes 0.
    const int k = bounded(levelType) + 1;
    showLevel(k >= kLevelCount ? 0 : k);
}

void HeroLevel::callPlay(engine::Node*) {
    // The mark stands for the level on display, as init and showLevel both set it from isOpen. A
    // locked level gives the error sound and changes nothing else.
    if (lockMark->isVisible()) {
        ScreenKit::playSound(kErrSound);
        return;
    }
    ScreenKit::playSound(kPlaySound);
    // startRace takes no argument, so the chosen level has to be stored before it is called.
    GameScene::levelID = bounded(levelType);
    startRace();
}

void HeroLevel::backCallback(engine::Node*) {
    ScreenKit::playClick();
    engine::Director::shared().replaceScene(engine::TransitionSlideIn::create(
        kBackSlideSeconds, HeroType::scene(), engine::TransitionSlideIn::From::Left));
}

// The handler ignores its sender, so the key can pass null and behave exactly like the button.
void HeroLevel::keyBackClicked() { backCallback(nullptr); }

void HeroLevel::touchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty()) return;
    touchStart = touches.front()->location;
    touchDown = true;
    // Half opacity is the pressed look, as the level picture works as a large play button without
    // being a menu item.
    if (pictureRect.containsPoint(touchStart)) currentPicture()->setOpacity(kPressedOpacity);
}

void HeroLevel::touchesMoved(const std::vector<engine::Touch*>&) {}

void HeroLevel::touchesEnded(const std::vector<engine::Touch*>& touches) {
    if (touches.empty()) return;
    // Must come before any level change below: currentPicture depends on levelType, so after a
    // step it would be the new picture that is restored while the old one stayed dimmed.
    currentPicture()->setOpacity(255);
    if (!touchDown) return;
    touchDown = false;
    const Vec2 end = touches.front()->location;
    // Decided by where the touch began, not where it ended. A press on the picture therefore plays
    // even if the finger slides off it, and swipes count only when they start outside the picture.
    if (pictureRect.containsPoint(touchStart)) {
        callPlay(nullptr);
        return;
    }
    const float dx = end.x - touchStart.x;
    // The end height alone matters here: a swipe ending at y 180 or lower is ignored, which keeps
    // the lower strip of the screen out of level stepping.
    if (end.y <= kSwipeFloorY) return;
    // Moving right goes to the next level, as the right arrow does. From x 100 to 130 gives 30 and
    // steps on; a movement of exactly 20 in either direction does nothing.
    if (dx > kSwipeMin)
        callbackRightButton(nullptr);
    else if (dx < -kSwipeMin)
        callbackLeftButton(nullptr);
}

// [SECTION] 6. Race start

void HeroLevel::startRace() {
    // The cache has to be emptied before loadStartAssets runs; the other way round would throw
    // away the frames just loaded.
    engine::SpriteFrameCache::shared().clear();
    // The race loads its own lists only while this is clear; the start-up
    // ones are back before anything asks for them.
    GameScene::yicijiazai = false;
    loadStartAssets();
    if (iTools::isMusic2) engine::AudioEngine::shared().stopBackgroundMusic(true);
    // Built before the switch is requested, so a null result can still be turned down with this
    // screen in place. By then the assets have been reloaded and the music stopped.
    engine::Scene* race = MainScene::scene();
    if (!race) {
        engine::logLine("level select: the race scene could not be built; staying");
        return;
    }
    engine::Director::shared().replaceScene(engine::TransitionFadeTiles::create(kPlayTransitionSeconds, race));
}
