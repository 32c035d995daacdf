// Chengjiu: the achievements screen, and the achievement-done flags.
//
// For: showing the nineteen achievements as rows of a list clipped to a
// window in the middle of the screen (ChengjiuLayer), each row with its
// name, description, trophy, coin reward and one status picture (collected
// once reached and paid by the race, open otherwise); the coins and
// diamonds held above; back to the main menu. The screen only shows state:
// the race judges the achievements and pays their rewards.
// Owns: the achievement-done flags (saved in good_rms, order fixed by
// Shop's slot table); plain pointers into its own node tree (valid while
// the screen exists, cleared when it goes).
// Depends on: ChengjiuLayer (the list), ScreenKit (currency panel, top bar,
// opening moves, click sound), GameScene's progress statics, Shop (the
// record, hidden panel only), MainMenuScene and HeroLevel (the ways out).
// Decisions:
// - Row i shows the collected look only when isChengjiu[i] is 1 and the
//   race's pending-popup flag is 0; any other pair of values shows the open
//   look.
// - The hidden next button and the hidden confirmation panel are built as
//   the screen always had them (nothing shows them). The selected boat they
//   use is clamped to the boats there are before indexing.
// - The two scroll arrows are not built: they would be put in no menu and
//   added to nothing, so they could never show. The scroll-by-button
//   operations they would run stay as public callbacks.
// - The level select is reached through levelSelectScene, a factory
//   pointer (HeroLevel::scene; tests may swap it); a null scene means the
//   next button does nothing (logged).
#pragma once
#include "garage/ScreenKit.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace engine {
class LabelBMFont;
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine
class ChengjiuLayer;

class Chengjiu : public engine::Layer {
public:
    static constexpr int kRowCount = 19;
    static constexpr int kMenuTag = ScreenKit::kScreenMenuTag;
    static constexpr int kMenuZ = 10;
    static constexpr int kFirstRowTag = 100;
    static constexpr int kPurchaseHoldFrames = ScreenKit::kPurchaseHoldFrames;
    static constexpr float kBackFadeSeconds = 0.2f;
    static constexpr float kLevelSelectSeconds = 0.5f;
    // Coin reward shown in row i (the race pays from its own copy).
    static const int achievementReward[kRowCount];

    static engine::Scene* scene();
    static Chengjiu* create();
    bool init();
    ~Chengjiu() override;

    // [SECTION] Progress (saved in good_rms)
    static int isChengjiu[19];  // 1 = achievement done

    // [SECTION] Screen statics (valid while the screen exists)
    static int heroType;                      // copy of HeroType::heroType
    static engine::LabelBMFont* heroMoney;    // coins shown
    static engine::LabelBMFont* baoshiMoney;  // diamonds shown
    static engine::Sprite* lockSprite;        // leftover lock marker
    // The level select's scene factory (HeroLevel::scene).
    static engine::Scene* (*levelSelectScene)();

    // [SECTION] Per frame, buttons, keys
    void step(float dt);
    void keyBackClicked() override;
    void backCallback(engine::Node* sender);
    void callbackLeftButton(engine::Node* sender);   // rows by -100
    void callbackRightButton(engine::Node* sender);  // rows by +100
    void callbackPlayer(engine::Node* sender);       // hidden next button
    void callbackYes(engine::Node* sender);          // hidden panel
    void callbackNo(engine::Node* sender);
    void callbackfanhui(engine::Node* sender);

    // [SECTION] Nodes (plain pointers into this screen's tree)
    ChengjiuLayer* listLayer = nullptr;
    engine::Node* firstRow = nullptr;
    engine::Sprite* thumbSprite = nullptr;
    engine::MenuItem* nextItem = nullptr;
    engine::MenuItem* backItem = nullptr;
    engine::Menu* mainMenu = nullptr;
    int purchaseCountdown = 0;
    // Each row's status picture, in row order.
    engine::Sprite* rowStatus[kRowCount] = {};
    // The hidden confirmation panel.
    engine::Sprite* panelAsk = nullptr;      // "82.png"
    engine::Sprite* panelDone = nullptr;     // "81.png"
    engine::Sprite* panelUnlock = nullptr;   // "jiesuo.png"
    engine::Sprite* panelLocked = nullptr;   // "76.png"
    engine::Sprite* panelPending = nullptr;  // "zanwei.png"
    engine::Menu* panelMenu = nullptr;
    engine::MenuItem* yesItem = nullptr;
    engine::MenuItem* noItem = nullptr;
    engine::MenuItem* fanhuiItem = nullptr;

    // True when a row shows the collected look for these flags.
    static bool isCollected(int reached, int pending);

protected:
    Chengjiu() = default;
    void addRow(int i);
    void buildHiddenPanel();
};
