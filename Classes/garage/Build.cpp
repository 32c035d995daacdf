// Index: Progress (saved in good_rms) / Screen statics and constant data / Set-up /
//        Category view and navigation / Purchases / Guided steps (tutorial only) /
//        Unlock panel (built hidden; nothing shows it) / Helpers
#include "garage/Build.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "garage/BuyGood.h"
#include "race/GameScene.h"
#include "garage/HeroType.h"
#include "garage/ScreenFactory.h"
#include "garage/ScreenKit.h"
#include "app/Shop.h"
#include "base/Saturate.h"
#include "action/Actions.h"
#include "action/Animate.h"
#include "assets/AnimationSetLoader.h"
#include "base/Log.h"
#include "scene/LabelBMFont.h"
#include "scene/LabelTTF.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

using engine::Vec2;

// [SECTION] Progress (saved in good_rms)
// Initial values, written only here; keep them constant initialisers (Shop
// copies them before main for resetProgressToDefaults).
int Build::isBuyZhuanbei[6][5] = {};

// [SECTION] Screen statics and constant data
int Build::heroType = 0;
engine::LabelBMFont* Build::heroMoney = nullptr;
engine::LabelBMFont* Build::baoshiMoney = nullptr;
engine::Sprite* Build::lockSprite = nullptr;

// A row is a category, and the column is the number of levels already held, so level 2 pays column
// 2, 150. Taking one category from 0 to 5 costs 50 + 100 + 150 + 200 + 250 = 750 coins. There is
// no column for level 5, so callers test for a full level before indexing.
const int Build::upgradePrice[5][5] = {
    {50, 100, 150, 200, 250}, {50, 100, 150, 200, 250}, {50, 100, 150, 200, 250},
    {50, 100, 150, 200, 250}, {50, 100, 150, 200, 250},
};
// Maps a category to its column in HeroType::dps. The numbers are not consecutive: category 1
// raises column 2, not column 1, so a category must go through this table and never index dps
// directly.
const int Build::upgradeAttribute[4] = {0, 2, 3, 4};
// Indexed by boat. An attribute of 6 gives 6 / 12 * 200 = 100, half a bar.
const int Build::statBarFull[6] = {200, 200, 200, 200, 200, 200};
const char* const Build::upgradeDescriptions[4] = {
    "升级武器，增加攻击力",
    "增加防御力，等级越高防御力越强",
    "让飙舟跑得更快",
    "升级后转向更加灵敏",
};
const char* const Build::upgradeBoatNames[6] = {" 汽车0 ", " 汽车1 ", " 汽车2 ", " 汽车3 ", " 汽车4 ", " 汽车5 "};

namespace {
constexpr float kFade = 0.5f;  // every delayed element fades in over this
// Positions inside statPanel, not on the screen: the bars are its children and move with it.
const Vec2 kStatBarPos[4] = {{76, 103}, {76, 73}, {76, 42}, {76, 13}};
const float kLevelCellY[4] = {610, 462, 313, 165};
const Vec2 kSinglePopupStart(124, 630);

// Formats one int into a frame name or a price. The format must hold exactly one int conversion,
// and text beyond 63 characters is cut.
std::string printed(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Start point of a row's "+1": y is 700, 550, 400 and 250 for categories 0 to 3. Set-up and
// playRowPopup() both use it, so a replay starts where the sprite was first placed.
Vec2 rowPlusPlace(int c) { return Vec2(66, 700 - 150 * c); }

// Lasts 0.2 + 0.3 + 0.2 = 0.7 s and ends transparent. A new action is built on each call, because
// the popups run it on different sprites.
engine::FiniteTimeAction* blinkFade() {
    return engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(0.3f),
                                    engine::FadeOut::create(0.2f));
}

// Accepts null because the guide nodes exist only after their tutorial step has created them, and
// the lock pointer is cleared when its screen goes.
void showIf(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}
}  // namespace

// [SECTION] Set-up

engine::Scene* Build::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If no layer could be created, the caller still gets a scene, only an empty one.
    if (Build* layer = Build::create()) scene->addChild(layer);
    return scene;
}

Build* Build::create() { return createScreenLayer(new Build()); }

// The parent test matters when another upgrade screen has been set up before this one is
// destroyed: the statics then point into the newer screen and must be left alone. The body runs
// before the base class destructor, while the children are still attached.
Build::~Build() {
    if (heroMoney && heroMoney->getParent() == this) heroMoney = nullptr;
    if (baoshiMoney && baoshiMoney->getParent() == this) baoshiMoney = nullptr;
    if (lockSprite && lockSprite->getParent() == this) lockSprite = nullptr;
}

// Builds the node tree once, and several steps rely on earlier ones: the bars must exist before
// refreshBars(), and the unlock panel before step() is scheduled, since step() uses its sprites
// without a null test. Buttons and sprites are stored in members because the callbacks later show,
// hide or disable them.
bool Build::init() {
    // 1. State
    GameScene::isDIanhua = 0;
    selectedCategory = 0;
    unlockCountdown = 0;
    noticeCountdown = 0;
    GameScene::MoneyLabel = nullptr;
    // Copies the boat chosen on the selection screen. From here on this screen reads its own copy
    // through boat(), so the raw value may be out of range but is not used as an index.
    Build::heroType = HeroType::heroType;
    const int b = boat();
    // A mismatch means boat() had to bound the value: a stored 7 is shown as boat 5, a stored -1
    // as boat 0.
    if (b != HeroType::heroType) engine::logLine("upgrade screen: boat %d is no boat; boat %d shown", HeroType::heroType, b);

    // 2-5. Background, ripple, flags, bars
    engine::Sprite* bg = engine::Sprite::create("ui_bg.png");
    bg->setPosition(270, 480);
    addChild(bg);

    engine::Sprite* ripple = engine::Sprite::create("shuibo.png");
    ripple->setPosition(420, 550);
    ripple->setScale(0.5f);
    addChild(ripple);
    ripple->setVisible(false);
    ripple->runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::Show::create(),
                                               engine::Spawn::create(engine::FadeIn::create(1), engine::FadeIn::create(0.6f))));
    // One round takes 1.5 s of growth, an instant reset to half size and 1 s hidden, 2.5 s in all.
    // The fading loop below has the same length, so size and opacity restart together; change both
    // durations or neither.
    ripple->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(1.5f, 1), engine::ScaleTo::create(0, 0.5f), engine::Hide::create(),
                                 engine::DelayTime::create(1), engine::Show::create())));
    ripple->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(1.5f), engine::FadeTo::create(0, 255), engine::Hide::create(),
                                 engine::DelayTime::create(1), engine::Show::create())));

    // Two flags at x 274 and 495; the second is mirrored so that they form a pair.
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* flag = ScreenKit::addFrame(this, "qizi1_01.png", Vec2(i == 0 ? 274 : 495, 710));
        flag->setFlipX(i == 1);
        ScreenKit::loopAnimation(flag, "qizi");
        ScreenKit::fadeInLater(flag, 1, 0.6f);
    }

    // Both boards travel 480 units in half a second, the bottom one upwards from -421 to 59 and
    // the title downwards from 1345 to 865.
    ScreenKit::slideIn(ScreenKit::addFrame(this, "ui_bottom.png", Vec2(270, -421)), Vec2(270, -421), Vec2(270, 59), 0.5f);
    ScreenKit::slideIn(ScreenKit::addFrame(this, "ui_title.png", Vec2(270, 1345)), Vec2(270, 1345), Vec2(270, 865), 0.5f);
    ScreenKit::addTopBar(this, "gaizhuang_top.png", 1);

    // 6. The boat with its water and boost effects
    boatSprite = ScreenKit::addFrame(this, printed("bramvelx%d.png", b), Vec2(365, 600));
    {
        // The effects are children of the boat, so they hide and move with it. Those near the top
        // are measured down from its height, which keeps them in place if boat pictures differ in
        // height: a height of 200 puts the second one at y 134.
        const float h = boatSprite->getContentSize().height;
        auto child = [&](const char* frame, Vec2 at, const char* anim) {
            engine::Sprite* s = ScreenKit::addFrame(boatSprite, frame, at);
            if (anim) ScreenKit::loopAnimation(s, anim);
            return s;
        };
        child("shuihuaB_01.png", Vec2(44, -78), "chuandi");
        child("shuihuaA_01.png", Vec2(47, h - 66), "liangbian");
        child("shuihuaC_01.png", Vec2(44, -15), "weibu");
        // The four boostNodes are the effects that calljiasu0() and calljiasu1() switch on and off
        // together; the three water effects stay on.
        boostNodes[0] = child("jiasu-eff02_01.png", Vec2(46, -55), "jiasu1");
        ScreenKit::addFrame(boatSprite, printed("bramvel%d.png", b), Vec2(46, h - 58));
        boostNodes[1] = child("jiasu-eff_01.png", Vec2(49, 57), "jiasu0");
        boostNodes[2] = child("penhuo_01.png", Vec2(11, 7), "penhuo");
        boostNodes[3] = child("penhuo_01.png", Vec2(76, 7), "penhuo");
        boostNodes[3]->setFlipX(true);
        // Hidden until the idle loop first calls calljiasu0(), 3 s after set-up.
        for (engine::Sprite* s : boostNodes) s->setVisible(false);
    }

    // 7. Currency panel
    ScreenKit::CurrencyPanel panel = ScreenKit::addCurrencyPanel(this);
    heroMoney = panel.coins;
    baoshiMoney = panel.diamonds;

    // 8-10. Boards and the stat panel base (whose fade-in starts the guide)
    ScreenKit::fadeInLater(ScreenKit::addFrame(this, "blackbottom_l.png", Vec2(115, 458)), 1, kFade);
    for (int i = 0; i < kCategories; ++i) {
        rowBoards[i] = ScreenKit::addFrame(this, "wood_l.png", Vec2(120, 685 - 150 * i));
        ScreenKit::fadeInLater(rowBoards[i], 0.8f, kFade);
    }
    engine::Sprite* statBase = ScreenKit::addFrame(this, "shujutiao_diban.png", Vec2(385, 227));
    statBase->setVisible(false);
    // The callback fires 0.8 + 0.5 = 1.3 s after set-up, when all the buttons that the guided
    // steps replace already exist. Outside the tutorial callbackBuy0() returns at once.
    statBase->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f), engine::Show::create(),
                                                 engine::FadeIn::create(kFade),
                                                 engine::CallFunc::create([this](engine::Node* n) { callbackBuy0(n); })));
    ScreenKit::fadeInLater(ScreenKit::addFrame(this, "nameboard.png", Vec2(316, 338)), 1, kFade);
    engine::Sprite* nameGlow = ScreenKit::addFrame(this, "nameboard.png", Vec2(316, 338));
    ScreenKit::fadeInLater(nameGlow, 1.2f, kFade);
    ScreenKit::loopAnimation(nameGlow, "mingzi");

    // 11-12. Category view pieces, hidden
    detailBoard = ScreenKit::addFrame(this, "xingneng_board.png", Vec2(118, 499));
    detailBoard->setVisible(false);
    priceCoinIcon = ScreenKit::addFrame(this, "jinbi_shadow.png", Vec2(58, 291));
    priceCoinIcon->setVisible(false);
    upgradeEffect = ScreenKit::addFrame(this, "texiao (1).png", Vec2(114, 622));
    // Five cells, 40 units apart from x 38 to x 198. openCategoryView() shows as many as the
    // chosen category has levels.
    for (int k = 0; k < kMaxLevel; ++k) {
        detailCells[k] = ScreenKit::addFrame(this, "xiaogezi_green.png", Vec2(38 + 40 * k, 380));
        detailCells[k]->setVisible(false);
    }

    // 13. Next
    nextItem = engine::MenuItemSprite::createWithFrameNames("next01.png", "next02.png", "",
                                                            [this](engine::Node* s) { callbackPlayer(s); });
    ScreenKit::slideIn(nextItem, Vec2(274, -424), Vec2(274, 56), 0.8f);

    // 14-15. Category rows and their level cells
    for (int i = 0; i < kCategories; ++i) {
        categoryIcons[i] = ScreenKit::addFrame(this, printed("tubiao%d.png", i), Vec2(72, 695 - 152 * i));
        ScreenKit::fadeInLater(categoryIcons[i], 0.8f, kFade);
        rowFrames[i] = ScreenKit::addFrame(this, "xiaogezi_5.png", Vec2(120, 610 - 148 * i));
        ScreenKit::fadeInLater(rowFrames[i], 0.8f, kFade);
    }
    for (int i = 0; i < kCategories; ++i) {
        for (int j = 0; j < kMaxLevel; ++j) {
            levelCells[i][j] = ScreenKit::addFrame(this, "xiaogezi_green.png", Vec2(40 + 40 * j, kLevelCellY[i]));
            levelCells[i][j]->setVisible(false);
        }
        // All five cells are created, but only those already bought fade in: at level 3, cells 0
        // to 2. The rest wait hidden for showLevelCells() after a purchase.
        for (int j = 0; j < levelOf(i); ++j) ScreenKit::fadeInLater(levelCells[i][j], 1, kFade);
    }

    // 16. Stat panel and its four bars
    statPanel = ScreenKit::addFrame(this, "shujutiao_di.png", Vec2(381, 228));
    ScreenKit::fadeInLater(statPanel, 1, kFade);
    for (int i = 0; i < 4; ++i) {
        statBars[i] = ScreenKit::addFrame(statPanel, "gerer (1).png", kStatBarPos[i]);
        // Anchored at the middle of the left edge, so a narrower bar shrinks from the right and
        // its left end stays put.
        statBars[i]->setAnchorPoint(Vec2(0, 0.5f));
        // Keeps the uncut texture rectangle. refreshBars() takes its origin and height from here
        // each time and replaces only the width.
        statBarRects_[i] = statBars[i]->getTextureRect();
        ScreenKit::fadeInLater(statBars[i], 0.8f, kFade);
    }
    refreshBars();

    // 17-18. Name and description
    engine::LabelTTF* name = engine::LabelTTF::create(upgradeBoatNames[b], "Arial", 25, engine::Size(190, 130),
                                                      engine::HAlign::Center, engine::VAlign::Center);
    name->setPosition(314, 342);
    addChild(name);
    ScreenKit::fadeInLater(name, 1, kFade);
    descLabel = engine::LabelTTF::create(upgradeDescriptions[0], "Arial", 20, engine::Size(185, 130),
                                         engine::HAlign::Left, engine::VAlign::Top);
    descLabel->setPosition(125, 482);
    descLabel->setVisible(false);
    addChild(descLabel);
    detailIcon = ScreenKit::addFrame(this, "texiao (1).png", Vec2(116, 625));
    detailIcon->setVisible(false);
    detailFrame = ScreenKit::addFrame(this, "toumingkuang.png", Vec2(116, 625));
    detailFrame->setVisible(false);

    // 19-20. Back, category buttons, one-click, upgrade; the menu
    backItem = engine::MenuItemImage::create("back01.png", "back02.png", [this](engine::Node* s) { backCallback(s); });
    ScreenKit::slideIn(backItem, Vec2(80, -438), Vec2(80, 42), 0.8f);
    for (int i = 0; i < kCategories; ++i) {
        categoryItems[i] = engine::MenuItemSprite::createWithFrameNames(
            "up_gaizhuang01.png", "up_gaizhuang02.png", "", [this](engine::Node* s) { callbackBuyCar(s); });
        // The tag is how callbackBuyCar() learns which row was pressed, so it must equal the
        // category index.
        categoryItems[i]->setTag(i);
        categoryItems[i]->setPosition(168, 695 - 150 * i);
        ScreenKit::fadeInLater(categoryItems[i], 0.8f, kFade);
    }
    // The third picture is the disabled look, used once every category is full.
    oneClickItem = engine::MenuItemSprite::createWithFrameNames("yijiangaizhuang01.png", "yijiangaizhuang02.png",
                                                                "yijiangaizhuang-gray.png",
                                                                [this](engine::Node* s) { callbackShop(s); });
    oneClickItem->setPosition(475, 350);
    ScreenKit::fadeInLater(oneClickItem, 1, kFade);
    // Its disabled picture stands for a full level. The button stays hidden until a category is
    // opened.
    upgradeItem = engine::MenuItemSprite::createWithFrameNames("gaizhuang_button01.png", "gaizhuang_button02.png",
                                                               "gaizhuang_max.png",
                                                               [this](engine::Node* s) { buyZhuangbei(s); });
    upgradeItem->setPosition(115, 196);
    upgradeItem->setVisible(false);
    // These eight buttons share one menu, so the unlock panel's callbacks can enable them with a
    // single call.
    mainMenu = ScreenKit::addScreenMenu(this, {nextItem, backItem, upgradeItem, categoryItems[0], categoryItems[1],
                                               categoryItems[2], categoryItems[3], oneClickItem});
    // GameScene::gameState (5) is not kept: nothing reads it.

    // 21-23. Price, lock, the hidden unlock panel
    priceLabel = engine::LabelBMFont::create("0", "price_num.fnt");
    // Anchored on the left so that longer prices grow to the right, away from the coin icon.
    priceLabel->setAnchorPoint(Vec2(0, 0.5f));
    priceLabel->setPosition(92, 300);
    priceLabel->setVisible(false);
    addChild(priceLabel);
    lockSprite = ScreenKit::addFrame(this, "texiao (1).png", Vec2(365, 600));
    // Exactly 1 means owned; any other stored value shows the lock.
    lockSprite->setVisible(GameScene::buyCar[b] != 1);
    // Must come before the schedule call below, because step() reads the panel's sprites on its
    // first run.
    buildUnlockPanel();

    // 24-26. Per-frame step, the boat's idle loop, the popups
    schedule("step", [this](float dt) { step(dt); });
    // One round lasts 3 + 0.2 + 2 + 0.2 = 5.4 s. The two moves of 30 units cancel out, so the boat
    // does not drift however long the screen stays open.
    boatSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(3), engine::CallFunc::create([this](engine::Node* n) { calljiasu0(n); }),
        engine::MoveBy::create(0.2f, Vec2(0, 30)), engine::DelayTime::create(2), engine::MoveBy::create(0.2f, Vec2(0, -30)),
        engine::CallFunc::create([this](engine::Node* n) { calljiasu1(n); }))));
    plusOneSprite = engine::Sprite::create("+1.png");
    plusOneSprite->setPosition(124, 640);
    // Hidden by opacity, not by visibility: playSinglePopup() sets the opacity back to 255 but
    // never calls setVisible(), so a sprite made invisible here would never appear.
    plusOneSprite->setOpacity(0);
    addChild(plusOneSprite);
    // Unlike the single popup, these are hidden by visibility; playRowPopup() shows them and
    // calljiaxing0() hides them again.
    for (int i = 0; i < kCategories; ++i) {
        rowPlusSprites[i] = engine::Sprite::create("+1.png");
        rowPlusSprites[i]->setPosition(rowPlusPlace(i));
        rowPlusSprites[i]->setVisible(false);
        addChild(rowPlusSprites[i]);
    }

    // 27-29. One-click state, the boat's late show, next rocking, tutorial gate
    if (allCategoriesFull()) oneClickItem->setEnabled(false);
    boatSprite->setVisible(false);
    // The boat appears after 1.2 s, well before its first boost at 3 s.
    boatSprite->runAction(engine::Sequence::create(engine::DelayTime::create(1.2f), engine::Show::create()));
    // Starts at the angle where the loop ends, so the first 3 s swing joins the later ones without
    // a jump.
    nextItem->setRotation(-2.5f);
    nextItem->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(1.5f, 2.5f), engine::RotateTo::create(1.5f, -2.5f))));
    // During the tutorial the ordinary buttons are disabled and this code does not switch on touch
    // or the back key, so the player goes on through the guide buttons. The one-click button stays
    // enabled, but callbackShop() ignores it while the tutorial runs.
    if (tutorialRunning()) {
        ScreenKit::setItemsEnabled({nextItem, backItem, categoryItems[0], categoryItems[1], categoryItems[2],
                                    categoryItems[3]},
                                   false);
    } else {
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
    return true;
}

// [SECTION] Category view and navigation

bool Build::isCategoryViewOpen() const { return detailBoard && detailBoard->isVisible(); }

// A null sender opens category 0. The tutorial uses callbackBuyCar0() instead, which also moves
// the guide on.
void Build::callbackBuyCar(engine::Node* sender) {
    if (tutorialRunning()) return;
    openCategoryView(sender ? sender->getTag() : 0);
}

void Build::callbackBuyCar0(engine::Node*) {
    openCategoryView(0);
    if (!tutorialRunning()) return;
    showIf(guideCategoryItem, false);
    showIf(guideHand, false);
    // Passes the present guide layer in and keeps the returned one, since the next step needs it
    // for its own call. The lambda leads on to callbackBuy3(), which places the guided upgrade
    // button.
    guideLayer = ScreenKit::popGuideLayer(this, guideLayer, [this] { callbackBuy3(nullptr); });
}

// Switches from the four rows to a single category. It can be called with another category's
// details still in place, so cells, price and button state are set afresh from the current level.
void Build::openCategoryView(int c) {
    // Must stay ahead of the other uses of c, which index the level, price and description arrays:
    // a tag of 4 opens category 0.
    if (c < 0 || c >= kCategories) {
        engine::logLine("upgrade screen: category %d is none; weapon opened", c);
        c = 0;
    }
    const int b = boat();
    selectedCategory = c;
    const int level = levelOf(c);
    descLabel->setVisible(true);
    detailIcon->setVisible(true);
    detailFrame->setVisible(true);
    // Categories 0 and 2 have a picture per boat, numbered from 1, so boat 2 gets wuqi_003.png or
    // sudu_003.png. Categories 1 and 3 use one picture for all boats.
    switch (c) {
        case 0: detailIcon->setDisplayFrameName(printed("wuqi_00%d.png", b + 1)); break;
        case 1: detailIcon->setDisplayFrameName("xtubiao1.png"); break;
        case 2: detailIcon->setDisplayFrameName(printed("sudu_00%d.png", b + 1)); break;
        default: detailIcon->setDisplayFrameName("xtubiao3.png"); break;
    }
    descLabel->setString(upgradeDescriptions[c]);

    // Hides all twenty level cells, bought or not; closeCategoryView() relies on this when it
    // turns only the bought ones back on.
    for (int i = 0; i < kCategories; ++i) {
        rowFrames[i]->setVisible(false);
        for (engine::Sprite* cell : levelCells[i]) cell->setVisible(false);
        categoryItems[i]->setVisible(false);
        categoryIcons[i]->setVisible(false);
        rowBoards[i]->setVisible(false);
    }
    detailBoard->setVisible(true);
    priceCoinIcon->setVisible(true);
    upgradeItem->setVisible(true);
    // Sets both states, not just visible, so that cells left from a category with a higher level
    // disappear.
    for (int k = 0; k < kMaxLevel; ++k) detailCells[k]->setVisible(k < level);
    priceLabel->setVisible(true);
    // The level is the price column: level 2 shows 150. At level 5 the index would run past the
    // row, so 0 is printed instead.
    priceLabel->setString(printed("%d", level >= kMaxLevel ? 0 : upgradePrice[c][level]));
    // Also enables the button again if a full category had disabled it.
    upgradeItem->setEnabled(level < kMaxLevel);
}

void Build::closeCategoryView() {
    for (int i = 0; i < kCategories; ++i) {
        rowFrames[i]->setVisible(true);
        categoryIcons[i]->setVisible(true);
        rowBoards[i]->setVisible(true);
        categoryItems[i]->setVisible(true);
    }
    // Reads the levels anew, so cells bought while the category view was open appear in the rows.
    showLevelCells();
    // The list type is spelled out because the pointers are of different classes and a plain
    // braced list would not deduce a common type.
    for (engine::Node* n : std::initializer_list<engine::Node*>{detailIcon, detailFrame, descLabel, priceLabel,
                                                                 upgradeItem, detailBoard, priceCoinIcon})
        n->setVisible(false);
    for (engine::Sprite* cell : detailCells) cell->setVisible(false);
}

// Works in two stages: with a category open it returns to the rows, otherwise it leaves for the
// boat selection.
void Build::backCallback(engine::Node*) {
    ScreenKit::playClick();
    if (!isCategoryViewOpen())
        ScreenKit::replaceWithFade(HeroType::scene());
    else
        closeCategoryView();
}

// The null sender is fine because backCallback() ignores its argument.
void Build::keyBackClicked() { backCallback(nullptr); }

// Shared by the ordinary next button and the guided one, hence the hand is hidden only in the
// tutorial.
void Build::callbackPlayer(engine::Node*) {
    ScreenKit::playClick();
    ScreenKit::replaceWithFade(BuyGood::scene());
    if (tutorialRunning()) showIf(guideHand, false);
}

void Build::touchesEnded(const std::vector<engine::Touch*>&) {
    if (boatSprite) boatSprite->setOpacity(255);
}

// The idle loop calls this before the boat rises and calljiasu1() after it has come down, so the
// effects show for 0.2 + 2 + 0.2 = 2.4 s per round.
void Build::calljiasu0(engine::Node*) {
    for (engine::Sprite* s : boostNodes) showIf(s, true);
}

void Build::calljiasu1(engine::Node*) {
    for (engine::Sprite* s : boostNodes) showIf(s, false);
}

// [SECTION] Purchases

bool Build::tryBuy(int c) {
    const int b = boat();
    // Copied before anything changes, so the test, the payment and the new level all use the same
    // old level.
    const int level = levelOf(c);
    // The level test comes first so that a full category never reaches the price table. With level
    // 2 and 160 coins the price of 150 passes; with 149 nothing changes and false is returned.
    if (level >= kMaxLevel || GameScene::moneys < upgradePrice[c][level]) return false;
    GameScene::moneys = engine::paidSubtract(GameScene::moneys, upgradePrice[c][level]);
    // Writes the bounded level plus one, so a stored negative level becomes 1 after its first
    // purchase.
    isBuyZhuanbei[b][c] = level + 1;
    return true;
}

// Call it only after tryBuy() has succeeded, as it judges by the new level. Going from 0 to 5
// therefore adds 1 four times, for levels 1 to 4.
void Build::raiseAttribute(int c) {
    // The fifth level raises nothing.
    if (levelOf(c) >= kMaxLevel) return;
    engine::addSaturating(HeroType::dps[boat()][upgradeAttribute[c]], 1);
    refreshBars();
}

float Build::barWidth(int bar) const {
    const int b = boat();
    // Divides as a double; integer division would turn any attribute below 12 into 0. An attribute
    // of 5 gives 5 / 12 * 200, about 83.3.
    double width = static_cast<double>(HeroType::dps[b][bar]) / 12.0 * statBarFull[b];
    return static_cast<float>(std::max(0.0, width));
}

void Build::refreshBars() {
    for (int i = 0; i < 4; ++i) {
        if (!statBars[i]) continue;
        // Starts from the saved rectangle rather than the bar's present one, so repeated refreshes
        // do not build on each other.
        engine::Rect r = statBarRects_[i];
        r.size.width = barWidth(i);
        statBars[i]->setTextureRect(r);
    }
}

void Build::refreshCounters() {
    ScreenKit::printAmount(heroMoney, GameScene::moneys);
    ScreenKit::printAmount(baoshiMoney, GameScene::baoshi);
}

// Redraws the open category, whichever one was just bought. Cells are only switched on, which is
// enough because a purchase never lowers a level.
void Build::refreshCategoryView() {
    if (!isCategoryViewOpen()) return;
    const int level = levelOf(selectedCategory);
    for (int k = 0; k < level; ++k) detailCells[k]->setVisible(true);
    priceLabel->setVisible(true);
    priceLabel->setString(printed("%d", level >= kMaxLevel ? 0 : upgradePrice[selectedCategory][level]));
}

// Only shows cells and never hides any, so it must not run while a category view covers the rows.
void Build::showLevelCells() {
    for (int i = 0; i < kCategories; ++i)
        for (int j = 0; j < levelOf(i); ++j) levelCells[i][j]->setVisible(true);
}

// Position, scale and opacity are all reset because the move is relative and the fade leaves the
// sprite transparent. It flies from (124, 630) to (174, 830) in 1.3 s, but is already invisible
// after 0.7 s.
void Build::playSinglePopup() {
    plusOneSprite->stopAllActions();
    plusOneSprite->setPosition(kSinglePopupStart);
    plusOneSprite->setScale(0.5f);
    plusOneSprite->setOpacity(255);
    plusOneSprite->runAction(engine::Spawn::create(engine::MoveBy::create(1.3f, Vec2(50, 200)), blinkFade(),
                                                   engine::ScaleTo::create(0.5f, 1)));
}

void Build::playRowPopup(int c) {
    engine::Sprite* s = rowPlusSprites[c];
    s->stopAllActions();
    s->setPosition(rowPlusPlace(c));
    s->setVisible(true);
    s->setScale(0.5f);
    // The blink ends at 0.7 s and the move at 0.8 s, so calljiaxing0() hides a sprite that has
    // already faded out.
    s->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::Spawn::create(engine::MoveBy::create(0.8f, Vec2(50, 80)),
                                                       engine::ScaleTo::create(0.8f, 1.2f)),
                                 engine::CallFunc::create([this](engine::Node* n) { calljiaxing0(n); })),
        blinkFade()));
}

void Build::playUpgradeEffect() {
    // If the animation cannot be found, the effect is skipped and the purchase goes on.
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed("huanzhuang"))
        upgradeEffect->runAction(a);
}

bool Build::allCategoriesFull() const {
    for (int c = 0; c < kCategories; ++c)
        if (levelOf(c) < kMaxLevel) return false;
    return true;
}

// The click and the effect play even if the purchase fails. After a success the order counts:
// raiseAttribute() needs the new level, and saving comes last so that coins, level and attribute
// are all up to date when the record is written.
void Build::singleUpgrade() {
    ScreenKit::playClick();
    playUpgradeEffect();
    const int c = selectedCategory;
    if (tryBuy(c)) {
        playSinglePopup();
        refreshCategoryView();
        raiseAttribute(c);
        refreshCounters();
        Shop::saveToRMS_isBuy(0);
    }
    // Outside the success branch, so a press on an already full category disables the button too.
    if (levelOf(c) >= kMaxLevel) upgradeItem->setEnabled(false);
}

void Build::buyZhuangbei(engine::Node*) { singleUpgrade(); }

// The guided version of the upgrade. It moves on to callbackBuy4() whether or not the purchase
// succeeded, so a lack of coins cannot hold up the tutorial.
void Build::buyZhuangbei1(engine::Node*) {
    singleUpgrade();
    upgradeItem->setVisible(true);
    showIf(guideUpgradeItem, false);
    showIf(guideHand, false);
    guideLayer = ScreenKit::popGuideLayer(this, guideLayer, [this] { callbackBuy4(nullptr); });
}

// Buys at most one level per category, in order from 0 to 3, while the coins last. With 120 coins
// and all levels at 0, categories 0 and 1 are bought and the remaining 20 coins are too few for
// the others.
void Build::oneClickUpgrade() {
    ScreenKit::playClick();
    const bool viewOpen = isCategoryViewOpen();
    if (viewOpen) playUpgradeEffect();
    for (int c = 0; c < kCategories; ++c) {
        // Goes on instead of stopping, because a later category at a lower level may cost less:
        // with 120 coins and levels 3, 0, 0, 0 the first costs 200 and is passed over, but the
        // next two are bought.
        if (!tryBuy(c)) continue;
        if (viewOpen)
            refreshCategoryView();
        else
            playRowPopup(c);
        raiseAttribute(c);
        refreshCounters();
    }
    // Skipped with a category open, as it would draw row cells over that view.
    if (!viewOpen) showLevelCells();
    if (allCategoriesFull()) oneClickItem->setEnabled(false);
    if (viewOpen) playSinglePopup();
    Shop::saveToRMS_isBuy(0);
}

void Build::callbackShop(engine::Node*) {
    if (tutorialRunning()) return;
    oneClickUpgrade();
}

// Puts the ordinary button back in place of the guided one, then leads on to callbackBuy2(), again
// without asking whether anything was bought.
void Build::callbackShop0(engine::Node*) {
    oneClickUpgrade();
    if (!tutorialRunning()) return;
    showIf(guideOneClickItem, false);
    oneClickItem->setVisible(true);
    showIf(guideHand, false);
    guideLayer = ScreenKit::popGuideLayer(this, guideLayer, [this] { callbackBuy2(nullptr); });
}

void Build::calljiaxing0(engine::Node* node) { showIf(node, false); }

void Build::calljiaxing(engine::Node*) { showIf(plusOneSprite, false); }

// [SECTION] Guided steps (tutorial only)

void Build::callbackBuy0(engine::Node*) {
    // Start of the guided chain: callbackBuy1() offers one-click, callbackBuy2() the first
    // category, callbackBuy3() the upgrade and callbackBuy4() next. Each guide button's own
    // callback triggers the following step.
    if (!tutorialRunning()) return;
    guideLayer = ScreenKit::popGuideLayer(this, guideLayer, [this] { callbackBuy1(nullptr); });
}

// Hides the ordinary button and puts a guide button at the same place. The hand is created here
// once; later steps only move it, so this step must come first.
void Build::callbackBuy1(engine::Node*) {
    oneClickItem->setVisible(false);
    guideOneClickItem = ScreenKit::addGuideButton(this, "yijiangaizhuang01.png", "yijiangaizhuang02.png",
                                                  "yijiangaizhuang-gray.png", Vec2(475, 350),
                                                  [this](engine::Node* s) { callbackShop0(s); });
    guideHand = ScreenKit::addGuideHand(this, Vec2(490, 335));
}

// The ordinary button hidden here is not shown again by the guide, since openCategoryView() hides
// the rows anyway and closeCategoryView() restores them.
void Build::callbackBuy2(engine::Node*) {
    categoryItems[0]->setVisible(false);
    guideCategoryItem = ScreenKit::addGuideButton(this, "up_gaizhuang01.png", "up_gaizhuang02.png", "", Vec2(168, 695),
                                                  [this](engine::Node* s) { callbackBuyCar0(s); });
    ScreenKit::showGuideHand(guideHand, Vec2(178, 675));
}

// Runs after the category view has opened, which made upgradeItem visible; buyZhuangbei1() shows
// it again.
void Build::callbackBuy3(engine::Node*) {
    upgradeItem->setVisible(false);
    guideUpgradeItem = ScreenKit::addGuideButton(this, "gaizhuang_button01.png", "gaizhuang_button02.png",
                                                 "gaizhuang_max.png", Vec2(115, 196),
                                                 [this](engine::Node* s) { buyZhuangbei1(s); });
    ScreenKit::showGuideHand(guideHand, Vec2(135, 176));
}

void Build::callbackBuy4(engine::Node*) {
    guideNextItem = ScreenKit::addGuideButton(this, "next01.png", "next02.png", "", Vec2(274, 56),
                                              [this](engine::Node* s) { callbackPlayer(s); });
    nextItem->setVisible(false);
    ScreenKit::showGuideHand(guideHand, Vec2(274, 46));
}

// [SECTION] Unlock panel (built hidden; nothing shows it)

void Build::buildUnlockPanel() {
    // The five pictures share one position and start hidden, so visibility alone decides which is
    // seen.
    auto hidden = [this](const char* frame) {
        engine::Sprite* s = ScreenKit::addFrame(this, frame, Vec2(270, 500));
        s->setVisible(false);
        return s;
    };
    unlockAsk_ = hidden("82.png");
    unlockDone_ = hidden("81.png");
    unlockBadge_ = hidden("jiesuo.png");
    unlockBase_ = hidden("76.png");
    unlockNotice_ = hidden("zanwei.png");
    yesItem_ = engine::MenuItemSprite::createWithFrameNames("107.png", "108.png", "",
                                                            [this](engine::Node* s) { callbackYes(s); });
    yesItem_->setPosition(200, 450);
    noItem_ = engine::MenuItemSprite::createWithFrameNames("110.png", "111.png", "",
                                                           [this](engine::Node* s) { callbackNo(s); });
    noItem_->setPosition(340, 450);
    returnItem_ = engine::MenuItemSprite::createWithFrameNames("buy_button01.png", "buy_button01.png", "",
                                                               [this](engine::Node* s) { callbackfanhui(s); });
    returnItem_->setPosition(340, 450);
    for (engine::MenuItemSprite* item : {yesItem_, noItem_, returnItem_}) item->setVisible(false);
    // A menu apart from mainMenu, so its buttons do not depend on whether mainMenu is enabled.
    engine::Menu* menu = engine::Menu::create(yesItem_, noItem_, returnItem_);
    menu->setPosition(Vec2(0, 0));
    addChild(menu, 0);
}

void Build::callbackYes(engine::Node*) {
    ScreenKit::playClick();
    unlockAsk_->setVisible(false);
    yesItem_->setVisible(false);
    noItem_->setVisible(false);
    unlockBadge_->setVisible(true);
    showIf(lockSprite, false);
    // Stores the exact value that init() tests for the lock, and does so before the save so that
    // the record contains it.
    GameScene::buyCar[boat()] = 1;
    Shop::saveToRMS_isBuy(0);
    ScreenKit::printAmount(heroMoney, GameScene::moneys);
    // Counted in calls of step(), not in seconds, so its duration follows the frame rate.
    unlockCountdown = 70;
}

void Build::callbackNo(engine::Node*) {
    ScreenKit::playClick();
    unlockAsk_->setVisible(false);
    yesItem_->setVisible(false);
    noItem_->setVisible(false);
    mainMenu->setEnabled(true);
}

void Build::callbackfanhui(engine::Node*) {
    ScreenKit::playClick();
    unlockDone_->setVisible(false);
    unlockBadge_->setVisible(false);
    returnItem_->setVisible(false);
    mainMenu->setEnabled(true);
}

// Runs once per frame. The notice comes first: while it is visible, the other countdown stands
// still.
void Build::step(float) {
    if (unlockNotice_->isVisible()) {
        if (noticeCountdown >= 1 && --noticeCountdown == 0) {
            unlockNotice_->setVisible(false);
            mainMenu->setEnabled(true);
        }
    } else if (unlockBadge_->isVisible() || unlockDone_->isVisible()) {
        // A count of 0 means idle and is never lowered, so the closing branch runs once, on the
        // step from 1 to 0. A count of 70 closes the pictures on the 70th call.
        if (unlockCountdown >= 1 && --unlockCountdown == 0) {
            unlockDone_->setVisible(false);
            unlockBadge_->setVisible(false);
            returnItem_->setVisible(false);
            mainMenu->setEnabled(true);
        }
    }
}

// [SECTION] Helpers

int Build::boat() const { return std::clamp(Build::heroType, 0, 5); }

// Bounds the stored level but not c, so callers must pass 0 to 3. A stored 9 reads as 5 and a
// stored -2 as 0.
int Build::levelOf(int c) const { return std::clamp(isBuyZhuanbei[boat()][c], 0, kMaxLevel); }

// Only 0 means the tutorial is still running; any other value counts as finished.
bool Build::tutorialRunning() const { return GameScene::teacheIsOver == 0; }
