// Index:
//   1. Statics and constant data
//   2. Scene and creation
//   3. Set-up (background, bars, rows, list, panel, buttons, tutorial)
//   4. Per-frame step
//   5. Purchase
//   6. Buttons and keys
//   7. Guided steps
//   8. Hidden confirmation panel
#include "garage/HeroType.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "garage/Build.h"
#include "garage/BuyGood.h"
#include "race/GameScene.h"
#include "frontend/MainMenuScene.h"
#include "garage/ScreenFactory.h"
#include "garage/ScreenKit.h"
#include "garage/Shezhe.h"
#include "app/Shop.h"
#include "base/Saturate.h"
#include "action/Actions.h"
#include "assets/AnimationSetLoader.h"
#include "base/Log.h"
#include "scene/LabelBMFont.h"
#include "scene/LabelTTF.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

using engine::Vec2;

// [SECTION] 1. Statics and constant data

// [SECTION] Progress (saved in good_rms)
// Initial values, written only here; keep them constant initialisers (Shop
// copies them before main for resetProgressToDefaults).
int HeroType::dps[6][5] = {
    {2, 2, 2, 2, 2}, {3, 3, 3, 3, 3}, {4, 4, 4, 4, 4}, {5, 5, 5, 5, 5}, {6, 6, 6, 6, 6}, {6, 6, 6, 6, 6},
};

// [SECTION] Selection (not saved)
int HeroType::heroType = 0;

// The areas are in contentLayer's coordinates, so scrolling the list does not change them.
// buildRows gives them first values and step replaces these on each frame.
engine::Rect HeroType::kuangRect[HeroType::kBoatCount];
engine::Sprite* HeroType::huakuais = nullptr;
engine::Sprite* HeroType::lockSprite = nullptr;
engine::LabelBMFont* HeroType::heroMoney = nullptr;
engine::LabelBMFont* HeroType::baoshiMoney = nullptr;

// Indexed by boat. The last price, 3999, is taken from GameScene::baoshi and the other five from
// GameScene::moneys, as pay decides.
const int HeroType::boatPrice[HeroType::kBoatCount] = {500, 3000, 5000, 10000, 30000, 3999};

namespace {

// The index that switches currency in the row icons, in pay and in the counter reprinted after a
// purchase. These places must agree, or a boat would show one currency and charge the other.
constexpr int kDiamondBoat = 5;
constexpr int kGuidedBoat = 0;
// The vertical distance between rows. The scroll offset in init is a multiple of it too, so the
// rows and the opening position move together when it changes.
constexpr float kRowGap = 210;
constexpr float kFullBar = 145;
// A level of 12 fills a bar to kFullBar. It is a double so that the division in layOutBars keeps
// its fraction.
constexpr double kFullLevel = 12;
constexpr int kBobTag = 100;
constexpr int kLightTag = 99;
// Equal to kBobTag without a clash: this one tags a child node of the boat, the other tags an
// action running on it.
constexpr int kSweepTag = 100;
constexpr int kListZ = 0;
constexpr int kMenuZ = 10;
// Places inside a row's bar frame, one for each of the first four columns of dps. The fifth column
// has no bar here.
const Vec2 kBarPlaces[4] = {{40, 56}, {40, 41}, {40, 24}, {40, 8}};
const char* const kBoatNames[HeroType::kBoatCount] = {" 疾风 ", " 炽焰 ", " 虹莱 ",
                                                       " 圣光 ", " 末路狂徒 ", " 星河剃刀 "};
const char* const kBuySound = "Sound/buy.ogg";

// Rows run downwards from 520: row 1 is at 310 and row 5 at -530, so contentLayer has to move up
// to bring the later boats into view.
float rowY(int i) { return 520 - kRowGap * i; }

// The pattern must hold exactly one int conversion. A result longer than 63 characters would be
// cut to fit the buffer.
std::string fmt(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

engine::MenuItemSprite* frameItem(const char* normal, const char* pressed, engine::MenuItem::Callback cb) {
    return engine::MenuItemSprite::createWithFrameNames(normal, pressed, "", std::move(cb));
}

// The upgrade and item shop screens' factories, in one place.
engine::Scene* upgradeScene() { return Build::scene(); }
engine::Scene* itemShopScene() { return BuyGood::scene(); }

}  // namespace

// Bounds the value for indexing without writing heroType back: a stored 9 reads as 5 and a stored
// -3 reads as 0.
int HeroType::selectedBoat() { return std::clamp(heroType, 0, kBoatCount - 1); }

// The range is tested before the array is read, so an index outside 0 to 5 counts as not owned.
bool HeroType::owned(int boat) { return boat >= 0 && boat < kBoatCount && GameScene::buyCar[boat] != 0; }

// [SECTION] 2. Scene and creation

engine::Scene* HeroType::scene() {
    engine::Scene* s = engine::Scene::create();
    if (HeroType* layer = HeroType::create()) s->addChild(layer);
    return s;
}

HeroType* HeroType::create() { return createScreenLayer(new HeroType()); }

HeroType::~HeroType() {
    // The statics point into this tree; a later screen must not find them.
    if (huakuais == thumb_) {
        huakuais = nullptr;
        // The tap areas have no owner pointer of their own, so the thumb stands for them. If a
        // newer screen has already stored its own thumb, the test above fails and that screen's
        // areas are left alone.
        for (engine::Rect& r : kuangRect) r = engine::Rect();
    }
    if (lockSprite == lock_) lockSprite = nullptr;
    if (heroMoney == coins_) heroMoney = nullptr;
    if (baoshiMoney == diamonds_) baoshiMoney = nullptr;
}

// [SECTION] 3. Set-up

bool HeroType::init() {
    GameScene::isDIanhua = 0;
    GameScene::MoneyLabel = nullptr;
    // Zero means that no countdown runs, since step counts down only from 1 or more.
    purchaseCountdown = 0;
    panelCountdown = 0;
    const int sel = selectedBoat();

    auto* bg = engine::Sprite::create("ui_bg.png");
    bg->setPosition(270, 480);
    addChild(bg);
    auto* dark = engine::Sprite::create("black02_bg0.png");
    dark->setPosition(270, 480);
    dark->setOpacity(0);
    addChild(dark);
    ScreenKit::fadeInLater(dark, 0.8f, 1.0f);

    // The sliding pieces start 480 units away from their resting places: the title comes down from
    // 1345 to 865, and the bottom bar comes up from -421 to 59.
    ScreenKit::slideIn(ScreenKit::addFrame(this, "ui_title.png", Vec2(270, 1345)), Vec2(270, 1345), Vec2(270, 865),
                       0.6f);
    ScreenKit::slideIn(ScreenKit::addFrame(this, "ui_bottom.png", Vec2(270, -421)), Vec2(270, -421), Vec2(270, 59),
                       0.6f);
    ScreenKit::addTopBar(this, "xuanze_top.png");

    // Made before buildButtons runs, because that method puts it into mainMenu together with the
    // other two buttons.
    nextItem = frameItem("next01.png", "next02.png", [this](engine::Node* s) { callbackPlayer(s); });
    ScreenKit::slideIn(nextItem, Vec2(274, -424), Vec2(274, 56), 0.8f);

    listLayer = Shezhe::create();
    listLayer->setPosition(40, 107);
    addChild(listLayer, kListZ);
    // The moving part of the list. Rows and chains are added to this node, so one change of its
    // position scrolls them all together.
    contentLayer = engine::LayerColor::create(engine::Color4{0, 0, 0, 0});
    contentLayer->setPosition(0, 0);
    listLayer->addChild(contentLayer, 0, kContentTag);

    buildRows();

    auto* track = ScreenKit::addFrame(this, "huatiao.png", Vec2(20, 446));
    // A child of the track, so its position is in the track's coordinates. The place given here is
    // replaced below, once the opening scroll is known.
    huakuais = thumb_ = ScreenKit::addFrame(track, "huakuai.png", Vec2(18, 350));
    ScreenKit::fadeInLater(track, 0.8f, 1.0f);
    ScreenKit::fadeInLater(huakuais, 0.8f, 1.0f);

    auto* chainMenu = engine::Menu::create();
    chainMenu->setPosition(0, 0);
    for (int i = 0; i < kBoatCount; ++i) {
        chainItems[i] = frameItem("suolian01.png", "suolian02.png", [this](engine::Node* s) { callbackBuyCar(s); });
        // The tag carries the boat's index. All the chains share callbackBuyCar, which learns from
        // the tag which boat is meant.
        chainItems[i]->setTag(i);
        chainItems[i]->setPosition(245, rowY(i));
        chainItems[i]->setVisible(!owned(i));
        chainMenu->addChild(chainItems[i]);
    }
    // Inside contentLayer, the menu scrolls and scales with the rows. The high z order puts the
    // chains above the row pictures.
    contentLayer->addChild(chainMenu, kMenuZ);

    ScreenKit::fadeInLater(ScreenKit::addFrame(this, "xuanze-mask.png", Vec2(282, 452)), 0.8f, 1.0f);

    ScreenKit::CurrencyPanel panel = ScreenKit::addCurrencyPanel(this);
    // Kept both in the statics and in this object, so that the destructor can tell whether the
    // statics still hold this screen's labels.
    heroMoney = coins_ = panel.coins;
    baoshiMoney = diamonds_ = panel.diamonds;

    buildButtons();
    // GameScene::gameState (5) is not kept: nothing reads it.

    lockSprite = lock_ = ScreenKit::addFrame(this, "texiao (1).png", Vec2(330, rowY(sel)));
    lockSprite->setVisible(!owned(sel));

    buildPanel();

    // By now the row arrays, the panels and mainMenu that step uses without null checks have been
    // filled.
    schedule("HeroType::step", [this](float dt) { step(dt); });

    // The rows stay shrunk to nothing for 0.8 seconds while the frame slides in, then grow to full
    // size in 0.3. After that callbackBuy0 gets its chance to start the guided steps.
    contentLayer->setScale(0);
    // Starting at one end of the swing makes the first turn a full 5 degrees like the later ones,
    // so the loop has no jump.
    nextItem->setRotation(-2.5f);
    nextItem->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(1.5f, 2.5f), engine::RotateTo::create(1.5f, -2.5f))));
    contentLayer->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f), engine::ScaleTo::create(0.3f, 1),
                                                     engine::CallFunc::create([this] { callbackBuy0(this); })));

    // Brings the selected row to the place row 0 has without scrolling: boat 2 sits at 100 and the
    // offset is 420, which gives 520. Boats 4 and 5 share the list's last offset instead.
    float scroll = sel <= 3 ? kRowGap * sel : Shezhe::kLastOffset;
    contentLayer->setPosition(0, scroll);
    // The thumb is derived from the same offset as the content, so the two agree from the start.
    huakuais->setPosition(Shezhe::thumbPositionFor(scroll));

    // During the guided steps the normal buttons, the list and the back key are all switched off,
    // which leaves the guide's own buttons as the way forward.
    const bool guided = GameScene::teacheIsOver == 0;
    ScreenKit::setItemsEnabled({nextItem, backItem, modifyItem}, !guided);
    // step sets the chains' enabled state again on each frame, so disabling them below would not
    // last without this flag.
    chainsLive_ = !guided;
    for (engine::MenuItem* chain : chainItems) chain->setEnabled(chainsLive_);
    setTouchEnabled(!guided);
    listLayer->setTouchEnabled(!guided);
    setKeypadEnabled(!guided);
    return true;
}

void HeroType::buildRows() {
    const int sel = selectedBoat();
    markerSprite = engine::Sprite::createWithSpriteFrameName("texiao (1).png");
    contentLayer->addChild(markerSprite);

    rippleSprite = engine::Sprite::create("shuibo.png");
    rippleSprite->setScale(0.3f);
    contentLayer->addChild(rippleSprite);
    ScreenKit::fadeInLater(rippleSprite, 1.0f, 0.5f);
    // Builds a new sequence on each call, because the two loops below each need action objects of
    // their own.
    auto hiddenSecond = [] {
        return engine::Sequence::create(engine::Hide::create(), engine::DelayTime::create(1), engine::Show::create());
    };
    // The growing loop and the fading loop run side by side. Both last 2 + 0 + 1 = 3 seconds,
    // which keeps them in step, so a changed duration in one needs the same change in the other.
    rippleSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(2, 0.7f), engine::ScaleTo::create(0, 0.3f), hiddenSecond())));
    rippleSprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(2), engine::FadeTo::create(0, 255), hiddenSecond())));

    for (int i = 0; i < kBoatCount; ++i) {
        auto* boat = engine::Sprite::createWithSpriteFrameName(fmt("bramvelx%d.png", i));
        boat->setPosition(330, rowY(i));
        boat->setRotation(-90);
        contentLayer->addChild(boat);
        boatSprites[i] = boat;
        // In the boat's own coordinates, before its turn: a picture 200 high gives the point (46,
        // 142).
        const Vec2 onDeck(46, boat->getContentSize().height - 58);

        // The light pictures are numbered from 1 and the other boat pictures from 0, so boat 0
        // uses bramvel_001-light.png beside bramvel0.png.
        auto* light = ScreenKit::addFrame(boat, fmt("bramvel_00%d-light.png", i + 1), onDeck);
        // Undoes the -90 degree turn that the child inherits from the boat.
        light->setRotation(90);
        light->setTag(kLightTag);
        light->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f))));
        ScreenKit::addFrame(boat, fmt("bramvel%d.png", i), onDeck);
        auto* sweep = ScreenKit::addFrame(boat, "texiao (1).png", onDeck);
        sweep->setRotation(90);
        sweep->setTag(kSweepTag);
        ScreenKit::loopAnimation(sweep, fmt("plorin%d", i));

        // The four moves add up to zero, so the boat does not drift however long the loop runs.
        auto* bob = engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.8f, Vec2(0, 5)), engine::MoveBy::create(0.8f, Vec2(0, -5)),
            engine::MoveBy::create(0.8f, Vec2(0, -5)), engine::MoveBy::create(0.8f, Vec2(0, 5)),
            engine::DelayTime::create(0.1f)));
        bob->setTag(kBobTag);
        boat->runAction(bob);
    }
    // Done after the actions have been started, so that the unselected boats hold still from the
    // beginning. step applies the same rule on later frames.
    for (int i = 0; i < kBoatCount; ++i) boatSprites[i]->pauseSchedulerAndActions();
    boatSprites[sel]->resumeSchedulerAndActions();

    for (int i = 0; i < kBoatCount; ++i) {
        barFrames[i] = ScreenKit::addFrame(contentLayer, "germem0 (1).png", Vec2(130, 480 - kRowGap * i));
        for (int j = 0; j < 4; ++j) {
            auto* bar = ScreenKit::addFrame(barFrames[i], "germem0 (2).png", kBarPlaces[j]);
            // Anchored at the left edge, so a change of width moves the right end and leaves the
            // start of the bar in place.
            bar->setAnchorPoint(Vec2(0, 0.5f));
            bars[i][j] = bar;
        }
    }
    for (int i = 0; i < kBoatCount; ++i) {
        auto* name = engine::LabelTTF::create(kBoatNames[i], "Arial", 25, engine::Size(190, 130),
                                              engine::HAlign::Center, engine::VAlign::Center);
        name->setPosition(80, 590 - kRowGap * i);
        contentLayer->addChild(name);
    }
    // Every band of upgrade levels names the same lamp: the boat's own.
    for (int i = 0; i < kBoatCount; ++i) ScreenKit::addFrame(contentLayer, fmt("deng%d.png", i), Vec2(90, 540 - kRowGap * i));
    for (int i = 0; i < kBoatCount; ++i)
        dimSprites[i] = ScreenKit::addFrame(contentLayer, "checkin.png", Vec2(245, 510 - kRowGap * i));
    for (int i = 0; i < kBoatCount; ++i) {
        lockSprites[i] = ScreenKit::addFrame(contentLayer, "locked.png", Vec2(245, rowY(i)));
        Vec2 centre(lockSprites[i]->getContentSize().width / 2, lockSprites[i]->getContentSize().height / 2);
        // As a child of the lock picture, this one disappears with it when step hides the lock of
        // an owned boat.
        ScreenKit::addFrame(lockSprites[i], "lianzi.png", centre);
    }
    // Has to wait until the lock pictures exist, since it takes its place from the selected one.
    markerSprite->setPosition(lockSprites[sel]->getPosition());
    for (int i = 0; i < kBoatCount; ++i)
        currencyIcons[i] = ScreenKit::addFrame(contentLayer, i == kDiamondBoat ? "zuanshi_shadow.png" : "jinbi_shadow.png",
                                               Vec2(200, 460 - kRowGap * i));
    for (int i = 0; i < kBoatCount; ++i) {
        // Printed from the same table that pay charges from, so the price shown and the price
        // taken cannot differ.
        priceLabels[i] = engine::LabelBMFont::create(fmt("%d", boatPrice[i]), "price_num.fnt");
        priceLabels[i]->setAnchorPoint(Vec2(0, 0.5f));
        priceLabels[i]->setPosition(225, 465 - kRowGap * i);
        contentLayer->addChild(priceLabels[i]);
    }
    for (int i = 0; i < kBoatCount; ++i) {
        auto* frame = ScreenKit::addFrame(contentLayer, "xuanze-kuang.png", Vec2(245, 510 - kRowGap * i));
        // Holds until the first step, which sets the area from the lock picture instead.
        kuangRect[i] = frame->boundingBox();
    }
    for (int i = 0; i < kBoatCount; ++i) {
        currencyIcons[i]->setVisible(!owned(i));
        priceLabels[i]->setVisible(!owned(i));
    }
    layOutBars();
}

// The width is computed from the level and not from the bar's current width, so repeated calls
// give the same result and step can call this on every frame. Level 3 gives 3 / 12 * 145 = 36.25.
// Cutting the texture rectangle crops the picture and does not squeeze it.
void HeroType::layOutBars() {
    for (int i = 0; i < kBoatCount; ++i) {
        for (int j = 0; j < 4; ++j) {
            engine::Rect r = bars[i][j]->getTextureRect();
            // A damaged record's negative level draws an empty bar.
            double width = std::max(0, dps[i][j]) / kFullLevel * kFullBar;
            bars[i][j]->setTextureRect(engine::Rect(r.origin.x, r.origin.y, static_cast<float>(width), r.size.height));
        }
    }
}

void HeroType::buildButtons() {
    backItem = engine::MenuItemImage::create("back01.png", "back02.png", [this](engine::Node* s) { backCallback(s); });
    ScreenKit::slideIn(backItem, Vec2(80, -438), Vec2(80, 42), 0.8f);
    modifyItem = frameItem("modify01.png", "modify02.png", [this](engine::Node* s) { callbackShop(s); });
    ScreenKit::slideIn(modifyItem, Vec2(469, -438), Vec2(469, 42), 0.8f);
    // One menu holds the three buttons, so a single setTouchEnabled call on it blocks or frees
    // them together.
    mainMenu = engine::Menu::create(nextItem, backItem, modifyItem);
    mainMenu->setPosition(0, 0);
    addChild(mainMenu, kMenuZ, kMenuTag);
}

void HeroType::buildPanel() {
    auto panelPicture = [this](const char* frame) {
        auto* s = ScreenKit::addFrame(this, frame, Vec2(270, 500));
        s->setVisible(false);
        return s;
    };
    panelAsk = panelPicture("82.png");
    panelShort = panelPicture("81.png");
    panelBought = panelPicture("jiesuo.png");
    panelOther = panelPicture("76.png");
    panelPending = panelPicture("zanwei.png");
    yesItem = frameItem("107.png", "108.png", [this](engine::Node* s) { callbackYes(s); });
    yesItem->setPosition(200, 450);
    noItem = frameItem("110.png", "111.png", [this](engine::Node* s) { callbackNo(s); });
    noItem->setPosition(340, 450);
    returnItem = frameItem("buy_button01.png", "buy_button02.png", [this](engine::Node* s) { callbackfanhui(s); });
    // The same place as noItem, so the two are not meant to be visible together.
    returnItem->setPosition(340, 450);
    for (engine::MenuItem* item : {yesItem, noItem, returnItem}) item->setVisible(false);
    auto* menu = engine::Menu::create(yesItem, noItem, returnItem);
    menu->setPosition(0, 0);
    addChild(menu, kMenuZ);
}

// [SECTION] 4. Per-frame step

void HeroType::step(float) {
    const int sel = selectedBoat();
    for (int i = 0; i < kBoatCount; ++i) {
        const bool chosen = i == sel;
        if (engine::Node* light = boatSprites[i]->getChildByTag(kLightTag)) light->setVisible(chosen);
        if (engine::Node* sweep = boatSprites[i]->getChildByTag(kSweepTag)) sweep->setVisible(chosen);
        if (chosen)
            boatSprites[i]->resumeSchedulerAndActions();
        else
            boatSprites[i]->pauseSchedulerAndActions();
    }
    // The selected boat bobs, so the ripple has to be placed again on each frame to stay under it.
    rippleSprite->setPosition(boatSprites[sel]->getPosition());
    layOutBars();
    for (int i = 0; i < kBoatCount; ++i) {
        Vec2 p = lockSprites[i]->getPosition();
        engine::Size s = lockSprites[i]->getContentSize();
        // Turns the lock picture's centre into a corner and a size: a centre of (245, 520) with a
        // size of 100 by 60 would give the corner (195, 490).
        kuangRect[i] = engine::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
    }
    for (int i = 0; i < kBoatCount; ++i) dimSprites[i]->setOpacity(i == sel ? 0 : 255);
    markerSprite->setPosition(lockSprites[sel]->getPosition());
    // A chain scrolled out of the list's window is cut from view but would
    // still take a tap (under the counters, between the bottom buttons) and
    // buy a boat unseen: it takes taps only while its middle shows.
    const engine::Rect window = listLayer->windowRect();
    // The chains' menu sits at (0, 0) in contentLayer, so a chain's position can be converted as
    // if contentLayer were its direct parent. The world position includes the scroll.
    for (engine::MenuItem* chain : chainItems)
        chain->setEnabled(chainsLive_ && window.containsPoint(contentLayer->convertToWorldSpace(chain->getPosition())));
    // A purchase just sets the boat's flag, and this loop then clears the row on the next step. It
    // hides and does not show again, so a flag going back to 0 would not bring the lock back on
    // this screen.
    for (int i = 0; i < kBoatCount; ++i) {
        if (!owned(i)) continue;
        lockSprites[i]->setVisible(false);
        chainItems[i]->setVisible(false);
        currencyIcons[i]->setVisible(false);
        priceLabels[i]->setVisible(false);
    }
    if (panelPending->isVisible()) {
        // Reaches the body once, on the change from 1 to 0, because a count that is already 0
        // fails the first test. While panelPending is visible, purchaseCountdown stands still.
        if (panelCountdown >= 1 && --panelCountdown == 0) {
            panelPending->setVisible(false);
            mainMenu->setTouchEnabled(true);
        }
    } else if (purchaseCountdown >= 1 && --purchaseCountdown == 0) {
        panelShort->setVisible(false);
        panelBought->setVisible(false);
        returnItem->setVisible(false);
        mainMenu->setTouchEnabled(true);
    }
}

// [SECTION] 5. Purchase

bool HeroType::pay(int boat) {
    // A reference, so the test and the payment below work on the same balance whichever currency
    // was chosen.
    int& held = boat == kDiamondBoat ? GameScene::baoshi : GameScene::moneys;
    // Holding exactly the price is enough: for boat 1, 3000 coins pass and 2999 are refused.
    if (held < boatPrice[boat]) return false;
    held = engine::paidSubtract(held, boatPrice[boat]);
    return true;
}

// Expects that pay has already succeeded, as it takes no money itself. Setting heroType is left to
// the caller.
void HeroType::markBought(int boat) {
    panelBought->setVisible(false);
    if (lockSprite) lockSprite->setVisible(false);
    // The flag has to be set, and the price already taken, before the save, or the record would
    // miss the purchase.
    GameScene::buyCar[boat] = 1;
    Shop::saveToRMS_isBuy(0);
    engine::logLine("si2");
    purchaseCountdown = kPurchaseHoldFrames;
    // Reprints the counter of the currency that was spent, since the other balance has not
    // changed.
    if (boat == kDiamondBoat)
        ScreenKit::printAmount(baoshiMoney, GameScene::baoshi);
    else
        ScreenKit::printAmount(heroMoney, GameScene::moneys);
}

void HeroType::callbackBuyCar(engine::Node* sender) {
    engine::logLine("si0");
    if (!sender || sender->getTag() < 0 || sender->getTag() >= kBoatCount) {
        engine::logLine("boat selection: a chain without a boat was pressed; nothing bought");
        return;
    }
    const int k = sender->getTag();
    // A chain can still be tapped between a purchase and the step that hides it. Without this
    // test, that tap would charge for the boat a second time.
    if (owned(k)) return;
    // Answers the tap and not the purchase: it is played before the balance is checked, so a
    // refused tap sounds as well.
    ScreenKit::playSound(kBuySound);
    engine::logLine("si1");
    if (panelBought->isVisible() || panelShort->isVisible()) return;
    panelAsk->setVisible(false);
    yesItem->setVisible(false);
    noItem->setVisible(false);
    if (!pay(k)) {
        panelShort->setVisible(false);
        return;
    }
    // Set after the payment, so a refused tap leaves the earlier selection as it was.
    heroType = k;
    markBought(k);
}

// [SECTION] 6. Buttons and keys

void HeroType::leaveTo(engine::Scene* next) { ScreenKit::replaceWithFade(next); }

void HeroType::backCallback(engine::Node*) {
    ScreenKit::playClick();
    leaveTo(MainMenuScene::scene());
}

// Takes the same way out as the back button, which does not use its sender.
void HeroType::keyBackClicked() { backCallback(this); }

void HeroType::callbackShop(engine::Node*) {
    ScreenKit::playClick();
    leaveTo(upgradeScene());
}

void HeroType::callbackPlayer(engine::Node*) {
    ScreenKit::playClick();
    leaveTo(itemShopScene());
}

void HeroType::touchesEnded(const std::vector<engine::Touch*>&) { boatSprites[selectedBoat()]->setOpacity(255); }

// [SECTION] 7. Guided steps

void HeroType::callbackBuy0(engine::Node*) {
    // The guided chain starts here: callbackBuy0 leads to callbackBuy1, its button to
    // callbackBuyCar0, then callbackBuy2, whose button leaves for the upgrade screen. With the
    // tutorial over, the chain ends at once.
    if (GameScene::teacheIsOver != 0) return;
    guideLayer = ScreenKit::popGuideLayer(this, nullptr, [this] { callbackBuy1(this); });
}

void HeroType::callbackBuy1(engine::Node*) {
    chainItems[kGuidedBoat]->setVisible(false);
    // Lies over the hidden real chain of boat 0 but belongs to the screen and not to the list. The
    // list's origin (40, 107) plus the chain's (245, 520) gives (285, 627), which holds while the
    // list is not scrolled.
    guideChainItem = ScreenKit::addGuideButton(this, "suolian01.png", "suolian02.png", "", Vec2(285, 627),
                                               [this](engine::Node* s) { callbackBuyCar0(s); });
    guideHand = ScreenKit::addGuideHand(this, Vec2(310, 607));
}

void HeroType::callbackBuyCar0(engine::Node*) {
    engine::logLine("si0");
    // The guide's button is hidden before the purchase, so it cannot be pressed twice.
    if (guideChainItem) guideChainItem->setVisible(false);
    if (guideHand) guideHand->setVisible(false);
    if (!owned(kGuidedBoat)) {
        ScreenKit::playSound(kBuySound);
        engine::logLine("si1");
        if (!panelBought->isVisible() && !panelShort->isVisible()) {
            panelAsk->setVisible(false);
            yesItem->setVisible(false);
            noItem->setVisible(false);
            if (pay(kGuidedBoat)) {
                heroType = kGuidedBoat;
                markBought(kGuidedBoat);
            } else {
                panelShort->setVisible(false);
                returnItem->setVisible(true);
            }
        }
    }
    // Reached whether boat 0 was bought, refused or already owned, so the guide moves on to the
    // modify button in all three cases.
    if (GameScene::teacheIsOver == 0)
        guideLayer = ScreenKit::popGuideLayer(this, static_cast<engine::LayerColor*>(guideLayer),
                                              [this] { callbackBuy2(this); });
}

void HeroType::callbackBuy2(engine::Node*) {
    modifyItem->setVisible(false);
    // Replaces the real button at the same place, because modifyItem was disabled in init for the
    // length of the guided steps.
    guideModifyItem = ScreenKit::addGuideButton(this, "modify01.png", "modify02.png", "", Vec2(469, 42),
                                                [this](engine::Node* s) { callbackShop(s); });
    ScreenKit::showGuideHand(guideHand, Vec2(480, 32));
}

// [SECTION] 8. Hidden confirmation panel

void HeroType::callbackYes(engine::Node*) {
    ScreenKit::playClick();
    panelAsk->setVisible(false);
    yesItem->setVisible(false);
    noItem->setVisible(false);
    // Buys the selected boat, unlike the chains, which buy the boat in their tag. heroType
    // therefore needs no change here.
    const int k = selectedBoat();
    // Ownership is tested first, so an owned boat never reaches pay. In both cases the question
    // has already been closed and nothing is saved.
    if (owned(k) || !pay(k)) return;
    panelBought->setVisible(true);
    lockSprite->setVisible(false);
    GameScene::buyCar[k] = 1;
    Shop::saveToRMS_isBuy(0);
    if (k == kDiamondBoat)
        ScreenKit::printAmount(baoshiMoney, GameScene::baoshi);
    else
        ScreenKit::printAmount(heroMoney, GameScene::moneys);
    // Keeps panelBought on view until step has counted this down, unless callbackfanhui closes it
    // sooner.
    purchaseCountdown = kPurchaseHoldFrames;
}

void HeroType::callbackNo(engine::Node*) {
    ScreenKit::playClick();
    panelAsk->setVisible(false);
    yesItem->setVisible(false);
    noItem->setVisible(false);
    mainMenu->setTouchEnabled(true);
}

// Closes the result by hand before the countdown ends. purchaseCountdown is left running, so step
// repeats the same hiding when it reaches 0.
void HeroType::callbackfanhui(engine::Node*) {
    ScreenKit::playClick();
    panelShort->setVisible(false);
    panelBought->setVisible(false);
    returnItem->setVisible(false);
    mainMenu->setTouchEnabled(true);
}
