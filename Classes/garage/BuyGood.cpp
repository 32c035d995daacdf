// Index: 1. Statics and tables / 2. Set-up / 3. Per frame / 4. Opening end and ripples /
//        5. Guided steps / 6. Purchases / 7. Start and back / 8. Hidden leftovers
#include "garage/BuyGood.h"

#include <cstdio>
#include <string>

#include "race/GameScene.h"
#include "garage/HeroType.h"
#include "garage/ScreenFactory.h"
#include "garage/ScreenKit.h"
#include "app/Shop.h"
#include "base/Saturate.h"
#include "action/Actions.h"
#include "action/Animate.h"
#include "assets/AnimationSetLoader.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "core/Director.h"
#include "frontend/donghuaScene.h"
#include "app/iTools.h"
#include "scene/LabelBMFont.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

using engine::Vec2;

// [SECTION] 1. Statics and tables
engine::LabelBMFont* BuyGood::heroMoney = nullptr;
engine::LabelBMFont* BuyGood::baoshiMoney = nullptr;
int BuyGood::heroType = 0;
engine::Sprite* BuyGood::lockSprite = nullptr;
// Out-of-class definition of the in-class constexpr array. Before C++17, indexing it at run time
// needs this line to link.
constexpr int BuyGood::itemPrice[BuyGood::kBoards];

namespace {
// Played by callbackPlayer when the player starts, not by a purchase.
constexpr const char* kBuySound = "Sound/carsure2.ogg";
constexpr const char* kFlashFrame = "texiao (1).png";

// Lower-left corners, because buildBoards gives the boards a (0, 0) anchor.
const Vec2 kSlotRest[4] = {{16, 638}, {86, 498}, {16, 364}, {86, 221}};
// Each parking corner is its rest corner moved sideways by 540, the width of the screen: slots 0
// and 2 go left (16 - 540 = -524), slots 1 and 3 go right (86 + 540 = 626).
const Vec2 kSlotParking[4] = {{-524, 638}, {626, 498}, {-524, 364}, {626, 221}};

// Screen positions with the board at rest; the board's children stand at
// these minus the slot's rest corner.
struct BoardRow {
    const char* title;
    const char* item;
    Vec2 titlePos, itemPos, pricePos;
    const char* currency;
    Vec2 currencyPos, countPos, buyPos;
};
// Row order is the board number. Rows 4..6 stand in the same slots as rows 1..3, so their
// positions must fit those slots' rest corners. The currency picture must agree with
// paidInDiamonds, which decides what buy really takes.
const BoardRow kBoardRows[BuyGood::kBoards] = {
    {"suiji.png", "suiji_daoju.png", {65, 695}, {235, 679}, {192, 727}, "jinbi_small.png", {165, 719}, {120, 684},
     {375, 698}},
    {"chongci.png", "chongci_daoju.png", {135, 555}, {303, 540}, {260, 588}, "jinbi_small.png", {235, 578},
     {192, 544}, {446, 558}},
    {"jump-card.png", "jump-card_daoju.png", {65, 422}, {230, 404}, {192, 455}, "zuanshi_small.png", {165, 448},
     {120, 412}, {375, 422}},
    {"combo+10.png", "combo+10_daoju.png", {135, 278}, {303, 262}, {260, 310}, "jinbi_small.png", {235, 305},
     {192, 270}, {446, 281}},
    {"low_50%.png", "low_daoju.png", {135, 555}, {303, 540}, {260, 588}, "jinbi_small.png", {235, 578},
     {192, 544}, {446, 558}},
    {"score_10%.png", "score_daoju.png", {65, 422}, {230, 404}, {192, 455}, "zuanshi_small.png", {165, 448},
     {120, 412}, {375, 422}},
    {"combo+100%.png", "combo+100%_daoju.png", {135, 278}, {303, 267}, {260, 310}, "jinbi_small.png", {235, 305},
     {192, 270}, {446, 281}},
};
// Screen positions by board, not made local, because the splashes are children of the layer and
// stay still while the board bobs.
const Vec2 kSplashPos[BuyGood::kBoards] = {{240, 692}, {310, 552}, {240, 418}, {310, 275},
                                           {310, 552}, {240, 418}, {310, 275}};
// Indexed by slot, not by board: where the +1 starts for a purchase in that slot.
const Vec2 kPopupPos[4] = {{65, 695}, {135, 555}, {65, 422}, {135, 278}};

// The random pack's four kinds: title and item pictures.
const char* const kPackTitle[4] = {"break_30%.png", "coin_20%.png", "time_20%.png", "bullet_20%.png"};
// The index is the drawn number and also the stock kind 0..3, so both pack tables must keep the
// order of stockCounter and kTray.
const char* const kPackItem[4] = {"break_daoju.png", "coin_daoju.png", "time_daoju.png", "bullet_daoju.png"};

struct TrayRow {
    const char* colour;
    const char* grey;
    Vec2 rest;
};
// Indexed by stock kind. The positions are where the icons end; buildTray starts them 480 lower.
const TrayRow kTray[BuyGood::kKinds] = {
    {"break_30%_small.png", "break_30%_small_gray.png", {35, 118}},
    {"coin_20%_small.png", "coin_20%_small_gray.png", {90, 129}},
    {"time_20%_small.png", "time_20%_small_gray.png", {145, 135}},
    {"bullet_20%_small.png", "bullet_20%_small_gray.png", {198, 142}},
    {"chongci_small.png", "chongci_small_gray.png", {250, 142}},
    {"jump-card_small.png", "jump-card_small_gray.png", {302, 142}},
    {"combo+10_small.png", "combo+10_small_gray.png", {360, 142}},
    {"low_50%_small.png", "low_50%_small_gray.png", {410, 135}},
    {"score_10%_small.png", "score_10%_small_gray.png", {466, 126}},
    {"combo+100%_small.png", "combo+100%_small_gray.png", {518, 116}},
};
// The tray kind that board b raises (board 0: the pack, drawn later).
int kindOfBoard(int board) { return board + 3; }

// Sixteen bytes are enough for a 32-bit int: at most eleven characters with the sign, plus the
// terminator.
std::string printed(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

bool validBoard(int b) { return b >= 0 && b < BuyGood::kBoards; }

// The shake after an arrival: the kit's bounce along x.
engine::FiniteTimeAction* shake() { return ScreenKit::bounceAction(Vec2(1, 0)); }

// Where the start leads: the pre-race comic, which goes on to the race.
engine::Scene* comicScene() { return donghuaScene::scene(); }
}  // namespace

// Boards 1..6 wrap onto slots 1..3: board 4 gives 3 % 3 + 1 = 1 and board 6 gives 5 % 3 + 1 = 3.
// An invalid board falls back to slot 0, so the position tables are never read out of range.
int BuyGood::slotOf(int board) {
    if (!validBoard(board)) return 0;
    return board == 0 ? 0 : (board - 1) % 3 + 1;
}
Vec2 BuyGood::restOf(int board) { return kSlotRest[slotOf(board)]; }
Vec2 BuyGood::parkingOf(int board) { return kSlotParking[slotOf(board)]; }
// Partners are three apart and share a slot: 2 gives 5, and 5 gives 2. Board 0 has no partner and
// gets -1, as does an invalid number, so a caller must rule these out before using the result as
// an index.
int BuyGood::partnerOf(int board) {
    if (!validBoard(board) || board == 0) return -1;
    return board <= 3 ? board + 3 : board - 3;
}
bool BuyGood::paidInDiamonds(int board) { return board == 2 || board == 5; }

// Returns the address so that one lookup serves both reading and raising a counter. The callers
// here dereference it at once, so they must pass a kind in 0..9.
int* BuyGood::stockCounter(int kind) {
    switch (kind) {
        case 0: return &GameScene::daoju0Count;
        case 1: return &GameScene::daoju1Connt;
        case 2: return &GameScene::daoju2Count;
        case 3: return &GameScene::daoju3Count;
        case 4: return &GameScene::daoju4Count;
        case 5: return &GameScene::daoju5Count;
        case 6: return &GameScene::daoju6Count;
        case 7: return &GameScene::daoju7Count;
        case 8: return &GameScene::daoju8Count;
        case 9: return &GameScene::daoju9Count;
        default: return nullptr;
    }
}

// [SECTION] 2. Set-up
engine::Scene* BuyGood::scene() {
    engine::Scene* s = engine::Scene::create();
    if (BuyGood* layer = BuyGood::create()) s->addChild(layer);
    return s;
}

BuyGood* BuyGood::create() { return createScreenLayer(new BuyGood()); }

// Each static is cleared only while it still holds this screen's own node. A newer screen may have
// stored its nodes before this one is destroyed, and those must stay.
BuyGood::~BuyGood() {
    // The statics must not outlive the labels they point at.
    if (heroMoney == ownCoinLabel) heroMoney = nullptr;
    if (baoshiMoney == ownDiamondLabel) baoshiMoney = nullptr;
    if (lockSprite == ownLockSprite) lockSprite = nullptr;
}

bool BuyGood::init() {
    GameScene::isDIanhua = 0;
    pendingDraw = -1;
    // packState is -1 until the first pack is bought here and 0 from then on. buy uses it to
    // choose between revealing at once and sending the board away first.
    packState = -1;
    for (int b = 0; b < kBoards; ++b) {
        boardBusy[b] = 0;
        // Marked as bobbing from the start so that step does not add a bob to the opening slide;
        // callyidong clears the flags when the slide is over.
        boardBobbing[b] = 1;
    }
    GameScene::MoneyLabel = nullptr;
    heroType = HeroType::heroType;

    // Backdrop and ripples.
    engine::Sprite* bg = engine::Sprite::create("ui_bg.png");
    bg->setPosition(Vec2(270, 480));
    addChild(bg);
    rippleLeft = engine::Sprite::create("shuibo.png");
    rippleLeft->setPosition(Vec2(100, 449));
    // Scale 0 keeps the ripple unseen until callyidong starts its loop.
    rippleLeft->setScale(0);
    addChild(rippleLeft);
    rippleRight = engine::Sprite::create("shuibo.png");
    rippleRight->setPosition(Vec2(370, 449));
    rippleRight->setScale(0);
    addChild(rippleRight);
    engine::Sprite* shade = engine::Sprite::create("black02_bg.png");
    shade->setPosition(Vec2(270, 480));
    addChild(shade);
    ScreenKit::fadeInLater(shade, 0.8f, 1.0f);

    // Bars.
    engine::Sprite* bottom = ScreenKit::addFrame(this, "ui_bottom.png", Vec2(270, -421));
    ScreenKit::slideIn(bottom, Vec2(270, -421), Vec2(270, 59), 0.4f);
    engine::Sprite* title = ScreenKit::addFrame(this, "ui_title.png", Vec2(270, 1345));
    ScreenKit::slideIn(title, Vec2(270, 1345), Vec2(270, 865), 0.4f);
    ScreenKit::addTopBar(this, "shop_top.png");

    ScreenKit::CurrencyPanel panel = ScreenKit::addCurrencyPanel(this);
    // The own pointers repeat what goes into the statics, so the destructor can tell whether the
    // statics are still this screen's.
    heroMoney = ownCoinLabel = panel.coins;
    baoshiMoney = ownDiamondLabel = panel.diamonds;

    buildBoards();

    // Start and back.
    auto* start = engine::MenuItemSprite::createWithFrameNames("next01.png", "next02.png", "",
                                                               [this](engine::Node* s) { callbackPlayer(s); });
    startItem = start;
    ScreenKit::slideIn(startItem, Vec2(270, -424), Vec2(270, 56), 0.8f);
    backItem = engine::MenuItemImage::create("back01.png", "back02.png", [this](engine::Node* s) { backCallback(s); });
    ScreenKit::slideIn(backItem, Vec2(80, -438), Vec2(80, 42), 0.8f);
    mainMenu = ScreenKit::addScreenMenu(this, {startItem, backItem});

    // GameScene::gameState (5) is not kept: nothing reads it.
    plusOneSprite = engine::Sprite::create("+1.png");
    plusOneSprite->setPosition(Vec2(124, 640));
    plusOneSprite->setOpacity(0);
    addChild(plusOneSprite);
    lockSprite = ownLockSprite = ScreenKit::addFrame(this, kFlashFrame, Vec2(0, 0));
    buildHiddenDialog();
    // Start at one end of the swing, so the first 1.5-second turn to 2.5 already covers the full
    // arc.
    startItem->setRotation(-2.5f);
    startItem->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(1.5f, 2.5f), engine::RotateTo::create(1.5f, -2.5f))));

    buildTray();
    // Updates begin after the boards, tray and dialog are built, because step dereferences their
    // sprites without a null check.
    scheduleUpdate();

    // During the tutorial the normal buttons, touch and keys are off. The guided steps put their
    // own buttons on top, started by callbackBuy0 when the tray has risen.
    if (GameScene::teacheIsOver == 0) {
        ScreenKit::setItemsEnabled({startItem, backItem}, false);
        for (engine::MenuItemSprite* item : boardBuyItems) ScreenKit::setItemsEnabled({item}, false);
        setTouchEnabled(false);
        setKeypadEnabled(false);
    } else {
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
    return true;
}

// Builds each board at its parking corner with its children in board coordinates. Boards 0..3 then
// slide in, while 4..6 stay parked until exchange brings them in.
void BuyGood::buildBoards() {
    for (int b = 0; b < kBoards; ++b) {
        const BoardRow& row = kBoardRows[b];
        const Vec2 rest = restOf(b);
        // Turns a table position into a board position. For board 0 the title at (65, 695) minus
        // the rest corner (16, 638) gives (49, 57).
        auto local = [&](Vec2 screen) { return Vec2(screen.x - rest.x, screen.y - rest.y); };

        engine::Sprite* board = engine::Sprite::createWithSpriteFrameName("board_buy.png");
        board->setAnchorPoint(Vec2(0, 0));
        board->setPosition(parkingOf(b));
        // The tag carries the board number to callmuban1, callmuban and callmubandong, which
        // receive just the node.
        board->setTag(b);
        addChild(board);
        boardSprites[b] = board;

        engine::Sprite* splash = ScreenKit::addFrame(this, "ui-banz-shuihua01.png", kSplashPos[b]);
        // Invisible until startBob shows it together with the board's movement.
        splash->setOpacity(0);
        splashSprites[b] = splash;

        engine::Sprite* titleSprite = ScreenKit::addFrame(board, row.title, local(row.titlePos));
        engine::Sprite* itemSprite = ScreenKit::addFrame(board, row.item, local(row.itemPos));
        flashSprites[b] = ScreenKit::addFrame(board, kFlashFrame, local(row.titlePos));
        if (b == 0) {
            packTitleSprite = titleSprite;
            packItemSprite = itemSprite;
            packFrameSprite = ScreenKit::addFrame(board, "suiji_borad.png", local(Vec2(230, 680)));
            packFrameSprite->setVisible(false);
        }

        priceLabels[b] = engine::LabelBMFont::create(printed(itemPrice[b]), "price_num.fnt");
        // Anchored at the left middle, so a longer price grows to the right and does not run into
        // the currency picture on its left.
        priceLabels[b]->setAnchorPoint(Vec2(0, 0.5f));
        priceLabels[b]->setPosition(local(row.pricePos));
        board->addChild(priceLabels[b]);
        ScreenKit::addFrame(board, row.currency, local(row.currencyPos));

        if (b == 0) {
            // The four pack labels share one spot and read 0 until a reveal.
            for (int k = 0; k < 4; ++k) {
                countLabels[k] = engine::LabelBMFont::create("0", "daoju_num.fnt");
                countLabels[k]->setPosition(local(row.countPos));
                board->addChild(countLabels[k]);
            }
        } else {
            // Board 1 shows kind 4 and board 6 shows kind 9; kinds 0..3 belong to the pack on
            // board 0.
            const int kind = kindOfBoard(b);
            countLabels[kind] = engine::LabelBMFont::create(printed(*stockCounter(kind)), "daoju_num.fnt");
            countLabels[kind]->setPosition(local(row.countPos));
            board->addChild(countLabels[kind]);
        }

        auto* buyItem = engine::MenuItemSprite::createWithFrameNames("buy_button01.png", "buy_button02.png", "",
                                                                     [this](engine::Node* s) { callbackBuyCar(s); });
        // The button needs the number as well, since callbackBuyCar reads the tag of the sender,
        // not of the board.
        buyItem->setTag(b);
        buyItem->setPosition(local(row.buyPos));
        boardBuyItems[b] = buyItem;
        engine::Menu* menu = engine::Menu::create(buyItem);
        menu->setPosition(Vec2(0, 0));
        board->addChild(menu, 10);

        // The four sequences have equal timing, so the end of board 3's stands for the whole
        // opening. Letting one board report it keeps callyidong, and with it the ripple loops,
        // from starting more than once.
        if (b < 4) {
            board->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.6f), engine::MoveTo::create(0.3f, rest), shake(),
                engine::CallFunc::create([this, b](engine::Node* n) {
                    if (b == 3) callyidong(n);
                })));
        }
    }
    // The screen position (215, 695) less slot 0's rest corner. As a child of board 0 it travels
    // with the board.
    packRevealSprite = ScreenKit::addFrame(boardSprites[0], kFlashFrame, Vec2(215 - 16, 695 - 638));
}

void BuyGood::buildTray() {
    engine::Sprite* tray = ScreenKit::addFrame(this, "daoju_small_board.png", Vec2(270, -360));
    ScreenKit::slideIn(tray, Vec2(270, -360), Vec2(270, 130), 0.4f);
    auto rise = [this](const char* frame, Vec2 rest) {
        engine::Sprite* icon = ScreenKit::addFrame(this, frame, Vec2(rest.x, rest.y - 480));
        icon->runAction(engine::MoveTo::create(0.4f, rest));
        return icon;
    };
    // Grey and colour icons of a kind share one position, and step shows one of the two according
    // to the stock.
    for (int k = 0; k < kKinds; ++k) greyIcons[k] = rise(kTray[k].grey, kTray[k].rest);
    for (int k = 0; k < kKinds; ++k) {
        // One icon reports the end of the rise, so callbackBuy0 opens the guide once and not once
        // per icon.
        if (k == 8) {
            colourIcons[k] = ScreenKit::addFrame(this, kTray[k].colour, Vec2(kTray[k].rest.x, kTray[k].rest.y - 480));
            colourIcons[k]->runAction(engine::Sequence::create(
                engine::MoveTo::create(0.4f, kTray[k].rest),
                engine::CallFunc::create([this](engine::Node* n) { callbackBuy0(n); })));
        } else {
            colourIcons[k] = rise(kTray[k].colour, kTray[k].rest);
        }
    }
}

// [SECTION] 3. Per frame
void BuyGood::step(float) {
    // Read from the counters each frame, so the icons follow a purchase without buy having to
    // touch them.
    for (int k = 0; k < kKinds; ++k) {
        const bool none = *stockCounter(k) < 1;
        greyIcons[k]->setVisible(none);
        colourIcons[k]->setVisible(!none);
    }
    // A bob starts when none is running and the board is not being exchanged or returned.
    // callmuban clears the first flag after a bob, callmubandong clears both after an arrival.
    for (int b = 0; b < kBoards; ++b)
        if (!boardBobbing[b] && !boardBusy[b]) startBob(b);
    // Counts calls of step, not seconds. Zero means idle; callbackYes sets 70, and the pictures
    // are hidden on the call that brings it down to 0.
    if (dialogCountdown > 0 && --dialogCountdown == 0)
        for (engine::Sprite* p : dialogPictures) p->setVisible(false);
}

// The six relative moves add up to zero (0.5 - 0.5 - 3.5 + 3.5 + 0.5 - 0.5), so after 1.6 seconds
// the board is back exactly where it began. Keep that sum at zero when changing them, or the board
// drifts with each bob. The random pause keeps the boards out of step with each other.
void BuyGood::startBob(int b) {
    boardBobbing[b] = 1;
    engine::Sprite* board = boardSprites[b];
    board->setTag(b);
    const float pause = static_cast<float>(engine::randomBelow(5));
    board->runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.1f, Vec2(0, 0.5f)), engine::MoveBy::create(0.1f, Vec2(0, -0.5f)),
         engine::MoveBy::create(0.6f, Vec2(0, -3.5f)), engine::MoveBy::create(0.6f, Vec2(0, 3.5f)),
         engine::MoveBy::create(0.1f, Vec2(0, 0.5f)), engine::MoveBy::create(0.1f, Vec2(0, -0.5f)),
         engine::CallFunc::create([this](engine::Node* n) { callmuban1(n); }), engine::DelayTime::create(pause),
         engine::CallFunc::create([this](engine::Node* n) { callmuban(n); })}));
    engine::Sprite* splash = splashSprites[b];
    // Drop what is left of the previous splash animation, so two do not run on one sprite.
    splash->stopAllActions();
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed("mubanshan"))
        splash->runAction(engine::Repeat::create(a, 3));
    splash->setOpacity(255);
}

// Runs after the last move and before the pause, so the splash is seen just while the board moves.
void BuyGood::callmuban1(engine::Node* node) {
    if (node && validBoard(node->getTag())) splashSprites[node->getTag()]->setOpacity(0);
}

// Ends the pause; the next step may then start a new bob. If the bob's actions are stopped early
// this never runs, and callmubandong has to clear the flag instead.
void BuyGood::callmuban(engine::Node* node) {
    if (node && validBoard(node->getTag())) boardBobbing[node->getTag()] = 0;
}

// [SECTION] 4. Opening end and ripples
void BuyGood::callyidong(engine::Node*) {
    // Releases the flags init had set, including those of the parked boards, so step can begin the
    // bobs.
    for (uint8_t& f : boardBobbing) f = 0;
    rippleLoop(rippleLeft, &BuyGood::shuibo0);
    rippleLoop(rippleRight, &BuyGood::shuibo1);
}

// One ripple grows from half to full size while fading out over 1.5 seconds. The zero-length
// actions then restore scale and opacity, and next picks a new place and calls back in here, which
// makes the loop endless.
void BuyGood::rippleLoop(engine::Sprite* ripple, void (BuyGood::*next)(engine::Node*)) {
    ripple->setScale(0.5f);
    ripple->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::ScaleTo::create(1.5f, 1.0f), engine::ScaleTo::create(0, 0.5f)),
        engine::Sequence::create(engine::FadeOut::create(1.5f), engine::FadeIn::create(0),
                                 engine::CallFunc::create([this, next](engine::Node* n) { (this->*next)(n); }))));
}

void BuyGood::shuibo0(engine::Node*) {
    const int x = engine::randomBelow(270);
    const int y = engine::randomBelow(500) + 200;
    rippleLeft->setPosition(Vec2(static_cast<float>(x), static_cast<float>(y)));
    rippleLoop(rippleLeft, &BuyGood::shuibo0);
}

void BuyGood::shuibo1(engine::Node*) {
    // The offset of 270 keeps this ripple in the right half of the screen, while shuibo0 keeps the
    // other in the left half.
    const int x = engine::randomBelow(270) + 270;
    const int y = engine::randomBelow(500) + 200;
    rippleRight->setPosition(Vec2(static_cast<float>(x), static_cast<float>(y)));
    rippleLoop(rippleRight, &BuyGood::shuibo1);
}

// [SECTION] 5. Guided steps
void BuyGood::callbackBuy0(engine::Node*) {
    // The tray icon calls this on every visit, so a finished tutorial has to stop here.
    if (GameScene::teacheIsOver != 0) return;
    guideLayer = ScreenKit::popGuideLayer(this, nullptr, [this]() { callbackBuy1(nullptr); });
}

void BuyGood::callbackBuy1(engine::Node*) {
    // Stands at board 0's own buy position, (375, 698) in kBoardRows, so it takes the place of the
    // real button, which is hidden next.
    guideBuyItem = ScreenKit::addGuideButton(this, "buy_button01.png", "buy_button02.png", "", Vec2(375, 698),
                                             [this](engine::Node* s) { callbackBuyCar1(s); });
    boardBuyItems[0]->setVisible(false);
    guideHand = ScreenKit::addGuideHand(this, Vec2(385, 678));
}

void BuyGood::callbackBuy2(engine::Node*) {
    guideStartItem = ScreenKit::addGuideButton(this, "next01.png", "next02.png", "", Vec2(274, 56),
                                               [this](engine::Node* s) { callbackPlayer(s); });
    // Kept so that callbackPlayer can switch off its touches. The cast gives null if the parent is
    // not a menu, and callbackPlayer checks for that.
    guideStartMenu = dynamic_cast<engine::Menu*>(guideStartItem->getParent());
    startItem->setVisible(false);
    ScreenKit::showGuideHand(guideHand, Vec2(274, 46));
}

// [SECTION] 6. Purchases
void BuyGood::callbackBuyCar(engine::Node* sender) {
    ScreenKit::playClick();
    // buy indexes its tables with this number unchecked, so the tag is bounded here.
    if (!sender || !validBoard(sender->getTag())) {
        engine::logLine("item shop: a buy button without a board; nothing bought");
        return;
    }
    buy(sender->getTag());
}

// Guided purchase of the random pack. The result of buy is not used, so the guide moves on to the
// start button even when the purchase is refused.
void BuyGood::callbackBuyCar1(engine::Node*) {
    ScreenKit::playClick();
    buy(0);
    if (GameScene::teacheIsOver != 0) return;
    boardBuyItems[0]->setVisible(true);
    if (guideBuyItem) guideBuyItem->setVisible(false);
    guideLayer = ScreenKit::popGuideLayer(this, guideLayer, [this]() { callbackBuy2(nullptr); });
}

// The board number must be valid. Refusal comes before money or stock changes; after that the
// order is pay, credit, save, refresh the labels, then the effects and board moves. Having exactly
// the price is enough.
bool BuyGood::buy(int b) {
    const int price = itemPrice[b];
    bool revealNow = false;
    if (paidInDiamonds(b)) {
        if (GameScene::baoshi < price) return false;
        GameScene::baoshi = engine::paidSubtract(GameScene::baoshi, price);
        // Blocks a second purchase while the board is leaving; callmubandong enables the button
        // when the board has come back.
        boardBuyItems[b]->setEnabled(false);
        engine::addSaturating(*stockCounter(kindOfBoard(b)), 1);
    } else {
        // Drawn for any coin purchase, even a refused one or one on another board. A pack waiting
        // for its credit therefore gets the latest draw, not the one made when it was paid.
        pendingDraw = engine::randomBelow(4);
        if (GameScene::moneys < price) return false;
        GameScene::moneys = engine::paidSubtract(GameScene::moneys, price);
        // A pack is already on show, so the board must leave and return before the new one
        // appears. The payment is taken now and the flag records that the credit is owed.
        if (b == 0 && packState == 0) {
            boardBuyItems[0]->setEnabled(false);
            packCreditPending = true;
        } else if (b == 0) {
            revealNow = true;
        } else {
            engine::addSaturating(*stockCounter(kindOfBoard(b)), 1);
        }
    }
    if (revealNow) {
        // revealPack must come first: it bounds pendingDraw to 0..3, which the counter lookup on
        // the next line relies on.
        revealPack();
        engine::addSaturating(*stockCounter(pendingDraw), 1);
    }
    // A delayed pack is not yet in the stock at this write; creditPendingPack writes again once it
    // is.
    Shop::saveToRMS_isBuy(0);
    refreshLabels();
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed("shandianshan"))
        flashSprites[b]->runAction(a);

    plusOneSprite->stopAllActions();
    plusOneSprite->setPosition(kPopupPos[slotOf(b)]);
    // packState still has its value from before this purchase. The first pack shows the +1 at
    // once; a later one leaves it to callmubandong when the board is back. It is set to 0 after
    // the test, or the first pack would also send the board away.
    if (b == 0) {
        if (packState == 0)
            returnBoard0();
        else
            risePlusOne();
        packState = 0;
    } else {
        risePlusOne();
        exchange(b);
    }
    return true;
}

void BuyGood::refreshLabels() {
    for (int k = 0; k < kKinds; ++k) countLabels[k]->setString(printed(*stockCounter(k)));
    ScreenKit::printAmount(heroMoney, GameScene::moneys);
    ScreenKit::printAmount(baoshiMoney, GameScene::baoshi);
}

// The caller must place the sprite first, because the move is relative: from (65, 695) it heads
// for (115, 895). The fades end after 0.7 seconds, so the rest of the 1.3-second move is unseen.
void BuyGood::risePlusOne() {
    plusOneSprite->setScale(0.5f);
    plusOneSprite->setOpacity(255);
    plusOneSprite->runAction(engine::Spawn::create(
        engine::MoveBy::create(1.3f, Vec2(50, 200)),
        engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(0.3f),
                                 engine::FadeOut::create(0.2f)),
        engine::ScaleTo::create(0.5f, 1.0f)));
}

// Shows the drawn kind on board 0 (the caller credits it).
void BuyGood::revealPack() {
    // Covers the initial -1 and anything beyond the four pack kinds by falling back to kind 0.
    if (pendingDraw < 0 || pendingDraw > 3) pendingDraw = 0;
    // The four labels lie on one spot, so just the drawn kind's may be visible.
    for (int k = 0; k < 4; ++k) countLabels[k]->setVisible(k == pendingDraw);
    packTitleSprite->setDisplayFrameName(kPackTitle[pendingDraw]);
    packItemSprite->setDisplayFrameName(kPackItem[pendingDraw]);
    packFrameSprite->setVisible(true);
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed("suijidaoju"))
        packRevealSprite->runAction(a);
}

// With arrive set, the sequence ends in callmubandong, which frees the board again. A leaving
// board gets no such call and stays busy.
void BuyGood::moveBoard(int b, float delay, Vec2 to, bool arrive) {
    engine::Sprite* board = boardSprites[b];
    board->stopAllActions();
    board->setTag(b);
    if (arrive)
        board->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay), engine::MoveTo::create(0.3f, to), shake(),
            engine::CallFunc::create([this](engine::Node* n) { callmubandong(n); })));
    else
        board->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::MoveTo::create(0.3f, to)));
}

// The bought board leaves from 0.6 to 0.9 seconds and its partner comes in from 0.9 to 1.2, so the
// slot is empty when the partner starts. Both use the same side of the screen.
void BuyGood::exchange(int b) {
    const int p = partnerOf(b);
    if (p < 0) return;
    for (int i : {b, p}) {
        // The bought board keeps this flag while parked, so it does not bob out there; it is
        // cleared when a later exchange brings the board back.
        boardBusy[i] = 1;
        splashSprites[i]->stopAllActions();
        splashSprites[i]->setOpacity(0);
    }
    moveBoard(p, 0.9f, restOf(p), true);
    moveBoard(b, 0.6f, parkingOf(b), false);
}

// Board 0 has no partner, so it leaves and comes back itself: out by 0.9 seconds, in by 1.2, then
// the shake. The new pack is revealed after the shake, in callmubandong.
void BuyGood::returnBoard0() {
    boardBusy[0] = 1;
    splashSprites[0]->stopAllActions();
    splashSprites[0]->setOpacity(0);
    engine::Sprite* board = boardSprites[0];
    board->stopAllActions();
    board->setTag(0);
    board->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.6f), engine::MoveTo::create(0.3f, parkingOf(0)),
         engine::MoveTo::create(0.3f, restOf(0)), shake(),
         engine::CallFunc::create([this](engine::Node* n) { callmubandong(n); })}));
}

// The delayed pack's credit, with the draw of this moment; written at once.
void BuyGood::creditPendingPack() {
    if (!packCreditPending) return;
    // Cleared before the work. An arriving board, start and back all call this, and the flag makes
    // sure that one payment is credited once.
    packCreditPending = false;
    revealPack();
    engine::addSaturating(*stockCounter(pendingDraw), 1);
    Shop::saveToRMS_isBuy(0);
    refreshLabels();
}

// End of an arrival, for the tagged board. Board 0 shows the +1 and settles a waiting pack; the
// others make sure their partner is parked. Both then go back to normal use.
void BuyGood::callmubandong(engine::Node* node) {
    if (!node) return;
    const int t = node->getTag();
    if (t == 0) {
        risePlusOne();
        creditPendingPack();
        for (int k = 0; k < 4; ++k) countLabels[k]->setString(printed(*stockCounter(k)));
    } else if (validBoard(t)) {
        // Tags 1..6 all have a partner, so the index cannot be -1 here. Setting the position
        // outright puts the partner exactly on its parking corner for its next entry.
        boardSprites[partnerOf(t)]->setPosition(parkingOf(partnerOf(t)));
    } else {
        return;
    }
    boardBusy[t] = 0;
    // Stopping the board's actions also dropped the callmuban that would have cleared this. Left
    // at 1, it would keep step from ever bobbing the board again.
    boardBobbing[t] = 0;
    boardBuyItems[t]->setEnabled(true);
}

// [SECTION] 7. Start and back
void BuyGood::callbackPlayer(engine::Node*) {
    // Shared with backCallback, so whichever of start and back comes first shuts out the other.
    if (started) return;
    started = true;
    if (GameScene::teacheIsOver == 0 && guideHand) guideHand->setVisible(false);
    GameScene::levelID = 0;
    ScreenKit::playSound(kBuySound);
    if (iTools::isMusic2) engine::AudioEngine::shared().stopBackgroundMusic();
    mainMenu->setTouchEnabled(false);
    if (guideStartMenu) guideStartMenu->setTouchEnabled(false);
    setKeypadEnabled(false);
    // A pack still to be revealed is credited before the screen goes.
    creditPendingPack();

    // Each curtain is as wide as the screen and waits just outside it. The left one ends at -270
    // and so covers up to x = 270, the right one ends at 270 and covers the rest; they meet in the
    // middle.
    curtainLeft = engine::LayerColor::create(engine::Color4{0, 0, 0, 255}, 540, 960);
    curtainLeft->setPosition(Vec2(-540, 0));
    addChild(curtainLeft, 100);
    curtainRight = engine::LayerColor::create(engine::Color4{0, 0, 0, 255}, 540, 960);
    curtainRight->setPosition(Vec2(540, 0));
    addChild(curtainRight, 100);
    curtainLeft->runAction(engine::MoveTo::create(0.5f, Vec2(-270, 0)));
    // Both curtains take 0.5 seconds, but just this one carries the callback, so the scene is
    // replaced once.
    curtainRight->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(270, 0)),
                                 engine::CallFunc::create([this](engine::Node* n) { initLoding(n); })));
}

void BuyGood::initLoding(engine::Node*) { engine::Director::shared().replaceScene(comicScene()); }

void BuyGood::backCallback(engine::Node*) {
    if (started) return;
    started = true;
    ScreenKit::playClick();
    // Stops step, so no new bobs start while the screen fades out.
    unscheduleUpdate();
    creditPendingPack();
    ScreenKit::replaceWithFade(HeroType::scene());
}

// Goes through backCallback to share its started guard; the null sender is fine because it is not
// read there.
void BuyGood::keyBackClicked() { backCallback(nullptr); }

// [SECTION] 8. Hidden leftovers
// A boat-unlock dialog that nothing shows; kept so its buttons behave if it
// is ever shown.
void BuyGood::buildHiddenDialog() {
    const char* frames[5] = {"82.png", "81.png", "jiesuo.png", "76.png", "zanwei.png"};
    for (int i = 0; i < 5; ++i) {
        dialogPictures[i] = ScreenKit::addFrame(this, frames[i], Vec2(270, 500));
        dialogPictures[i]->setVisible(false);
    }
    auto* yes = engine::MenuItemSprite::createWithFrameNames("107.png", "108.png", "",
                                                             [this](engine::Node* s) { callbackYes(s); });
    yes->setPosition(Vec2(200, 450));
    auto* no = engine::MenuItemSprite::createWithFrameNames("110.png", "111.png", "",
                                                            [this](engine::Node* s) { callbackNo(s); });
    no->setPosition(Vec2(340, 450));
    auto* back = engine::MenuItemSprite::createWithFrameNames("buy_button01.png", "", "",
                                                              [this](engine::Node* s) { callbackfanhui(s); });
    back->setPosition(Vec2(340, 450));
    dialogMenu = engine::Menu::create(yes, no, back);
    dialogMenu->setPosition(Vec2(0, 0));
    dialogMenu->setVisible(false);
    addChild(dialogMenu, 10);
}

// Swaps the first picture for the third, marks the chosen hero's entry as bought and saves. The
// third picture is taken away later by the countdown in step.
void BuyGood::callbackYes(engine::Node*) {
    ScreenKit::playClick();
    dialogPictures[0]->setVisible(false);
    dialogMenu->setVisible(false);
    dialogPictures[2]->setVisible(true);
    if (lockSprite) lockSprite->setVisible(false);
    // heroType was copied from HeroType in init; the bound keeps the write within entries 0..7.
    if (heroType >= 0 && heroType < 8) GameScene::buyCar[heroType] = 1;
    Shop::saveToRMS_isBuy(0);
    ScreenKit::printAmount(heroMoney, GameScene::moneys);
    dialogCountdown = 70;
}

void BuyGood::callbackNo(engine::Node*) {
    for (engine::Sprite* p : dialogPictures) p->setVisible(false);
    dialogMenu->setVisible(false);
    mainMenu->setTouchEnabled(true);
}

void BuyGood::callbackfanhui(engine::Node* sender) { callbackNo(sender); }
