/*
 * Builds the achievements screen in one pass, then each frame only places the scroll thumb and
 * runs a countdown. init puts one board per achievement into a list layer inside a clip window;
 * the list moves the boards, and step reads the first board's height to place the thumb. Row looks
 * are fixed at set-up, so a flag changed later shows only on a new screen. The confirmation
 * panel's callbacks work on the selected boat, save through Shop and share the countdown with
 * step.
 */
#include "frontend/Chengjiu.h"

#include <cstdio>

#include "frontend/ChengjiuLayer.h"
#include "race/GameScene.h"
#include "frontend/HeroLevel.h"
#include "garage/HeroType.h"
#include "frontend/MainMenuScene.h"
#include "garage/ScreenFactory.h"
#include "garage/ScreenKit.h"
#include "app/Shop.h"
#include "action/Actions.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Transitions.h"
#include "scene/ClipNode.h"
#include "scene/LabelBMFont.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

// Index
//   1. Statics and factories
//   2. Set-up
//   3. Rows
//   4. Per frame
//   5. Buttons and keys
//   6. Hidden confirmation panel

using engine::Vec2;

// [SECTION] 1. Statics and factories
const int Chengjiu::achievementReward[kRowCount] = {100, 200,  500,   100, 500, 100,  1000, 5000, 200, 2000,
                                                    10000, 100, 500, 200, 500, 2000, 500,  200,  500};

int Chengjiu::heroType = 0;
engine::LabelBMFont* Chengjiu::heroMoney = nullptr;
engine::LabelBMFont* Chengjiu::baoshiMoney = nullptr;
engine::Sprite* Chengjiu::lockSprite = nullptr;

namespace {
// The list's place is in screen points; the row positions below are relative to the list, so row 0
// at 467 starts at screen height 627.
constexpr float kListX = 50, kListY = 160, kListWidth = 451, kListHeight = 675;
// The clip window: 20 points left of the list, 560 x 600.
constexpr float kClipLeft = 20, kClipWidth = 560, kClipHeight = 600;
// Row i is centred at 467 - 165 * i: row 1 at 302, and row 18 at -2503, far below the window until
// the list is scrolled.
constexpr float kRowX = 216, kRowTopY = 467, kRowSpacing = 165;
// The thumb's centre stays between these two heights, a travel of 280 points.
constexpr float kThumbX = 520, kThumbTop = 600, kThumbBottom = 320;
constexpr const char* kLevelSelectSound = "Sound/carsure1.ogg";

// The selected boat, bounded to the boats there are.
constexpr int kBoats = 6;
// Keeps an index inside the six boats: -1 gives 0 and 6 gives 5.
int boundedBoat(int boat) { return boat < 0 ? 0 : boat >= kBoats ? kBoats - 1 : boat; }

engine::Sprite* frameAt(engine::Node* parent, const char* frame, Vec2 at) {
    return ScreenKit::addFrame(parent, frame, at);
}

engine::Sprite* hiddenFrame(engine::Node* parent, const char* frame, Vec2 at) {
    engine::Sprite* s = frameAt(parent, frame, at);
    if (s) s->setVisible(false);
    return s;
}

// Skips a null node, so callers need not check the panel's pointers one by one.
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}
}  // namespace

engine::Scene* (*Chengjiu::levelSelectScene)() = HeroLevel::scene;

engine::Scene* Chengjiu::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (Chengjiu* layer = create()) scene->addChild(layer);
    return scene;
}

Chengjiu* Chengjiu::create() { return createScreenLayer(new Chengjiu()); }

// Each static is cleared only while its node is still a child of this screen. If another screen
// has been set up in the meantime, the statics already point into that screen's tree and must
// survive this destructor.
Chengjiu::~Chengjiu() {
    // The statics point into this tree; the next set-up replaces them.
    if (heroMoney && heroMoney->getParent() == this) heroMoney = nullptr;
    if (baoshiMoney && baoshiMoney->getParent() == this) baoshiMoney = nullptr;
    if (lockSprite && lockSprite->getParent() == this) lockSprite = nullptr;
}

// [SECTION] 2. Set-up
bool Chengjiu::init() {
    // Copied once here; the callbacks use this copy, so a later change of HeroType::heroType does
    // not reach an open screen.
    heroType = HeroType::heroType;
    purchaseCountdown = 0;
    GameScene::MoneyLabel = nullptr;

    engine::Sprite* backdrop = engine::Sprite::create("ui_bg.png");
    backdrop->setPosition(270, 480);
    addChild(backdrop);
    ScreenKit::fadeInLater(backdrop, 0.8f, 1.0f);

    // Both bars travel 480 points into place: the bottom one from -421 up to 59, the title from
    // 1345 down to 865.
    ScreenKit::slideIn(frameAt(this, "ui_bottom.png", Vec2(270, -421)), Vec2(270, -421), Vec2(270, 59), 0.6f);
    ScreenKit::slideIn(frameAt(this, "ui_title.png", Vec2(270, 1345)), Vec2(270, 1345), Vec2(270, 865), 0.6f);

    ScreenKit::CurrencyPanel panel = ScreenKit::addCurrencyPanel(this);
    // Kept in a static so callbackYes can print the coins again.
    heroMoney = panel.coins;
    baoshiMoney = panel.diamonds;

    ScreenKit::fadeInLater(frameAt(this, "maskboard_bottom.png", Vec2(265, 445)), 1.0f, 0.6f);
    ScreenKit::addTopBar(this, "chengjiu_top.png");

    // The list scrolls its rows under a window that stays put.
    Vec2 listAt(kListX, kListY);
    // The window covers x 30 to 590 and y 160 to 760. The list layer is its child, so the rows are
    // cut at these edges.
    engine::ClipNode* clip =
        engine::ClipNode::create(engine::Rect(listAt.x - kClipLeft, listAt.y, kClipWidth, kClipHeight));
    addChild(clip);
    listLayer = ChengjiuLayer::create();
    listLayer->setContentSize(engine::Size(kListWidth, kListHeight));
    listLayer->setPosition(listAt);
    clip->addChild(listLayer);
    for (int i = 0; i < kRowCount; ++i) addRow(i);
    // Found by the tag addRow puts on row 0, so this must come after the loop. step follows this
    // node to place the thumb.
    firstRow = listLayer->getChildByTag(kFirstRowTag);
    // The list gets the same top height the rows were laid out with; change the two together.
    listLayer->rowTopY = kRowTopY;

    // These frames are added after the clip window, so at equal z they are drawn over the rows.
    ScreenKit::fadeInLater(frameAt(this, "mask_board-black.png", Vec2(265, 445)), 1.2f, 0.6f);
    ScreenKit::fadeInLater(frameAt(this, "mask_board.png", Vec2(265, 445)), 1.2f, 0.6f);
    ScreenKit::fadeInLater(frameAt(this, "dizuo_huatiao.png", Vec2(520, 455)), 1.2f, 0.6f);
    // Only a starting place: the first step moves the thumb to x 520 and a height between 320 and
    // 600.
    thumbSprite = frameAt(this, "huakuai.png", Vec2(525, 615));
    ScreenKit::fadeInLater(thumbSprite, 1.2f, 0.6f);

    nextItem = engine::MenuItemSprite::createWithFrameNames("next01.png", "next02.png", "",
                                                            [this](engine::Node* s) { callbackPlayer(s); });
    ScreenKit::slideIn(nextItem, Vec2(469, -422), Vec2(469, 58), 0.8f);
    // Hidden but still placed and put in the menu, so showing it is enough to bring it into use.
    nextItem->setVisible(false);
    backItem = engine::MenuItemImage::create("back01.png", "back02.png", [this](engine::Node* s) { backCallback(s); });
    ScreenKit::slideIn(backItem, Vec2(80, -438), Vec2(80, 42), 0.8f);
    mainMenu = ScreenKit::addScreenMenu(this, {nextItem, backItem}, kMenuZ);

    buildHiddenPanel();

    // Without this neither the thumb nor the countdown would move.
    schedule("step", [this](float dt) { step(dt); });
    setKeypadEnabled(true);
    return true;
}

// [SECTION] 3. Rows
bool Chengjiu::isCollected(int reached, int pending) { return reached == 1 && pending == 0; }

// Builds row i as one board with everything else as its children, so moving the board moves the
// whole row. Child positions are therefore relative to the board, not to the list.
void Chengjiu::addRow(int i) {
    engine::Sprite* board = frameAt(listLayer, "chengjiu_board.png", Vec2(kRowX, kRowTopY - kRowSpacing * i));
    if (i == 0) board->setTag(kFirstRowTag);
    ScreenKit::fadeInLater(board, 1.0f, 0.6f);

    char name[32];
    // Picture names count from 1 with two digits: row 0 takes name_01.png and row 18 takes
    // name_19.png.
    std::snprintf(name, sizeof name, "name_%02d.png", i + 1);
    ScreenKit::fadeInLater(frameAt(board, name, Vec2(228, 117)), 1.2f, 0.6f);
    std::snprintf(name, sizeof name, "neirong_%02d.png", i + 1);
    ScreenKit::fadeInLater(frameAt(board, name, Vec2(224, 57)), 1.5f, 0.6f);
    ScreenKit::fadeInLater(frameAt(board, "jiangbei_single.png", Vec2(53, 59)), 1.2f, 0.6f);
    ScreenKit::fadeInLater(frameAt(board, "jinbi_small.png", Vec2(347, 53)), 1.2f, 0.6f);

    char reward[16];
    std::snprintf(reward, sizeof reward, "%d", achievementReward[i]);
    engine::LabelBMFont* rewardLabel = engine::LabelBMFont::create(reward, "price_num.fnt");
    // Anchored at its left edge, so 100 and 10000 both start at x 360, just right of the coin.
    rewardLabel->setAnchorPoint(Vec2(0, 0.5f));
    rewardLabel->setPosition(360, 59);
    board->addChild(rewardLabel);
    ScreenKit::fadeInLater(rewardLabel, 1.2f, 0.6f);

    bool collected = isCollected(isChengjiu[i], GameScene::isxianshiChenjiu[i]);
    rowStatus[i] = collected ? frameAt(board, "weiwanchen.png", Vec2(320, 89))
                             : frameAt(board, "weiwanchen_blackBG.png", Vec2(240, 79));
    ScreenKit::fadeInLater(rowStatus[i], 1.2f, 0.6f);
}

// [SECTION] 4. Per frame
void Chengjiu::step(float) {
    if (firstRow && thumbSprite) {
        // Moving the first row by a whole kDragRange shifts the thumb by 300 points the other way.
        // A row height of 0 gives 656, cut to 600 below; half of kDragRange gives 506.
        float y = kThumbTop + 56 - firstRow->getPositionY() / ChengjiuLayer::kDragRange * 300;
        if (y >= kThumbTop)
            y = kThumbTop;
        else if (y <= kThumbBottom)
            y = kThumbBottom;
        thumbSprite->setPosition(kThumbX, y);
    }
    bool panelShowing = (panelUnlock && panelUnlock->isVisible()) || (panelDone && panelDone->isVisible());
    // Counts only while one of the two pictures is visible, and closes the panel in the frame that
    // reaches 0. From 2, the first frame leaves 1 and the second closes it; at 0 nothing more
    // happens.
    if (panelShowing && purchaseCountdown >= 1 && --purchaseCountdown == 0) {
        show(panelDone, false);
        show(panelUnlock, false);
        show(fanhuiItem, false);
        if (mainMenu) mainMenu->setEnabled(true);
    }
}

// [SECTION] 5. Buttons and keys
void Chengjiu::keyBackClicked() { backCallback(nullptr); }

// The sender is not used, which lets the Back key pass null.
void Chengjiu::backCallback(engine::Node*) {
    ScreenKit::playClick();
    ScreenKit::replaceWithFade(MainMenuScene::scene(), kBackFadeSeconds);
}

void Chengjiu::callbackLeftButton(engine::Node*) {
    if (!listLayer) return;
    // The rows move first; the glide then works from their new place, with the button range
    // instead of the drag range.
    listLayer->moveRows(-100);
    listLayer->glideBack(ChengjiuLayer::kButtonRange);
}

void Chengjiu::callbackRightButton(engine::Node*) {
    if (!listLayer) return;
    listLayer->moveRows(100);
    listLayer->glideBack(ChengjiuLayer::kButtonRange);
}

void Chengjiu::callbackPlayer(engine::Node*) {
    // Only an owned boat, marked by 1, goes on to the level select.
    if (GameScene::buyCar[boundedBoat(heroType)] != 1) return;
    engine::Scene* next = levelSelectScene ? levelSelectScene() : nullptr;
    if (!next) {
        engine::logLine("Chengjiu: no level select scene; the next button does nothing");
        return;
    }
    // A non-zero payLevel slides the next scene in from the right, zero turns the tiles over. The
    // casts give both branches one type, which the conditional operator needs.
    engine::Scene* transition =
        GameScene::payLevel != 0
            ? static_cast<engine::Scene*>(engine::TransitionSlideIn::create(kLevelSelectSeconds, next,
                                                                            engine::TransitionSlideIn::From::Right))
            : static_cast<engine::Scene*>(engine::TransitionTurnOffTiles::create(kLevelSelectSeconds, next));
    engine::Director::shared().replaceScene(transition);
    ScreenKit::playSound(kLevelSelectSound);
}

// [SECTION] 6. Hidden confirmation panel
void Chengjiu::buildHiddenPanel() {
    // Unlike the panel pictures below, this one starts visible; callbackYes hides it.
    lockSprite = frameAt(this, "texiao (1).png", Vec2(0, 0));
    // All five pictures share this centre, so the callbacks hide one before showing another.
    Vec2 middle(270, 500);
    panelAsk = hiddenFrame(this, "82.png", middle);
    panelDone = hiddenFrame(this, "81.png", middle);
    panelUnlock = hiddenFrame(this, "jiesuo.png", middle);
    panelLocked = hiddenFrame(this, "76.png", middle);
    panelPending = hiddenFrame(this, "zanwei.png", middle);
    yesItem = engine::MenuItemSprite::createWithFrameNames("107.png", "108.png", "",
                                                           [this](engine::Node* s) { callbackYes(s); });
    yesItem->setPosition(200, 450);
    noItem = engine::MenuItemSprite::createWithFrameNames("110.png", "111.png", "",
                                                          [this](engine::Node* s) { callbackNo(s); });
    noItem->setPosition(340, 450);
    fanhuiItem = engine::MenuItemSprite::createWithFrameNames("buy_button01.png", "buy_button02.png", "",
                                                              [this](engine::Node* s) { callbackfanhui(s); });
    // The same spot as noItem, so only one of the two should be visible at a time.
    fanhuiItem->setPosition(340, 450);
    for (engine::MenuItem* item : {yesItem, noItem, fanhuiItem}) item->setVisible(false);
    panelMenu = engine::Menu::create(yesItem, noItem, fanhuiItem);
    panelMenu->setPosition(0, 0);
    addChild(panelMenu);
}

void Chengjiu::callbackYes(engine::Node*) {
    ScreenKit::playClick();
    show(panelAsk, false);
    show(yesItem, false);
    show(noItem, false);
    show(panelUnlock, true);
    show(lockSprite, false);
    GameScene::buyCar[boundedBoat(heroType)] = 1;
    // Must follow the line that sets the flag: the writer stores the statics as they stand at this
    // moment.
    Shop::saveToRMS_isBuy(0);
    ScreenKit::printAmount(heroMoney, GameScene::moneys);
    // Starts the countdown with which step closes the panel and enables the main menu again.
    purchaseCountdown = kPurchaseHoldFrames;
}

// Closes the question without touching the boat flags or the record.
void Chengjiu::callbackNo(engine::Node*) {
    ScreenKit::playClick();
    show(panelAsk, false);
    show(yesItem, false);
    show(noItem, false);
    if (mainMenu) mainMenu->setEnabled(true);
}

// Closes the panel early. Any frames left in the countdown stay unused, because step counts only
// while a picture shows, and the next callbackYes sets it anew.
void Chengjiu::callbackfanhui(engine::Node*) {
    ScreenKit::playClick();
    show(panelDone, false);
    show(panelUnlock, false);
    show(fanhuiItem, false);
    if (mainMenu) mainMenu->setEnabled(true);
}

// [SECTION] Progress (saved in good_rms)
// Initial values, written only here; keep them constant initialisers (Shop
// copies them before main for resetProgressToDefaults).
int Chengjiu::isChengjiu[19] = {};
