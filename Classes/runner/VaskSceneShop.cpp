// VaskSceneShop (see the header for what it owns and decides).
//
// Index:
//   [SECTION] Creation
//   [SECTION] Refresh
//   [SECTION] Buying
//   [SECTION] The treasure box
#include "runner/VaskSceneShop.h"

#include "action/Actions.h"
#include "action/Animate.h"
#include "assets/SpriteFrame.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/Saturate.h"
#include "core/Director.h"
#include "core/KeyValueStore.h"
#include "runner/RunnerState.h"
#include "scene/LabelAtlas.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

constexpr const char* kClick = "menu.mp3";
constexpr const char* kBoxSound = "openBox.mp3";

// The stock keys in row order; the fourth is a name only.
constexpr const char* kStockKeys[VaskSceneShop::kRows] = {kKeyBolus, kKeyKorvoTips, kKeyDefense, kKeyMiralet};
// Values to assume while a stock key is not yet stored, in the same order as kStockKeys. The pet
// has none here because it is owned or not, never counted.
constexpr int kStockAbsent[VaskSceneShop::kCountedRows] = {kBolusAbsent, kKorvoTipsAbsent, kDefenseAbsent};

// The position in kShopRows is the row number that init, chooseIndex and applyRow share, so
// reordering the table means changing all of them.
struct ShopRow {
    int price;
    Vec2 buyButton;
    Vec2 counter;  // unused by the pet's row
};
const ShopRow kShopRows[VaskSceneShop::kRows] = {
    {VaskSceneShop::kPotionPrice, {675, 318}, {140, 304}},
    {VaskSceneShop::kBoxPrice, {675, 230}, {140, 217}},
    {VaskSceneShop::kShieldPrice, {675, 142}, {140, 130}},
    {VaskSceneShop::kPetPrice, {675, 54}, {}},
};

// A reward adds change to the stored number under key; absent is the number to start from when
// nothing is stored.
struct BoxReward {
    const char* picture;
    const char* key;
    int absent;
    int change;
};
// Kinds 0..4.
constexpr BoxReward kBoxRewards[] = {
    {"boxTool1.png", kKeyBolus, kBolusAbsent, 1},
    {"boxTool2.png", kKeyDefense, kDefenseAbsent, 1},
    {"boxTool3.png", kKeyMoneyCount, kMoneyAbsent, 1200},
    {"boxTool4.png", kKeyMoneyCount, kMoneyAbsent, 800},
    {"boxTool5.png", kKeyMoneyCount, kMoneyAbsent, 400},
};
constexpr int kRewardKinds = static_cast<int>(sizeof kBoxRewards / sizeof kBoxRewards[0]);

// Upper bounds (exclusive) of a draw mod 100 and the kind each gives.
struct RewardBand {
    int below;
    int kind;
};
// Bounds must rise and end at 100. Of 100 draws, 0-39 give kind 0, 40-79 kind 1, 80-84 kind 4,
// 85-89 kind 3 and 90-99 kind 2, so the 1200 coins come up more often than 800 or 400.
constexpr RewardBand kRewardBands[] = {{40, 0}, {80, 1}, {85, 4}, {90, 3}, {100, 2}};

const Rect kBoxRect(0, 0, 274, 231);
constexpr const char* kBoxClosed = "box.png";
constexpr const char* kBoxOpen = "boxOpen.png";

KeyValueStore& store() { return KeyValueStore::shared(); }

Node* pictureAt(Node* parent, const char* file, Vec2 anchor, Vec2 position, int z = 0) {
    Sprite* s = Sprite::create(file);
    s->setAnchorPoint(anchor);
    s->setPosition(position);
    parent->addChild(s, z);
    return s;
}

// The box's closed and open pictures as two frames of the same rectangle.
Animation* boxOpeningAnimation() {
    std::vector<SpriteFrame*> frames;
    for (const char* file : {kBoxClosed, kBoxOpen}) {
        SpriteFrame* whole = SpriteFrameCache::shared().frameForPicture(file);
        // A picture that cannot be found is left out, and the animation is built from what
        // remains.
        if (!whole) continue;
        frames.push_back(SpriteFrame::create(file, whole->textureFile(), kBoxRect, false, {}, kBoxRect.size));
    }
    return Animation::create(frames, VaskSceneShop::kBoxOpenSeconds);
}

}  // namespace

// [SECTION] Creation

Scene* VaskSceneShop::getShopScene() {
    Scene* scene = Scene::create();
    // If the shop cannot be made, the caller still gets a scene, just an empty one.
    if (VaskSceneShop* shop = create()) scene->addChild(shop);
    return scene;
}

VaskSceneShop* VaskSceneShop::create() {
    VaskSceneShop* layer = new VaskSceneShop();
    if (!layer->init()) {
        // Gives back the reference that new created. On success autorelease takes it over, so the
        // caller must add the layer to a parent or retain it.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool VaskSceneShop::init() {
    scheduleUpdate();
    pictureAt(this, "shopBackground.jpg", {0.5f, 0.5f}, {400, 240});

    returnItem = MenuItemImage::create("shopReturn.png", "shopReturnLock.png",
                                       [this](Node* s) { shopReturn(s); });
    returnItem->setAnchorPoint({0, 1});
    returnItem->setPosition(0, 480);
    Menu* menu = Menu::create(returnItem);

    petSoldMark = Sprite::create("shopBuyDisable2.png");
    petSoldMark->setAnchorPoint({0, 0});
    petSoldMark->setPosition(0, 0);

    for (int i = 0; i < kCountedRows; ++i) {
        countLabels[i] = LabelAtlas::create("0", "shopNum1.png", 9, 14, '0');
        countLabels[i]->setAnchorPoint({0.5f, 0.5f});
        countLabels[i]->setPosition(kShopRows[i].counter);
        addChild(countLabels[i]);
    }
    for (int i = 0; i < kRows; ++i) {
        buyItems[i] = MenuItemImage::create("shopBuy.png", "shopBuyLock.png", "shopBuyDisable.png",
                                            [this](Node* s) { chooseIndex(s); });
        buyItems[i]->setPosition(kShopRows[i].buyButton);
        menu->addChild(buyItems[i]);
    }
    // As a child of the pet's button, the sold mark is placed from that button's corner and moves
    // with it.
    buyItems[kPetRow]->addChild(petSoldMark);

    coinLabel = LabelAtlas::create("0", "shopNum2.png", 8, 15, '0');
    coinLabel->setAnchorPoint({0.5f, 0.5f});
    coinLabel->setPosition(511, 393);
    addChild(coinLabel);

    menu->setPosition(0, 0);
    addChild(menu);
    // Can run only now that the buttons, the sold mark and the labels exist, since it writes to
    // them without testing for null.
    checkShop();

    boxLayer = Node::create();
    boxLayer->setAnchorPoint({0, 0});
    addChild(boxLayer);
    // This layer and the reward board start hidden because isBusy reads their visibility; if
    // either stayed visible, the shop would ignore taps.
    boxLayer->setVisible(false);

    rewardBoard = Node::create();
    rewardBoard->setAnchorPoint({0, 0});
    addChild(rewardBoard);
    pictureAt(rewardBoard, "boxBoard.png", {0.5f, 0.5f}, {400, 240});
    sureItem = MenuItemImage::create("boxSure.png", "boxSureLock.png", [this](Node* s) { boxSure(s); });
    sureItem->setPosition(400, 145);
    Menu* sureMenu = Menu::create(sureItem);
    sureMenu->setPosition(0, 0);
    rewardBoard->addChild(sureMenu);
    rewardBoard->setVisible(false);
    rewardPicture = nullptr;

    // The box is opened at once and not kept in stock, so its row shows no number, though showShop
    // goes on setting the text.
    countLabels[kBoxRow]->setVisible(false);
    setKeypadEnabled(true);
    return true;
}

// Reads the store again on each update, so a changed count or a newly owned pet shows without a
// message from whoever changed it.
void VaskSceneShop::update(float) { checkShop(); }

// [SECTION] Refresh

void VaskSceneShop::checkShop() {
    if (store().getBool(kKeyIsPetHava, kPetHavaAbsent)) {
        buyItems[kPetRow]->setEnabled(false);
        petSoldMark->setVisible(true);
    } else {
        petSoldMark->setVisible(false);
    }
    showShop();
}

void VaskSceneShop::showShop() {
    for (int i = 0; i < kCountedRows; ++i)
        countLabels[i]->setString(runnerCountText(kStockKeys[i], kStockAbsent[i]));
    coinLabel->setString(runnerCountText(kKeyMoneyCount, kMoneyAbsent));
}

// [SECTION] Buying

bool VaskSceneShop::isBusy() const { return boxLayer->isVisible() || rewardBoard->isVisible(); }

void VaskSceneShop::chooseIndex(Node* sender) {
    // Taps are ignored from the start of a box opening until the reward board has gone, so two
    // openings cannot overlap.
    if (isBusy()) return;
    playRunnerEffect(kClick);
    const int coins = runnerCount(kKeyMoneyCount, kMoneyAbsent);
    for (int row = 0; row < kRows; ++row) {
        if (sender != buyItems[row]) continue;
        // Having exactly the price is enough. With fewer coins the tap makes its sound and changes
        // nothing.
        if (coins >= kShopRows[row].price) {
            // The price is written before the goods are given. Written afterwards, this value,
            // worked out from the earlier coin count, would wipe out coins that applyRow had
            // added.
            store().setInt(kKeyMoneyCount, paidSubtract(coins, kShopRows[row].price));
            applyRow(row);
        }
        break;
    }
    checkShop();
}

void VaskSceneShop::applyRow(int row) {
    switch (row) {
    case 0: runnerAddInt(kKeyBolus, kBolusAbsent, 1); break;
    case kBoxRow: showBox(); break;
    case 2: runnerAddInt(kKeyDefense, kDefenseAbsent, 1); break;
    case kPetRow: store().setBool(kKeyIsPetHava, true); break;
    default: break;
    }
}

void VaskSceneShop::shopReturn(Node*) {
    // Leaving while the box opens would drop the scene before boxEnd hands out the reward already
    // paid for.
    if (isBusy()) return;
    playRunnerEffect(kClick);
    Director::shared().popScene();
}

// [SECTION] The treasure box

void VaskSceneShop::startBoxOpening() {
    // Clears the box and light of the previous opening, which stay in the hidden layer until then.
    boxLayer->removeAllChildren();
    boxLayer->setVisible(true);
    boxSprite = Sprite::create(kBoxClosed);
    boxSprite->setPosition(400, 240);
    boxLayer->addChild(boxSprite);
    boxLight = Sprite::create("boxLight.png");
    boxLight->setPosition(365, 245);
    boxLayer->addChild(boxLight);

    boxSprite->runAction(Animate::create(boxOpeningAnimation()));
    boxLight->setScale(0);
    boxLight->runAction(ScaleTo::create(kBoxOpenSeconds, 5));
    // Growing and turning take the same time; the end of the turn is what leads on to boxEnd and
    // the reward.
    boxLight->runAction(Sequence::create(RotateBy::create(kBoxOpenSeconds, 360),
                                         CallFunc::create([this] { boxEnd(); })));
}

void VaskSceneShop::showBox() {
    playRunnerEffect(kBoxSound);
    startBoxOpening();
}

// Maps a draw to a reward kind by its last two digits: 1287 gives 87, which is below 90, so kind
// 3. A negative draw gives a remainder below 40 and so kind 0.
int VaskSceneShop::boxKindOfDraw(long draw) {
    int r = static_cast<int>(draw % 100);
    for (const RewardBand& band : kRewardBands)
        if (r < band.below) return band.kind;
    return kRewardBands[0].kind;
}

int VaskSceneShop::drawRewardKind() {
    // Drawn before the first-box test, so the generator moves on by one step whether or not the
    // number is used.
    long draw = gameRandom().next();
    if (store().getBool(kKeyIsFirstBox, kFirstBoxAbsent)) {
        // Cleared as soon as it is used, so the fixed kind is given once and later boxes follow
        // the draw.
        store().setBool(kKeyIsFirstBox, false);
        return kFirstBoxKind;
    }
    return boxKindOfDraw(draw);
}

void VaskSceneShop::boxEnd() {
    // The board becomes visible within the same call, so no tap can slip in between the two.
    boxLayer->setVisible(false);
    showBoxMenu(drawRewardKind());
}

// Does not check kind itself; showBoxMenu has to refuse values outside the table first.
void VaskSceneShop::applyReward(int kind) {
    const BoxReward& reward = kBoxRewards[kind];
    runnerAddInt(reward.key, reward.absent, reward.change);
}

void VaskSceneShop::showBoxMenu(int kind) {
    if (kind < 0 || kind >= kRewardKinds) return;
    // Stops a slide-out still under way, whose final Hide would otherwise make the new board
    // vanish.
    rewardBoard->stopAllActions();
    rewardBoard->setVisible(true);
    rewardBoard->setPositionY(500);
    rewardBoard->runAction(MoveTo::create(kBoardSlideSeconds, {0, 0}));
    if (rewardPicture) rewardPicture->removeFromParent();
    // The reward is stored when the board appears, not when the player confirms it, so the sure
    // button has nothing left to grant.
    applyReward(kind);
    rewardPicture = Sprite::create(kBoxRewards[kind].picture);
    rewardPicture->setPosition(400, 215);
    rewardBoard->addChild(rewardPicture);
}

void VaskSceneShop::boxSure(Node*) {
    // A repeated tap restarts the slide instead of running two at once. The board stays visible
    // until Hide, which keeps the shop busy for the whole slide.
    rewardBoard->stopAllActions();
    rewardBoard->runAction(Sequence::create(MoveTo::create(kBoardSlideSeconds, {0, 500}), Hide::create(),
                                            CallFunc::create([this] { checkShop(); })));
}

void VaskSceneShop::feidaima() {
    startBoxOpening();
    boxLayer->setVisible(false);
    showBoxMenu(drawRewardKind());
}

// The stage it would start is the one chosen in its parent layer, but the
// shop's parent is its own scene, which holds no stage choice.
void VaskSceneShop::choose(Node*) {
    if (isBusy()) return;
    playRunnerEffect(kClick);
    engine::logLine("shop: choose has no stage choice above it; no stage started");
}
