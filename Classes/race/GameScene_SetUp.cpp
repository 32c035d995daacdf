// GameScene, the set-up.
//
// The race layer's set-up in its fixed order (init), the boat, the HUD, its
// labels, buttons and popups, and the pre-race items it spends.
//
// Index: Set-up / Pre-race items
#include "race/GameScene.h"

#include "race/Hero.h"
#include "race/Platform.h"
#include "app/Shop.h"
#include "base/Random.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Set-up
bool GameScene::init() {
    // The reset runs first because makeLabels later prints levelMoney, mingci and fenshu, which
    // must not carry over from an earlier race.
    resetRaceState();
    if (moneys <= 0) moneys = 0;
    // All three failure exits come before makeBoat, so a failed set-up builds no boat or HUD and
    // schedules no step.
    if (!initEngineLayer()) return false;
    if (!MainScene::init()) return false;
    if (!uiLayer) {
        engine::logLine("race set-up: no HUD layer, the race layer is not made");
        return false;
    }
    // hud_ and uiLayer name the same layer. The revive offer adds its nodes through hud_ and ends
    // the race if it is null.
    hud_ = uiLayer;

    engine::Sprite* frame = Sprite::create("mask01.png");
    frame->setPosition(270, 480);
    uiLayer->addChild(frame, 0);
    // Sets boat_ and its hurtFlash, which the next two lines use without a null test, and bird0,
    // in which makeHud stores the HP bars.
    makeBoat();
    boat_->initBullet();
    boat_->hurtFlash->setOpacity(0);

    initDrops(0);
    initPlatforms();
    initMoney();
    initDaoju();
    updateCrow();

    makeHud();
    // Must follow makeBoat: initBird, called from here, moves the boat from its first position to
    // the one it races from.
    startGame();
    makeLabels();
    makeButtons();
    initCrow();
    // Has to come after makeLabels, because it rewrites the text of mingciLabel.
    makePopups();
    makeBoatEffects();
    // sendSuccessLogic0 tests this flag and skips the pause while it is false, so the countdown is
    // not cut short.
    isStarted = false;
    startCountdown();
    // Needs uiLayer for its tips and icons, and comes before the save below so that the save sees
    // the stocks already reduced.
    spendPreRaceItems();

    // The Back key pauses only through an enabled pause menu: off until the
    // race-start end of the countdown.
    pauseMenu->setEnabled(false);
    pauseMenu->setTouchEnabled(false);

    // The race layer starts 480 lower than its final place and slides up into it during 2.5
    // seconds.
    setPosition(0, -480);
    runAction(engine::MoveTo::create(2.5f, Vec2(0, 0)));
    // From here step is called while isStarted is still false, so the countdown ticks pass through
    // it as well.
    schedule("step", [this](float dt) { step(dt); });
    Shop::saveToRMS_isBuy(0);
    carSpeed = 0;
    makeLateSprites();
    setKeypadEnabled(true);
    makeTutorialPanel();
    return true;
}

// These values are shared by the whole process and outlive a race layer, so each new race has to
// put them back. Holdings such as moneys, baoshi and the item stocks are deliberately absent: they
// carry over between races.
void GameScene::resetRaceState() {
    levelID = 0;
    isDouble = 0;
    fenshu = 0;
    mingci = 0;
    levelMoney = 0;
    score = 0;
    isOver = false;
    intoGame = 1;
    // The static entry points sendSuccessLogic0 and sendMessageCancel0 find the running race
    // through this pointer and its boat through bird0.
    gameLayer = this;
    // Bullets of an earlier race are still listed process-wide.
    Hero::emptyBulletArray();
    // The stage phases walk this list and the boat's own list directly, so an entry left from an
    // earlier race would be touched in this one.
    Platform::emptyBulletArray();
    // Instance fields start at their set-up values (see the header); a new
    // layer is made for every race.
    engine::Director::shared().setAnimationInterval(1.0 / 60);
}

// Builds the boat and the sprites that go with it. Where a sprite is added decides how it moves:
// children of the boat follow its position and its pulsing scale, children of the race layer do
// not, and those on uiLayer stay fixed in the HUD.
void GameScene::makeBoat() {
    const int type = selectedBoatType();
    Hero* boat = Hero::HeroWithSpriteFrameName(format("bramvelx%d.png", type).c_str());
    boat_ = boat;
    // A provisional place; initBird replaces it with the middle of the window at height 100 before
    // set-up ends.
    boat->setPosition(355, 560);
    addChild(boat, 2, kBoatTag);
    // A slow pulse: 0.6 seconds down to 94% and 0.6 seconds back, so one cycle takes 1.2 seconds.
    // The boat's children shrink and grow with it.
    boat->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.6f, 0.94f), engine::ScaleTo::create(0.6f, 1.0f))));
    bird0 = boat;
    const engine::Size b = boat->getContentSize();

    // The jump pictures belong to the layer, not the boat, so they stay still unless moved
    // themselves. They get no position here and must be given one before they are shown.
    jumpSplash = frameSprite("tiaoqishuihua_01.png");
    jumpSplash->setVisible(false);
    addChild(jumpSplash, 2);
    jumpSprite = frameSprite(format("bramvel%d.png", type));
    jumpSprite->setVisible(false);
    addChild(jumpSprite, 2);

    // The three water sprites are kept in no field. They loop as children of the boat for as long
    // as it holds them.
    Sprite* bow = frameSprite("shuihuaB_01.png");
    bow->setPosition(44, -78);
    boat->addChild(bow);
    loopAnimation(bow, "chuandi");
    Sprite* side = frameSprite("shuihuaA_01.png");
    side->setPosition(47, b.height - 66);
    boat->addChild(side);
    loopAnimation(side, "liangbian");
    Sprite* wake = frameSprite("shuihuaC_01.png");
    wake->setPosition(44, -15);
    boat->addChild(wake);
    loopAnimation(wake, "weibu");

    // The loop already runs at opacity 0, so raising the opacity is enough to show the trail in
    // motion. The glow and the exhaust flames below work the same way.
    boostTrail = frameSprite("jiasu-eff02_01.png");
    boostTrail->setPosition(46, -55);
    boostTrail->setOpacity(0);
    boat->addChild(boostTrail);
    loopAnimation(boostTrail, "jiasu1");

    Sprite* top = frameSprite(format("bramvel%d.png", type));
    top->setPosition(46, b.height - 58);
    // makeBoatEffects looks this picture up by its tag to centre the shield and the heal effect on
    // it.
    boat->addChild(top, 0, kBoatTopPictureTag);

    boostGlow = frameSprite("jiasu-eff_01.png");
    boostGlow->setPosition(49, 57);
    boostGlow->setOpacity(0);
    boat->addChild(boostGlow);
    loopAnimation(boostGlow, "jiasu0");

    // One flame picture serves both sides; the second copy is mirrored.
    const Vec2 flamePos[2] = {{11, 5}, {76, 5}};
    for (int i = 0; i < 2; ++i) {
        exhaustFlames[i] = frameSprite("penhuo_01.png");
        exhaustFlames[i]->setFlipX(i == 1);
        exhaustFlames[i]->setPosition(flamePos[i]);
        exhaustFlames[i]->setOpacity(0);
        boat->addChild(exhaustFlames[i]);
        loopAnimation(exhaustFlames[i], "penhuo");
    }

    const engine::Size win = winSize();
    // Added to the HUD rather than the boat, so the flash stays centred on the window wherever the
    // boat steers.
    boat->hurtFlash = Sprite::create("11.png");
    boat->hurtFlash->setPosition(win.width / 2, win.height / 2);
    uiLayer->addChild(boat->hurtFlash.get());

    // The two positions mirror each other about x 270: 79 is 191 to its left and 461 is 191 to its
    // right.
    const Vec2 flashPos[2] = {{79, 480}, {461, 480}};
    for (int i = 0; i < 2; ++i) {
        sideFlashes[i] = frameSprite("dfg.png");
        sideFlashes[i]->setFlipX(i == 1);
        sideFlashes[i]->setPosition(flashPos[i]);
        sideFlashes[i]->setVisible(false);
        uiLayer->addChild(sideFlashes[i]);
        loopAnimation(sideFlashes[i], "shan00");
    }

    for (int i = 0; i < 3; ++i) {
        Sprite* spark = frameSprite("dfg.png");
        spark->setFlipX(true);
        // Stacks the three sparks 30 apart around the boat's centre: 30 above for i = 0, on it for
        // 1 and 30 below for 2.
        spark->setPosition(b.width / 2, b.height / 2 + 30 - 30 * static_cast<float>(i));
        spark->setVisible(false);
        boat->addChild(spark);
        boat->sparkSprites[i] = spark;
    }

    boat->warnTip = frameSprite("warning_tishi.png");
    boat->warnTip->setVisible(false);
    // Both warning pictures sit on the race layer at order 15, above the boat at 2, and have no
    // position until one is set elsewhere.
    addChild(boat->warnTip.get(), 15);
    boat->warnSign = frameSprite("warning_01.png");
    boat->warnSign->setVisible(false);
    addChild(boat->warnSign.get(), 15);
}

// Needs bird0, since the boat's HP bars are created here but owned by the boat. The boss bars are
// made here too and only slid in and out later by bossEnters and callClearBoss.
void GameScene::makeHud() {
    const float H = winSize().height;
    engine::Layer* hud = uiLayer;
    // Everything placed gets the same z order of 10, so the sequence of calls decides what covers
    // what: a node placed later is drawn over an earlier one.
    auto place = [hud](Node* n, float x, float y, Vec2 anchor = {0.5f, 0.5f}) {
        n->setAnchorPoint(anchor);
        n->setPosition(x, y);
        hud->addChild(n, 10);
    };

    place(frameSprite("2.png"), 0, H - 5, {0, 1});
    // The eased bar goes in first, at the same spot as the real one, so it shows only where the
    // real bar has become shorter.
    bird0->hpBarEased = Sprite::create("bloody_yellow.png");
    place(bird0->hpBarEased.get(), 10, H - 11, {0, 1});
    bird0->hpBar = Sprite::create("bloody.png");
    place(bird0->hpBar.get(), 10, H - 11, {0, 1});
    // The boss board and bars wait above the top edge until bossEnters brings them down. Anchoring
    // the bars at their left edge makes them shrink from the right when showBossBar narrows them.
    bossBoard = Sprite::create("Boss-blood_board.png");
    place(bossBoard, 326, H + 365);
    bossShowBar = Sprite::create("Boss_blood_yellow.png");
    place(bossShowBar, 209, H + 389, {0, 1});
    bossBloodBar = Sprite::create("Boss_blood.png");
    place(bossBloodBar, 209, H + 411, {0, 1});
    place(frameSprite("4.png"), 80, 890);
    // Placed before the combo board at the same point, so the glow lies behind it.
    comboGlow = frameSprite("guang_01.png");
    place(comboGlow, 480, H - 150);
    loopAnimation(comboGlow, "guan0");
    comboGlow->setVisible(false);
    place(frameSprite("score_board0.png"), 75, H - 115);
    place(frameSprite("combo_board.png"), 480, H - 150);
    place(frameSprite("nexttarget.png"), 461, H - 260);

    comboBar = engine::ProgressTimer::create(Sprite::create("combo.png"));
    comboBar->setType(engine::ProgressTimer::Type::Radial);
    comboBar->setReverseDirection(true);
    comboBar->setPercentage(0);
    // The fixed 810 matches the board's H - 150 only in a window 960 high; moving one means moving
    // the other.
    place(comboBar, 480, 810);

    skillReadyGlow = frameSprite("comb-gun1_01.png");
    place(skillReadyGlow, 265, H - 912);
    loopAnimation(skillReadyGlow, "guan2");
    skillReadyGlow->setVisible(false);
    skillReadyGlow->setScale(0.6f);

    place(Sprite::create("wuqitiao_R.png"), 358, H - 901);
    Sprite* leftFrame = Sprite::create("wuqitiao_R.png");
    leftFrame->setFlipX(true);
    place(leftFrame, 183, H - 901);

    powerLineRight = engine::ProgressTimer::create(Sprite::create("wuqi_powerline_R.png"));
    powerLineRight->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint is the edge a bar fills from and the change rate limits the growth to the
    // width. This bar fills from its right edge leftwards and its twin from its left edge
    // rightwards, so both grow towards the skill button at x 270.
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

    // The pressed state needs a sprite of its own even with the same picture, because a node can
    // have only one parent.
    Sprite* skillPressed = frameSprite("wuqi_hui.png");
    skillPressed->setOpacity(120);
    skillButton = engine::MenuItemSprite::create(frameSprite("wuqi_hui.png"), skillPressed,
                                                 [this](Node* s) { callbackSkill(s); });
    skillButton->setScale(0.8f);
    skillButton->setPosition(270, H - 912);
    skillMenu = engine::Menu::create(skillButton);
    // With the menu at the origin, the positions of its items are plain HUD coordinates. The menus
    // in makeButtons rely on the same.
    skillMenu->setPosition(0, 0);
    hud->addChild(skillMenu, 10);
}

void GameScene::startGame() {
    engine::logLine("startGame");
    score = 0;
    // Equal to score at the start, so the distance counted since the last coins begins at 0.
    lastMoneyScore = 0;
    resetClouds();
    initBird();
}

void GameScene::initBird() {
    engine::logLine("resetBird");
    // boatPos and the node's own position are set together here and must agree when the race
    // begins.
    boatPos = Vec2(winSize().width / 2, 100);
    bird0->setPosition(boatPos);
    bird0->setScaleX(1);
}

// Each label prints its value as it stands at this moment, so later changes need a setString of
// their own.
void GameScene::makeLabels() {
    const float H = winSize().height;
    MoneyLabel = engine::LabelBMFont::create(format("%d", levelMoney), "daoju_num.fnt");
    // Anchored at the left, so the number grows to the right as it gains digits. The target label
    // is anchored at the right and grows to the left instead.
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

    // The left arrow the player sees is leftSprite. This menu item is fully transparent and
    // centred 218 below the bottom edge.
    leftButtonItem = engine::MenuItemImage::create("left01.png", "left02.png", [this](Node* s) { callbackleft(s); });
    leftButtonItem->setOpacity(0);
    leftButtonItem->setPosition(151, -218);
    leftSprite = Sprite::create("left01.png");
    leftSprite->setPosition(75, 82);
    uiLayer->addChild(leftSprite, 12);
    leftPressedSprite = Sprite::create("left02.png");
    leftPressedSprite->setAnchorPoint({1, 0});
    leftPressedSprite->setPosition(150, 7);
    // The pressed picture lies ready over the normal one and is shown through its opacity, as the
    // menu item does not draw it on screen.
    leftPressedSprite->setOpacity(0);
    uiLayer->addChild(leftPressedSprite, 12);

    rightButton = engine::MenuItemImage::create("right01.png", "right02.png", [this](Node* s) { callbackright(s); });
    rightButton->setAnchorPoint({0, 0.5f});
    rightButton->setPosition(390, 82);
    // A disabled item is still drawn but takes no taps from the menu.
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
    // With an empty stock the button shows its disabled picture and cannot be pressed; one item is
    // enough to enable it.
    itemButton->setEnabled(daoju4Count >= 1);
}

// All popup parts are made once and hidden, so showing one during the race only has to switch its
// visibility.
void GameScene::makePopups() {
    const float H = winSize().height;
    // 640 wide from x -50, it covers -50 to 590, which leaves a margin of 50 on both sides of a
    // 540 wide window. Order 99 keeps it just under the popup parts at 100.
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
        // Numbers up to 9 get a leading zero: index 8 loads "name_09.png" and index 9 loads
        // "name_10.png".
        achievementNames[i] = frameSprite(format(n <= 9 ? "name_0%d.png" : "name_%d.png", n));
        achievementNames[i]->setPosition(270, 700);
        achievementNames[i]->setVisible(false);
        uiLayer->addChild(achievementNames[i], 100);
    }
    mingciLabel->setString(format("X%d", shownCombo));
}

// Runs after makeBoat, because it reads the position of the boat's top picture.
void GameScene::makeBoatEffects() {
    Hero* boat = bird0;
    Node* top = boat->getChildByTag(kBoatTopPictureTag);
    // Without a top picture the effects fall back to the boat's origin instead of reading through
    // a null pointer.
    const Vec2 onTop = top ? top->getPosition() : Vec2();
    const engine::Size b = boat->getContentSize();

    boat->itemEffectSprite = frameSprite("eatjin (1).png");
    boat->itemEffectSprite->setVisible(false);
    boat->addChild(boat->itemEffectSprite.get());

    boat->shieldSprite = frameSprite("baohu (1).png");
    boat->shieldSprite->setPosition(onTop);
    // Stays hidden until a shield begins; buyZuanshi shows it together with setting shieldTime.
    boat->shieldSprite->setVisible(false);
    boat->addChild(boat->shieldSprite.get());
    loopAnimation(boat->shieldSprite.get(), "hudun");

    boat->healSprite = frameSprite("Add-blood_01.png");
    boat->healSprite->setPosition(onTop);
    boat->healSprite->setVisible(false);
    boat->addChild(boat->healSprite.get());
    loopAnimation(boat->healSprite.get(), "hphp");

    // Pointers to the boat's fields let one loop create the three popups and store each in its own
    // field.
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
    // Waits outside the left edge; changeStage sends it across the screen when the new stage has
    // theme 1.
    haiou->setPosition(-200, 1020);
    addChild(haiou, 9);

    screenEffect = frameSprite("dfg.png");
    screenEffect->setPosition(270, 480);
    uiLayer->addChild(screenEffect, 0);
}

void GameScene::makeTutorialPanel() {
    teachPanel = engine::LayerColor::create(engine::Color4{0, 0, 0, 120}, 540, 100);
    // At x -540 the 540 wide panel lies exactly outside the left edge.
    teachPanel->setPosition(-540, 500);
    uiLayer->addChild(teachPanel, 100);
    teachLabel = engine::LabelTTF::create("0", "Arial", 30, engine::Size(500, 200), engine::HAlign::Left,
                                          engine::VAlign::Top);
    teachLabel->setColor(engine::Color3{255, 255, 255});
    // The text box is 200 high and centred at -20, so it spans -120 to 80 in the panel. With top
    // alignment the first line starts 20 below the panel's upper edge at 100, and longer text runs
    // on beneath the panel.
    teachLabel->setPosition(270, -20);
    teachPanel->addChild(teachLabel, 90);
}

// [SECTION] Pre-race items
namespace {
// Pairs a boost's stock with the picture of its tip. The stock is a pointer so that the chosen
// counter itself is reduced.
struct StartBoost {
    int* stock;
    const char* tip;
};
}  // namespace

// Takes at most one of each item from stock and shows what was taken: large tips for a start
// boost, the jump card and the combo item, small icons for the other three.
void GameScene::spendPreRaceItems() {
    // layOutItemTips skips null entries, so a slot whose item is not held must be null.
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
    // With first = 2 the kinds are tried as 2, 3, 0, 1. If 2 and 3 are out of stock and 0 is held,
    // kind 0 is spent and the loop stops.
    const int first = engine::randomBelow(4);
    for (int i = 0; i < 4; ++i) {
        const int kind = (first + i) % 4;
        if (*boosts[kind].stock < 1) continue;
        --*boosts[kind].stock;
        // buyZuanshi reads this flag too: a revived boat then gets 30% of its full HP, for example
        // 60 of 200 at hull level 0.
        if (kind == 0) isBreakItem = true;
        if (kind == 1) isDouble = 1;
        itemTips[0] = makeTip(boosts[kind].tip);
        break;
    }

    if (daoju5Count >= 1) {
        --daoju5Count;
        itemTips[1] = makeTip("jump-card.png");
        // In the bonus phase this flag selects kBonusTicksJumpCard as the length and leaves out
        // both full boosts.
        isJumpCard = true;
    }
    if (daoju6Count >= 1) {
        --daoju6Count;
        mingci = 10;
        itemTips[2] = makeTip("combo+10.png");
    }

    // Ties a stock to the flag it raises and to its two pictures, so the three items can share one
    // loop.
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
        // An icon is made whether or not the item is held, grey if not, so no entry of itemIcons
        // stays null.
        itemIcons[i] = frameSprite(held ? small[i].coloured : small[i].grey);
        itemIcons[i]->setPosition(small[i].at);
        uiLayer->addChild(itemIcons[i], 100);
    }
    layOutItemTips();
}

void GameScene::layOutItemTips() {
    // The row is the number of tips and the column the tip's place in it. Row 0 is never read but
    // keeps the count usable as an index.
    static const float kX[4][3] = {{0, 0, 0}, {270, 0, 0}, {220, 310, 0}, {180, 270, 360}};
    Node* shown[3];
    int n = 0;
    // Closes the gaps first: with tips in slots 0 and 2 only, n is 2 and they go to x 220 and 310.
    for (Node* tip : itemTips)
        if (tip) shown[n++] = tip;
    for (int i = 0; i < n; ++i) shown[i]->setPosition(kX[n][i], 400);
}
