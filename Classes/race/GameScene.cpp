#include "race/GameScene.h"

#include "garage/ScreenFactory.h"

#include <cstdio>

#include "race/Hero.h"
#include "race/Crow.h"
#include "race/Daoju.h"
#include "race/DropGood.h"
#include "race/Money.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "app/Shop.h"
#include "action/Actions.h"
#include "assets/AnimationSetLoader.h"
#include "action/Animate.h"
#include "base/Log.h"
#include "base/Random.h"
#include "common/Activity.h"
#include "core/Director.h"
#include "garage/HeroType.h"

// ---- Race state ----
int GameScene::levelID = 0;
int GameScene::score = 0;
int GameScene::fenshu = 0;
int GameScene::mingci = 0;
int GameScene::levelMoney = 0;
float GameScene::carSpeed = 0;
float GameScene::carSpeedMax = 0;
float GameScene::maxCarSpeed = 0;
float GameScene::mapSpeed = 0;
bool GameScene::isOver = false;
bool GameScene::isPause = false;
int GameScene::isDIanhua = 0;
int GameScene::intoGame = 0;
GameScene* GameScene::gameLayer = nullptr;
engine::Layer* GameScene::uiLayer = nullptr;
Hero* GameScene::bird0 = nullptr;
engine::LabelBMFont* GameScene::MoneyLabel = nullptr;
engine::LabelBMFont* GameScene::mingciLabel = nullptr;
int GameScene::bgID = 0;
bool GameScene::yicijiazai = false;

void GameScene::Vibarate() { Activity::current().vibrate(); }
// ---- end Race state ----

namespace {
using engine::Node;
using engine::Sprite;
using engine::Vec2;

engine::Size winSize() { return engine::Director::shared().getWinSize(); }

std::string format(const char* pattern, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

// Runs a named animation forever; a name no set holds is reported by the loader.
void animateForever(Node* node, const char* name) {
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(name))
        node->runAction(engine::RepeatForever::create(a));
}

Sprite* frameSprite(const std::string& frameName) { return Sprite::createWithSpriteFrameName(frameName); }

// The selected boat, bounded: the record's value is not checked when read.
int selectedBoatType() {
    int type = HeroType::heroType;
    if (type < 0 || type > 5) {
        engine::logLine("race set-up: boat type %d is out of range, boat 0 is used", type);
        type = 0;
    }
    return type;
}

template <class T>
engine::CallFunc* callback(T* self, void (T::*fn)(Node*)) {
    return engine::CallFunc::create([self, fn](Node* n) { (self->*fn)(n); });
}
}  // namespace

// ---- Construction ----
GameScene* GameScene::create() { return createScreenLayer(new GameScene()); }

GameScene::~GameScene() {
    if (gameLayer == this) gameLayer = nullptr;
    if (boat_ && bird0 == boat_) bird0 = nullptr;
    if (hud_ && uiLayer == hud_) {
        uiLayer = nullptr;
        MoneyLabel = nullptr;
        mingciLabel = nullptr;
    }
}

// ---- Set-up ----
bool GameScene::init() {
    resetRaceState();
    if (moneys <= 0) moneys = 0;
    if (!initEngineLayer()) return false;
    if (!MainScene::init()) return false;
    if (!uiLayer) {
        engine::logLine("race set-up: no HUD layer, the race layer is not made");
        return false;
    }
    hud_ = uiLayer;

    engine::Sprite* frame = Sprite::create("mask01.png");
    frame->setPosition(270, 480);
    uiLayer->addChild(frame, 0);
    makeBoat();
    boat_->initBullet();
    boat_->hurtFlash->setOpacity(0);

    initDrops(0);
    initPlatforms();
    initMoney();
    initDaoju();
    updateCrow();

    makeHud();
    startGame();
    makeLabels();
    makeButtons();
    initCrow();
    makePopups();
    makeBoatEffects();
    isStarted = false;
    startCountdown();
    spendPreRaceItems();

    // The Back key pauses only through an enabled pause menu: off until the
    // race-start end of the countdown.
    pauseMenu->setEnabled(false);
    pauseMenu->setTouchEnabled(false);

    setPosition(0, -480);
    runAction(engine::MoveTo::create(2.5f, Vec2(0, 0)));
    schedule("step", [this](float dt) { step(dt); });
    Shop::saveToRMS_isBuy(0);
    carSpeed = 0;
    makeLateSprites();
    setKeypadEnabled(true);
    makeTutorialPanel();
    return true;
}

void GameScene::resetRaceState() {
    levelID = 0;
    isDouble = 0;
    fenshu = 0;
    mingci = 0;
    levelMoney = 0;
    score = 0;
    isOver = false;
    intoGame = 1;
    gameLayer = this;
    // Bullets of an earlier race are still listed process-wide.
    Hero::emptyBulletArray();
    Platform::emptyBulletArray();
    // Instance fields start at their set-up values (see the header); a new
    // layer is made for every race.
    engine::Director::shared().setAnimationInterval(1.0 / 60);
}

void GameScene::makeBoat() {
    const int type = selectedBoatType();
    Hero* boat = Hero::HeroWithSpriteFrameName(format("bramvelx%d.png", type).c_str());
    boat_ = boat;
    boat->setPosition(355, 560);
    addChild(boat, 2, kBoatTag);
    boat->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.6f, 0.94f), engine::ScaleTo::create(0.6f, 1.0f))));
    bird0 = boat;
    const engine::Size b = boat->getContentSize();

    jumpSplash = frameSprite("tiaoqishuihua_01.png");
    jumpSplash->setVisible(false);
    addChild(jumpSplash, 2);
    jumpSprite = frameSprite(format("bramvel%d.png", type));
    jumpSprite->setVisible(false);
    addChild(jumpSprite, 2);

    Sprite* bow = frameSprite("shuihuaB_01.png");
    bow->setPosition(44, -78);
    boat->addChild(bow);
    animateForever(bow, "chuandi");
    Sprite* side = frameSprite("shuihuaA_01.png");
    side->setPosition(47, b.height - 66);
    boat->addChild(side);
    animateForever(side, "liangbian");
    Sprite* wake = frameSprite("shuihuaC_01.png");
    wake->setPosition(44, -15);
    boat->addChild(wake);
    animateForever(wake, "weibu");

    boostTrail = frameSprite("jiasu-eff02_01.png");
    boostTrail->setPosition(46, -55);
    boostTrail->setOpacity(0);
    boat->addChild(boostTrail);
    animateForever(boostTrail, "jiasu1");

    Sprite* top = frameSprite(format("bramvel%d.png", type));
    top->setPosition(46, b.height - 58);
    boat->addChild(top, 0, kBoatTopPictureTag);

    boostGlow = frameSprite("jiasu-eff_01.png");
    boostGlow->setPosition(49, 57);
    boostGlow->setOpacity(0);
    boat->addChild(boostGlow);
    animateForever(boostGlow, "jiasu0");

    const Vec2 flamePos[2] = {{11, 5}, {76, 5}};
    for (int i = 0; i < 2; ++i) {
        exhaustFlames[i] = frameSprite("penhuo_01.png");
        exhaustFlames[i]->setFlipX(i == 1);
        exhaustFlames[i]->setPosition(flamePos[i]);
        exhaustFlames[i]->setOpacity(0);
        boat->addChild(exhaustFlames[i]);
        animateForever(exhaustFlames[i], "penhuo");
    }

    const engine::Size win = winSize();
    boat->hurtFlash = Sprite::create("11.png");
    boat->hurtFlash->setPosition(win.width / 2, win.height / 2);
    uiLayer->addChild(boat->hurtFlash.get());

    const Vec2 flashPos[2] = {{79, 480}, {461, 480}};
    for (int i = 0; i < 2; ++i) {
        sideFlashes[i] = frameSprite("dfg.png");
        sideFlashes[i]->setFlipX(i == 1);
        sideFlashes[i]->setPosition(flashPos[i]);
        sideFlashes[i]->setVisible(false);
        uiLayer->addChild(sideFlashes[i]);
        animateForever(sideFlashes[i], "shan00");
    }

    for (int i = 0; i < 3; ++i) {
        Sprite* spark = frameSprite("dfg.png");
        spark->setFlipX(true);
        spark->setPosition(b.width / 2, b.height / 2 + 30 - 30 * static_cast<float>(i));
        spark->setVisible(false);
        boat->addChild(spark);
        boat->sparkSprites[i] = spark;
    }

    boat->warnTip = frameSprite("warning_tishi.png");
    boat->warnTip->setVisible(false);
    addChild(boat->warnTip.get(), 15);
    boat->warnSign = frameSprite("warning_01.png");
    boat->warnSign->setVisible(false);
    addChild(boat->warnSign.get(), 15);
}

void GameScene::makeHud() {
    const float H = winSize().height;
    engine::Layer* hud = uiLayer;
    auto place = [hud](Node* n, float x, float y, Vec2 anchor = {0.5f, 0.5f}) {
        n->setAnchorPoint(anchor);
        n->setPosition(x, y);
        hud->addChild(n, 10);
    };

    place(frameSprite("2.png"), 0, H - 5, {0, 1});
    bird0->hpBarEased = Sprite::create("bloody_yellow.png");
    place(bird0->hpBarEased.get(), 10, H - 11, {0, 1});
    bird0->hpBar = Sprite::create("bloody.png");
    place(bird0->hpBar.get(), 10, H - 11, {0, 1});
    bossBoard = Sprite::create("Boss-blood_board.png");
    place(bossBoard, 326, H + 365);
    bossShowBar = Sprite::create("Boss_blood_yellow.png");
    place(bossShowBar, 209, H + 389, {0, 1});
    bossBloodBar = Sprite::create("Boss_blood.png");
    place(bossBloodBar, 209, H + 411, {0, 1});
    place(frameSprite("4.png"), 80, 890);
    comboGlow = frameSprite("guang_01.png");
    place(comboGlow, 480, H - 150);
    animateForever(comboGlow, "guan0");
    comboGlow->setVisible(false);
    place(frameSprite("score_board0.png"), 75, H - 115);
    place(frameSprite("combo_board.png"), 480, H - 150);
    place(frameSprite("nexttarget.png"), 461, H - 260);

    comboBar = engine::ProgressTimer::create(Sprite::create("combo.png"));
    comboBar->setType(engine::ProgressTimer::Type::Radial);
    comboBar->setReverseDirection(true);
    comboBar->setPercentage(0);
    place(comboBar, 480, 810);

    skillReadyGlow = frameSprite("comb-gun1_01.png");
    place(skillReadyGlow, 265, H - 912);
    animateForever(skillReadyGlow, "guan2");
    skillReadyGlow->setVisible(false);
    skillReadyGlow->setScale(0.6f);

    place(Sprite::create("wuqitiao_R.png"), 358, H - 901);
    Sprite* leftFrame = Sprite::create("wuqitiao_R.png");
    leftFrame->setFlipX(true);
    place(leftFrame, 183, H - 901);

    powerLineRight = engine::ProgressTimer::create(Sprite::create("wuqi_powerline_R.png"));
    powerLineRight->setType(engine::ProgressTimer::Type::Bar);
    powerLineRight->setMidpoint({1, 0.5f});
    powerLineRight->setBarChangeRate({1, 0});
    powerLineRight->setPercentage(0);
    place(powerLineRight, 358, 55);
    Sprite* leftLine = Sprite::create("wuqi_powerline_R.png");
    leftLine->setFlipX(true);
    powerLineLeft = engine::ProgressTimer::create(leftLine);
    powerLineLeft->setType(engine::ProgressTimer::Type::Bar);
    powerLineLeft->setMidpoint({0, 0.5f});
    powerLineLeft->setBarChangeRate({1, 0});
    powerLineLeft->setPercentage(0);
    place(powerLineLeft, 183, 55);

    Sprite* skillPressed = frameSprite("wuqi_hui.png");
    skillPressed->setOpacity(120);
    skillButton = engine::MenuItemSprite::create(frameSprite("wuqi_hui.png"), skillPressed,
                                                 [this](Node* s) { callbackSkill(s); });
    skillButton->setScale(0.8f);
    skillButton->setPosition(270, H - 912);
    skillMenu = engine::Menu::create(skillButton);
    skillMenu->setPosition(0, 0);
    hud->addChild(skillMenu, 10);
}

void GameScene::startGame() {
    engine::logLine("startGame");
    score = 0;
    lastMoneyScore = 0;
    resetClouds();
    initBird();
}

void GameScene::initBird() {
    engine::logLine("resetBird");
    boatPos = Vec2(winSize().width / 2, 100);
    bird0->setPosition(boatPos);
    bird0->setScaleX(1);
}

void GameScene::makeLabels() {
    const float H = winSize().height;
    MoneyLabel = engine::LabelBMFont::create(format("%d", levelMoney), "daoju_num.fnt");
    MoneyLabel->setAnchorPoint({0, 0.5f});
    MoneyLabel->setPosition(50, H - 64);
    uiLayer->addChild(MoneyLabel, 12, kMoneyLabelTag);

    mingciLabel = engine::LabelBMFont::create(format("X%d", mingci), "combo-num.fnt");
    mingciLabel->setPosition(480, H - 139);
    uiLayer->addChild(mingciLabel, 10);

    targetLabel = engine::LabelBMFont::create(format("%d", mubiaoScore), "mubiaojuli-num.fnt");
    targetLabel->setAnchorPoint({1, 0.5f});
    targetLabel->setPosition(486, H - 271);
    uiLayer->addChild(targetLabel, 10);

    pointsLabel = engine::LabelBMFont::create(format("%d", fenshu), "score_num.fnt");
    pointsLabel->setAnchorPoint({0, 0.5f});
    pointsLabel->setPosition(15, H - 109);
    uiLayer->addChild(pointsLabel, 10);
}

void GameScene::makeButtons() {
    pauseButton = engine::MenuItemSprite::createWithFrameNames("pause_button01.png", "pause_button02.png", "",
                                                               [this](Node* s) { callbackPause(s); });
    pauseButton->setPosition(499, 910);
    pauseMenu = engine::Menu::create(pauseButton);
    pauseMenu->setPosition(0, 0);
    uiLayer->addChild(pauseMenu, 12);

    leftButtonItem = engine::MenuItemImage::create("left01.png", "left02.png", [this](Node* s) { callbackleft(s); });
    leftButtonItem->setOpacity(0);
    leftButtonItem->setPosition(151, -218);
    leftSprite = Sprite::create("left01.png");
    leftSprite->setPosition(75, 82);
    uiLayer->addChild(leftSprite, 12);
    leftPressedSprite = Sprite::create("left02.png");
    leftPressedSprite->setAnchorPoint({1, 0});
    leftPressedSprite->setPosition(150, 7);
    leftPressedSprite->setOpacity(0);
    uiLayer->addChild(leftPressedSprite, 12);

    rightButton = engine::MenuItemImage::create("right01.png", "right02.png", [this](Node* s) { callbackright(s); });
    rightButton->setAnchorPoint({0, 0.5f});
    rightButton->setPosition(390, 82);
    rightButton->setEnabled(false);
    laneMenu = engine::Menu::create(leftButtonItem, rightButton);
    laneMenu->setPosition(0, 0);
    uiLayer->addChild(laneMenu, 12);

    Sprite* itemPressed = Sprite::create("JS-Button02.png");
    itemPressed->setOpacity(128);
    Sprite* itemDisabled = Sprite::create("JS-Button03.png");
    itemDisabled->setOpacity(128);
    itemButton = engine::MenuItemSprite::create(Sprite::create("JS-Button01.png"), itemPressed, itemDisabled,
                                                [this](Node* s) { callbackjineng0(s); });
    itemButton->setPosition(490, 420);
    itemMenu = engine::Menu::create(itemButton);
    itemMenu->setPosition(0, 0);
    uiLayer->addChild(itemMenu, 12);
    itemCountLabel = engine::LabelBMFont::create(format("%d", daoju4Count), "mubiaojuli-num.fnt");
    itemCountLabel->setPosition(490, 360);
    uiLayer->addChild(itemCountLabel, 10);
    itemButton->setEnabled(daoju4Count >= 1);
}

void GameScene::makePopups() {
    const float H = winSize().height;
    popupBackdrop = engine::LayerColor::create(engine::Color4{0, 0, 0, 120}, 640, H);
    popupBackdrop->setPosition(-50, 0);
    popupBackdrop->setVisible(false);
    uiLayer->addChild(popupBackdrop, 99);

    popupBoard = frameSprite("chengjiutiaochu_07.png");
    popupBoard->setPosition(270, 680);
    popupBoard->setVisible(false);
    uiLayer->addChild(popupBoard, 100);
    for (auto& shine : popupShines) {
        shine = frameSprite("chengjiutiaochu_11.png");
        shine->setPosition(270, 680);
        shine->setVisible(false);
        uiLayer->addChild(shine, 100);
    }
    for (int i = 0; i < 19; ++i) {
        const int n = i + 1;
        achievementNames[i] = frameSprite(format(n <= 9 ? "name_0%d.png" : "name_%d.png", n));
        achievementNames[i]->setPosition(270, 700);
        achievementNames[i]->setVisible(false);
        uiLayer->addChild(achievementNames[i], 100);
    }
    mingciLabel->setString(format("X%d", shownCombo));
}

void GameScene::makeBoatEffects() {
    Hero* boat = bird0;
    Node* top = boat->getChildByTag(kBoatTopPictureTag);
    const Vec2 onTop = top ? top->getPosition() : Vec2();
    const engine::Size b = boat->getContentSize();

    boat->itemEffectSprite = frameSprite("eatjin (1).png");
    boat->itemEffectSprite->setVisible(false);
    boat->addChild(boat->itemEffectSprite.get());

    boat->shieldSprite = frameSprite("baohu (1).png");
    boat->shieldSprite->setPosition(onTop);
    boat->shieldSprite->setVisible(false);
    boat->addChild(boat->shieldSprite.get());
    animateForever(boat->shieldSprite.get(), "hudun");

    boat->healSprite = frameSprite("Add-blood_01.png");
    boat->healSprite->setPosition(onTop);
    boat->healSprite->setVisible(false);
    boat->addChild(boat->healSprite.get());
    animateForever(boat->healSprite.get(), "hphp");

    engine::RefPtr<Sprite>* popups[3] = {&boat->plusOneSprite, &boat->plusTwoSprite, &boat->plusFiveSprite};
    const char* names[3] = {"combo+1.png", "combo+2.png", "combo+5.png"};
    for (int i = 0; i < 3; ++i) {
        Sprite* popup = frameSprite(names[i]);
        popup->setPosition(b.width / 2, b.height / 2);
        popup->setOpacity(0);
        addChild(popup, 100);
        *popups[i] = popup;
    }
}

void GameScene::makeLateSprites() {
    const char* praise[4] = {"good.png", "great.png", "perfect.png", "wonderful.png"};
    for (int i = 0; i < 4; ++i) {
        praiseSprites[i] = Sprite::create(praise[i]);
        praiseSprites[i]->setPosition(100, 480);
        praiseSprites[i]->setOpacity(0);
        uiLayer->addChild(praiseSprites[i], 100);
    }
    missSprite = Sprite::create("ohno.png");
    missSprite->setPosition(100, 480);
    missSprite->setOpacity(0);
    uiLayer->addChild(missSprite, 100);
    warningSprite = Sprite::create("watch.png");
    warningSprite->setPosition(100, 480);
    warningSprite->setOpacity(0);
    uiLayer->addChild(warningSprite, 100);

    haiou = Sprite::create("haiou.png");
    haiou->setPosition(-200, 1020);
    addChild(haiou, 9);

    screenEffect = frameSprite("dfg.png");
    screenEffect->setPosition(270, 480);
    uiLayer->addChild(screenEffect, 0);
}

void GameScene::makeTutorialPanel() {
    teachPanel = engine::LayerColor::create(engine::Color4{0, 0, 0, 120}, 540, 100);
    teachPanel->setPosition(-540, 500);
    uiLayer->addChild(teachPanel, 100);
    teachLabel = engine::LabelTTF::create("0", "Arial", 30, engine::Size(500, 200), engine::HAlign::Left,
                                          engine::VAlign::Top);
    teachLabel->setColor(engine::Color3{255, 255, 255});
    teachLabel->setPosition(270, -20);
    teachPanel->addChild(teachLabel, 90);
}
// ---- end Set-up ----

// ---- Pre-race items ----
namespace {
struct StartBoost {
    int* stock;
    const char* tip;
};
}  // namespace

void GameScene::spendPreRaceItems() {
    for (auto& tip : itemTips) tip = nullptr;
    auto makeTip = [this](const char* picture) {
        Sprite* frame = frameSprite("daojutishikuang.png");
        frame->setPosition(270, 400);
        uiLayer->addChild(frame, 100);
        Sprite* inner = frameSprite(picture);
        inner->setPosition(40, 40);
        frame->addChild(inner, 100);
        return frame;
    };

    // At most one start boost, tried from a random kind on, cyclically.
    const StartBoost boosts[4] = {{&daoju0Count, "break_30%.png"},
                                  {&daoju1Connt, "coin_20%.png"},
                                  {&daoju2Count, "time_20%.png"},
                                  {&daoju3Count, "bullet_20%.png"}};
    const int first = engine::randomBelow(4);
    for (int i = 0; i < 4; ++i) {
        const int kind = (first + i) % 4;
        if (*boosts[kind].stock < 1) continue;
        --*boosts[kind].stock;
        if (kind == 0) isBreakItem = true;
        if (kind == 1) isDouble = 1;
        itemTips[0] = makeTip(boosts[kind].tip);
        break;
    }

    if (daoju5Count >= 1) {
        --daoju5Count;
        itemTips[1] = makeTip("jump-card.png");
        isJumpCard = true;
    }
    if (daoju6Count >= 1) {
        --daoju6Count;
        mingci = 10;
        itemTips[2] = makeTip("combo+10.png");
    }

    struct SmallItem {
        int* stock;
        bool* flag;
        const char* coloured;
        const char* grey;
        Vec2 at;
    };
    const SmallItem small[3] = {
        {&daoju7Count, &isHalfDrops, "low_50%_small.png", "low_50%_small_gray.png", {312, 80}},
        {&daoju8Count, &isScoreItem, "score_10%_small.png", "score_10%_small_gray.png", {346, 90}},
        {&daoju9Count, &isComboItem, "combo+10_small.png", "combo+10_small_gray.png", {380, 100}},
    };
    for (int i = 0; i < 3; ++i) {
        const bool held = *small[i].stock >= 1;
        if (held) {
            --*small[i].stock;
            *small[i].flag = true;
        }
        itemIcons[i] = frameSprite(held ? small[i].coloured : small[i].grey);
        itemIcons[i]->setPosition(small[i].at);
        uiLayer->addChild(itemIcons[i], 100);
    }
    layOutItemTips();
}

void GameScene::layOutItemTips() {
    static const float kX[4][3] = {{0, 0, 0}, {270, 0, 0}, {220, 310, 0}, {180, 270, 360}};
    Node* shown[3];
    int n = 0;
    for (Node* tip : itemTips)
        if (tip) shown[n++] = tip;
    for (int i = 0; i < n; ++i) shown[i]->setPosition(kX[n][i], 400);
}
// ---- end Pre-race items ----

// ---- Countdown ----
void GameScene::startCountdown() {
    countdownSprite = frameSprite("daojishi-3.png");
    countdownSprite->setPosition(270, 480);
    countdownSprite->setScale(0);
    uiLayer->addChild(countdownSprite, 100);
    countdownSprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.15f, 1), engine::DelayTime::create(0.5f),
        engine::ScaleTo::create(0.15f, 0), callback(this, &GameScene::callbackKaish)));
}

void GameScene::runCountdownStep(const char* picture, float wait, float in, float hold, float out,
                                 void (GameScene::*next)(Node*)) {
    countdownSprite->setDisplayFrameName(picture);
    engine::FiniteTimeAction* scaleIn = engine::ScaleTo::create(in, 1);
    engine::FiniteTimeAction* rest[] = {engine::DelayTime::create(hold), engine::ScaleTo::create(out, 0),
                                        callback(this, next)};
    if (wait > 0)
        countdownSprite->runAction(
            engine::Sequence::create(engine::DelayTime::create(wait), scaleIn, rest[0], rest[1], rest[2]));
    else
        countdownSprite->runAction(engine::Sequence::create(scaleIn, rest[0], rest[1], rest[2]));
}

void GameScene::gameSaneryi() {
    countdownSprite->setScale(0);
    runCountdownStep("daojishi-3.png", 0, 0.1f, 0.3f, 0.1f, &GameScene::callbackKaish);
}

void GameScene::copyScoreIntoSpawnScores() {
    lastMoneyScore = score;
    lastQiScore = score;
    lastCarScore = score;
    lastDropsScore = score;
}

void GameScene::callbackKaish(Node*) {
    if (!isStarted) {
        copyScoreIntoSpawnScores();
        runCountdownStep("daojishi-2.png", 0, 0.2f, 0.4f, 0.2f, &GameScene::callbackKaish1);
    } else {
        runCountdownStep("daojishi-2.png", 0, 0.1f, 0.3f, 0.1f, &GameScene::callbackKaish1);
    }
}

void GameScene::callbackKaish1(Node*) {
    if (!isStarted) {
        copyScoreIntoSpawnScores();
        runCountdownStep("daojishi-1.png", 0, 0.2f, 0.4f, 0.2f, &GameScene::callbackKaish2);
    } else {
        runCountdownStep("daojishi-1.png", 0, 0.1f, 0.3f, 0.1f, &GameScene::callbackKaish2);
    }
}

void GameScene::callbackKaish2(Node*) {
    if (!isStarted)
        runCountdownStep("daojishi-go.png", 0, 0.05f, 0.4f, 0.15f, &GameScene::callbackKaish3);
    else
        runCountdownStep("daojishi-go.png", 0, 0.05f, 0.2f, 0.1f, &GameScene::callbackKaish3);
}

void GameScene::callbackKaish3(Node*) {
    countdownSprite->setDisplayFrameName("daojishi-1.png");
    countdownSprite->setScale(0);
    if (!isStarted)
        raceStartEnd();
    else
        resumeEnd();
}

void GameScene::raceStartEnd() {
    for (auto& tip : itemTips) {
        if (tip) uiLayer->removeChild(tip, true);
        tip = nullptr;
    }
    setTouchEnabled(true);
    pauseMenu->setEnabled(true);
    pauseMenu->setTouchEnabled(true);
    rightButton->setEnabled(teacheIsOver != 0);
    setAccelerometerEnabled(true);
    isStarted = true;
    isDIanhua = 1;
    if (isJumpCard) {
        bird0->boostStart = true;
        bird0->boostTime = 600;
        bird0->isSmallBoost = false;
        bird0->shieldStart = true;
        bird0->shieldTime = 585;
    }
    if (teacheIsOver == 0) {
        pauseMenu->setEnabled(false);
        openFirstTutorialPrompt();
    }
}

void GameScene::openFirstTutorialPrompt() {
    teachStep = 1;
    teachPanel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(10, 500)),
                                                   engine::MoveTo::create(0.2f, Vec2(0, 500)),
                                                   callback(this, &GameScene::callbackjiaoxue)));
    teachBusy = true;
    teachStep = 2;
    teachLabel->setString("摇晃手机控制飙舟");
}

void GameScene::resumeEnd() {
    setControlsEnabled(true);
    rightButton->setEnabled(true);
    leftButtonItem->setEnabled(true);
    pauseMenu->setEnabled(true);
    setTouchEnabled(true);
    skillButton->setEnabled(true);
    resumeSchedulerAndActions();
    setAccelerometerEnabled(true);
    for (Node* child : getChildren()) child->resumeSchedulerAndActions();
    for (Node* child : bird0->getChildren()) child->resumeSchedulerAndActions();
    for (Platform* enemy : platformArray)
        for (Node* child : enemy->getChildren()) child->resumeSchedulerAndActions();
    for (Qizi* pole : qiziArray)
        for (Node* child : pole->getChildren()) child->resumeSchedulerAndActions();
    Node* effects[] = {screenEffect, sideFlashes[0], sideFlashes[1], skillReadyGlow, comboGlow};
    for (Node* n : effects)
        if (n) n->resumeSchedulerAndActions();
    for (auto& tip : itemTips) {
        if (tip) uiLayer->removeChild(tip, true);
        tip = nullptr;
    }
}
// ---- end Countdown ----

// ---- End-of-action callbacks ----
void GameScene::callClearqi(Node* node) {
    if (node) node->setVisible(false);
}

void GameScene::callClear(Node* node) {
    if (node && node->getParent() == bird0) bird0->removeChild(node, true);
    bird0->coinEffectSprite = nullptr;
}

void GameScene::callCleardaoju(Node*) { bird0->itemEffectSprite->setVisible(false); }

void GameScene::callclearChangjing(Node* node) {
    if (node) node->setVisible(false);
}

void GameScene::feijidiaoluo(Node*) {
    isBossAlive = true;
    isBossBeaten = false;
}

void GameScene::callClearQi(Node*) { isComboPulse = false; }

void GameScene::callClearGantan(Node*) {
    bird0->warnTip->setVisible(false);
    bird0->warnSign->setVisible(false);
}

void GameScene::callClearTiao(Node*) {
    bird0->setVisible(true);
    jumpSprite->setVisible(false);
    jumpSplash->setVisible(false);
    bird0->isJump = false;
}

void GameScene::callbackjiaoxue(Node*) { teachBusy = false; }
// ---- end End-of-action callbacks ----

// ---- Input ----
void GameScene::keyBackClicked() {
    if (!pauseMenu || !pauseMenu->isEnabled()) return;
    pauseByBackKey();
}
// ---- end Input ----

// ---- Progress (saved in good_rms) ----
// These are the initial values, written only here. Keep them constant
// initialisers: Shop copies them before main for resetProgressToDefaults.
int GameScene::maxScore = 0;
int GameScene::moneys = 2000;
int GameScene::passLevel = 0;
int GameScene::buyCar[8] = {0, 0, 0, 0, 0, 0, 0, 0};
int GameScene::FireTime = 300;
int GameScene::defendTime = 180;
int GameScene::bulletNum = 0;
int GameScene::fireNum = 0;
int GameScene::DefenceNun = 0;
int GameScene::isDouble = 0;
int GameScene::payLevel = 0;
int GameScene::overLevel0 = 0;
int GameScene::baoshi = 0;
int GameScene::daoju0Count = 0;
int GameScene::daoju1Connt = 0;
int GameScene::daoju2Count = 0;
int GameScene::daoju3Count = 0;
int GameScene::daoju4Count = 0;
int GameScene::daoju5Count = 0;
int GameScene::daoju6Count = 0;
int GameScene::daoju7Count = 0;
int GameScene::daoju8Count = 0;
int GameScene::daoju9Count = 0;
int GameScene::mubiaoScore = 0;
int GameScene::isxianshiChenjiu[19] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
int GameScene::teacheIsOver = 0;
// ---- end Progress ----

// ---- Pause ----
#include "race/PauseLayer.h"
#include "audio/AudioEngine.h"
#include "app/iTools.h"

namespace {
void playPauseClick() {
    if (iTools::isSound0) engine::AudioEngine::shared().playEffect("Sound/MouseClick.ogg");
}
}  // namespace

void GameScene::callbackPause() { pauseWithOverlay(PauseMusic::First); }

void GameScene::callbackPause(Node*) { pauseWithOverlay(PauseMusic::AfterTilt); }

void GameScene::pauseByBackKey() { pauseWithOverlay(PauseMusic::Untouched); }

void GameScene::pauseWithOverlay(PauseMusic music) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (music == PauseMusic::First) audio.pauseBackgroundMusic();
    mubiaoScore = fenshu;
    playPauseClick();
    setAccelerometerEnabled(false);
    if (music == PauseMusic::AfterTilt) audio.pauseBackgroundMusic();
    isStarted = true;
    Node* scene = getParent();
    PauseLayer* overlay = scene ? dynamic_cast<PauseLayer*>(scene->getChildByTag(kPauseOverlayTag)) : nullptr;
    if (overlay)
        overlay->open();
    else
        engine::logLine("pause: the race scene has no pause overlay");
    skillButton->setEnabled(false);
    pauseMenu->setEnabled(false);
    setTouchEnabled(false);
    // The HUD's menus are served before the overlay: without this the item
    // button would spend a dash item on the frozen race.
    setControlsEnabled(false);
    setRaceNodesPaused(true);
    setHudEffectsPaused(true);
    // An interrupted countdown is abandoned; continue starts a new one.
    countdownSprite->stopAllActions();
}

void GameScene::callPause() {
    mubiaoScore = fenshu;
    playPauseClick();
    setAccelerometerEnabled(false);
    isStarted = true;
    skillButton->setEnabled(false);
    pauseMenu->setEnabled(false);
    rightButton->setEnabled(false);
    setRaceNodesPaused(true);
    setHudEffectsPaused(true);
    countdownSprite->stopAllActions();
}

void GameScene::callPlay() {
    mubiaoScore = fenshu;
    playPauseClick();
    setAccelerometerEnabled(true);
    isStarted = true;
    skillButton->setEnabled(true);
    rightButton->setEnabled(true);
    setTouchEnabled(true);
    setRaceNodesPaused(false);
    setHudEffectsPaused(false);
    countdownSprite->stopAllActions();
}

void GameScene::setRaceNodesPaused(bool paused) {
    auto apply = [paused](Node* n) {
        if (paused)
            n->pauseSchedulerAndActions();
        else
            n->resumeSchedulerAndActions();
    };
    apply(this);
    for (Node* child : getChildren()) apply(child);
    if (boat_)
        for (Node* child : boat_->getChildren()) apply(child);
    for (Platform* enemy : platformArray)
        for (Node* child : enemy->getChildren()) apply(child);
    for (Qizi* pole : qiziArray)
        for (Node* child : pole->getChildren()) apply(child);
}

void GameScene::setHudEffectsPaused(bool paused) {
    Node* effects[] = {skillReadyGlow, comboGlow, sideFlashes[0], sideFlashes[1], screenEffect};
    for (Node* n : effects) {
        if (!n) continue;
        if (paused)
            n->pauseSchedulerAndActions();
        else
            n->resumeSchedulerAndActions();
    }
}
// ---- end Pause ----

// ---- Controls ----
// Lane changes (buttons, the left hit box, tilt), the swipe-up jump, the
// special move and the item button.
// Decisions:
// - Every lane change, the jump and the item button refuse while the
//   controls are off (setControlsEnabled): the HUD buttons stay on screen
//   under a freeze, and a menu item switched on by someone else must still
//   not spend an item or move a frozen boat.
// - A jump whose animation no set holds ends at once (the loader reports
//   the name), so the boat is never left hidden.
// - A cancelled touch puts the left button's pictures back and does nothing.
#include "audio/AudioEngine.h"
#include "core/TouchDispatcher.h"
#include "app/iTools.h"

void GameScene::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addTargetedDelegate(this, getTouchPriority(), true);
}

engine::Vec2 GameScene::hudPoint(const engine::Touch* touch) const {
    return hud_ ? hud_->convertToNodeSpace(touch->location) : touch->location;
}

engine::Rect GameScene::leftHitBox() const {
    const Vec2 at = leftSprite ? leftSprite->getPosition() : Vec2(75, 82);
    return engine::Rect(at.x - 75, at.y - 75, 151, 151);
}

bool GameScene::leftButtonEnabled() const { return controlsEnabled_ && rightButton && rightButton->isEnabled(); }

void GameScene::setControlsEnabled(bool enabled) {
    controlsEnabled_ = enabled;
    if (itemButton) itemButton->setEnabled(enabled && daoju4Count > 0);
    if (rightButton) rightButton->setEnabled(enabled);
    if (leftButtonItem) leftButtonItem->setEnabled(enabled);
    if (!enabled && leftPressedSprite && leftSprite) {
        leftPressedSprite->setOpacity(0);
        leftSprite->setOpacity(255);
    }
}

void GameScene::laneChangeRight() {
    Hero* boat = boat_;
    if (!controlsEnabled_ || !boat || boat->isMoving || boat->lane >= 4) return;
    const int lane = boat->lane;
    runAction(engine::MoveTo::create(kLaneShiftSeconds, Vec2(25.0f - 25.0f * static_cast<float>(lane), 0)));
    boat->isMoving = true;
    boat->runAction(engine::Sequence::create(
        engine::MoveTo::create(kLaneShiftSeconds,
                               Vec2(110.0f + 80.0f * static_cast<float>(lane + 1), boat->getPositionY())),
        callback(this, &GameScene::callClearAction0)));
}

void GameScene::laneChangeLeft() {
    Hero* boat = boat_;
    if (!controlsEnabled_ || !boat || boat->isMoving || boat->lane <= 0) return;
    const int lane = boat->lane;
    runAction(engine::MoveTo::create(kLaneShiftSeconds, Vec2(75.0f - 25.0f * static_cast<float>(lane), 0)));
    boat->isMoving = true;
    boat->runAction(engine::Sequence::create(
        engine::MoveTo::create(kLaneShiftSeconds,
                               Vec2(110.0f + 80.0f * static_cast<float>(lane - 1), boat->getPositionY())),
        callback(this, &GameScene::callClearAction1)));
}

void GameScene::callClearAction0(Node*) {
    boat_->isMoving = false;
    boat_->lane += 1;
    boatPos.x = boat_->getPositionX();
    if (teacheIsOver == 0) teachLaneChangeEnded();
}

void GameScene::callClearAction1(Node*) {
    boat_->isMoving = false;
    boatPos.x = boat_->getPositionX();
    boat_->lane -= 1;
    if (teacheIsOver == 0) teachLaneChangeEnded();
}

void GameScene::callbackright(Node*) {
    if (!controlsEnabled_) return;
    if (teacheIsOver == 0 && !teachRightGate()) return;
    laneChangeRight();
}

void GameScene::callbackleft(Node*) {
    if (leftPressedSprite) leftPressedSprite->setOpacity(0);
    laneChangeLeft();
}

bool GameScene::touchBegan(engine::Touch* touch) {
    const Vec2 p = hudPoint(touch);
    touchStart = p;
    if (leftButtonEnabled() && leftHitBox().containsPoint(p)) {
        leftPressedSprite->setOpacity(255);
        leftSprite->setOpacity(0);
    }
    if (teacheIsOver == 0) teachTap();
    return true;
}

void GameScene::touchEnded(engine::Touch* touch) {
    const Vec2 p = hudPoint(touch);
    leftPressedSprite->setOpacity(0);
    leftSprite->setOpacity(255);
    if (leftButtonEnabled() && leftHitBox().containsPoint(p)) {
        // The release is used up: however far the finger went, no jump.
        if (teacheIsOver != 0 || teachLeftGate()) laneChangeLeft();
        return;
    }
    tryJump(p);
}

void GameScene::touchCancelled(engine::Touch*) {
    leftPressedSprite->setOpacity(0);
    leftSprite->setOpacity(255);
}

void GameScene::tryJump(Vec2 release) {
    if (teacheIsOver == 0 && !teachSwipeGate()) return;
    Hero* boat = boat_;
    if (!controlsEnabled_ || !boat || boat->isJump) return;
    if (!(release.y - touchStart.y > kSwipeThreshold)) return;
    boat->isJump = true;
    if (teacheIsOver == 0) teachJumpStarted();
    jumpSprite->setVisible(true);
    jumpSplash->setVisible(true);
    boat->setVisible(false);
    auto& sets = engine::AnimationSetLoader::shared();
    if (engine::Animate* jump = sets.animationNamed(format("tiao%d", boat->boatType)))
        jumpSprite->runAction(engine::Sequence::create(jump, callback(this, &GameScene::callClearTiao)));
    else
        callClearTiao(jumpSprite);
    if (engine::Animate* splash = sets.animationNamed("tiaoshui")) jumpSplash->runAction(splash);
}

void GameScene::didAccelerate(const engine::Acceleration& a) {
    Hero* boat = boat_;
    if (!boat) return;
    if (boat->isMoving) {
        // The sample is lost; the mark falls back to the one before it.
        tiltMark = tiltSample;
        return;
    }
    const double x = a.x;
    tiltSample = x;
    if (x > kTiltBand) {
        if (x >= tiltMark) {
            tiltMark = x;
            if (boat->lane < 4) laneChangeRight();
        }
    } else if (x < -kTiltBand) {
        if (x <= tiltMark) {
            tiltMark = x;
            if (boat->lane > 0) laneChangeLeft();
        }
    } else {
        tiltMark = x;
    }
}

void GameScene::callbackSkill(Node*) {
    if (teacheIsOver == 0 && !teachSkillGate()) return;
    Hero* boat = boat_;
    if (!boat || !boat->isSkillReady) return;
    if (iTools::isSound0) engine::AudioEngine::shared().playEffect("Sound/skill.ogg");
    powerLineRight->setPercentage(0);
    boat->isSkillOn = 1;
    if (boat->gun0) boat->gun0->setOpacity(225);
    if (boat->boatType == 5 && boat->gun1) boat->gun1->setOpacity(225);
    boat->isFire = true;
    boat->fireTime = FireTime + (teacheIsOver == 0 ? 100 : 0);
    boat->isSkillReady = false;
}

void GameScene::callbackjineng0(Node*) {
    if (!isStarted || !controlsEnabled_) return;
    if (teacheIsOver == 0) teachItemPress();
    if (boostTrail && boostTrail->getOpacity() == 255) return;
    Hero* boat = boat_;
    if (!boat || isJumpCard || boat->isBoost) return;
    if (daoju4Count > 0) {
        // Not written here: the next record write saves the count.
        --daoju4Count;
        boat->boostStart = true;
        boat->boostTime = 520;
        boat->isSmallBoost = false;
        boat->shieldStart = true;
        boat->shieldTime = 505;
    }
    itemCountLabel->setString(format("%d", daoju4Count));
}
// ---- end Controls ----

// ---- Per-frame update ----
// One race frame, in this order: item button, tutorial lane prompts, a
// pending pause request, race-world checks, speed, contact sparks, enemies
// and rams, riding height, scroll (with the distance spawns once the boat
// rides at its height), boat height, enemy and obstacle spawns, stage end,
// boat position, energy, achievement popup, HUD counters. Then the scrolling:
// the water tiles with their wrap-around and the five plain movers.
// Decisions:
// - dt is not used: the race counts frames.
// - A pending pause request freezes the race like the other pauses do (the
//   race layer, its children, the boat's, every enemy's and pole's
//   children) and turns the item button and the lane controls off, so the
//   frozen race cannot spend a dash item; the frame then runs on once.
// - A pause request waits for the race-start end of the first countdown
//   (like the Back key): honoured earlier, the countdown would run on over
//   the frozen race and its end hand touch, the pause menu and the controls
//   back under the overlay.
// - The item button is on only while a dash item is held and the controls
//   are on.
// - The scrape sound's random draw is made only when sound effects are on.
// - Each race-world call is told to worldCallProbe first (tests watch the
//   order); an empty probe costs one test.
// - An achievement popup whose animation no set holds goes straight to its
//   end callback, so the popup cannot hang.
#include <algorithm>

#include "frontend/Chengjiu.h"
#include "action/ProgressActions.h"

namespace {
float windowHeight() { return engine::Director::shared().getWinSize().height; }

template <class T>
void moveDown(const engine::RefList<T>& objects, float distance, GameScene* race) {
    const bool teaching = GameScene::teacheIsOver == 0;
    for (T* o : objects) {
        if (teaching) race->teachMoverPrompt(o);
        const Vec2 p = o->getPosition();
        o->setPosition(p.x, p.y - distance);
    }
}
}  // namespace

engine::Rect GameScene::enemyRect(const Platform* enemy) { return enemy->getRect(); }

void GameScene::step(float) {
    Hero* b = boat_;
    if (!b) return;
    if (itemButton) itemButton->setEnabled(daoju4Count > 0 && areControlsEnabled());
    if (teacheIsOver == 0) teachLanePrompts();
    if (isPause && isStarted) {
        isPause = false;
        honourPauseRequest();
    }

    traceCall("bulletLogic");
    b->bulletLogic();
    traceCall("moneyLogic");
    moneyLogic();
    traceCall("daojuLogic");
    daojuLogic();
    traceCall("dropLogic");
    dropLogic(true);
    traceCall("crowLogic");
    crowLogic();
    traceCall("qiziLogic");
    qiziLogic();
    if (b->isBoost) {
        traceCall("moneyIsFlay");
        moneyIsFlay();
    }

    updateSpeed();
    if (!b->isScraping)
        for (auto& spark : b->sparkSprites)
            if (spark) spark->setVisible(false);
    b->isScraping = false;
    enemyLoop();
    updateRestHeight();
    scrollCourse();
    boatPos.y = static_cast<float>(static_cast<double>(boatPos.y) + static_cast<double>(carSpeed) / 60);
    spawnByScore();
    stageEnd();
    if (!b->isMoving)
        b->setPosition(boatPos);
    else
        boatPos.x = b->getPositionX();
    updateEnergy();
    checkPopup();
    rollHudCounters();
}

void GameScene::honourPauseRequest() {
    Node* scene = getParent();
    Node* overlay = scene ? scene->getChildByTag(kPauseOverlayTag) : nullptr;
    if (overlay)
        overlay->setVisible(true);
    else
        engine::logLine("pause request: the race scene has no pause overlay");
    if (skillButton) skillButton->setEnabled(false);
    if (pauseMenu) pauseMenu->setEnabled(false);
    setTouchEnabled(false);
    setControlsEnabled(false);
    setRaceNodesPaused(true);
    setHudEffectsPaused(true);
}

void GameScene::updateSpeed() {
    const Hero* b = boat_;
    float& cs = carSpeed;
    const float cm = carSpeedMax;
    if (b->isBoost) {
        if (fullBoostTime > 0) {
            --fullBoostTime;
            maxCarSpeed = isJumpCard ? cm * 15 : cm * 4;
        } else {
            maxCarSpeed = cm + cm;
        }
        if (b->boostTime > 80) {
            cs += isJumpCard ? 100 : 10;
            if (cs >= maxCarSpeed) cs = maxCarSpeed;
        } else {
            cs -= 10;
            if (cs <= cm) cs = cm;
        }
    } else if (cs < cm) {
        if (cs <= 0) cs = 0;
        cs += 2.5f;  // no upper clamp in this frame
    } else {
        cs -= isJumpCard ? 20 : 10;
        if (cs <= cm) cs = cm;
    }
}

void GameScene::enemyLoop() {
    const Hero* b = boat_;
    // From the last to the first, so a removal leaves the rest in place.
    for (int i = platformArray.count() - 1; i >= 0; --i) {
        Platform* e = platformArray[static_cast<size_t>(i)];
        if (e->isVisible() && !e->isExploded) {
            if (e->isOvertaking) {
                traceCall("platformBulletLogic");
                platformBulletLogic(e);
            }
            if (!b->isJump && !b->isHitFlash && e->lane == b->lane && enemyRect(e).intersects(b->getRect()))
                judgeRam(e);
        }
        if (!e->isVisible() && !e->isCounted) {
            e->isCounted = true;
            ++enemiesGone;
            static const int kMarks[3][2] = {{5, 11}, {20, 12}, {200, 18}};
            for (const auto& mark : kMarks)
                if (enemiesGone == mark[0] && Chengjiu::isChengjiu[mark[1]] == 0) Chengjiu::isChengjiu[mark[1]] = 1;
        }
        const float y = e->getPositionY();
        if ((e->isOvertaking && y > 1060) || (!e->isOvertaking && y < -100) || !e->isVisible()) {
            e->removeFromParentAndCleanup(true);
            platformArray.removeAt(static_cast<size_t>(i));
            if (teacheIsOver == 0) teachEnemyState = 4;
        }
    }
}

void GameScene::judgeRam(Platform* e) {
    Hero* b = boat_;
    if (e->isPushed) {
        if (iTools::isSound0)
            engine::AudioEngine::shared().playEffect(engine::randomBelow(2) == 1 ? "Sound/jisha1.ogg"
                                                                                : "Sound/jisha0.ogg");
        b->isScraping = true;
        if (b->sparkSprites[1]) b->sparkSprites[1]->setVisible(true);
        return;
    }
    const float damage = static_cast<float>(e->ramDamage);
    if (b->getPositionY() < e->getPositionY()) {
        // Ahead: pushed up the screen, one lane to the left.
        if (b->isShield == 0) {
            b->setBlood(-damage);
            Vibarate();
            b->isHitFlash = true;
            b->hitFlashFrames = 0;
        } else {
            if (!e->isOvertaking) knockAway(e, true);
            e->isKnockedAway = true;
            Vibarate();
        }
        e->isPushed = true;
        e->lane = std::max(e->lane - 1, 0);
        e->pushRight = false;
        e->pushUp = true;
        e->pushFrames = 30;
    } else {
        // Level or behind: pushed down the screen, one lane to the right.
        if (b->isShield == 0) {
            b->isHitFlash = true;
            b->hitFlashFrames = 0;
            carSpeed = maxCarSpeed * 0.5f;
            b->setBlood(-damage);
        } else if (!e->isOvertaking) {
            knockAway(e, false);
        }
        e->isPushed = true;
        e->pushRight = true;
        e->lane = std::min(e->lane + 1, 4);
        e->pushUp = false;
        e->pushFrames = 30;
    }
}

void GameScene::knockAway(Platform* e, bool fromAhead) {
    const bool even = engine::randomBelow(2) == 0;
    const Vec2 to(even ? 700.0f : -100.0f, 600.0f + static_cast<float>(engine::randomBelow(300)));
    engine::FiniteTimeAction* move = engine::MoveTo::create(1, to);
    if (fromAhead) move = engine::EaseOut::create(move, 2);
    e->runAction(engine::Sequence::create(move, callback(this, &GameScene::callClearqi)));
    if (fromAhead) {
        e->runAction(engine::RotateBy::create(1, even ? 720.0f : -720.0f));
    } else {
        e->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.5f), engine::ScaleTo::create(0.5f, 1.0f)));
        e->runAction(engine::RotateBy::create(1, even ? 360.0f : -360.0f));
    }
}

void GameScene::updateRestHeight() {
    const float quarter = windowHeight() / 4;
    if (!boat_->isBoost) {
        restHeight -= 5;
        if (restHeight < quarter) restHeight = quarter;
    } else if (fullBoostTime <= 0) {
        restHeight = quarter;
    } else {
        restHeight = quarter + 75;
    }
}

void GameScene::scrollCourse() {
    const float v = carSpeed / 60;
    Hero* b = boat_;
    if (boatPos.y > restHeight) {
        boatPos.y = restHeight;
        traceCall("mapPos");
        mapPos(v);
        const float m = mapSpeed;
        traceCall("moneyPos");
        moneyPos(m);
        traceCall("daojuPos");
        daojuPos(m);
        traceCall("dropPos");
        dropPos(m);
        traceCall("crowPos");
        crowPos(m);
        traceCall("qiziPos");
        qiziPos(m);
        traceCall("bulletPos");
        b->bulletPos(v);
        traceCall("platformPos");
        platformPos(v / 7);
        score += static_cast<int>(m);
        spawnByDistance();
    } else {
        // Still rising to the riding height: no distance spawns this frame.
        traceCall("mapPos");
        mapPos(v);
        const float m = mapSpeed;
        traceCall("platformPos");
        platformPos(v);
        traceCall("moneyPos");
        moneyPos(m);
        traceCall("dropPos");
        dropPos(m);
        traceCall("crowPos");
        crowPos(m);
        traceCall("qiziPos");
        qiziPos(m);
        traceCall("daojuPos");
        daojuPos(m);
        traceCall("bulletPos");
        b->bulletPos(v);
        score += static_cast<int>(m);
    }
}

void GameScene::spawnByDistance() {
    const int H = static_cast<int>(windowHeight());
    if (score - lastMoneyScore >= (isBonusCoin ? H - 150 : 2 * H)) {
        traceCall("createMoney");
        createMoney();
        lastMoneyScore = score;
    }
    if (score - lastQiScore > (teacheIsOver == 0 ? 4 * H : 3 * H)) {
        traceCall("updateQi");
        updateQi();
        lastQiScore = score;
    }
    if (score - lastCrowScore > H - 100) {
        traceCall("updateCrow");
        updateCrow();
        lastCrowScore = score;
    }
}

void GameScene::spawnByScore() {
    const int H = static_cast<int>(windowHeight());
    if (score - lastCarScore >= 6 * H) {
        traceCall("intCar");
        intCar(0);
        lastCarScore = score;
    }
    // One draw every frame, whether or not the hook is due.
    const int gap = 2 * H + engine::randomBelow(480);
    if (score - lastDropsScore >= gap) {
        traceCall("updateDrops");
        updateDrops();
        lastDropsScore = score;
    }
    traceCall("showWall");
    showWall();
}

void GameScene::stageEnd() {
    if (teacheIsOver == 0) stageStartScore = kTutorialStageStart;
    if (score - stageStartScore <= kStageDistance || isBonusCoin) return;
    const bool bossStage = levelID % 3 == 2;
    if (stageEndCount == 0) {
        if (bossStage) {
            stageEndCount = 1;
            return;
        }
        if (teachPanel)
            teachPanel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(10, 500)),
                                                           engine::MoveTo::create(0.2f, Vec2(0, 500)),
                                                           callback(this, &GameScene::callbackjiaoxue)));
        teachBusy = true;
        if (teachLabel) teachLabel->setString("奖励关卡");
    }
    if (++stageEndCount <= kStageEndFrames) return;

    stageEndCount = 0;
    stageStartScore = score;
    stageOverlay = engine::LayerColor::create(engine::Color4{255, 255, 255, 0}, 640, 960);
    stageOverlay->setPosition(0, 0);
    if (hud_) hud_->addChild(stageOverlay, 100);
    overlayIn = 0;
    overlayOut = 255;
    overlayHold = 0;
    bonusTick = 0;
    isBossAlive = false;
    isBossBeaten = false;
    bossBlood = bossMaxBlood = bossShowBlood = 100.0f * static_cast<float>(levelID) + 400;
    if (bossStage) {
        bossWarning = Sprite::create("boss_waring.png");
        bossWarning->setPosition(270, 500);
        if (hud_) hud_->addChild(bossWarning, 5);
        traceCall("schedule newBosss");
        schedule("newBosss", [this](float dt) { newBosss(dt); });
    } else {
        traceCall("schedule newBlend");
        schedule("newBlend", [this](float dt) { newBlend(dt); });
        if (teachPanel)
            teachPanel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(540, 500)),
                                                           engine::MoveTo::create(0.2f, Vec2(540, 500)),
                                                           callback(this, &GameScene::callbackjiaoxue)));
    }
}

void GameScene::updateEnergy() {
    if (!powerLineRight || !powerLineLeft) return;
    float e = powerLineRight->getPercentage() + kEnergyPerFrame;
    if (isEnergyBoost) e += kEnergyBoostPerFrame;
    if (e >= 100) {
        boat_->isSkillReady = true;
        e = 100;
        isEnergyBoost = false;
    }
    powerLineLeft->setPercentage(e);
    powerLineRight->setPercentage(e);
    if (skillReadyGlow) skillReadyGlow->setVisible(powerLineRight->getPercentage() == 100);
}

void GameScene::checkPopup() {
    if (++popupTick <= 20) return;
    popupTick = 20;
    if (popupIndex != -1 || !popupBoard) return;
    for (int i = 0; i < 19; ++i) {
        if (Chengjiu::isChengjiu[i] != 1 || isxianshiChenjiu[i] != 1) continue;
        popupIndex = i;
        if (popupBackdrop) popupBackdrop->setVisible(true);
        popupBoard->setVisible(true);
        engine::CallFunc* done = callback(this, &GameScene::callchengjiu0);
        if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed("chengjiu0"))
            popupBoard->runAction(engine::Sequence::create(a, done));
        else
            popupBoard->runAction(done);
        return;
    }
}

void GameScene::rollHudCounters() {
    if (shownCoins < levelMoney) {
        ++shownCoins;
        if (MoneyLabel) MoneyLabel->setString(format("%d", shownCoins));
    }
    if (shownPoints < fenshu) {
        shownPoints = std::min(shownPoints + 2, fenshu);
        if (pointsLabel) pointsLabel->setString(format("%d", shownPoints));
    }
    if (shownCombo < mingci && !isComboPulse) {
        isComboPulse = true;
        ++shownCombo;
        if (mingciLabel) {
            mingciLabel->setString(format("X%d", shownCombo));
            mingciLabel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.5f),
                                                            engine::ScaleTo::create(0.2f, 1.0f),
                                                            callback(this, &GameScene::callClearQi)));
        } else {
            isComboPulse = false;
        }
        if (comboBar)
            comboBar->runAction(engine::ProgressTo::create(0.2f, 5.0f * static_cast<float>(shownCombo)));
    }
    if (comboGlow && comboBar) comboGlow->setVisible(comboBar->getPercentage() == 100);
    const engine::Size s = boat_->getContentSize();
    const Vec2 p = boat_->getPosition();
    if (jumpSprite) jumpSprite->setPosition(p.x - s.width / 2 + 46, p.y + s.height / 2 - 58);
    if (jumpSplash) jumpSplash->setPosition(p.x - s.width / 2 + 52, p.y + s.height / 2 - 190);
}

// Scrolling.
void GameScene::mapPos(float distance) {
    mapSpeed = static_cast<float>(static_cast<double>(distance) * 1.6);
    Sprite* const* t = waterTiles;
    if (!t[0] || !t[1] || !t[2]) return;
    for (int i = 0; i < 3; ++i) t[i]->setPosition(t[i]->getPositionX(), t[i]->getPositionY() - mapSpeed);
    // On equal heights the later tile counts as the highest.
    Sprite* top = t[0]->getPositionY() > t[1]->getPositionY() ? t[0] : t[1];
    if (!(top->getPositionY() > t[2]->getPositionY())) top = t[2];
    const Vec2 at = top->getPosition();
    const float H = windowHeight();
    const float wrapLine = -1.5f * H;
    for (int i = 0; i < 3; ++i)
        if (t[i]->getPositionY() <= wrapLine) t[i]->setPosition(at.x, at.y + H);
}

void GameScene::moneyPos(float distance) { moveDown(moneyArray, distance, this); }
void GameScene::daojuPos(float distance) { moveDown(daojuArray, distance, this); }
void GameScene::qiziPos(float distance) { moveDown(qiziArray, distance, this); }

void GameScene::crowPos(float distance) {
    for (Crow* c : crowArray) c->setPosition(c->getPositionX(), c->getPositionY() - distance);
}

void GameScene::dropPos(float distance) {
    const bool teaching = teacheIsOver == 0;
    for (DropGood* o : dropArray) {
        if (teaching) teachMoverPrompt(o);
        // A rock pile the boat ran into stands still while the water moves.
        if (o->getTag() == DropGood::kRocks && o->isHit) continue;
        o->setPosition(o->getPositionX(), o->getPositionY() - distance);
    }
}
// ---- end Per-frame update ----

// ---- Revive and game over ----
#include <algorithm>

#include "race/GameOverLayer.h"
#include "action/ProgressActions.h"
#include "audio/AudioEngine.h"
#include "app/iTools.h"

namespace {
constexpr int kMaxHullLevel = 99;

void playReviveClick() {
    if (iTools::isSound0) engine::AudioEngine::shared().playEffect("Sound/MouseClick.ogg");
}

// Full HP from the selected boat's hull level, bounded like the boat's own.
double fullHpFromHull() {
    const int hull = std::clamp(HeroType::dps[Hero::boatIndex(HeroType::heroType)][1], 0, kMaxHullLevel);
    return hull * 100.0 + 200.0;
}

template <class T>
void removeFromHud(T*& node) {
    if (node) node->removeFromParentAndCleanup(true);
    node = nullptr;
}
}  // namespace

int GameScene::revivePrice(int count) {
    switch (count) {
        case 0: return 200;
        case 1: return 5;
        case 2: return 20;
        default: return 0;
    }
}

void GameScene::removeReviveNodes() {
    removeFromHud(reviveDim);
    removeFromHud(reviveBoard);
    removeFromHud(reviveFuel);
    removeFromHud(reviveRingBoard);
    removeFromHud(revivePriceIcon);
    removeFromHud(reviveHeldIcon);
    removeFromHud(revivePriceLabel);
    removeFromHud(reviveHeldLabel);
    removeFromHud(reviveMenu);
    reviveBuyButton = nullptr;
    reviveDeclineButton = nullptr;
    removeFromHud(reviveRing);  // cancels its pending time-out
}

void GameScene::gamefuhuo() {
    if (raceEnded_) return;
    if (!hud_) {
        engine::logLine("revive: the race has no HUD layer, the race ends");
        gameOver();
        return;
    }
    // A second offer would leave two rings that both end the race.
    if (reviveBoard || reviveRing || reviveMenu) removeReviveNodes();
    isDIanhua = 0;
    const engine::Size win = winSize();
    reviveDim = engine::LayerColor::create(engine::Color4{0, 0, 0, 200}, win.width, win.height);
    hud_->addChild(reviveDim, 100);
    if (boat_) {
        boat_->pauseSchedulerAndActions();
        boat_->setVisible(true);
    }
    if (screenEffect) screenEffect->pauseSchedulerAndActions();

    reviveBoard = frameSprite("fuhuo_board.png");
    reviveBoard->setPosition(270, 480);
    hud_->addChild(reviveBoard, 100);
    reviveFuel = frameSprite("fuel.png");
    reviveFuel->setPosition(270, 522);
    hud_->addChild(reviveFuel, 100);
    reviveRingBoard = frameSprite("fuhuo_circle-board.png");
    reviveRingBoard->setPosition(270, 522);
    hud_->addChild(reviveRingBoard, 102);

    reviveRing = engine::ProgressTimer::create(Sprite::create("fuhuo_high-light.png"));
    reviveRing->setType(engine::ProgressTimer::Type::Radial);
    reviveRing->setPosition(270, 522);
    hud_->addChild(reviveRing, 120);
    reviveRing->setPercentage(0);
    reviveRing->runAction(engine::Sequence::create(engine::ProgressTo::create(kReviveSeconds, 100),
                                                   callback(this, &GameScene::callgameover)));

    reviveBuyButton = engine::MenuItemSprite::createWithFrameNames("fuhuo_buy_01.png", "fuhuo_buy_02.png", "",
                                                                   [this](Node* s) { buyZuanshi(s); });
    reviveBuyButton->setPosition(280, 401);
    reviveDeclineButton = engine::MenuItemSprite::createWithFrameNames("fuhuoquxiao.png", "fuhuoquxiao.png", "",
                                                                       [this](Node* s) { fuhuox(s); });
    reviveDeclineButton->setPosition(375, 605);
    reviveMenu = engine::Menu::create(reviveBuyButton, reviveDeclineButton);
    reviveMenu->setPosition(0, 0);
    hud_->addChild(reviveMenu, 101);

    int count = reviveCount;
    if (count < 0 || count > 2) {
        // The boat's explosion end caps the count at 2; nothing else should reach here.
        engine::logLine("revive: %d revives bought is out of range, priced as 2", count);
        count = std::clamp(count, 0, 2);
    }
    const char* icon = count == 0 ? "jinbi_shadow.png" : "zuanshi_shadow.png";
    revivePriceIcon = frameSprite(icon);
    revivePriceIcon->setPosition(242, 390);
    revivePriceIcon->setScale(0.8f);
    hud_->addChild(revivePriceIcon, 105);
    revivePriceLabel = engine::LabelBMFont::create(format("%d", revivePrice(count)), "price_num.fnt");
    revivePriceLabel->setAnchorPoint({0, 0.5f});
    revivePriceLabel->setPosition(279, 398);
    hud_->addChild(revivePriceLabel, 105);
    reviveHeldIcon = frameSprite(icon);
    reviveHeldIcon->setPosition(142, 618);
    reviveHeldIcon->setScale(0.8f);
    hud_->addChild(reviveHeldIcon, 105);
    reviveHeldLabel = engine::LabelBMFont::create(format("%d", count == 0 ? moneys : baoshi), "price_num.fnt");
    reviveHeldLabel->setAnchorPoint({0, 0.5f});
    reviveHeldLabel->setPosition(175, 620);
    hud_->addChild(reviveHeldLabel, 105);
}

void GameScene::buyZuanshi(Node*) {
    playReviveClick();
    if (raceEnded_ || !isReviveOpen()) return;
    const int price = revivePrice(reviveCount);
    if (price == 0) return;
    int& held = reviveCount == 0 ? moneys : baoshi;
    if (held < price) return;  // the offer stays open, the ring runs on

    removeFromHud(reviveDim);
    held -= price;
    ++reviveCount;
    isDIanhua = 1;
    reviveMenu->setEnabled(false);

    if (boat_) {
        const double full = fullHpFromHull();
        boat_->blood = static_cast<float>(isBreakItem ? full * 0.3 : full);
        boat_->isDying = false;
    }
    Hero::isOver = false;
    isOver = false;
    removeReviveNodes();
    if (boat_) {
        boat_->isShield = 1;
        if (boat_->shieldSprite) boat_->shieldSprite->setVisible(true);
        boat_->shieldTime = kReviveShieldFrames;
    }
    isStarted = true;
    gameSaneryi();
}

void GameScene::fuhuox(Node*) {
    if (raceEnded_ || !reviveMenu) return;
    reviveMenu->setEnabled(false);
    if (reviveRing) reviveRing->stopAllActions();
    removeFromHud(reviveDim);
    gameOver();
}

void GameScene::callgameover(Node*) {
    // The buy button must not revive a race that has already ended.
    if (reviveMenu) reviveMenu->setEnabled(false);
    removeFromHud(reviveDim);
    gameOver();
}

void GameScene::sendSuccessLogic0(int value) {
    GameScene* race = gameLayer;
    Hero* boat = bird0;
    if (!race || !boat) {
        engine::logLine("nativeSuccess0 %d: no race is running", value);
        return;
    }
    if (race->raceEnded_) {
        engine::logLine("nativeSuccess0 %d: the race is already over", value);
        return;
    }
    if (baoshi > 0)
        baoshi -= 1;
    else
        engine::logLine("nativeSuccess0 %d: no diamond to take, the holding stays %d", value, baoshi);
    boat->blood = Hero::maxBlood;
    boat->showBlood = Hero::maxBlood;
    isOver = false;
    Hero::isOver = false;
    // A revive confirmed while the boat is dying ends the death: no
    // explosion end, no offer whose ring would end the continued race.
    if (boat->isDying || race->isReviveOpen() || boat->explosionSprite) {
        if (boat->explosionSprite) {
            boat->explosionSprite->removeFromParentAndCleanup(true);
            boat->explosionSprite = nullptr;
        }
        race->removeReviveNodes();
        boat->isDying = false;
        isDIanhua = 1;
    }
    // A pause during the first countdown would skip the race start (the
    // race-start end never runs); the pause request path waits for it too.
    if (race->isStarted)
        race->callbackPause();
    else
        engine::logLine("nativeSuccess0 %d: the race has not started, no pause", value);
    Shop::saveToRMS_isBuy(0);
}

void GameScene::sendMessageCancel0(int value) {
    GameScene* race = gameLayer;
    Hero* boat = bird0;
    if (!race || !boat) {
        engine::logLine("nativeCancel0 %d: no race is running", value);
        return;
    }
    if (race->raceEnded_ || race->isReviveOpen() || boat->explosionSprite) {
        engine::logLine("nativeCancel0 %d: the race is already ending", value);
        return;
    }
    isOver = true;
    // A boat still afloat is given no HP, so its own death freezes the race
    // before the offer opens; the offer never sits over a running race.
    if (!boat->isDying) boat->blood = 0;
    boat->explode();
    Hero::isOver = true;
}

void GameScene::gameOver() {
    if (raceEnded_) return;
    raceEnded_ = true;
    isDIanhua = 0;
    if (iTools::isSound0) engine::AudioEngine::shared().playEffect("Sound/jishu.ogg");
    isOver = true;
    setTouchEnabled(false);
    setControlsEnabled(false);
    setRaceNodesPaused(true);
    if (skillReadyGlow) skillReadyGlow->pauseSchedulerAndActions();
    if (comboGlow) comboGlow->pauseSchedulerAndActions();
    if (iTools::isMusic2) engine::AudioEngine::shared().stopBackgroundMusic();
    if (skillButton) skillButton->setEnabled(false);
    if (pauseMenu) pauseMenu->setEnabled(false);

    Node* scene = getParent();
    auto* overlay = scene ? dynamic_cast<GameOverLayer*>(scene->getChildByTag(kGameOverOverlayTag)) : nullptr;
    if (!overlay) {
        // Nothing to fill, but what the race earned and spent is still kept.
        engine::logLine("game over: the race scene has no result overlay");
        Shop::saveToRMS_isBuy(0);
        return;
    }
    overlay->setVisible(true);
    const engine::Size win = winSize();
    const engine::Color4 black{0, 0, 0, 200};
    overlay->topCurtain = engine::LayerColor::create(black, win.width + 100, win.height);
    overlay->topCurtain->setPosition(-50, win.height);
    overlay->addChild(overlay->topCurtain);
    overlay->bottomCurtain = engine::LayerColor::create(black, win.width + 100, win.height);
    overlay->bottomCurtain->setPosition(-50, -win.height);
    overlay->addChild(overlay->bottomCurtain);
    overlay->topCurtain->runAction(engine::MoveTo::create(kCurtainSeconds, Vec2(-50, win.height / 2)));
    overlay->bottomCurtain->runAction(engine::Sequence::create(
        engine::MoveTo::create(kCurtainSeconds, Vec2(-50, -win.height / 2)), engine::DelayTime::create(kCurtainHold),
        callback(this, &GameScene::zantingOver)));
}

void GameScene::zantingOver(Node*) {
    Node* scene = getParent();
    if (auto* overlay = scene ? dynamic_cast<GameOverLayer*>(scene->getChildByTag(kGameOverOverlayTag)) : nullptr)
        overlay->initMoney();
    Shop::saveToRMS_isBuy(0);
}
// ---- end Revive and game over ----

// ---- Coins and items ----
// Coin formations (createMoney), coin pickup (moneyLogic), item pickup
// (daojuLogic) and the landed gold brick (createDaojujinbi).
// Decisions:
// - Bonus-grid pickups get the lane nearest their x, so those still on the
//   water when the bonus phase ends stay collectable by the lane rule.
// - A gold brick off every lane centre gets the nearest lane (clamped 0-4).
// - A pickup effect whose animation no set holds ends at once, so the coin
//   effect's pointer is always cleared and the item effect hidden again.
// - A second item taken while the item effect plays restarts it: the first
//   run's end would otherwise hide the effect in the middle of the second.
// - An item tag of no known kind is logged and taken without effect.
// - Achievements are only marked here (set to 1 when 0); the popup and the
//   reward are the race's achievement check.
#include <cmath>

#include "frontend/Chengjiu.h"
#include "frontend/MainMenuScene.h"
#include "audio/AudioEngine.h"
#include "app/iTools.h"

namespace {
namespace coinsitems {

// Normal formations: each is up to four runs of one lane over rows.
struct LaneRun {
    int lane, fromRow, toRow;
};
struct Formation {
    int runs;
    LaneRun run[4];
};
const Formation kFormations[7] = {
    {1, {{2, 0, 16}}},
    {1, {{4, 0, 16}}},
    {1, {{3, 0, 16}}},
    {2, {{3, 0, 8}, {1, 9, 16}}},
    {2, {{3, 0, 8}, {1, 9, 16}}},
    {3, {{2, 0, 3}, {3, 4, 9}, {1, 10, 16}}},
    {4, {{4, 0, 4}, {3, 5, 9}, {2, 10, 16}, {4, 10, 16}}},
};

bool formationHas(const Formation& f, int row, int lane) {
    for (int i = 0; i < f.runs; ++i)
        if (f.run[i].lane == lane && row >= f.run[i].fromRow && row <= f.run[i].toRow) return true;
    return false;
}

// Bonus grids, top row first; o coin, g green diamond, p purple diamond.
// Listing row i is laid at row 16 - i; rows past the list are empty.
const char* const* bonusGrid(int n, int& rows) {
    static const char* const g0[] = {"...oo...", "..o..o..", ".oo..oo.", "o.p..p.o", "og....go", "o.gggg.o",
                                     ".oooooo."};
    static const char* const g1[] = {"oooooooo", "ooppppoo", "oopggpoo", "ooppppoo", "oooooooo"};
    static const char* const g2[] = {"oooooooo", ".oooooo.", ".oo..oo.", "..oooo..", "...pg...",
                                     "...gp...", "..oooo..", ".oo..oo.", ".o....o.", "oooooooo"};
    static const char* const g3[] = {"oooo....", "o..o....", "oggo....", "o..o....", "ooooo...",
                                     "oooooooo", "o..oo..o", "oppooppo", "o..oo..o", "oooooooo"};
    static const char* const g4[] = {"oooooooo", "o..oo..o", "oppooppo", "o..oo..o", "oooooooo",
                                     "...ooooo", "..o.o..o", ".o..oppo", "o...o..o", "....oooo"};
    static const char* const g5[] = {"....oooo", "po..o..o", "oo..o..o", "..g.oooo", "...o....",
                                     "....p...", "oooo.o..", "o..o..g.", "o..o...o", "oooo...."};
    static const char* const g6[] = {"ooo..ooo", "ogo..ogo", "o.o..o.o", "oopoopoo", "..o..o..",
                                     "..o..o..", "oopoopoo", "o.o..o.o", "ogo..ogo", "ooo..ooo"};
    static const char* const g7[] = {"........", ".......o", "......o.", ".....o..", "....o...",
                                     "...o....", "..o.....", ".o......", "o......."};
    static const char* const g8[] = {"..ooooo.", ".ooooooo", ".oo...oo", ".oo...oo", ".ooooooo",
                                     "..oooooo", "......oo", ".oo...oo", ".ooooooo", "..ooooo."};
    static const char* const g9[] = {"........", "o.......", ".o......", "..o.....", "...o....",
                                     "....o...", ".....o..", "......o.", ".......o"};
    static const char* const g10[] = {"....o...", "..oo.oo.", ".g.opo.g", "..oo.oo.", "....p...", "..oo.oo.",
                                      ".g.opo.g", "..oo.oo.", "....p...", "...ooo..", "....o..."};
    static const char* const g11[] = {"..o...o.", ".o.o.o.o", ".og...go", ".o..p..o", "..o...o.", "...o.o..",
                                      "....o..."};
    static const char* const g12[] = {"....o...", "...o.o..", "..o.o.o.", ".o.opo.o", "..o.o.o.",
                                      "...o.o..", "....g...", "...o.o..", "....o...", "....p..."};
    static const char* const g13[] = {".oo..oo.", "oooooooo", "oopoopoo", "oooppooo", ".ooppoo.",
                                      "..oooo..", "...oo...", "oooooooo", "ogoggogo", "oooooooo"};
    static const char* const g14[] = {"...oo...", "..oppo..", ".oo..oo.", "og....go", "o..oo..o",
                                      "..oggo..", ".oo..oo.", "op....po", "o......o"};
    static const char* const g15[] = {"..oooo..", ".ogoooo.", "oo....po", "oo....oo", "op....oo",
                                      "oo....oo", "oo....go", "og....oo", ".ooopoo.", "..oooo.."};
    static const char* const g16[] = {"oo......", "og......", "oo......", "oo......", "oo......",
                                      "oo......", "op......", "oo......", "oooogoo.", "oooooo.."};
    struct Entry {
        const char* const* rows;
        int count;
    };
#define COINS_GRID(g) {g, static_cast<int>(sizeof(g) / sizeof(g[0]))}
    static const Entry grids[GameScene::kBonusGridCount] = {
        COINS_GRID(g0),  COINS_GRID(g1),  COINS_GRID(g2),  COINS_GRID(g3),  COINS_GRID(g4),  COINS_GRID(g5),
        COINS_GRID(g6),  COINS_GRID(g7),  COINS_GRID(g8),  COINS_GRID(g9),  COINS_GRID(g10), COINS_GRID(g11),
        COINS_GRID(g12), COINS_GRID(g13), COINS_GRID(g14), COINS_GRID(g15), COINS_GRID(g16)};
#undef COINS_GRID
    rows = grids[n].count;
    return grids[n].rows;
}

int cellValue(char c) {
    switch (c) {
        case 'o': return 1;
        case 'g': return 2;
        case 'p': return 3;
        default: return 0;
    }
}

constexpr int kRows = 17;
constexpr float kRowStep = 45;
constexpr float kLaneX0 = 110, kLaneStep = 80;
const char* const kBonusFrames[3] = {"jinbixuanzhuan_0.png", "diamond_green.png", "diamond_purple.png"};
// Six names, one sound: the second sound of a paying pickup.
const char* const kGoldSounds[6] = {"Sound/Gold.ogg", "Sound/Gold.ogg", "Sound/Gold.ogg",
                                    "Sound/Gold.ogg", "Sound/Gold.ogg", "Sound/Gold.ogg"};

float screenHeight() { return engine::Director::shared().getWinSize().height; }

int nearestLane(float x) {
    const int lane = static_cast<int>(std::lround((x - kLaneX0) / kLaneStep));
    return std::clamp(lane, 0, 4);
}

void markDone(int i) {
    if (Chengjiu::isChengjiu[i] == 0) Chengjiu::isChengjiu[i] = 1;
}

void playSound(const char* name) {
    if (iTools::isSound0) engine::AudioEngine::shared().playEffect(name);
}

// The animation then fn; with no such animation fn runs at once.
void animateThen(Node* node, const char* name, std::function<void(Node*)> fn) {
    engine::CallFunc* end = engine::CallFunc::create(std::move(fn));
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(name))
        node->runAction(engine::Sequence::create(a, end));
    else
        node->runAction(end);
}

void loopAnimation(Node* node, const char* name) {
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(name))
        node->runAction(engine::RepeatForever::create(a));
}

// Move by `by` in `seconds` while fading in 0.2 s, holding `hold`, fading out 0.2 s.
void popUp(Node* node, float seconds, Vec2 by, float hold) {
    node->runAction(engine::Spawn::create(
        engine::MoveBy::create(seconds, by),
        engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(hold),
                                 engine::FadeOut::create(0.2f))));
}

}  // namespace coinsitems
}  // namespace

void GameScene::createMoney() {
    using namespace coinsitems;
    if (stageEndCount != 0) return;
    if (teacheIsOver == 0) {
        teachCoinBlock();
        return;
    }
    const int k = engine::randomBelow(7);
    const float H = screenHeight();
    if (!isBonusCoin) {
        const Formation& f = kFormations[k];
        for (int r = 0; r < kRows; ++r)
            for (int j = 0; j < 5; ++j) {
                if (!formationHas(f, r, j)) continue;
                Money* m = Money::MoneyWithSpriteFrameName(kBonusFrames[0]);
                addChild(m, 5, Money::kCoin);
                m->setPosition(kLaneX0 + kLaneStep * j, H + kRowStep * r);
                m->lane = j;
                loopAnimation(m, "djjin");
                moneyArray.add(m);
            }
        return;
    }
    engine::randomBelow(7);  // drawn and not used, as the formation above
    const int n = (bonusGridIndex > kBonusGridCount - 1 || bonusGridIndex < 0) ? 0 : bonusGridIndex;
    bonusGridIndex = n + 1;
    int listed = 0;
    const char* const* grid = bonusGrid(n, listed);
    for (int r = 0; r < kRows; ++r) {
        const int i = kRows - 1 - r;
        if (i >= listed) continue;
        for (int c = 0; c < 8; ++c) {
            const int v = cellValue(grid[i][c]);
            if (v == 0) continue;
            Money* m = Money::MoneyWithSpriteFrameName(kBonusFrames[v - 1]);
            addChild(m, 5, 299 + v);
            const float x = static_cast<float>(trackLeft + 90 + 40 * c);
            m->setPosition(x, H + kRowStep * r);
            m->lane = nearestLane(x);
            if (v == 1) loopAnimation(m, "djjin");
            moneyArray.add(m);
        }
    }
}

void GameScene::moneyLogic() {
    using namespace coinsitems;
    Hero* boat = bird0;
    for (size_t idx = moneyArray.size(); idx-- > 0;) {
        Money* m = moneyArray[idx];
        if (m->getPositionY() < -300 || !m->isVisible()) {
            removeChild(m, true);
            moneyArray.removeAt(idx);
            continue;
        }
        const bool caught = boat && m->getRect().intersects(boat->getRect()) &&
                            (isBonusCoin || m->lane == boat->lane);
        if (!caught) {
            if (m->getPositionY() < -50) {
                m->setVisible(false);
                removeChild(m, true);
                moneyArray.removeAt(idx);
            }
            continue;
        }
        playSound("Sound/Gold.ogg");
        bool paid = false;
        const int tag = m->getTag();
        if (tag == Money::kCoin || (!isBonusCoin && tag == Money::kGreenDiamond)) {
            const int add = isDouble ? 2 : 1;
            moneys += add;
            levelMoney += add;
            paid = true;
        } else if (isBonusCoin && (tag == Money::kGreenDiamond || tag == Money::kPurpleDiamond)) {
            baoshi += isDouble ? 4 : 2;
            paid = true;
        }
        if (paid && iTools::isSound0) playSound(kGoldSounds[engine::randomBelow(6)]);
        if (!boat->coinEffectSprite) {
            Sprite* fx = Sprite::createWithSpriteFrameName("eatjin (1).png");
            const engine::Size bs = boat->getContentSize();
            boat->addChild(fx, 2);
            fx->setPosition(bs.width * 0.5f, bs.height - 20);
            boat->coinEffectSprite = fx;
            animateThen(fx, "eatjin", [this](Node* n) { callClear(n); });
        }
        m->setVisible(false);
    }

    if (levelMoney > 1000) markDone(5);
    if (levelMoney > 5000) markDone(6);
    if (levelMoney > 20000) markDone(7);
    if (levelMoney > 10000) markDone(13);
    if (levelMoney > 100000) {
        markDone(14);
        markDone(15);
    }
    if (MainMenuScene::gameDay > 4) markDone(16);
}

void GameScene::daojuLogic() {
    using namespace coinsitems;
    Hero* boat = bird0;
    for (size_t idx = daojuArray.size(); idx-- > 0;) {
        Daoju* item = daojuArray[idx];
        const int praise = engine::randomBelow(4);
        const bool taken = boat && item->isActive && item->lane == boat->lane && !boat->isJump &&
                           item->getRect().intersects(boat->getRect());
        if (taken) {
            playSound("Sound/daoju.ogg");
            const int tag = item->getTag();
            switch (tag) {
                case Daoju::kShield:
                    if (!isJumpCard) {
                        boat->shieldStart = true;
                        boat->shieldTime = teacheIsOver == 0 ? 400 : 260;
                    }
                    break;
                case Daoju::kComboTwo:
                case Daoju::kComboFive: {
                    const bool two = tag == Daoju::kComboTwo;
                    mingci += (two ? 2 : 5) * (isComboItem ? 2 : 1);
                    if (mingci > 19) {
                        mingci = 20;
                        markDone(0);
                    }
                    fenshu += (isScoreItem ? 11 : 10) * mingci;
                    if (fenshu > 11000) {
                        markDone(8);
                        if (fenshu > 51000) {
                            markDone(9);
                            if (fenshu > 101000) markDone(10);
                        }
                    }
                    Sprite* p = (praise >= 0 && praise < 4) ? praiseSprites[praise] : nullptr;
                    Sprite* number = two ? boat->plusTwoSprite.get() : boat->plusFiveSprite.get();
                    auto praisePopup = [p](float hold) {
                        if (!p) return;
                        p->stopAllActions();
                        p->setScale(1.0f);
                        p->runAction(engine::ScaleTo::create(0.5f, 1.8f));
                        p->setAnchorPoint(Vec2(0, 0));
                        p->setPosition(5, 550);
                        popUp(p, 1.5f, Vec2(50, 100), hold);
                    };
                    auto numberPopup = [number, boat](float seconds, float hold) {
                        if (!number) return;
                        const Vec2 at = boat->getPosition();
                        number->setPosition(at.x, at.y + 100);
                        number->setOpacity(255);
                        popUp(number, seconds, Vec2(20, 280), hold);
                    };
                    if (two) {
                        numberPopup(1.2f, 0.3f);
                        praisePopup(1.1f);
                    } else {
                        praisePopup(0.4f);
                        numberPopup(1.0f, 1.1f);
                    }
                    break;
                }
                case Daoju::kHeal: boat->healStart = true; break;
                case Daoju::kWeaponCharge: isEnergyBoost = true; break;
                case Daoju::kGoldBrick: {
                    const int add = isDouble ? 40 : 20;
                    moneys += add;
                    levelMoney += add;
                    break;
                }
                default: engine::logLine("item pickup: tag %d is no item kind, nothing applied", tag); break;
            }
            item->isActive = false;
            if (Sprite* fx = boat->itemEffectSprite.get()) {
                fx->setVisible(true);
                fx->stopAllActions();
                const engine::Size bs = boat->getContentSize();
                fx->setPosition(bs.width * 0.5f, bs.height - 20);
                animateThen(fx, "eatdaoju", [this](Node* n) { callCleardaoju(n); });
            }
            item->runAction(engine::FadeOut::create(0.5f));
        }
        if (item->getPositionY() < -50 || !item->isVisible()) {
            removeChild(item, true);
            daojuArray.removeAt(idx);
        }
    }
}

void GameScene::createDaojujinbi(Daoju* brick) {
    using namespace coinsitems;
    if (!brick || daojuArray.contains(brick)) return;
    daojuArray.add(brick);
    const float x = brick->getPositionX();
    int lane = -1;
    for (int j = 0; j < 5; ++j)
        if (x == kLaneX0 + kLaneStep * j) lane = j;
    brick->lane = lane >= 0 ? lane : nearestLane(x);
    loopAnimation(brick, "jinzhuan");
}
// ---- end Coins and items ----

// ---- Gates and scenery ----
// The course generator (updateQi), the flag-gate check with the combo and
// its points (qiziLogic), the bank scenery of the three themes with the water
// flows (initCrow, updateCrow, crowLogic) and the seagull's flights.
// Decisions:
// - Every random draw is made in the order the placement tables list them;
//   a piece whose frame is missing is skipped together with what stands on
//   it (trees, starfish, stone, plant), and its later draws are not made.
// - A water flow whose animation no set holds is skipped like a missing
//   frame, so no still water flow is left on the bank.
// - A gate whose right pole cannot be made is still laid with its left pole
//   (its box is measured as if the right pole stood in place).
// - The gate check reads the combo bar through gameLayer (it may be absent
//   in a half-built race: then the bar counts as not full).
#include "frontend/Chengjiu.h"
#include "audio/AudioEngine.h"
#include "app/iTools.h"

namespace {
// One course grid row: five cells, lane 0 to 4, '.' empty, '1' obstacle,
// '2' flag gate, '3' item; four rows, row 0 nearest.
const char* const kCourseRows[GameScene::kCourseSegments + 1][4] = {
    {"..1..", "....3", "1...1", ".1.1."}, {".....", "..1..", "1...1", "....."},
    {".1.1.", "1....", "..1..", "..1.."}, {".2...", "1..1.", "...1.", "....."},
    {"...1.", ".3.1.", ".....", ".1..1"}, {"1...1", ".32..", ".....", ".1.1."},
    {".....", ".1...", "1....", "...1."}, {".1...", "1..3.", ".1.1.", "....."},
    {"3....", "..1.1", "3...1", "..2.."}, {".....", "...1.", ".3.1.", "....."},
    {".1..1", "3...1", "1....", ".2..."}, {".....", ".....", ".111.", "....."},
    {"3....", "1...1", "2....", "....."}, {"..1..", ".1...", "..3..", ".11.."},
    {"2....", "....1", ".1.1.", "1.1.1"}, {".1.1.", ".....", ".111.", "1...1"},
    {".1.1.", ".111.", "3.1..", "..1.3"}, {"1.2..", "1....", "..1..", "....1"},
    {"..1..", "1....", "1.131", "3.1.."}, {"....3", "11..1", "1.1..", "..3.."},
    {"1.2..", ".1...", "..1..", "...1."}, {"....1", "..1..", "1..3.", ".1.1."},
    {"..3..", "1....", "...33", ".2..."}, {"...1.", "....1", "..1..", "1..1."},
    {".....", "1....", "...13", "...1."}, {".1...", "....1", "1....", ".1..."},
    {".32..", ".1...", "..1..", ".1..."}, {"....1", "..3..", "..1..", ".1..."},
    {".....", "1..1.", "3...3", ".2..."}, {"..1..", ".1...", "....1", "1...."},
    {"....3", ".1...", "...1.", "...1."}, {"1...1", ".1...", "3....", "..2.."},
    {".1...", ".11..", ".31..", "2...."}, {"..1..", "...1.", "....1", ".1..."},
    {"1....", "..3..", ".11..", "..3.."}, {"..1..", "11...", "...1.", "2...3"},
    {".....", "..1.1", ".1...", ".1..."}, {"....3", ".1...", "3..1.", ".1..1"},
    {".....", "..11.", "..2..", "1...."}, {".1..1", ".....", "..1..", "1...."},
    {".1..3", "1....", "..1..", "...1."}, {"1....", "..2..", "..113", ".1..."},
    {"...1.", ".1...", "....1", "....."}, {".1.1.", "..3..", ".....", "..1.."},
    {"1..1.", "....1", "..11.", ".1..3"}, {"..1..", ".1...", "...11", "..3.."},
    {"1....", "...1.", "..1.1", ".1..."}, {"...1.", "..1..", "..2..", ".1..."},
    {"...1.", "1....", "....3", "...3."}, {"..3..", ".3...", "111..", "....3"},
    {"..1..", "..11.", "..2..", ".1..."}, {"...1.", ".1...", ".3...", "..3.."},
    {"...3.", "....3", ".111.", "..3.."}, {"..1..", ".1...", ".2...", "..1.."},
    {".131.", "..3..", "..3..", "....."}, {"1....", "....1", ".1.1.", "..1.."},
    {"..1..", "1....", "2....", ".1..."}, {"...1.", ".1...", "..1..", "...1."},
    {"....1", "1....", ".....", "..1.1"}, {"3...3", ".2...", "..1..", "..1.."},
    {".1...", "1....", "..1..", "...1."}, {"....1", "...1.", "....3", "1...."},
    {"..1..", ".1.11", "..2..", "..1.."},
    {"...1.", "1....", ".1...", "...1."},  // the default grid
};

struct CourseTable {
    GameScene::CourseGrid grids[GameScene::kCourseSegments + 1];
    CourseTable() {
        for (int s = 0; s <= GameScene::kCourseSegments; ++s)
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 5; ++c) {
                    const char ch = kCourseRows[s][r][c];
                    grids[s][r][c] = ch == '.' ? GameScene::kCellEmpty : ch - '0';
                }
    }
};

const CourseTable& courseTable() {
    static const CourseTable table;
    return table;
}

// The popup run the praise, miss and warning sprites share.
void popUp(Sprite* s, Vec2 at) {
    if (!s) return;
    s->setScale(1);
    s->runAction(engine::ScaleTo::create(0.5f, 1.8f));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(at);
    s->runAction(engine::Spawn::create(
        engine::MoveBy::create(1.5f, Vec2(50, 100)),
        engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(1.1f),
                                 engine::FadeOut::create(0.2f))));
}

void setAchievement(int n) {
    if (Chengjiu::isChengjiu[n] == 0) Chengjiu::isChengjiu[n] = 1;
}

void playOnce(Node* node, const char* animation) {
    if (!node) return;
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(animation)) node->runAction(a);
}

// Anchor sides of the scenery pieces.
constexpr int kCentre = 0, kRightBank = 1, kLeftBank = 2;
}  // namespace

const GameScene::CourseGrid& GameScene::courseGrid(int segment) {
    if (segment < 0 || segment > kCourseSegments) segment = kCourseSegments;
    return courseTable().grids[segment];
}

// Course rows.
void GameScene::updateQi() {
    if (stageEndCount != 0) return;
    if (teacheIsOver == 0) {
        teachCourseRow();
        return;
    }
    if (courseIndex < 0 || courseIndex > kCourseSegments - 1) courseIndex = kCourseSegments;
    const CourseGrid& grid = courseGrid(courseIndex);
    bool cut = false;
    for (int r = 0; r < 4 && !cut; ++r)
        for (int c = 0; c < 5 && !cut; ++c)
            if (grid[r][c] == kCellObstacle) layObstacle(c, r, cut);
    if (cut) return;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            if (grid[r][c] == kCellGate) layGate(c, r);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            if (grid[r][c] == kCellItem) layItem(c, r);
    ++courseIndex;
}

void GameScene::layObstacle(int lane, int row, bool& cut) {
    int kind = engine::randomBelow(3) + 1;
    if (kind == 3) kind = 2;
    if (isHalfDrops && engine::randomBelow(2) == 0) {
        cut = true;
        return;
    }
    const char* frame = kind == 1 ? "zhadan_01.png" : (engine::randomBelow(2) == 0 ? "rock01.png" : "rock02.png");
    DropGood* d = DropGood::DropGoodWithSpriteFrameName(frame);
    addChild(d, 0);
    d->setTag(500 + kind);
    d->setType(500 + kind);
    d->lane = lane;
    if (engine::randomBelow(3) == 0 && kind == 1 && warningSprite) {
        warningSprite->stopAllActions();
        popUp(warningSprite, Vec2(5, 460));
    }
    d->setPosition(110.0f + 80 * lane, winSize().height + 100 + 750 * row);
    if (kind == 1) animateForever(d, "djshuilei");
    dropArray.add(d);
}

void GameScene::layGate(int lane, int row) {
    const float y = 989.0f + 750 * row;
    auto makePole = [&](float x, int z) {
        Qizi* q = Qizi::QiziWithSpriteFrameName("qizi1_01.png");
        q->setAnchorPoint(Vec2(0, 0));
        addChild(q, z);
        qiziArray.add(q);
        q->setPosition(x, y);
        animateForever(q, "qizi");
        Sprite* top = frameSprite("dfg.png");
        top->setPosition(q->getContentSize().width * 0.5f, 170);
        q->addChild(top);
        q->topSprite = top;
        return q;
    };
    Qizi* left = makePole(30.0f + 80 * lane, 1);
    left->isLeftPole = 1;
    left->lane = lane;
    Qizi* right = makePole(190.0f + 80 * lane, 0);
    right->setFlipX(true);
    left->partner = right;
}

void GameScene::layItem(int lane, int row) {
    static const char* const pictures[5] = {"hudun_01.png", "yaoping_01.png", "combo+2_01.png", "combo+5_01.png",
                                            "yaoping_01.png"};
    static const int tags[5] = {Daoju::kShield, Daoju::kHeal, Daoju::kComboTwo, Daoju::kComboFive, Daoju::kHeal};
    static const char* const animations[5] = {"djhd", "djyou", "djcom2", "djcom5", "djyou"};
    const int k = engine::randomBelow(5);
    Daoju* item = Daoju::DaojuWithSpriteFrameName(pictures[k]);
    addChild(item, 0);
    item->setTag(tags[k]);
    daojuArray.add(item);
    item->setPosition(110.0f + 80 * lane, 1060.0f + 750 * row);
    item->lane = lane;
    animateForever(item, animations[k]);
}

// Flag gates.
void GameScene::qiziLogic() {
    GameScene* layer = gameLayer ? gameLayer : this;
    if (layer->comboBar && layer->comboBar->getPercentage() >= 100) {
        ++fullComboTime;
        fullComboDistance += static_cast<int>(mapSpeed);
        if (fullComboDistance > 19999) {
            setAchievement(1);
            if (fullComboDistance > 49999) setAchievement(2);
        }
    } else {
        fullComboDistance = 0;
    }

    Hero* b = boat_;
    for (size_t i = qiziArray.size(); i-- > 0;) {
        Qizi* q = qiziArray[i];
        if (!q->isVisible()) {
            removeChild(q, true);
            qiziArray.removeAt(i);
            continue;
        }
        if (b && q->isLeftPole == 1 && !q->isJudged) {
            const Vec2 bp = b->getPosition();
            if (bp.y > q->getPositionY() + 70)
                judgeGateMissed(q);
            else if (q->getRect().containsPoint(bp) && (b->lane == q->lane || b->lane == q->lane + 1))
                judgeGatePassed(q);
        }
        if (q->getPositionY() < -240) q->setVisible(false);
        if (!q->isVisible()) {
            removeChild(q, true);
            qiziArray.removeAt(i);
            break;
        }
    }
}

void GameScene::judgeGatePassed(Qizi* left) {
    Hero* b = boat_;
    const Vec2 bp = b->getPosition();
    playOnce(left->topSprite.get(), "kaihua");
    if (left->partner) playOnce(left->partner->topSprite.get(), "kaihua");

    if (Sprite* plus = b->plusOneSprite.get()) {
        plus->setPosition(bp.x, bp.y + 100);
        plus->runAction(engine::Spawn::create(
            engine::MoveBy::create(1.3f, Vec2(50, 300)),
            engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(0.3f),
                                     engine::FadeOut::create(0.2f))));
    }
    Sprite* praise = praiseSprites[engine::randomBelow(4)];
    if (praise) {
        praise->setOpacity(255);
        popUp(praise, Vec2(5, 550));
    }

    mingci += isComboItem ? 2 : 1;
    if (mingci > kComboMax - 1) {
        mingci = kComboMax;
        setAchievement(0);
    }
    fenshu += mingci * (isScoreItem ? 11 : 10);

    if (++gateStreak >= 3) {
        gateStreak = 0;
        if (b->isShield == 0) {
            b->isShield = 1;
            if (b->shieldSprite) b->shieldSprite->setVisible(true);
            b->shieldTime = kGateShieldFrames;
        }
    }
    if (fenshu > 11000) {
        setAchievement(8);
        if (fenshu > 51000) {
            setAchievement(9);
            if (fenshu > 101000) setAchievement(10);
        }
    }
    if (iTools::isSound0) engine::AudioEngine::shared().playEffect("Sound/stone.ogg");
    left->isJudged = true;
    if (!isJumpCard) {
        b->boostStart = true;
        b->boostDelay = 24;
        b->boostTime = 500;
        b->isSmallBoost = true;
    }
}

void GameScene::judgeGateMissed(Qizi* left) {
    mingci = 0;
    left->isJudged = true;
    if (comboBar) comboBar->runAction(engine::ProgressTo::create(0.5f, 0));
    shownCombo = 0;
    if (mingciLabel) mingciLabel->setString(format("%d", 0));
    gateStreak = 0;
    if (missSprite) {
        missSprite->stopAllActions();
        popUp(missSprite, Vec2(5, 350));
    }
    Hero* b = boat_;
    if (b->isBoost && b->isSmallBoost) b->boostTime = 1;
}

// Bank scenery.
Crow* GameScene::placeCrow(const char* frame, int anchorSide, bool flipped, int z, float x, float y) {
    Crow* c = Crow::CrowWithSpriteFrameName(frame);
    if (!c->inited) return nullptr;  // the frame cache has reported the name
    if (anchorSide == kRightBank) c->setAnchorPoint(Vec2(1, 0.5f));
    if (anchorSide == kLeftBank) c->setAnchorPoint(Vec2(0, 0.5f));
    c->setFlipX(flipped);
    addChild(c, z);
    c->setPosition(x, y);
    crowArray.add(c);
    return c;
}

void GameScene::mountainTrees(Crow* m, bool rightBank, bool band) {
    if (!m || m->kind == Crow::kWaterFlow) return;
    static const char* const trees[5] = {"tree01.png", "tree02.png", "tree03.png", "tree04.png", "tree05.png"};
    const Vec2 p = m->getPosition();
    const engine::Size s = m->getContentSize();
    const float x = rightBank ? p.x - s.width / 2 + 40 : p.x + s.width / 2 - 40;
    for (int i = 0; i < 3; ++i) {
        const char* frame = band ? "tree05.png" : "tree01.png";
        if (i > 0) frame = trees[engine::randomBelow(band && rightBank ? 3 : 5)];
        placeCrow(frame, kCentre, false, 9, x, p.y - s.height / 2 + 180 + 150 * i);
    }
}

void GameScene::beachExtras(Crow* m, bool rightBank, bool band) {
    if (!m) return;
    static const char* const stars[3] = {"sea-star01.png", "sea-star02.png", "sea-star03.png"};
    static const char* const plants[3] = {"tree06.png", "flower01.png", "flower02.png"};
    const Vec2 p = m->getPosition();
    const engine::Size s = m->getContentSize();
    const float bottom = p.y - s.height / 2;
    const float edge = rightBank ? p.x - s.width / 2 + 20 : p.x + s.width / 2 - 20;
    const int z = rightBank ? 9 : 0;
    const float starLift = rightBank || band ? 220 : 180;
    for (int i = 0; i < 2; ++i) placeCrow(stars[engine::randomBelow(3)], kCentre, false, z, edge, bottom + starLift + 150 * i);
    placeCrow("stone01.png", kCentre, false, z, edge, bottom + engine::randomBelow(500));
    const char* plant = plants[engine::randomBelow(3)];
    if (rightBank)
        placeCrow(plant, kCentre, true, 9, p.x - s.width / 2 + 40, bottom + 200 + engine::randomBelow(200));
    else
        placeCrow(plant, kCentre, false, 9, p.x + s.width / 2 - 10, bottom + 100 + engine::randomBelow(200));
}

void GameScene::canalProps(bool band) {
    struct Prop {
        const char* frame;
        float rightDx;
        bool rightFlip;
        float leftX;
        bool leftFlip;
    };
    static const Prop props[5] = {{"coke.png", -10, true, 10, false},
                                  {"coke02.png", -10, true, 10, false},
                                  {"habo.png", 0, false, 0, true},
                                  {"redlight.png", 10, false, -10, true},
                                  {"renqun01.png", 0, false, 0, true}};
    const engine::Size win = winSize();
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 2; ++i) {
            const Prop& p = props[engine::randomBelow(5)];
            const bool right = side == 0;
            const float tableX = right ? win.width + p.rightDx : p.leftX;
            const float x = band ? tableX : (right ? win.width : 0);
            const float y = band ? win.height + 420 * i : 400.0f * i;
            placeCrow(p.frame, kCentre, right ? p.rightFlip : p.leftFlip, 12, x, y);
        }
    if (!band || engine::randomBelow(3) == 0) {
        const float y = static_cast<float>(static_cast<int>(win.height + 240 + engine::randomBelow(480)));
        placeCrow("guaqi.png", kCentre, false, 12, static_cast<int>(win.width / 2), y);
    }
}

void GameScene::initCrow() {
    const int t = ((levelID % 3) + 3) % 3;
    const engine::Size win = winSize();
    const int W = static_cast<int>(win.width);
    static const char* const mountains[3] = {"mountain01.png", "mountain02.png", "mountain03.png"};
    static const char* const beaches[3] = {"beach01.png", "beach02.png", "beach03.png"};
    static const char* const vines[2] = {"tengtiao01.png", "tengtiao02.png"};
    if (t == 0) {
        int k = engine::randomBelow(3);
        float y = 240.0f + engine::randomBelow(480);
        Crow* m = placeCrow(mountains[k], kRightBank, k == 2, 0, static_cast<float>(W + (k == 1 ? 115 : 65)), y);
        mountainTrees(m, true, false);
        k = engine::randomBelow(3);
        y = 240.0f + engine::randomBelow(480);
        m = placeCrow(mountains[k], kLeftBank, k != 2, 0, k == 1 ? -115.0f : -65.0f, y);
        mountainTrees(m, false, false);
        const char* vine = vines[engine::randomBelow(2)];
        placeCrow(vine, kCentre, false, 12, static_cast<float>(W / 2), 240.0f + engine::randomBelow(480));
    } else if (t == 1) {
        int k = engine::randomBelow(3);
        Crow* m = placeCrow(beaches[k], kRightBank, k != 0, 0, static_cast<float>(W + 50),
                            240.0f + engine::randomBelow(480));
        beachExtras(m, true, false);
        k = engine::randomBelow(3);
        m = placeCrow(beaches[k], kLeftBank, k == 0, 0, -50, 240.0f + engine::randomBelow(480));
        beachExtras(m, false, false);
    } else {
        canalProps(false);
    }
}

void GameScene::updateCrow() {
    const int t = ((levelID % 3) + 3) % 3;
    const engine::Size win = winSize();
    const int W = static_cast<int>(win.width);
    const int H = static_cast<int>(win.height);
    static const char* const mountains[3] = {"mountain01.png", "mountain02.png", "mountain03.png"};
    static const char* const beaches[3] = {"beach01.png", "beach02.png", "beach03.png"};
    static const char* const vines[2] = {"tengtiao01.png", "tengtiao02.png"};
    if (t == 0) {
        // Right bank: mountain01, mountain02, or (third) a water flow one time in five.
        int k = engine::randomBelow(3);
        bool flow = k == 2 && engine::randomBelow(5) == 0;
        const char* frame = flow ? "liushui_01.png" : mountains[k];
        float x = static_cast<float>(flow ? W + 50 : W + (k == 1 ? 115 : 65));
        float y = static_cast<float>(H + 240 + engine::randomBelow(100));
        Crow* m = placeCrow(frame, kRightBank, k == 2, 0, x, y);
        if (m && flow) {
            m->kind = Crow::kWaterFlow;
            if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed("shui")) {
                m->runAction(engine::RepeatForever::create(a));
            } else {
                engine::logLine("bank scenery: no water-flow animation, the piece is left out");
                crowArray.remove(m);
                removeChild(m, true);
                m = nullptr;
            }
        }
        mountainTrees(m, true, true);
        // Left bank: mountain01, (second) mountain02 or a water flow one time in five, mountain03.
        k = engine::randomBelow(3);
        flow = k == 1 && engine::randomBelow(5) == 0;
        frame = flow ? "liushui_01.png" : mountains[k];
        x = flow ? -50.0f : (k == 1 ? -115.0f : -65.0f);
        y = static_cast<float>(H + 240 + engine::randomBelow(100));
        m = placeCrow(frame, kLeftBank, !flow && k != 2, 0, x, y);
        if (m && flow) {
            m->kind = Crow::kWaterFlow;
            if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed("shui")) {
                m->runAction(engine::RepeatForever::create(a));
            } else {
                engine::logLine("bank scenery: no water-flow animation, the piece is left out");
                crowArray.remove(m);
                removeChild(m, true);
                m = nullptr;
            }
        }
        mountainTrees(m, false, true);
        const char* vine = vines[engine::randomBelow(2)];
        placeCrow(vine, kCentre, false, 12, static_cast<float>(W / 2),
                  static_cast<float>(H + 240 + engine::randomBelow(480)));
        if (engine::randomBelow(3) == 0)
            placeCrow("tizi.png", kCentre, false, 8, static_cast<float>(W / 2),
                      static_cast<float>(H + 240 - engine::randomBelow(100)));
    } else if (t == 1) {
        int k = engine::randomBelow(3);
        Crow* m = placeCrow(beaches[k], kRightBank, k != 0, 0, static_cast<float>(W + 50),
                            static_cast<float>(H + 240 + engine::randomBelow(480)));
        beachExtras(m, true, true);
        k = engine::randomBelow(3);
        m = placeCrow(beaches[k], kLeftBank, k == 0, 0, -50, static_cast<float>(H + 240 + engine::randomBelow(480)));
        beachExtras(m, false, true);
    } else {
        canalProps(true);
    }
}

void GameScene::crowLogic() {
    for (size_t i = crowArray.size(); i-- > 0;) {
        Crow* c = crowArray[i];
        if (c->getPositionY() < -500) c->setVisible(false);
        if (!c->isVisible()) {
            removeChild(c, true);
            crowArray.removeAt(i);
        }
    }
}

void GameScene::callhaier(Node*) {
    if (!haiou) return;
    const int k = engine::randomBelow(4);
    haiou->setScale(0.5f);
    haiou->runAction(engine::ScaleTo::create(2, 1));
    const Vec2 start(100.0f + engine::randomBelow(340), 960);
    const Vec2 end(k < 2 ? 100.0f + engine::randomBelow(540) : static_cast<float>(engine::randomBelow(340)), -200);
    haiou->runAction(engine::Sequence::create(engine::CatmullRomTo::create(5, {start, end}),
                                              callback(this, &GameScene::callhaier)));
}
// ---- end Gates and scenery ----

// ---- Stage cycle ----
// The boss phase (newBosss), the bonus-coin phase (newBlend) and the stage
// change (chijingbi), each a per-frame schedule of the race layer that ends
// by unscheduling itself and scheduling the next; they run after the race's
// own frame update in every tick and share the white stage overlay.
// Decisions:
// - dt is not used: the phases count ticks.
// - A player bullet counts as in the air while it is visible: hidden ones
//   wait in the array for their owner's removal, and stopping the volley for
//   them would cut a volley that has no bullet on screen.
// - Drop waves draw, per obstacle: lane, kind (even: mine), then the rock
//   picture (even: "rock01.png") for a rock pile only.
// - The boss's exit starts once per boss (isBossLeaving); later ticks of the
//   running-down bar do not restart it.
// - The overlay's opacity is clamped to 0..255 when set; the boss phase's
//   falling counter dips below 0 for a tick before it is reset.
// - Pointers to nodes this section removes (the boss, its warning, the
//   overlay at the end of the stage change) are cleared at once.
// - A theme picture that cannot be loaded still gives an (empty) tile, so
//   the scrolling keeps its three tiles; the loader logs the name.
namespace {
constexpr float kLaneX0 = 110, kLaneStep = 80;
constexpr float kStageFadeSeconds = 0.6f;
constexpr float kCoinFadeSeconds = 0.9f;
constexpr int kBossEntryHold = 160;
constexpr int kStageChangeHold = 50;
constexpr int kBonusHold = 10;

void setOverlayOpacity(engine::LayerColor* overlay, int value) {
    if (overlay) overlay->setOpacity(static_cast<uint8_t>(std::clamp(value, 0, 255)));
}

float laneX(int lane) { return kLaneX0 + kLaneStep * static_cast<float>(lane); }

// Fades the node out and hides it through the race's fade-end callback.
void fadeAndHide(GameScene* race, Node* node, float seconds) {
    node->runAction(engine::Sequence::create(engine::FadeOut::create(seconds),
                                             callback(race, &GameScene::callclearChangjing)));
}

template <class T>
void fadeVisible(GameScene* race, const engine::RefList<T>& objects) {
    for (T* o : objects)
        if (o->isVisible()) fadeAndHide(race, o, kStageFadeSeconds);
}

void hideEnemyBullets() {
    for (Bullet* b : Platform::bulletArray) b->setVisible(false);
}

void stopVolley(Hero* boat) {
    if (!boat) return;
    boat->isFire = false;
    if (boat->gun0) boat->gun0->setOpacity(0);
    if (boat->gun1) boat->gun1->setOpacity(0);
}

void requestFullBoost(Hero* boat, int frames) {
    if (!boat) return;
    boat->boostStart = true;
    boat->boostTime = frames;
    boat->isSmallBoost = false;
}
}  // namespace

const char* GameScene::bossAnimationOf(int stage) {
    switch (((stage % 9) + 9) % 9) {
        case 2: return "feiji";
        case 5: return "feiji1";
        default: return "feiji2";
    }
}

void GameScene::showBossBar(Sprite* bar, float value) const {
    if (!bar) return;
    float width = bossMaxBlood > 0 ? value / bossMaxBlood * kBossBarWidth : 0;
    width = std::clamp(width, 0.0f, kBossBarWidth);
    const engine::Rect r = bar->getTextureRect();
    bar->setTextureRect(engine::Rect(r.origin.x, r.origin.y, width, r.size.height));
}

// Boss phase.
void GameScene::newBosss(float) {
    stageStartScore = score;
    if (overlayIn == 0) clearWaterForBoss();
    overlayIn += 2;
    if (overlayIn <= 254) {
        lastMoneyScore = lastQiScore = lastCarScore = lastDropsScore = lastBossDropScore = score;
        setOverlayOpacity(stageOverlay, overlayIn);
        return;
    }
    lastQiScore = lastCarScore = lastDropsScore = score;
    overlayIn = 255;
    setOverlayOpacity(stageOverlay, overlayOut);
    if (++overlayHold > kBonusHold) overlayOut -= 2;
    if (overlayOut <= 0 && overlayHold == kBossEntryHold) bossEnters();
    if (isBossAlive) updateBoss();
    if (score - lastBossDropScore > kBossDropDistance) {
        lastBossDropScore = score;
        if (isBossAlive && !isBossBeaten) dropWave();
    }
    if (overlayOut <= 0) {
        overlayOut = 0;
        if (stageOverlay) stageOverlay->setVisible(false);
    }
}

void GameScene::clearWaterForBoss() {
    fadeVisible(this, dropArray);
    for (Platform* e : platformArray) {
        if (!e->isVisible()) continue;
        e->isArmed = false;
        if (e->gunSprite) e->gunSprite->setOpacity(0);
        fadeAndHide(this, e, kStageFadeSeconds);
    }
    hideEnemyBullets();
    for (Bullet* b : Hero::bulletArray) {
        if (!b->isVisible()) continue;
        stopVolley(boat_);
        fadeAndHide(this, b, kStageFadeSeconds);
    }
    fadeVisible(this, qiziArray);
    fadeVisible(this, moneyArray);
    fadeVisible(this, daojuArray);
}

void GameScene::bossEnters() {
    const float seconds = 0.5f;
    if (bossBoard) bossBoard->runAction(engine::MoveTo::create(seconds, Vec2(326, 925)));
    if (bossShowBar) bossShowBar->runAction(engine::MoveTo::create(seconds, Vec2(209, 949)));
    if (bossBloodBar) bossBloodBar->runAction(engine::MoveTo::create(seconds, Vec2(209, 949)));
    isBossAlive = false;
    isBossBeaten = false;
    isBossLeaving = false;
    if (bossWarning) {
        bossWarning->stopAllActions();
        bossWarning->removeFromParent();
        bossWarning = nullptr;
    }
    if (bossSprite) removeChild(bossSprite, true);  // a boss left from before
    bossSprite = frameSprite("boss01.png");
    bossSprite->setPosition(270, -200);
    addChild(bossSprite, 100);
    animateForever(bossSprite, bossAnimationOf(levelID));
    bossSprite->runAction(engine::Sequence::create(engine::MoveTo::create(3, Vec2(270, 750)),
                                                   callback(this, &GameScene::feijidiaoluo)));
}

void GameScene::dropObstacleRow(float y) {
    for (int i = 0; i < 2; ++i) {
        const int lane = i == 0 ? engine::randomBelow(2) : 2 + engine::randomBelow(3);
        const bool mine = engine::randomBelow(2) == 0;
        const char* picture = "zhadan_01.png";
        if (!mine) picture = engine::randomBelow(2) == 0 ? "rock01.png" : "rock02.png";
        DropGood* o = DropGood::DropGoodWithSpriteFrameName(picture);
        const int tag = mine ? DropGood::kMine : DropGood::kRocks;
        o->setTag(tag);
        o->setType(tag);
        o->lane = lane;
        o->setPosition(laneX(lane), y);
        addChild(o);
        dropArray.add(o);
        if (mine) animateForever(o, "djshuilei");
    }
}

void GameScene::dropWave() {
    dropObstacleRow(700);
    Daoju* item = Daoju::DaojuWithSpriteFrameName("Boss-gun_01.png");
    item->setTag(Daoju::kWeaponCharge);
    addChild(item, 0);
    item->lane = engine::randomBelow(5);
    item->setPosition(laneX(item->lane), 1000);
    animateForever(item, "djchong");
    daojuArray.add(item);
    dropObstacleRow(1300);
}

void GameScene::setBlood(float delta) {
    bossBlood += delta;
    if (bossBlood <= 0) bossBlood = 0;
    showBossBar(bossBloodBar, bossBlood);
}

void GameScene::updateBoss() {
    if (bossShowBlood == bossBlood) return;
    const bool beaten = bossBlood <= 0;
    if (beaten) isBossBeaten = true;
    bool leave = false;
    bool positive = true;
    if (bossShowBlood > bossBlood) {
        bossShowBlood -= (bossShowBlood - bossBlood) / 30;
        if (bossShowBlood < 5) bossShowBlood -= 1;
        if (beaten) bossShowBlood -= 1;
        if (bossShowBlood <= 0) {
            bossShowBlood = 0;
            positive = false;
            leave = beaten;
        }
    } else {
        bossShowBlood += (bossBlood - bossShowBlood) / 30;
    }
    if (positive && bossShowBlood <= 1 && beaten) leave = true;
    if (leave && !isBossLeaving && bossSprite) {
        isBossLeaving = true;
        bossSprite->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(270, 950)),
                                                       callback(this, &GameScene::callClearBoss)));
        bossSprite->runAction(engine::ScaleTo::create(0.5f, 0.6f));
    }
    showBossBar(bossShowBar, bossShowBlood);
}

void GameScene::callClearBoss(Node* node) {
    if (node && node != bossSprite && node->getParent() == this) removeChild(node, true);
    if (bossSprite) removeChild(bossSprite, true);
    bossSprite = nullptr;
    unschedule("newBosss");
    overlayOut = 255;
    overlayHold = 0;
    stageStartScore = score;
    overlayIn = 0;
    const float seconds = 0.5f;
    if (bossBoard) bossBoard->runAction(engine::MoveTo::create(seconds, Vec2(326, 1325)));
    if (bossShowBar) bossShowBar->runAction(engine::MoveTo::create(seconds, Vec2(209, 1349)));
    if (bossBloodBar) bossBloodBar->runAction(engine::MoveTo::create(seconds, Vec2(209, 1349)));
    bonusTick = 0;
    isBossBeaten = false;
    isBossAlive = false;
    isBossLeaving = false;
    if (stageOverlay) stageOverlay->setVisible(true);
    bossBlood = bossMaxBlood = bossShowBlood = 100.0f * static_cast<float>(levelID) + 400;
    showBossBar(bossShowBar, bossShowBlood);
    showBossBar(bossBloodBar, bossBlood);
    schedule("newBlend", [this](float dt) { newBlend(dt); });
}

// Bonus-coin phase.
void GameScene::newBlend(float) {
    if (++bonusTick > (isJumpCard ? kBonusTicksJumpCard : kBonusTicks)) {
        bonusEnds();
        return;
    }
    stageStartScore = score;
    if (overlayIn == 0) clearWaterForBonus();
    overlayIn += 2;
    if (overlayIn <= 254) {
        lastMoneyScore = lastQiScore = lastCarScore = lastDropsScore = score;
        setOverlayOpacity(stageOverlay, overlayIn);
        return;
    }
    lastQiScore = lastCarScore = lastDropsScore = score;
    overlayIn = 255;
    if (overlayOut == 255 && overlayHold == 0) {
        isBonusCoin = true;
        bonusGridIndex = 0;
    }
    setOverlayOpacity(stageOverlay, overlayOut);
    if (++overlayHold > kBonusHold) overlayOut -= 2;
    if (overlayOut <= 0) {
        overlayOut = 0;
        if (stageOverlay) stageOverlay->setVisible(false);
    }
    if (overlayOut == 225 && !isJumpCard) requestFullBoost(boat_, 1800);
}

void GameScene::clearWaterForBonus() {
    for (DropGood* o : dropArray)
        if (o->isVisible()) o->setVisible(false);
    for (Platform* e : platformArray) {
        if (!e->isVisible()) continue;
        e->isArmed = false;
        if (e->isOvertaking && e->gunSprite) e->gunSprite->setOpacity(0);
        fadeAndHide(this, e, kStageFadeSeconds);
    }
    hideEnemyBullets();
    for (Bullet* b : Hero::bulletArray) {
        if (!b->isVisible()) continue;
        b->setVisible(false);
        stopVolley(boat_);
    }
    fadeVisible(this, qiziArray);
    fadeVisible(this, moneyArray);
    fadeVisible(this, daojuArray);
}

void GameScene::bonusEnds() {
    unschedule("newBlend");
    stageStartScore = score;
    overlayIn = 0;
    if (stageOverlay) stageOverlay->setVisible(true);
    overlayOut = 255;
    overlayHold = 0;
    schedule("chijingbi", [this](float dt) { chijingbi(dt); });
    isBonusCoin = false;
    if (!isJumpCard) requestFullBoost(boat_, 80);
}

// Stage change.
void GameScene::chijingbi(float) {
    stageStartScore = score;
    if (overlayIn == 0) {
        hideEnemyBullets();
        for (Money* m : moneyArray) fadeAndHide(this, m, kCoinFadeSeconds);
    }
    overlayIn += 2;
    lastQiScore = lastMoneyScore = lastCarScore = lastDropsScore = score;
    if (overlayIn <= 254) {
        setOverlayOpacity(stageOverlay, overlayIn);
    } else {
        overlayIn = 255;
        setOverlayOpacity(stageOverlay, overlayOut);
        if (overlayOut == 255) {
            overlayOut = 254;
            changeStage();
        }
        if (++overlayHold > kStageChangeHold) overlayOut -= 2;
        if (overlayOut <= 0) {
            overlayOut = 0;
            unschedule("chijingbi");
            if (stageOverlay) {
                stageOverlay->stopAllActions();
                stageOverlay->removeFromParent();
                stageOverlay = nullptr;
            }
        }
    }
    stageStartScore = score;
}

void GameScene::changeStage() {
    for (size_t i = Hero::bulletArray.size(); i-- > 0;) {
        Bullet* b = Hero::bulletArray[i];
        if (!b->isVisible()) continue;
        stopVolley(boat_);
        fadeAndHide(this, b, kStageFadeSeconds);
    }
    ++levelID;
    const int t = themeOf(levelID);
    if (haiou) {
        if (t == 1) {
            haiou->setScale(0.5f);
            haiou->runAction(engine::ScaleTo::create(2, 1, 1));
            const Vec2 from(100.0f + static_cast<float>(engine::randomBelow(340)), 960);
            const Vec2 to(100.0f + static_cast<float>(engine::randomBelow(350)), -200);
            const float wait = 8.0f + static_cast<float>(engine::randomBelow(2));
            haiou->runAction(engine::Sequence::create(engine::CatmullRomTo::create(5, {from, to}),
                                                      engine::DelayTime::create(wait),
                                                      callback(this, &GameScene::callhaier)));
        } else {
            haiou->setPosition(-100, 1020);
            haiou->stopAllActions();
        }
    }
    for (size_t i = crowArray.size(); i-- > 0;) {
        Crow* c = crowArray[i];
        c->stopAllActions();
        removeChild(c, true);
        crowArray.removeAt(i);
    }
    for (Sprite*& tile : waterTiles) {
        if (!tile) continue;
        tile->stopAllActions();
        removeChild(tile, true);
        tile = nullptr;
    }
    initCrow();
    updateCrow();
    lastCrowScore = score;
    static const char* const kTilePictures[3] = {"water-wave_01.png", "ui_bg.png", "water-wave_guan.png"};
    const engine::Size win = winSize();
    for (int i = 0; i < 3; ++i) {
        Sprite* tile = Sprite::create(kTilePictures[t]);
        tile->setAnchorPoint({0.5f, 0});
        tile->setPosition(win.width / 2, win.height * static_cast<float>(i));
        addChild(tile, -1);
        waterTiles[i] = tile;
        if (t != 2) continue;
        Sprite* right = Sprite::create("wall01.png");
        right->setAnchorPoint({1, 0.5f});
        right->setPosition(640, win.height / 2);
        tile->addChild(right);
        Sprite* left = Sprite::create("wall01.png");
        left->setFlipX(true);
        left->setAnchorPoint({0, 0.5f});
        left->setPosition(0, win.height / 2);
        tile->addChild(left);
    }
}
// ---- end Stage cycle ----

// ---- Enemy boats ----
// The spawner (intCar), the per-frame movement (platformPos) and the fire
// hand-over (platformBulletLogic). The boat's own rules live in Platform.
// Decisions:
// - An overtaking boat has no fling after a shielded ram (only oncoming
//   boats get one), so its push slides it like any push; otherwise it would
//   stand still for good, marked as being flung.
// - A boat frame that is missing still gives a boat (an empty sprite), so a
//   broken asset costs the picture, not the race.
// - A spawn restarts both warning marks (their running plays are stopped),
//   so an earlier boat's warning end cannot hide the new warnings early.
namespace {
namespace enemyboats {
void loopForever(Node* node, const char* name) {
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(name))
        node->runAction(engine::RepeatForever::create(a));
}

// Plays the animation `times` times, then the callback (at once when the
// animation is missing).
void playTimes(Node* node, const char* name, unsigned times, engine::FiniteTimeAction* then) {
    engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(name);
    if (a && then)
        node->runAction(engine::Sequence::create(engine::Repeat::create(a, times), then));
    else if (a)
        node->runAction(engine::Repeat::create(a, times));
    else if (then)
        node->runAction(then);
}

float enemyLaneX(int lane) { return 110.0f + 80.0f * static_cast<float>(lane); }
}  // namespace enemyboats
}  // namespace

void GameScene::intCar(int) {
    using namespace enemyboats;
    if (stageEndCount != 0 || levelID == 0) return;
    if (isHalfDrops && engine::randomBelow(2) % 2 == 0) return;
    const bool overtaking = engine::randomBelow(6) == 3;
    const int picture = overtaking ? 7 : 6;
    Platform* e = Platform::platformWithSpriteFrameName(format("bramvelx%d.png", picture).c_str());
    addChild(e, 1, 0);
    const int kind = overtaking ? Platform::kOvertakingKind : Platform::kOncomingKind;
    e->initCar(kind);
    e->initBullet();
    if (!overtaking) e->setFlipY(true);

    const float h = e->getContentSize().height;
    struct Part {
        const char* frame;
        Vec2 at;
        const char* animation;
        bool flipX;
    };
    const std::string top = format("bramvel%d.png", picture);
    const Part parts[] = {{"shuihuaB_01.png", Vec2(44, -78), "chuandi", false},
                          {"shuihuaA_01.png", Vec2(47, h - 66), "liangbian", false},
                          {"shuihuaC_01.png", Vec2(44, -15), "weibu", false},
                          {top.c_str(), Vec2(46, h - 58), nullptr, false},
                          {"penhuo_01.png", Vec2(11, 5), "penhuo", false},
                          {"penhuo_01.png", Vec2(76, 5), "penhuo", true}};
    for (const Part& part : parts) {
        Sprite* s = frameSprite(part.frame);
        s->setPosition(part.at);
        s->setFlipX(part.flipX);
        e->addChild(s);
        if (part.animation) loopForever(s, part.animation);
    }

    if (overtaking) {
        e->initBullet();
        e->isOvertaking = true;
        e->fireCountdown = Platform::kFireFrames;
    } else {
        e->setRotation(180);
        e->isOvertaking = false;
    }
    e->lane = engine::randomBelow(5);
    e->setPosition(enemyLaneX(e->lane), overtaking ? -480.0f : 1440.0f);
    platformArray.add(e);
    showEnemyWarnings(enemyLaneX(e->lane), overtaking);

    if (Sprite* w = warningSprite) {
        w->stopAllActions();
        w->setScale(1);
        w->runAction(engine::ScaleTo::create(0.5f, 1.8f));
        w->setAnchorPoint(Vec2(0, 0));
        w->setPosition(5, 460);
        w->runAction(engine::MoveBy::create(1.5f, Vec2(50, 100)));
        w->runAction(engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(1.1f),
                                              engine::FadeOut::create(0.2f)));
    }
}

void GameScene::showEnemyWarnings(float x, bool overtaking) {
    using namespace enemyboats;
    Hero* b = boat_;
    if (!b || !b->warnTip || !b->warnSign) return;
    b->warnTip->stopAllActions();
    b->warnTip->setPosition(x, 480);
    b->warnTip->setVisible(true);
    playTimes(b->warnTip.get(), "gantan1", 3, nullptr);
    b->warnSign->stopAllActions();
    b->warnSign->setPosition(x, overtaking ? 300.0f : 660.0f);
    b->warnSign->setVisible(true);
    playTimes(b->warnSign.get(), "gantan", 3, callback(this, &GameScene::callClearGantan));
}

void GameScene::platformPos(float dt) {
    const bool shielded = boat_ && boat_->isShield != 0;
    const float half = winSize().height / 2;
    for (int i = platformArray.count() - 1; i >= 0; --i) {
        Platform* e = platformArray[static_cast<size_t>(i)];
        Vec2 p = e->getPosition();
        const bool pushed = e->isPushed;
        if (!pushed) {
            if (e->isOvertaking) {
                if (!isJumpCard)
                    p.y = static_cast<float>(static_cast<double>(p.y) + 2 +
                                             (static_cast<double>(carSpeedMax) - carSpeed) * 1.6 / 60);
            } else {
                if (p.y < 960) enemyLaneChange(e, p);
                p.y -= 2 + mapSpeed;
            }
            e->setPosition(p);
        }
        if (e->isOvertaking) Platform::bulletPos(dt);

        if (p.y < half) {
            e->isArmed = true;
        } else {
            e->fireCountdown = Platform::kFireFrames;
            if (e->isOvertaking && e->gunSprite) e->gunSprite->setVisible(false);
        }

        const float halfWidth = e->getRect().size.width / 2;
        const float rightLimit = static_cast<float>(trackRight) - halfWidth;
        const float leftLimit = static_cast<float>(trackLeft) + halfWidth;

        const bool flung = e->isKnockedAway && !e->isOvertaking;
        if (pushed && !flung) {
            p.x += e->pushRight ? kPushStepX : -kPushStepX;
            p.y += e->pushUp ? kPushStepY : -kPushStepY;
            if (--e->pushFrames <= 0) e->isPushed = false;
            // Under the shield an oncoming boat rides its fling instead.
            if (!shielded || e->isOvertaking) e->setPosition(p);
        }

        if (p.x > rightLimit || p.x < leftLimit) e->setBlood(-10000);
    }
}

void GameScene::enemyLaneChange(Platform* e, Vec2& p) {
    if (e->laneChangeState == 0) {
        e->laneChangeState = 1;
        if (engine::randomBelow(2) % 2 != 0) {
            const bool right = engine::randomBelow(2) % 2 == 0;
            if (right) {
                if (e->lane < 4) {
                    ++e->lane;
                    e->laneChangeState = 2;
                }
                e->pushRight = true;
                e->pushFrames = isJumpCard ? kJumpCardSlideRight : kOncomingSlideRight;
            } else {
                if (e->lane > 0) {
                    --e->lane;
                    e->laneChangeState = 2;
                }
                e->pushRight = false;
                e->pushFrames = isJumpCard ? kJumpCardSlideLeft : kOncomingSlideLeft;
            }
            e->runAction(engine::Sequence::create(engine::RotateTo::create(0.2f, right ? 170.0f : 190.0f),
                                                  engine::RotateTo::create(0.1f, 180)));
        }
    }
    if (e->laneChangeState == 2) {
        p.x = static_cast<float>(static_cast<double>(p.x) + (e->pushRight ? kLaneSlideStep : -kLaneSlideStep));
        if (--e->pushFrames <= 0) e->laneChangeState = 1;
    }
}

void GameScene::platformBulletLogic(Platform* enemy) {
    if (enemy) enemy->bulletLogic();
}
// ---- end Enemy boats ----

// ---- Course and obstacles ----
// The obstacle check against the boat (dropLogic); the course rows that lay
// the obstacles are updateQi's, in "Gates and scenery".
// Decisions:
// - A race without its boat (bird0 absent) still culls and warns, but no
//   obstacle can hit.
// - The on-screen warning adds its actions to whatever the popup is running
//   (several obstacles of one row entering together make one longer flight).
#include "frontend/Chengjiu.h"
#include "audio/AudioEngine.h"
#include "app/iTools.h"

namespace courseobstacles {
constexpr float kCullY = -100;
constexpr float kScreenTop = 960;

void playEffect(const char* name) {
    if (iTools::isSound0) engine::AudioEngine::shared().playEffect(name);
}

void warnOnScreen(Sprite* popup) {
    if (!popup) return;
    popup->setScale(1.0f);
    popup->runAction(engine::ScaleTo::create(0.5f, 1.8f));
    popup->setAnchorPoint(Vec2(0, 0));
    popup->setPosition(5, 450);
    popup->runAction(engine::MoveBy::create(1.5f, Vec2(50, 100)));
    popup->runAction(engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(0.4f),
                                              engine::FadeOut::create(0.2f)));
}

void breakMark(int achievement) {
    if (Chengjiu::isChengjiu[achievement] == 0) Chengjiu::isChengjiu[achievement] = 1;
}
}  // namespace courseobstacles

void GameScene::dropLogic(bool) {
    using namespace courseobstacles;
    Hero* boat = bird0;
    for (size_t idx = dropArray.size(); idx-- > 0;) {
        DropGood* o = dropArray[idx];
        if (o->getPositionY() < kCullY || !o->isVisible()) {
            removeChild(o, true);
            dropArray.removeAt(idx);
            continue;
        }
        if (o->getPositionY() < kScreenTop && !o->isWarned) {
            o->isWarned = true;
            warnOnScreen(warningSprite);
        }
        if (!boat || o->isHit || o->lane != boat->lane || boat->isJump || boat->isHitFlash) continue;
        if (!o->getRect().intersects(boat->getRect())) continue;

        o->isHit = true;
        playEffect("Sound/stone.ogg");
        auto hurtBoat = [boat, o]() {
            boat->isHitFlash = true;
            boat->hitFlashFrames = 0;
            boat->setBlood(-static_cast<float>(o->getAttack()));
            Vibarate();
            if (boat->isBoost) boat->boostTime = 1;
        };
        if (o->getTag() == DropGood::kRocks) {
            if (boat->isShield) {
                Vibarate();
                const bool right = engine::randomBelow(2) == 0;
                const float y = 600.0f + static_cast<float>(engine::randomBelow(300));
                o->runAction(engine::Sequence::create(
                    engine::EaseOut::create(engine::MoveTo::create(1.0f, Vec2(right ? 700.0f : -160.0f, y)), 2.0f),
                    engine::CallFunc::create([this](Node* n) { callClearqi(n); })));
                o->runAction(engine::RotateBy::create(1.0f, right ? 360.0f : -360.0f));
            } else {
                hurtBoat();
                carSpeed = 0;
                o->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f),
                                                      engine::CallFunc::create([this](Node* n) { callClearqi(n); })));
            }
        } else if (o->getTag() == DropGood::kMine) {
            if (teacheIsOver != 0) {
                ++dropCount;
                if (dropCount == 5) breakMark(3);
                if (dropCount == 10) breakMark(4);
                if (dropCount == 100) breakMark(17);
            }
            o->setVisible(false);
            o->explode();
            if (!boat->isShield) hurtBoat();
        }
    }
}
// ---- end Course and obstacles ----

// ---- Tutorial ----
// The guided first race, one step machine over teachStep (1 to 22, then 100,
// 101, 102). Its transitions sit in the hooks the race calls while
// teacheIsOver is 0: the control gates, the taps, the lane-change ends, the
// lane-prompt timer, the movers, the course rows, the coin spawner and the
// boat's timer ends. Each lesson lays its own objects; prompts slide in on
// the HUD panel and most freeze the race (callPause) until confirmed.
// Decisions:
// - Every panel move replaces the one still running, so two moves never
//   fight over the panel and it always ends where the latest one sends it.
// - The swipe is refused while the jump prompt's panel still moves: a jump
//   started then would freeze mid-air under the paused race and refuse every
//   later swipe, leaving the race paused for good.
// - The movers' tests use the object's y after this frame's move (the hook
//   is called before it): mapSpeed, or nothing for a rock pile the boat ran
//   into; the coin test uses the y before the move.
// - Tutorial obstacles all show the warning popup (one shared sprite, so
//   the last one laid is what is seen).
// - The hand is made once, at the left-button prompt; hiding or showing it
//   before that does nothing.
// - The special-move press at step 100 moves on only with a full energy
//   bar, so a press before it fills cannot strand the tutorial at step 101.
namespace {
float lessonLaneX(int lane) { return 110.0f + 80.0f * static_cast<float>(lane); }

// The eleven obstacles of the obstacle lesson, row 0 nearest, cell = lane.
constexpr int kObstacleLesson[4][5] = {{0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0}, {0, 1, 0, 1, 0}};
}  // namespace

void GameScene::teachSlideIn(const char* text) {
    if (!teachPanel) return;
    teachPanel->stopAllActions();
    teachPanel->setPosition(-540, 500);
    teachPanel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(10, 500)),
                                                   engine::MoveTo::create(0.2f, Vec2(0, 500)),
                                                   callback(this, &GameScene::callbackjiaoxue)));
    teachBusy = true;
    if (teachLabel) teachLabel->setString(text);
}

void GameScene::teachSlideOut(Vec2 to) {
    if (!teachPanel) return;
    teachPanel->stopAllActions();
    teachPanel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, to), engine::MoveTo::create(0.2f, to),
                                                   callback(this, &GameScene::callbackjiaoxue)));
    teachBusy = true;
}

void GameScene::teachHideHand() {
    if (handSprite) handSprite->setVisible(false);
}

void GameScene::teachShowHand(Vec2 at) {
    if (!handSprite) return;
    handSprite->setPosition(at);
    handSprite->setVisible(true);
}

void GameScene::teachConfirm() {
    ++teachStep;
    lastQiScore = score;
    callPlay();
    teachSlideOut();
}

void GameScene::teachWarn() {
    if (!warningSprite) return;
    warningSprite->stopAllActions();
    popUp(warningSprite, Vec2(5, 460));
}

// Controls.
bool GameScene::teachRightGate() {
    if (teachPhase < 0 && teachPhase != -2) return false;
    teachHideHand();
    callPlay();
    teachPhase = 0;
    teachSlideOut(Vec2(640, 500));
    return true;
}

bool GameScene::teachLeftGate() {
    if (teachPhase < 0 && teachPhase != -120) return false;
    teachHideHand();
    callPlay();
    teachSlideOut();
    lanePromptMode = 2;
    return true;
}

bool GameScene::teachSwipeGate() { return teachPhase == 2 && !teachBusy; }

bool GameScene::teachSkillGate() {
    if (teachStep != 100 || !boat_ || !boat_->isSkillReady) return false;
    teachHideHand();
    callPlay();
    teachStep = 101;
    teachSlideOut();
    return true;
}

void GameScene::teachItemPress() {
    teachHideHand();
    callPlay();
    teachSlideOut();
}

void GameScene::teachTap() {
    if (teachStep == 102) {
        teachEnd();
        return;
    }
    if (teachBusy) return;
    switch (teachStep) {
        case 4:
        case 7:
        case 10:
        case 13:
        case 16:
        case 19:
            teachConfirm();
            break;
        case 14:
            if (teachEnemyState != 1) return;
            teachEnemyState = 3;
            lastQiScore = score;
            callPlay();
            teachSlideOut();
            break;
        default:
            break;
    }
}

void GameScene::teachLaneChangeEnded() {
    if (teachStep != 2 || teachBusy || isLaneLesson || !boat_ || boat_->lane == 2) return;
    isLaneLesson = true;
    lastQiScore = score;
    lanePromptMode = 1;
    teachSlideOut();
}

void GameScene::teachJumpStarted() {
    if (teachStep != 2 || teachBusy || teachPhase != 2) return;
    teachPhase = 3;
    callPlay();
    lastMoneyScore = lastQiScore = score;
    teachHideHand();
    teachSlideOut();
}

// The lane-button prompts, timed from the frame's start.
void GameScene::teachLanePrompts() {
    if (lanePromptMode == 1 && teachPhase < -120) {
        if (++teachPhase != -120 || teachStep != 2 || !isLaneLesson) return;
        callPause();
        if (rightButton) rightButton->setEnabled(true);
        teachSlideIn("点击按钮控制飙舟向左边移动");
        if (!handSprite && hud_) {
            handSprite = frameSprite("jiaoxue (1).png");
            hud_->addChild(handSprite, 101);
            animateForever(handSprite, "shou");
        }
        teachShowHand(Vec2(80, 50));
    } else if (lanePromptMode == 2 && teachPhase < 0) {
        if (++teachPhase != -2 || teachStep != 2 || !isLaneLesson) return;
        callPause();
        if (rightButton) rightButton->setEnabled(true);
        teachSlideIn("点击按钮控制飙舟向右边移动");
        teachShowHand(Vec2(500, 50));
    }
}

// The movers' prompts, one object at a time before it moves.
void GameScene::teachMoverPrompt(Node* object) {
    if (!object) return;
    const float y = object->getPositionY();
    const float newY = y - mapSpeed;
    if (auto* drop = dynamic_cast<DropGood*>(object)) {
        const float dropY = drop->getTag() == DropGood::kRocks && drop->isHit ? y : newY;
        if (teachStep == 2 && isLaneLesson && teachPhase == 1 && dropY < 700) {
            teachPhase = 2;
            callPause();
            teachSlideIn("向上动跳过阻碍");
            if (handSprite) {
                teachShowHand(Vec2(270, 480));
                handSprite->stopAllActions();
                handSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::MoveBy::create(1, Vec2(0, 120)), engine::Place::create(Vec2(270, 480)))));
            }
        } else if (teachStep == 12 && !teachBusy && dropY < 920) {
            callPause();
            teachStep = 13;
            teachSlideIn("躲避障碍物");
        }
        return;
    }
    if (teachBusy) return;
    if (dynamic_cast<Money*>(object)) {
        if (teachStep == 3 && y < 930) {
            callPause();
            teachStep = 4;
            teachSlideIn("发现宝藏啦");
        }
    } else if (dynamic_cast<Qizi*>(object)) {
        if (teachStep == 6 && newY < 850) {
            teachStep = 7;
            callPause();
            teachSlideIn("穿过旗帜获得加速");
        }
    } else if (dynamic_cast<Daoju*>(object)) {
        if (teachStep == 9 && newY < 920) {
            callPause();
            teachStep = 10;
            teachSlideIn("积分可以让你达到目标");
        } else if (teachStep == 15 && newY < 930) {
            teachStep = 16;
            callPause();
            teachSlideIn("血量不足，快补充吧");
        } else if (teachStep == 18 && newY < 930) {
            teachStep = 19;
            callPause();
            teachSlideIn("试试无敌吧");
        }
    }
}

// Lesson objects.
void GameScene::teachObstacle(int lane, float y, int kind) {
    if (kind == 0) {
        kind = engine::randomBelow(3) + 1;
        if (kind == 3) kind = 2;
    }
    const char* frame = kind == 1 ? "zhadan_01.png" : (engine::randomBelow(2) == 0 ? "rock01.png" : "rock02.png");
    DropGood* d = DropGood::DropGoodWithSpriteFrameName(frame);
    addChild(d, 0);
    d->setTag(500 + kind);
    d->setType(500 + kind);
    d->lane = lane;
    teachWarn();
    d->setPosition(lessonLaneX(lane), y);
    if (kind == 1) animateForever(d, "djshuilei");
    dropArray.add(d);
}

bool GameScene::teachObstacleRows(int rows, float firstY, bool mayCut) {
    for (int r = 0; r < rows; ++r)
        for (int lane = 0; lane < 5; ++lane) {
            if (mayCut && isHalfDrops && engine::randomBelow(2) == 0) return false;
            teachObstacle(lane, firstY + 750.0f * static_cast<float>(r), 0);
        }
    return true;
}

void GameScene::teachItem(int lane, float y, const char* frame, int tag, const char* animation) {
    Daoju* item = Daoju::DaojuWithSpriteFrameName(frame);
    addChild(item, 0);
    item->setTag(tag);
    item->setPosition(lessonLaneX(lane), y);
    item->lane = lane;
    animateForever(item, animation);
    daojuArray.add(item);
}

void GameScene::teachGate(int lane, float y) {
    // Laid like a course gate, then lifted to the lesson's height.
    const int before = qiziArray.count();
    layGate(lane, 0);
    for (int i = before; i < qiziArray.count(); ++i) {
        Qizi* pole = qiziArray.at(static_cast<size_t>(i));
        pole->setPositionY(y);
    }
}

void GameScene::teachEnemy() {
    // Built like the spawner's oncoming boat, in the middle lane.
    Platform* e = Platform::platformWithSpriteFrameName("bramvelx6.png");
    if (!e) return;
    addChild(e, 1, 0);
    e->initCar(Platform::kOncomingKind);
    e->initBullet();
    e->setFlipY(true);
    const float h = e->getContentSize().height;
    struct Child {
        const char* frame;
        Vec2 at;
        const char* animation;
        bool flipX;
    };
    const Child children[] = {{"shuihuaB_01.png", Vec2(44, -78), "chuandi", false},
                              {"shuihuaA_01.png", Vec2(47, h - 66), "liangbian", false},
                              {"shuihuaC_01.png", Vec2(44, -15), "weibu", false},
                              {"bramvel6.png", Vec2(46, h - 58), nullptr, false},
                              {"penhuo_01.png", Vec2(11, 5), "penhuo", false},
                              {"penhuo_01.png", Vec2(76, 5), "penhuo", true}};
    for (const Child& c : children) {
        Sprite* s = frameSprite(c.frame);
        s->setPosition(c.at);
        s->setFlipX(c.flipX);
        e->addChild(s);
        if (c.animation) animateForever(s, c.animation);
    }
    e->setRotation(180);
    e->isOvertaking = false;
    e->lane = 2;
    e->setPosition(lessonLaneX(2), 1440);
    platformArray.add(e);
    showEnemyWarnings(lessonLaneX(2), false);
    teachWarn();
}

// What a course-row call lays while the tutorial runs.
void GameScene::teachCourseRow() {
    const float H = winSize().height;
    switch (teachStep) {
        case 2:
            if (!isLaneLesson || teachPhase != 0) return;
            teachPhase = 1;
            for (int lane = 0; lane < 5; ++lane) teachObstacle(lane, H + 100, 0);
            break;
        case 5:
            teachStep = 6;
            for (int row = 0; row < 4; ++row) teachGate(1, 1060.0f + 750.0f * static_cast<float>(row));
            break;
        case 8:
            teachStep = 9;
            for (int lane = 0; lane < 5; ++lane) {
                if (engine::randomBelow(2) == 0)
                    teachItem(lane, 1060, "combo+2_01.png", Daoju::kComboTwo, "djcom2");
                else
                    teachItem(lane, 1060, "combo+5_01.png", Daoju::kComboFive, "djcom5");
            }
            break;
        case 11:
            teachStep = 12;
            for (int row = 0; row < 4; ++row)
                for (int lane = 0; lane < 5; ++lane)
                    if (kObstacleLesson[row][lane] == 1)
                        teachObstacle(lane, H + 100 + 750.0f * static_cast<float>(row), 0);
            break;
        case 14:
            if (teachEnemyState == 0) {
                if (isHalfDrops && engine::randomBelow(2) == 0) return;
                teachEnemy();
                teachEnemyState = 1;
                callPause();
                teachSlideIn("躲避敌人");
            } else if (teachEnemyState == 4) {
                teachStep = 15;
                for (int lane = 0; lane < 5; ++lane) teachItem(lane, 1060, "yaoping_01.png", Daoju::kHeal, "djyou");
            }
            break;
        case 17:
            teachStep = 18;
            for (int lane = 0; lane < 5; ++lane) teachItem(lane, 1060, "hudun_01.png", Daoju::kShield, "djhd");
            teachObstacleRows(5, H + 750, false);
            break;
        default:
            break;
    }
}

// The coin spawner's branch: the coin block after the jump, nothing else.
void GameScene::teachCoinBlock() {
    if (teachStep != 2 || !isLaneLesson || teachPhase != 3) return;
    teachPhase = 4;
    teachStep = 3;
    lastQiScore = score;
    for (int r = 0; r < 17; ++r)
        for (int lane = 0; lane < 5; ++lane) {
            Money* coin = Money::MoneyWithSpriteFrameName("jinbixuanzhuan_0.png");
            addChild(coin, 5);
            coin->setTag(Money::kCoin);
            coin->setPosition(lessonLaneX(lane), 960.0f + 45.0f * static_cast<float>(r));
            coin->lane = lane;
            animateForever(coin, "djjin");
            moneyArray.add(coin);
        }
}

// The boat's timer ends.
void GameScene::teachShieldEnded() {
    if (teachStep != 20) return;
    ++daoju4Count;
    if (itemCountLabel) itemCountLabel->setString(format("%d", daoju4Count));
    teachStep = 21;
    callPause();
    if (itemButton) itemButton->setEnabled(true);
    teachSlideIn("使用技能");
    if (handSprite) {
        teachShowHand(Vec2(500, 400));
        handSprite->stopAllActions();
        animateForever(handSprite, "shou");
    }
    teachObstacleRows(22, winSize().height + 750, true);
}

void GameScene::teachBoostEnded() {
    if (teachStep != 21) return;
    callPause();
    teachStep = 22;
    teachSlideIn("攻击敌人");
    teachShowHand(Vec2(275, 35));
    if (skillButton) skillButton->setEnabled(true);
    teachStep = 100;
    if (skillReadyGlow) skillReadyGlow->resumeSchedulerAndActions();
    const float H = winSize().height;
    for (int r = 0; r < 4; ++r)
        for (int lane = 0; lane < 5; ++lane) teachObstacle(lane, H + 750 + 750.0f * static_cast<float>(r), 2);
}

void GameScene::teachVolleyEnded() {
    if (teachStep != 101) return;
    teachStep = 102;
    if (teachPanel) teachPanel->setPosition(-540, 500);
    callPause();
    teachSlideIn("精彩旅程现在开启");
}

void GameScene::teachEnd() {
    teacheIsOver = 1;
    Shop::saveToRMS_isBuy(0);
    lastQiScore = score;
    for (int lane = 0; lane < 5; ++lane) teachItem(lane, 1060, "yaoping_01.png", Daoju::kHeal, "djyou");
    callPlay();
    if (pauseMenu) {
        pauseMenu->setEnabled(true);
        pauseMenu->setTouchEnabled(true);
    }
    teachSlideOut(Vec2(540, 480));
}
// ---- end Tutorial ----

// ---- Player fire and popups ----
// The achievement popup after its start by the per-frame update: the bar
// slides out (popupBoard), holds while the name shows and the reward is
// paid (popupShines[0]), folds away (popupShines[1]); its end writes the
// record. The player's fire itself is the boat's (Hero).
// Decisions:
// - The announcement mark is set when the reward is paid, not only at the
//   popup's end: a popup cut off by leaving the race after its payment
//   would otherwise stay unannounced while the next record write keeps the
//   paid coins, and a later race would pay it again. Reward and mark are
//   always written together; the end still writes the record.
// - A phase whose animation no set holds goes on at once, like the start.
// - A popup index that is no achievement ends the popup (logged) without
//   paying or marking anything.
const int GameScene::achievementReward[kAchievements] = {100, 200, 500,   100, 500, 100,  1000, 5000, 200, 2000,
                                                         10000, 100, 500, 200, 500, 2000, 500, 200, 500};

void GameScene::runPopupPhase(Sprite* node, const char* animation, void (GameScene::*next)(Node*)) {
    engine::CallFunc* done = callback(this, next);
    if (!node) {
        runAction(done);
        return;
    }
    node->setVisible(true);
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(animation))
        node->runAction(engine::Sequence::create(a, done));
    else
        node->runAction(done);
}

int GameScene::popupAchievement(const char* phase) {
    if (popupIndex >= 0 && popupIndex < kAchievements) return popupIndex;
    engine::logLine("achievement popup: %s with index %d, which is no achievement; the popup ends", phase,
                    popupIndex);
    endPopup();
    return -1;
}

void GameScene::endPopup() {
    for (Node* n : {static_cast<Node*>(popupBoard), static_cast<Node*>(popupShines[0]),
                    static_cast<Node*>(popupShines[1]), static_cast<Node*>(popupBackdrop)})
        if (n) n->setVisible(false);
    for (Sprite* name : achievementNames)
        if (name) name->setVisible(false);
    popupIndex = -1;
}

void GameScene::callchengjiu0(Node*) {
    const int i = popupAchievement("name phase");
    if (i < 0) return;
    if (popupBoard) popupBoard->setVisible(false);
    runPopupPhase(popupShines[0], "chengjiu1", &GameScene::callchengjiu1);
    if (achievementNames[i]) achievementNames[i]->setVisible(true);
    moneys += achievementReward[i];
    levelMoney += achievementReward[i];
    isxianshiChenjiu[i] = 0;
}

void GameScene::callchengjiu1(Node*) {
    const int i = popupAchievement("folding phase");
    if (i < 0) return;
    if (popupBoard) popupBoard->setVisible(false);
    if (popupShines[0]) popupShines[0]->setVisible(false);
    runPopupPhase(popupShines[1], "chengjiu2", &GameScene::callchengjiu2);
    if (achievementNames[i]) achievementNames[i]->setVisible(false);
}

void GameScene::callchengjiu2(Node*) {
    const int i = popupAchievement("end");
    if (i < 0) return;
    if (popupShines[1]) popupShines[1]->setVisible(false);
    isxianshiChenjiu[i] = 0;
    if (popupBackdrop) popupBackdrop->setVisible(false);
    popupIndex = -1;
    Shop::saveToRMS_isBuy(0);
}
// ---- end Player fire and popups ----
