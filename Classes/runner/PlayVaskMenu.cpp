// PlayVaskMenu (see the header for what it owns and decides).
//
// Index:
//   [SECTION] Creation and set-up
//   [SECTION] HUD buttons
//   [SECTION] Pause
//   [SECTION] Leaving the stage
//   [SECTION] End-of-stage board
//   [SECTION] Per frame
//   [SECTION] Guide panels and relive
#include "runner/PlayVaskMenu.h"

#include <cmath>
#include <cstdio>

#include "action/Actions.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/Saturate.h"
#include "core/Director.h"
#include "core/KeyValueStore.h"
#include "core/Transitions.h"
#include "runner/GameBigScene.h"
#include "runner/PlayerSprite.h"
#include "runner/RunnerAnimations.h"
#include "runner/RunnerState.h"
#include "runner/VaskPayer.h"
#include "runner/VaskSceneShop.h"
#include "scene/LabelAtlas.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/ProgressTimer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"

using namespace engine;

namespace {

constexpr const char* kClick = "menu.mp3";
constexpr int kHudZ = 50;
constexpr int kHeadlineZ = -1;
constexpr float kLeaveFadeSeconds = 0.5f;
// Speed the board loses per update. The start position in showOverBoard relies on it: slowing from
// v by 0.05 a frame covers about v * v / (2 * 0.05) = 10 * v * v, so the two must change together
// or the board stops off its mark.
constexpr float kBoardSlowdown = 0.05f;
constexpr int kTallyStep = 3;
// Percentage points taken per update, so a full bar of 100 lasts 200 updates.
constexpr float kReliveDrain = 0.5f;
constexpr float kBigFloor = 100;
constexpr float kFireworkSeconds = 0.1f;
// Coins for 0, 1, 2 and 3 stars (lives left).
constexpr int kStarRewards[] = {0, 80, 150, 200};
constexpr int kStars = 3;

KeyValueStore& store() { return KeyValueStore::shared(); }

std::string decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

MenuItemSprite* button(const char* normal, const char* selected, Vec2 anchor, Vec2 position,
                       MenuItem::Callback callback, const char* disabled = "") {
    MenuItemSprite* item = MenuItemImage::create(normal, selected, disabled, std::move(callback));
    item->setAnchorPoint(anchor);
    item->setPosition(position);
    return item;
}

LabelAtlas* stockCounter(Node* parent) {
    LabelAtlas* label = LabelAtlas::create("0", "toolNum.png", 9, 14, '0');
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(55, 11);
    parent->addChild(label);
    return label;
}

// Lowers a stock by one, never below 0.
void takeOne(const char* key, int absent) {
    const int have = runnerCount(key, absent);
    if (have > 0) store().setInt(key, have - 1);
}

const Vec2 kCentre(0.5f, 0.5f);
const Vec2 kTopLeft(0, 1);
const Vec2 kBoardButton(0.5f, 0.12f);

}  // namespace

// [SECTION] Creation and set-up

PlayVaskMenu* PlayVaskMenu::create() {
    PlayVaskMenu* menu = new PlayVaskMenu();
    menu->fireworkBatch = SpriteBatchNode::create("firework.png", 29);
    menu->addChild(menu->fireworkBatch);
    if (!menu->init()) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

// create calls this before the menu has a parent, so playLayer still returns nullptr; set-up can
// read the store but not the play layer. The headline must exist before buildBoards, which adds it
// to the pass board.
bool PlayVaskMenu::init() {
    setTag(kTag);
    boardSpeed = 7.0f;
    scheduleUpdate();
    headline = Sprite::create("lose.png");
    headline->setPosition(400, 400);
    buildHud();
    buildBoards();
    setKeypadEnabled(true);
    return true;
}

void PlayVaskMenu::buildHud() {
    bigItem = button("bigMenu.png", "bigMenuLock.png", kCentre, {610, 50}, [this](Node* s) { big(s); });
    potionLabel = stockCounter(bigItem);
    shopItem = button("shopMenu.png", "shopMenuLock.png", kCentre, {730, 440}, [this](Node* s) { shop(s); });
    // One cycle lasts 1.5 s: a 1 s wait, then five swings of 0.05 s each way. Each swing ends at 5
    // degrees, so the zero-time turn to 0 is what leaves the button upright during the wait.
    shopItem->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1),
        Repeat::create(Sequence::create(RotateTo::create(0.05f, -5), RotateTo::create(0.05f, 5)), 5),
        RotateTo::create(0, 0))));
    pauseItem = button("pause.png", "pauseLock.png", {0.5f, 1}, {620, 460}, [this](Node* s) { stop(s); });
    hudMenu = Menu::create(bigItem, pauseItem, shopItem);
    hudMenu->setPosition(0, 0);

    shieldItem = button("protectMenu.png", "protectMenuLock.png", kCentre, {610, 130},
                        [this](Node* s) { protect(s); });
    shieldLabel = stockCounter(shieldItem);
    hudMenu->addChild(shieldItem);

    // Potions are counted once, here. With none, reliveItem stays null for the menu's life even if
    // some are gained later, which is why update, offerRelive and relive test it.
    if (runnerCount(kKeyBolus, kBolusAbsent) > 0) {
        reliveItem = button("isProtect.png", "isProtectLock.png", kCentre, {400, 300},
                            [this](Node* s) { relive(s); });
        reliveTimer = ProgressTimer::create(Sprite::create("protectTimer.png"));
        reliveTimer->setType(ProgressTimer::Type::Bar);
        reliveTimer->setPercentage(100);
        reliveTimer->setAnchorPoint({0, 0});
        reliveTimer->setPosition(0, 0);
        reliveTimer->setMidpoint({0, 0});
        reliveTimer->setBarChangeRate({1, 0});
        reliveItem->addChild(reliveTimer);
        reliveItem->setVisible(false);
        hudMenu->addChild(reliveItem);
    }

    hudMenu->setTag(kHudMenuTag);
    // All the panels share one spot and start hidden. Index i carries picture i + 1, so guide step
    // 4 is teacherPanels[3]; isTeacherShown and hideTeacher take the 1-based step.
    for (int i = 0; i < kPanels; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "teacher%d.png", i + 1);
        teacherPanels[i] = button(file, file, kCentre, {400, 250}, [this](Node* s) { teacherChoose(s); });
        teacherPanels[i]->setVisible(false);
        hudMenu->addChild(teacherPanels[i]);
    }
    addChild(hudMenu, kHudZ);
}

void PlayVaskMenu::buildBoards() {
    pauseBoard = Node::create();
    pauseBoard->setAnchorPoint({0, 0});
    Sprite* pausePicture = Sprite::create("pauseBoard.png");
    pausePicture->setAnchorPoint(kTopLeft);
    pausePicture->setPosition(556, 476);
    pauseBoard->addChild(pausePicture);
    pauseReturnItem = button("returnMenu.png", "returnMenuLock.png", kTopLeft, {617, 108},
                             [this](Node* s) { returnMain(s); });
    continueItem = button("continueMenu.png", "continueMenuLock.png", kTopLeft, {617, 396},
                          [this](Node* s) { stop(s); });
    pauseRestartItem = button("restartMenu.png", "restartMenuLock.png", kTopLeft, {617, 252},
                              [this](Node* s) { restart(s); });
    Menu* pauseMenu = Menu::create(pauseReturnItem, continueItem, pauseRestartItem);
    pauseMenu->setPosition(0, 0);
    pauseBoard->addChild(pauseMenu, kHudZ);

    passBoard = Node::create();
    passBoard->setAnchorPoint({0, 0});
    passBoard->setPosition(490, -70);
    boardPicture = Sprite::create("passBoard.png");
    boardPicture->setPosition(400, 240);
    passBoard->addChild(boardPicture);
    nextItem = button("nextMenu.png", "nextMenuLock.png", kBoardButton, {463, 169},
                      [this](Node* s) { restart(s); }, "nextDisable.png");
    overRestartItem = button("overRestarMenu.png", "overRestartMenuLock.png", kBoardButton, {345, 169},
                             [this](Node* s) { restart(s); });
    overReturnItem = button("overReturnMain.png", "overReturnMainLock.png", kBoardButton, {246, 310},
                            [this](Node* s) { returnMain(s); });
    shareItem = button("shareMenu.png", "shareMenulock.png", kCentre, {498, 283}, [this](Node* s) { share(s); });
    shareItem->setVisible(false);
    Menu* boardMenu = Menu::create(overRestartItem, overReturnItem, shareItem, nextItem);
    boardMenu->setPosition(0, 0);
    passBoard->addChild(boardMenu, kHudZ);
    addChild(passBoard, kPassBoardZ, kPassBoardTag);

    addChild(pauseBoard, 1, kPauseBoardTag);
    passBoard->addChild(headline, kHeadlineZ);
    passBoard->setVisible(false);
    passBoard->setPositionX(490);
    pauseBoard->setVisible(false);

    tallyLabel = LabelAtlas::create("01342", "doneNum.png", 10, 19, '0');
    tallyLabel->setAnchorPoint(kCentre);
    tallyLabel->setPosition(228, 111);
    boardPicture->addChild(tallyLabel);
    const float starX[kStars] = {187, 231, 275};
    for (int i = 0; i < kStars; ++i) {
        stars[i] = Sprite::create("star.png");
        stars[i]->setPosition(starX[i], 160);
        stars[i]->setVisible(false);
        boardPicture->addChild(stars[i]);
    }
}

// Looks the layer up on each call, so no pointer to it can go stale. Gives nullptr while the menu
// has no parent, or when the tagged child is absent or of another type.
VaskPayer* PlayVaskMenu::playLayer() const {
    return parent_ ? dynamic_cast<VaskPayer*>(parent_->getChildByTag(VaskPayer::kTag)) : nullptr;
}

bool PlayVaskMenu::guideHolds() const {
    VaskPayer* layer = playLayer();
    return layer && layer->isGuide && !layer->isOver;
}

// [SECTION] HUD buttons

bool PlayVaskMenu::mayGoBig() const {
    VaskPayer* layer = playLayer();
    if (!layer || !layer->player) return false;
    PlayerSprite* p = layer->player;
    return p->getPositionY() > kBigFloor && p->isVisible() && !layer->isOver && p->bigFrames == 0 &&
           !layer->isFlying;
}

// Call only after mayGoBig has returned true: that proves the layer and player exist, and neither
// is tested here. takeOne leaves a stock of 0 alone, which is what makes the guide's potion free.
void PlayVaskMenu::makeBig() {
    playLayer()->player->big();
    takeOne(kKeyBolus, kBolusAbsent);
}

void PlayVaskMenu::big(Node*) {
    VaskPayer* layer = playLayer();
    if (!layer) return;
    if (!layer->isGuide) {
        if (runnerCount(kKeyBolus, kBolusAbsent) > 0 && mayGoBig()) makeBig();
        return;
    }
    // During the guide a press counts only while panel 4 is up. It then ends the guide and resumes
    // the director even if mayGoBig refuses, so the game goes on either way.
    if (!isTeacherShown(kBigGuideStep)) return;
    hideTeacher(kBigGuideStep);
    layer->isGuide = false;
    Director::shared().resume();
    if (mayGoBig()) makeBig();
}

void PlayVaskMenu::protect(Node*) {
    playRunnerEffect(kClick);
    VaskPayer* layer = playLayer();
    if (!layer || layer->isGuide || !layer->player) return;
    const int shields = runnerCount(kKeyDefense, kDefenseAbsent);
    if (shields == 0) {
        runnerAddInt(kKeyDefense, kDefenseAbsent, 5);
    } else if (shields > 0 && !layer->player->shieldSprite) {
        // Reached only with no shield up, so a press cannot spend stock on replacing one that
        // still stands.
        layer->player->addProtect();
        takeOne(kKeyDefense, kDefenseAbsent);
    }
}

void PlayVaskMenu::shop(Node*) {
    if (guideHolds()) return;
    Director::shared().pushScene(VaskSceneShop::getShopScene());
}

// [SECTION] Pause

void PlayVaskMenu::stop(Node*) {
    playRunnerEffect(kClick);
    setGamePause(!Director::shared().isPaused());
}

void PlayVaskMenu::keyBackClicked() { setGamePause(!Director::shared().isPaused()); }

// Board, HUD and director switch together, and asking for the state already held changes nothing.
// The menu is found through the running scene; if the scene or a child is missing, only its
// visibility change is skipped and the director still switches.
void PlayVaskMenu::setGamePause(bool pause) {
    Director& director = Director::shared();
    if (director.isPaused() == pause) return;
    Scene* scene = director.getRunningScene();
    Node* menu = scene ? scene->getChildByTag(kTag) : nullptr;
    if (menu) {
        if (Node* board = menu->getChildByTag(kPauseBoardTag)) board->setVisible(pause);
        if (Node* hud = menu->getChildByTag(kHudMenuTag)) hud->setVisible(!pause);
    }
    if (pause)
        director.pause();
    else
        director.resume();
}

// [SECTION] Leaving the stage

void PlayVaskMenu::restart(Node* sender) {
    VaskPayer* layer = playLayer();
    if (!layer || guideHolds()) return;
    playRunnerEffect(kClick);
    // One handler serves replay and next, told apart by the sender. On the last stage 23 + 1 = 24
    // is cut back to 23, so next plays that stage again.
    int stage = layer->stageIndex + (sender == nextItem ? 1 : 0);
    if (stage > kLastStage) stage = kLastStage;
    // The pause board's restart button arrives here with the director paused; without this the
    // fade to the new scene would not advance.
    Director::shared().resume();
    Director::shared().replaceScene(TransitionFade::create(kLeaveFadeSeconds, VaskPayer::GameScene(stage)));
}

void PlayVaskMenu::returnMain(Node*) {
    if (guideHolds()) return;
    playRunnerEffect(kClick);
    if (GameBigScene* title = GameBigScene::createWithChoiceOpen())
        Director::shared().replaceScene(TransitionFade::create(kLeaveFadeSeconds, title));
    Director::shared().resume();
}

void PlayVaskMenu::share(Node*) {
    playRunnerEffect(kClick);
    VaskPayer* layer = playLayer();
    if (!layer || !layer->player) return;
    // Nothing takes these on this platform; they are dropped.
    std::string distance = decimal(layer->player->runDistance / 10);
    std::string stage = decimal(layer->stageIndex + 1);
    (void)distance;
    (void)stage;
}

// [SECTION] End-of-stage board

void PlayVaskMenu::showHeadline(const char* file) {
    if (headline) headline->removeFromParent();
    headline = Sprite::create(file);
    headline->setPosition(400, 400);
    passBoard->addChild(headline, kHeadlineZ);
}

// The first call fixes the result, pays the coins and sets the board's slide going; update then
// moves the board and settles it. Without a layer or player it returns before boardShown is set,
// so a later call can still pay.
void PlayVaskMenu::showOverBoard(bool win) {
    VaskPayer* layer = playLayer();
    if (!layer || !layer->player) return;
    if (boardShown) {
        // Paid already: only a pass after a lose changes the board.
        if (win && !isWin) {
            logLine("res - win after lose");
            // settleBoard reads isWin when the board stops, so a pass that comes while it is still
            // sliding also brings the fireworks.
            isWin = true;
            showHeadline("win.png");
            store().setBool(runnerTaskDoneKey(layer->stageIndex), true);
        }
        return;
    }
    boardShown = true;
    logLine("res - win or lose");
    isWin = win;
    if (layer->jewelLabel) tallyLabel->setString(layer->jewelLabel->getString());
    float v = layer->scrollSpeed;
    // Starts the board just far enough right to roll to a stop near x 0. At v = 7 that is 490; the
    // speeds 6.95, 6.90 and so on down to 0 add up to about 486.5, leaving it near 3.5.
    passBoard->setPositionX(10 * v * v);
    boardSpeed = v;
    // Whole division: a jewelCount of 1650 gives 82 coins and the odd 10 give nothing.
    jewelCoins = layer->player->jewelCount / 20;
    if (win) {
        logLine("res - win");
        playRunnerEffect("win.mp3");
        showHeadline("win.png");
    } else {
        logLine("res - lose");
        playRunnerEffect("lose.mp3");
        nextItem->setEnabled(false);
    }
    passBoard->setVisible(true);

    const int coins = runnerCount(kKeyMoneyCount, kMoneyAbsent);
    const std::string doneKey = runnerTaskDoneKey(layer->stageIndex);
    int lives = layer->player->lifeCount;
    // Held to 0..3 because it indexes kStarRewards below.
    lives = lives < 0 ? 0 : lives > kStars ? kStars : lives;
    // The pass key must be read before it is written below, or a first win would count as already
    // done and earn no star coins. A first win with 2 lives, 500 coins held and 82 jewel coins
    // stores 500 + 150 + 82 = 732; winning that stage again from 500 would store 582.
    starReward = store().getBool(doneKey, kTaskDoneAbsent) ? 0 : kStarRewards[lives];
    // The whole sum is stored at once. The count-up in update is only for show, so leaving the
    // board early costs the player nothing.
    store().setInt(kKeyMoneyCount, saturatingAdd(saturatingAdd(coins, starReward), jewelCoins));
    if (win) store().setBool(doneKey, true);
}

void PlayVaskMenu::settleBoard() {
    boardSettled = true;
    VaskPayer* layer = playLayer();
    layer->removeAllEnemy();
    int lives = layer->player ? layer->player->lifeCount : 0;
    for (int i = 0; i < lives && i < kStars; ++i) {
        stars[i]->setVisible(true);
        // Each star starts at scale 0 so that ScaleTo has something to grow; the delays of 0, 0.1
        // and 0.2 s make them pop one after another.
        stars[i]->setScale(0);
        stars[i]->runAction(Sequence::create(DelayTime::create(0.1f * i),
                                             EaseBackOut::create(ScaleTo::create(0.3f, 1))));
    }
    if (isWin) schedule("addFireWork", [this](float dt) { addFireWork(dt); }, kFireworkSeconds);
}

// Scheduled every 0.1 s, but only about one call in five gets past the draw, so rockets come at
// uneven gaps. rocketsLeft goes from 20 down to 0, one rocket a step, then to -1, where the test
// before the decrement holds it.
void PlayVaskMenu::addFireWork(float) {
    if (gameRandom().next() % 5 != 0) return;
    if (rocketsLeft < 0) return;
    if (--rocketsLeft < 0) return;
    Sprite* rocket = Sprite::createWithSpriteFrameName("firework (1).png");
    rocket->setAnchorPoint({0, 0});
    float x = static_cast<float>(gameRandom().next() % 700 + 50);
    float y = -static_cast<float>(gameRandom().next() % 100);
    rocket->setPosition(x, y);
    // The 19 frames at 0.07 s last 1.33 s; RemoveSelf then takes the rocket out of the batch, so
    // spent ones do not pile up.
    rocket->runAction(Sequence::create(runnerAnimate("firework (%d).png", 1, 19, 0.07f), RemoveSelf::create()));
    reorderChild(fireworkBatch, kPassBoardZ);
    fireworkBatch->addChild(rocket);
}

// [SECTION] Per frame

void PlayVaskMenu::update(float) {
    potionLabel->setString(runnerCountText(kKeyBolus, kBolusAbsent));
    shieldLabel->setString(runnerCountText(kKeyDefense, kDefenseAbsent));
    VaskPayer* layer = playLayer();
    if (!layer) return;
    if (layer->isOver) {
        if (boardSpeed > 0) {
            boardSpeed = static_cast<float>(static_cast<double>(boardSpeed) - kBoardSlowdown);
        } else {
            // isOver alone is not enough: boardShown makes settling wait until showOverBoard has
            // set the result that settleBoard uses.
            if (!boardSettled && boardShown) settleBoard();
            if (shownReward < starReward) {
                // A reward of 80 reaches 78 after 26 updates; the next step gives 81, which is cut
                // to 80. The label adds jewelCoins throughout, so it ends on the full amount paid.
                shownReward += kTallyStep;
                if (shownReward > starReward) shownReward = starReward;
                tallyLabel->setString(decimal(shownReward + jewelCoins));
            }
            boardSpeed = 0;
        }
        passBoard->setPositionX(passBoard->getPositionX() - boardSpeed);
    }
    if (reliveItem && reliveItem->isVisible()) {
        reliveTimer->setPercentage(reliveTimer->getPercentage() - kReliveDrain);
        // An emptied bar counts as a refusal. The layer's scheduler and actions run again, and
        // isOver has to be set for the block above to slide the board in from the next update.
        if (reliveTimer->getPercentage() <= 0) {
            reliveItem->setVisible(false);
            layer->resumeSchedulerAndActions();
            layer->isOver = true;
            showOverBoard(layer->isGameWinOrLose());
        }
    }
}

// [SECTION] Guide panels and relive

void PlayVaskMenu::showTeahcer() {
    VaskPayer* layer = playLayer();
    if (!layer || layer->guideStep < 1 || layer->guideStep > kPanels) return;
    teacherPanels[layer->guideStep - 1]->setVisible(true);
}

bool PlayVaskMenu::isTeacherShown(int step) const {
    return step >= 1 && step <= kPanels && teacherPanels[step - 1]->isVisible();
}

void PlayVaskMenu::hideTeacher(int step) {
    if (step >= 1 && step <= kPanels) teacherPanels[step - 1]->setVisible(false);
}

// A press only clicks; the panel stays up until hideTeacher is called for its step.
void PlayVaskMenu::teacherChoose(Node*) { playRunnerEffect(kClick); }

// Making the item visible is also what starts the countdown, since update drains the bar only
// while it shows.
bool PlayVaskMenu::offerRelive() {
    if (!reliveItem) return false;
    reliveItem->setVisible(true);
    return true;
}

void PlayVaskMenu::relive(Node*) {
    playRunnerEffect(kClick);
    VaskPayer* layer = playLayer();
    if (!reliveItem || !reliveItem->isVisible() || !layer || !layer->player) return;
    // Hidden first, which stops the drain in update and makes a second press fail the test above.
    reliveItem->setVisible(false);
    layer->resumeSchedulerAndActions();
    layer->isReviving = true;
    layer->player->setPositionY(VaskPayer::kRevivePlayerY);
    layer->addReliveSprite2();
    // Refilled here for the next offer, because offerRelive does not reset the bar.
    reliveTimer->setPercentage(100);
    takeOne(kKeyBolus, kBolusAbsent);
}
