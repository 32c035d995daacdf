// VaskSceneShop: the runner's shop, a layer in a scene of its own that the
// stage choice and the in-play menu push over their scene and its return
// button pops again. Coins ("moneyCount") buy potions, shields, a treasure
// box with a random reward and the pet.
//
// Owns: its nodes as children (rows, counters, the box layer, the reward
// board); plain pointers name them for the layer's life.
// Depends on: RunnerState (keys, sound rule, saturating adds), the engine's
// key-value store, the game's random generator.
// Decisions:
// - The four rows are one table (price, stock key, effect); the stock keys
//   are the list "bolus", "korvo_tips", "defense", "miralet".
// - Every button is dead while the box opens or the reward board shows
//   (no click either); the reward board counts as showing until its slide
//   out has ended.
// - Payment never leaves the coins below 0 and every credit saturates, so
//   a damaged store with huge or negative values cannot wrap a counter.
// - Counters print "%d"; the character map draws digits only, so a
//   negative stock shows a blank cell before its digits.
// - The Back key is taken and does nothing here.
#pragma once
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace engine {
class LabelAtlas;
class Menu;
class MenuItem;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class VaskSceneShop : public engine::Layer {
public:
    static constexpr int kRows = 4;
    static constexpr int kCountedRows = 3;
    static constexpr int kPotionPrice = 1000;
    static constexpr int kBoxPrice = 800;
    static constexpr int kShieldPrice = 1000;
    static constexpr int kPetPrice = 30000;
    static constexpr int kBoxRow = 1;  // 0-based: the treasure box's row
    static constexpr int kPetRow = 3;
    static constexpr float kBoxOpenSeconds = 2.0f;
    static constexpr float kBoardSlideSeconds = 0.3f;
    // The first box ever opened gives this kind (800 coins).
    static constexpr int kFirstBoxKind = 3;

    // A new scene holding a new shop; the caller pushes it.
    static engine::Scene* getShopScene();
    static VaskSceneShop* create();
    bool init();
    void update(float dt) override;
    void keyBackClicked() override {}

    // ---- Menu callbacks ----
    void chooseIndex(engine::Node* sender);
    void shopReturn(engine::Node* sender);
    void boxSure(engine::Node* sender);

    // ---- The treasure box ----
    void showBox();
    void boxEnd();
    void showBoxMenu(int kind);
    // The reward kind (0..4) of a draw for a box that is not the first.
    static int boxKindOfDraw(long draw);
    // The box opening without the charge; nothing calls it.
    void feidaima();
    // The stage choice's start repeated; nothing calls it, and with no stage
    // choice above the shop it clicks, logs and starts nothing.
    void choose(engine::Node* sender);

    // ---- Refresh ----
    void checkShop();
    void showShop();

    // ---- What the screen shows (tests read these) ----
    engine::LabelAtlas* countLabels[kCountedRows] = {};
    engine::LabelAtlas* coinLabel = nullptr;
    engine::MenuItemSprite* buyItems[kRows] = {};
    engine::MenuItemSprite* returnItem = nullptr;
    engine::MenuItemSprite* sureItem = nullptr;
    engine::Sprite* petSoldMark = nullptr;
    engine::Node* boxLayer = nullptr;
    engine::Sprite* boxSprite = nullptr;
    engine::Sprite* boxLight = nullptr;
    engine::Node* rewardBoard = nullptr;
    engine::Sprite* rewardPicture = nullptr;

protected:
    VaskSceneShop() = default;
    // True while the box opens or the reward board shows.
    bool isBusy() const;
    void applyRow(int row);
    static void applyReward(int kind);
    void startBoxOpening();
    int drawRewardKind();
};
