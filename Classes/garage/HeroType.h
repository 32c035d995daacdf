// HeroType: the boat selection screen, and the boat statics the race builds
// the player's boat from.
//
// For: choosing the boat of the next race from the six in a scrolling list
// (Shezhe), buying a locked boat at once with coins (boats 0 to 4) or
// diamonds (boat 5), and leaving for the main menu, the upgrade screen or
// the item shop. While the race's tutorial is not over it runs the guided
// purchase of boat 0 and the guided modify button.
// Owns: the attribute levels per boat (saved in good_rms, order fixed by
// Shop's slot table), the selected boat (not saved), the rows' tap areas and
// plain pointers into its own node tree (valid while the screen exists).
// Depends on: Shezhe, ScreenKit (currency panel, top bar, guided steps,
// click sound), Shop (the record), GameScene's progress statics, Build,
// BuyGood and MainMenuScene for the ways out.
// Decisions:
// - Values read from the record are bounded where used: the selected boat
//   and a sender's tag are clamped to 0..5 before indexing, an attribute
//   level below 0 draws an empty bar, a boat counts as owned when its flag
//   is not 0 (purchase, list taps and the rows agree).
// - The hidden confirmation panel is built as the screen always had it; its
//   yes button takes the selected boat's own currency (diamonds for boat 5).
// - Every purchase writes the whole record at once; a refusal writes nothing.
// - A chain takes taps only while its middle lies in the list's window: one
//   scrolled out of view is cut from the picture but not from the touches.
#pragma once
#include <array>

#include "base/Geometry.h"
#include "garage/ScreenKit.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace engine {
class LabelBMFont;
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine
class Shezhe;

class HeroType : public engine::Layer {
public:
    static constexpr int kBoatCount = 6;
    static constexpr int kMenuTag = ScreenKit::kScreenMenuTag;
    static constexpr int kContentTag = 100;
    static constexpr int kPurchaseHoldFrames = ScreenKit::kPurchaseHoldFrames;
    static const int boatPrice[kBoatCount];

    static engine::Scene* scene();
    static HeroType* create();
    bool init();
    ~HeroType() override;

    // [SECTION] Progress (saved in good_rms)
    // One row per boat: attack, hull, defence, speed, handling.
    static int dps[6][5];

    // [SECTION] Selection (not saved)
    static int heroType;  // selected boat, 0 to 5

    // [SECTION] Shared with the list (valid while the screen exists)
    static engine::Rect kuangRect[kBoatCount];  // rows' tap areas, content coordinates
    static engine::Sprite* huakuais;            // scroll thumb
    static engine::Sprite* lockSprite;          // the selected boat's lock marker
    static engine::LabelBMFont* heroMoney;      // coins shown
    static engine::LabelBMFont* baoshiMoney;    // diamonds shown

    // [SECTION] Frame, buttons and keys
    void step(float dt);
    void callbackBuyCar(engine::Node* sender);
    void callbackPlayer(engine::Node* sender);  // next: the item shop
    void callbackShop(engine::Node* sender);    // modify: the upgrade screen
    void backCallback(engine::Node* sender);    // back: the main menu
    void keyBackClicked() override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;

    // [SECTION] Guided steps (tutorial not over)
    void callbackBuy0(engine::Node* node);
    void callbackBuy1(engine::Node* node);
    void callbackBuy2(engine::Node* node);
    void callbackBuyCar0(engine::Node* sender);

    // [SECTION] Hidden confirmation panel
    void callbackYes(engine::Node* sender);
    void callbackNo(engine::Node* sender);
    void callbackfanhui(engine::Node* sender);

    // [SECTION] Read by tests
    Shezhe* listLayer = nullptr;
    engine::Node* contentLayer = nullptr;
    std::array<engine::Sprite*, kBoatCount> boatSprites{};
    std::array<engine::Sprite*, kBoatCount> barFrames{};
    std::array<std::array<engine::Sprite*, 4>, kBoatCount> bars{};
    std::array<engine::Sprite*, kBoatCount> dimSprites{};
    std::array<engine::Sprite*, kBoatCount> lockSprites{};
    std::array<engine::Sprite*, kBoatCount> currencyIcons{};
    std::array<engine::LabelBMFont*, kBoatCount> priceLabels{};
    std::array<engine::MenuItem*, kBoatCount> chainItems{};
    engine::Sprite* rippleSprite = nullptr;
    engine::Sprite* markerSprite = nullptr;
    engine::MenuItem* nextItem = nullptr;
    engine::MenuItem* backItem = nullptr;
    engine::MenuItem* modifyItem = nullptr;
    engine::Menu* mainMenu = nullptr;
    engine::Node* guideLayer = nullptr;
    engine::MenuItem* guideChainItem = nullptr;
    engine::Sprite* guideHand = nullptr;
    engine::MenuItem* guideModifyItem = nullptr;
    int purchaseCountdown = 0;
    int panelCountdown = 0;
    bool chainsLive_ = false;  // the chains may take taps (tutorial over)
    // The hidden confirmation panel.
    engine::Sprite* panelAsk = nullptr;      // "82.png"
    engine::Sprite* panelShort = nullptr;    // "81.png"
    engine::Sprite* panelBought = nullptr;   // "jiesuo.png"
    engine::Sprite* panelOther = nullptr;    // "76.png"
    engine::Sprite* panelPending = nullptr;  // "zanwei.png"
    engine::MenuItem* yesItem = nullptr;
    engine::MenuItem* noItem = nullptr;
    engine::MenuItem* returnItem = nullptr;

    // The selected boat, bounded to a row.
    static int selectedBoat();
    static bool owned(int boat);

protected:
    HeroType() = default;

private:
    void buildRows();
    void buildPanel();
    void buildButtons();
    void layOutBars();
    // Takes the price of boat k in its currency; false (nothing changed)
    // when too little is held.
    bool pay(int boat);
    void markBought(int boat);
    void leaveTo(engine::Scene* next);

    // What this screen put into the statics, so that only its own are cleared.
    engine::Sprite* thumb_ = nullptr;
    engine::Sprite* lock_ = nullptr;
    engine::LabelBMFont* coins_ = nullptr;
    engine::LabelBMFont* diamonds_ = nullptr;
};
