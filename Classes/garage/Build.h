// Build: the upgrade screen of the garage, and the upgrade levels bought per
// boat.
//
// For: raising a boat's weapon, defence, speed and handling level by level
// for coins, one category at a time (category view) or all four at once
// (one-click), and the first-run guided steps (one-click, weapon, next).
// Owns: the upgrade levels (saved in good_rms, order fixed by Shop's slot
// table); the screen's node tree while it runs (plain pointers into it).
// Depends on: the engine's layer, menus, actions; ScreenKit (currency panel,
// opening moves, guided steps, click); HeroType (selected boat, attribute
// levels), GameScene (coins, diamonds, boats owned, tutorial flag), Shop
// (record writer), HeroType::scene and BuyGood::scene (back and next).
// Decisions:
// - Values read from the record are bounded where they index: the boat to
//   0..5, a level to 0..5 (a level above 5 counts as full, below 0 as none),
//   a category tag to 0..3; a bar is never narrower than 0.
// - A purchase that starts a popup again stops the popup's earlier flight,
//   so a quick second press does not add the first press's move to it.
// - The open category view is `detailBoard`'s visibility, nothing else.
// - The hidden unlock panel is built (and its step runs) but nothing shows it.
// - The node statics (counters, lock) are cleared when the screen goes, so
//   nothing keeps a pointer into a released tree.
//
// Sections: progress statics; screen statics; set-up; category view and
// navigation; purchases; guided steps; unlock panel; helpers.
#pragma once
#include <vector>

#include "base/Geometry.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class LayerColor;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class Build : public engine::Layer {
public:
    static engine::Scene* scene();
    static Build* create();
    bool init();
    // Clears the node statics that point into this screen.
    ~Build() override;

    // [SECTION] Progress (saved in good_rms)
    static int isBuyZhuanbei[6][5];  // levels 0 to 5, row per boat

    // [SECTION] Screen statics (valid while the screen exists)
    static int heroType;  // the boat shown and upgraded, 0 to 5
    static engine::LabelBMFont* heroMoney;
    static engine::LabelBMFont* baoshiMoney;
    static engine::Sprite* lockSprite;

    // [SECTION] Constant data
    static constexpr int kCategories = 4;
    static constexpr int kMaxLevel = 5;
    static const int upgradePrice[5][5];   // by category, levels bought
    static const int upgradeAttribute[4];  // HeroType::dps column by category
    static const int statBarFull[6];       // bar width at attribute level 12
    static const char* const upgradeDescriptions[4];
    static const char* const upgradeBoatNames[6];

    // [SECTION] Menu and action callbacks
    void step(float dt);
    void callbackBuyCar(engine::Node* sender);
    void callbackBuyCar0(engine::Node* sender);
    void backCallback(engine::Node* sender);
    void callbackPlayer(engine::Node* sender);
    void calljiasu0(engine::Node* node);
    void calljiasu1(engine::Node* node);
    void callbackBuy0(engine::Node* node);
    void callbackBuy1(engine::Node* node);
    void callbackBuy2(engine::Node* node);
    void callbackBuy3(engine::Node* node);
    void callbackBuy4(engine::Node* node);
    void buyZhuangbei(engine::Node* sender);
    void buyZhuangbei1(engine::Node* sender);
    void callbackShop(engine::Node* sender);
    void callbackShop0(engine::Node* sender);
    void calljiaxing0(engine::Node* node);
    void calljiaxing(engine::Node* node);
    void callbackYes(engine::Node* sender);
    void callbackNo(engine::Node* sender);
    void callbackfanhui(engine::Node* sender);

    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    // [SECTION] Read by tests
    bool isCategoryViewOpen() const;
    int selectedCategory = 0;
    engine::Sprite* boatSprite = nullptr;
    engine::Sprite* rowBoards[4] = {};
    engine::Sprite* categoryIcons[4] = {};
    engine::Sprite* rowFrames[4] = {};
    engine::Sprite* levelCells[4][5] = {};
    engine::MenuItemSprite* categoryItems[4] = {};
    engine::Sprite* detailBoard = nullptr;
    engine::Sprite* detailIcon = nullptr;
    engine::Sprite* detailFrame = nullptr;
    engine::LabelTTF* descLabel = nullptr;
    engine::Sprite* priceCoinIcon = nullptr;
    engine::LabelBMFont* priceLabel = nullptr;
    engine::Sprite* detailCells[5] = {};
    engine::MenuItemSprite* upgradeItem = nullptr;
    engine::Sprite* statPanel = nullptr;
    engine::Sprite* statBars[4] = {};
    engine::Sprite* upgradeEffect = nullptr;
    engine::Sprite* plusOneSprite = nullptr;
    engine::Sprite* rowPlusSprites[4] = {};
    engine::Sprite* boostNodes[4] = {};
    engine::MenuItemSprite* nextItem = nullptr;
    engine::MenuItemSprite* backItem = nullptr;
    engine::MenuItemSprite* oneClickItem = nullptr;
    engine::Menu* mainMenu = nullptr;
    engine::LayerColor* guideLayer = nullptr;
    engine::Sprite* guideHand = nullptr;
    engine::MenuItemSprite* guideOneClickItem = nullptr;
    engine::MenuItemSprite* guideCategoryItem = nullptr;
    engine::MenuItemSprite* guideUpgradeItem = nullptr;
    engine::MenuItemSprite* guideNextItem = nullptr;

private:
    // The shown boat, bounded to 0..5.
    int boat() const;
    // The level of category c of the shown boat, bounded to 0..5.
    int levelOf(int c) const;
    bool tutorialRunning() const;

    void openCategoryView(int c);
    void closeCategoryView();
    bool tryBuy(int c);
    void raiseAttribute(int c);
    void refreshBars();
    void refreshCounters();
    void refreshCategoryView();
    void showLevelCells();
    void playSinglePopup();
    void playRowPopup(int c);
    void playUpgradeEffect();
    void singleUpgrade();
    void oneClickUpgrade();
    bool allCategoriesFull() const;
    void buildUnlockPanel();

    float barWidth(int bar) const;
    engine::Rect statBarRects_[4];

    // The hidden unlock panel.
    engine::Sprite* unlockAsk_ = nullptr;     // "82.png"
    engine::Sprite* unlockDone_ = nullptr;    // "81.png"
    engine::Sprite* unlockBadge_ = nullptr;   // "jiesuo.png"
    engine::Sprite* unlockBase_ = nullptr;    // "76.png"
    engine::Sprite* unlockNotice_ = nullptr;  // "zanwei.png"
    engine::MenuItemSprite* yesItem_ = nullptr;
    engine::MenuItemSprite* noItem_ = nullptr;
    engine::MenuItemSprite* returnItem_ = nullptr;
    int unlockCountdown = 0;
    int noticeCountdown = 0;
};
