// BuyGood: the item shop, the last garage screen before a race. Seven item
// boards float on four slots (boards 4..6 park beside slots 1..3 until their
// partner is bought), a tray shows the stock of the ten held-item kinds, the
// buy buttons pay coins or diamonds and raise the stock counters of
// GameScene, board 0 sells a random pack of four kinds, and start closes two
// curtains and opens the pre-race comic. While the race's tutorial is not
// over the screen guides one random pack and the start.
//
// Sections of BuyGood.cpp:
//   1. Statics and tables
//   2. Set-up (backdrop, bars, boards, buttons, tray)
//   3. Per frame (tray icons, board bobs)
//   4. Opening end and ripples
//   5. Guided steps
//   6. Purchases (pay, credit, flash, +1, exchange, random pack)
//   7. Start and back
//   8. Hidden leftovers (unlock dialog)
//
// Owns: nothing beyond the engine's node tree; the layer keeps plain
// pointers into it. Progress statics are GameScene's (moneys, baoshi,
// daoju0Count..daoju9Count, teacheIsOver).
// Depends on: ScreenKit (panel, guided steps, sounds, fade), Shop (record
// writer), HeroType (back), donghuaScene (start), the engine.
// Decisions:
// - A board about to move (exchange, return) first stops its own bob: the
//   bob's relative moves would otherwise add onto the slide and leave the
//   board a few points off its rest place for good.
// - A random pack bought while one is shown is credited when board 0 comes
//   back (with the draw of that moment) and the record is written then; if
//   the player leaves before that, leaving credits and writes it, so a paid
//   pack is never lost.
// - The rising +1 restarts on each purchase instead of stacking its moves.
// - Start runs once: it also switches off the guided start, the Back key and
//   back, so nothing replaces the scene under the closing curtains.
// - Board and kind indices read from tags or draws are bounded where used.
#pragma once
#include <cstdint>

#include "scene/Layer.h"
#include "scene/Scene.h"

namespace engine {
class LabelBMFont;
class LayerColor;
class Menu;
class MenuItem;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class BuyGood : public engine::Layer {
public:
    static constexpr int kBoards = 7;
    static constexpr int kKinds = 10;
    static constexpr int itemPrice[kBoards] = {500, 600, 50, 500, 600, 50, 0};

    static engine::Scene* scene();
    static BuyGood* create();
    ~BuyGood() override;
    bool init();
    void keyBackClicked() override;

    // [SECTION] screen statics
    static engine::LabelBMFont* heroMoney;
    static engine::LabelBMFont* baoshiMoney;
    static int heroType;
    static engine::Sprite* lockSprite;

    // Board b's slot (0..3), its rest and parking corners, the slot partner
    // (-1 for board 0), whether it is paid in diamonds.
    static int slotOf(int board);
    static engine::Vec2 restOf(int board);
    static engine::Vec2 parkingOf(int board);
    static int partnerOf(int board);
    static bool paidInDiamonds(int board);
    // The stock counter of held-item kind k (0..9); null out of range.
    static int* stockCounter(int kind);

    void step(float dt);
    void update(float dt) override { step(dt); }

    // [SECTION] callbacks
    void callbackPlayer(engine::Node* sender);
    void backCallback(engine::Node* sender);
    void callbackBuy0(engine::Node* node);
    void callbackBuy1(engine::Node* node);
    void callbackBuy2(engine::Node* node);
    void callyidong(engine::Node* node);
    void shuibo0(engine::Node* node);
    void shuibo1(engine::Node* node);
    void callmuban(engine::Node* node);
    void callmuban1(engine::Node* node);
    void initLoding(engine::Node* node);
    void callbackBuyCar(engine::Node* sender);
    void callbackBuyCar1(engine::Node* sender);
    void callmubandong(engine::Node* node);
    void callbackYes(engine::Node* sender);
    void callbackNo(engine::Node* sender);
    void callbackfanhui(engine::Node* sender);

    // [SECTION] nodes (plain pointers into the tree; read by tests)
    engine::Sprite* boardSprites[kBoards] = {};
    engine::MenuItemSprite* boardBuyItems[kBoards] = {};
    engine::LabelBMFont* priceLabels[kBoards] = {};
    engine::LabelBMFont* countLabels[kKinds] = {};
    engine::Sprite* flashSprites[kBoards] = {};
    engine::Sprite* splashSprites[kBoards] = {};
    engine::Sprite* packTitleSprite = nullptr;
    engine::Sprite* packItemSprite = nullptr;
    engine::Sprite* packFrameSprite = nullptr;
    engine::Sprite* packRevealSprite = nullptr;
    engine::Sprite* greyIcons[kKinds] = {};
    engine::Sprite* colourIcons[kKinds] = {};
    engine::Sprite* plusOneSprite = nullptr;
    engine::Sprite* rippleLeft = nullptr;
    engine::Sprite* rippleRight = nullptr;
    engine::MenuItem* startItem = nullptr;
    engine::MenuItem* backItem = nullptr;
    engine::Menu* mainMenu = nullptr;
    engine::LayerColor* guideLayer = nullptr;
    engine::MenuItemSprite* guideBuyItem = nullptr;
    engine::Sprite* guideHand = nullptr;
    engine::MenuItemSprite* guideStartItem = nullptr;
    engine::LayerColor* curtainLeft = nullptr;
    engine::LayerColor* curtainRight = nullptr;

    // [SECTION] state
    uint8_t boardBobbing[kBoards] = {};
    uint8_t boardBusy[kBoards] = {};
    int pendingDraw = -1;
    int packState = -1;
    bool packCreditPending = false;  // a delayed reveal is still to credit
    bool started = false;

private:
    BuyGood() = default;

    void buildBoards();
    void buildTray();
    void buildHiddenDialog();
    void startBob(int board);
    void rippleLoop(engine::Sprite* ripple, void (BuyGood::*next)(engine::Node*));
    // The payment and credit of one purchase (steps 2..8); false when refused.
    bool buy(int board);
    void refreshLabels();
    void risePlusOne();
    void revealPack();
    void exchange(int board);
    void returnBoard0();
    void creditPendingPack();
    void moveBoard(int board, float delay, engine::Vec2 to, bool arrive);

    engine::Sprite* dialogPictures[5] = {};
    engine::Menu* dialogMenu = nullptr;
    int dialogCountdown = 0;
    engine::Menu* guideStartMenu = nullptr;
    engine::LabelBMFont* ownCoinLabel = nullptr;  // what this screen put in the statics
    engine::LabelBMFont* ownDiamondLabel = nullptr;
    engine::Sprite* ownLockSprite = nullptr;
};
