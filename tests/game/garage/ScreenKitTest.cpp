// The shared screen kit, driven on a plain layer in a running scene: the
// currency panel's drop, the top bar's drop and bounce, the guided-step
// pieces, the language-picked labels and the guarded click.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "race/GameScene.h"
#include "Harness.h"
#include "garage/ScreenKit.h"
#include "action/Actions.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "app/iTools.h"
#include "scene/LabelAtlas.h"
#include "scene/LabelBMFont.h"
#include "scene/LabelTTF.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {
using engine::Vec2;

// A screen layer in a running scene, with what start-up loads for the kit.
class ScreenKitTest : public EngineFixture {
protected:
    // Set once the scene runs in SetUp and held by that scene as its child; the fixture never
    // releases it.
    engine::Layer* screen = nullptr;
    // The language, sound and wallet values are statics that outlive a test, so each is copied
    // here and put back in TearDown.
    unsigned char savedEnglish = 0, savedSound = 0;
    int savedMoneys = 0, savedBaoshi = 0;

    // The globals are saved before a test can write to them. Frames and animation sets are loaded
    // before the kit is called, because its sprites are looked up by frame name and its loops come
    // from the loaded sets.
    void SetUp() override {
        EngineFixture::SetUp();
        savedEnglish = iTools::isEnglish;
        savedSound = iTools::isSound0;
        savedMoneys = GameScene::moneys;
        savedBaoshi = GameScene::baoshi;
        // effects() dereferences recording() without a check, so it relies on a recording backend
        // being in place after this call.
        engine::AudioEngine::shared().setBackend(nullptr);
        engine::SpriteFrameCache::shared().addFramesFromFile("bramvelshop.plist");
        engine::AnimationSetLoader::shared().loadSet("shangdian.xml");
        engine::AnimationSetLoader::shared().loadSet("shou.xml");
        engine::Scene* scene = runEmptyScene();
        screen = engine::Layer::create();
        scene->addChild(screen);
    }
    // Puts the statics back before the base fixture is taken down, so a test that switches
    // language, mutes sound or sets the wallet leaves nothing behind for the next one.
    void TearDown() override {
        iTools::isEnglish = savedEnglish;
        iTools::isSound0 = savedSound;
        GameScene::moneys = savedMoneys;
        GameScene::baoshi = savedBaoshi;
        EngineFixture::TearDown();
    }
    std::vector<std::string> effects() { return engine::AudioEngine::shared().recording()->effectsPlayed(); }
};

// Positions reached by actions are sums of float steps, so they are compared within a thousandth
// of a point instead of exactly.
void expectAt(const engine::Node* n, Vec2 p) {
    EXPECT_NEAR(n->getPositionX(), p.x, 1e-3) << "x";
    EXPECT_NEAR(n->getPositionY(), p.y, 1e-3) << "y";
}
}  // namespace

// ---- currency panel ------------------------------------------------------

TEST_F(ScreenKitTest, CurrencyPanelDropsEveryElement480PointsToItsPlaceIn08Seconds) {
    // The two amounts differ so that swapped counters would show up in the string checks below.
    GameScene::moneys = 2000;
    GameScene::baoshi = 37;
    ScreenKit::CurrencyPanel panel = ScreenKit::addCurrencyPanel(screen, 3);
    ASSERT_NE(panel.coins, nullptr);
    ASSERT_NE(panel.diamonds, nullptr);

    // One expected child of the screen. The rest position is where the drop ends, not where the
    // element is created.
    struct Element {
        std::string frame;  // "" for a counter
        Vec2 rest;
    };
    // Listed in child order, which the index checks below depend on: 0-3 are frames and shadows,
    // 4-9 the animated icons and sparkles, 10 and 11 the coin and diamond counters.
    const std::vector<Element> table = {
        {"jinbi_kuang.png", {135, 855}},   {"jinbi_kuang.png", {404, 855}},   {"jinbi_shadow.png", {40, 851}},
        {"zuanshi_shadow.png", {311, 851}}, {"jinbisao_01.png", {40, 851}},    {"zuanshisao_01.png", {311, 851}},
        {"jinbixing_01.png", {47, 870}},   {"jinbixing_01.png", {24, 835}},   {"zuashishan_01.png", {305, 836}},
        {"zuashishan_01.png", {325, 870}}, {"", {80, 865}},                   {"", {364, 865}},
    };
    const auto& children = screen->getChildren();
    // Fatal on a mismatch, because the loops below index children by table position.
    ASSERT_EQ(children.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(children[i]->getZOrder(), 3);
        // Nothing has ticked yet, so each element still sits 480 above its rest: the first frame
        // at 855 + 480 = 1335.
        expectAt(children[i], table[i].rest + Vec2(0, 480));
        if (!table[i].frame.empty()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(children[i]);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->frameName(), table[i].frame);
        }
    }
    EXPECT_EQ(children[10], panel.coins);
    EXPECT_EQ(children[11], panel.diamonds);
    EXPECT_EQ(panel.coins->getString(), "2000");
    EXPECT_EQ(panel.diamonds->getString(), "37");
    EXPECT_EQ(panel.coins->getAnchorPoint(), Vec2(0, 0.8f));
    EXPECT_EQ(panel.coins->getFntFile(), "zuanshi-jinbi_num.fnt");

    tick(24);  // half way down
    // At 60 frames a second the 0.8 s drop lasts 48 frames. After 24 of them half of the 480
    // points remain, so y is 855 + 240 = 1095.
    expectAt(children[0], Vec2(135, 855 + 240));
    tick(24);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        expectAt(children[i], table[i].rest);
    }
    // The icons and sparkles keep looping; the frames and counters are still.
    tick(60);
    // Finished drops must have left the action list, so the single action on children 4 to 9 is
    // their loop.
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(children[i]->numberOfRunningActions(), (i >= 4 && i < 10) ? 1 : 0) << i;
    // Depends on where the loop stands 108 frames after creation. Changing the tick counts or the
    // animation's timing could land on the first picture again and fail this without a real fault.
    EXPECT_NE(static_cast<engine::Sprite*>(children[4])->frameName(), "jinbisao_01.png");
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

// A negative amount is printed as it is, not clamped to zero. Null has to be accepted because a
// panel made without a screen hands back null counters.
TEST_F(ScreenKitTest, PrintAmountRefreshesACounterAndIgnoresNull) {
    ScreenKit::CurrencyPanel panel = ScreenKit::addCurrencyPanel(screen);
    ScreenKit::printAmount(panel.coins, 1500);
    ScreenKit::printAmount(panel.diamonds, -3);
    ScreenKit::printAmount(nullptr, 1);
    EXPECT_EQ(panel.coins->getString(), "1500");
    EXPECT_EQ(panel.diamonds->getString(), "-3");
}

TEST_F(ScreenKitTest, CurrencyPanelOnNoScreenMakesNothing) {
    ScreenKit::CurrencyPanel panel = ScreenKit::addCurrencyPanel(nullptr);
    EXPECT_EQ(panel.coins, nullptr);
    EXPECT_EQ(panel.diamonds, nullptr);
}

// ---- top bar -------------------------------------------------------------

TEST_F(ScreenKitTest, TopBarDropsIn1SecondThenBouncesSixMovesUntil15Seconds) {
    engine::Sprite* bar = ScreenKit::addTopBar(screen, "shop_bg.png", 1);
    EXPECT_EQ(bar->getParent(), screen);
    EXPECT_EQ(bar->getZOrder(), 1);
    // The start is 480 above the resting height: 918 + 480 = 1398. Falling that far in 60 frames
    // is 8 points a frame, which gives 1158 at frame 30.
    expectAt(bar, Vec2(270, 1398));
    // Frames count from the bar's creation, not from the previous checkpoint.
    struct Checkpoint {
        int frame;
        float y;
    };
    // Up 10 and back in 0.1 s each, up 5 and back in 0.1 s, up 2.5 and back in 0.05 s.
    const Checkpoint path[] = {{30, 1158}, {60, 918}, {63, 923}, {66, 928}, {72, 918},  {78, 923},
                               {84, 918},  {87, 920.5f}, {90, 918}};
    // The frame reached so far. Ticking only the difference keeps the checkpoints absolute: going
    // from 66 to 72 runs six frames.
    int at = 0;
    for (const Checkpoint& c : path) {
        tick(c.frame - at);
        at = c.frame;
        EXPECT_NEAR(bar->getPositionY(), c.y, 1e-3) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(bar->getPositionX(), 270);
    }
    // The bounce takes 6 + 6 + 6 + 6 + 3 + 3 = 30 frames after the 60 of the drop, so at frame 90
    // nothing may still be moving the bar.
    EXPECT_EQ(bar->numberOfRunningActions(), 0);
}

TEST_F(ScreenKitTest, BounceRunsAlongAnyAxisAndEndsWhereItStarted) {
    engine::Sprite* board = ScreenKit::addFrame(screen, "shop_bg.png", Vec2(100, 200));
    // The action is given only a direction and no position, so its moves are relative and the same
    // bounce suits any node. With (1, 0) the first peak is 10 points to the right after 6 frames.
    board->runAction(ScreenKit::bounceAction(Vec2(1, 0)));
    tick(6);
    expectAt(board, Vec2(110, 200));
    tick(24);
    expectAt(board, Vec2(100, 200));
    EXPECT_EQ(board->numberOfRunningActions(), 0);
}

TEST_F(ScreenKitTest, SlideInAndDelayedFadeIn) {
    engine::Sprite* button = ScreenKit::addFrame(screen, "shop_bg.png", Vec2(0, 0));
    ScreenKit::slideIn(button, Vec2(274, -424), Vec2(274, 56), 0.8f);
    engine::Sprite* backdrop = ScreenKit::addFrame(screen, "shop_bg.png", Vec2(270, 480));
    // The fade starts from the node's current opacity state, so the backdrop is made transparent
    // first; fadeInLater then also hides it until the delay is over.
    backdrop->setOpacity(0);
    ScreenKit::fadeInLater(backdrop, 0.8f, 1.0f);
    expectAt(button, Vec2(274, -424));
    EXPECT_FALSE(backdrop->isVisible());
    // One frame short of 0.8 s, to pin the moment of appearance: hidden at frame 47, visible at
    // frame 48, just as the button arrives.
    tick(47);
    EXPECT_FALSE(backdrop->isVisible());
    tick(1);
    expectAt(button, Vec2(274, 56));
    EXPECT_TRUE(backdrop->isVisible());
    // The 1 s fade begins only after the delay, so it needs another 60 frames to reach full
    // opacity.
    tick(60);
    EXPECT_EQ(backdrop->getOpacity(), 255);
}

// ---- guided steps --------------------------------------------------------

TEST_F(ScreenKitTest, GuideLayerPopsIn05SecondsThenRunsTheNextStepOnce) {
    int steps = 0;
    // Passing null asks for a new layer. The callback captures the local counter by reference, so
    // the counter has to outlive the pop.
    engine::LayerColor* guide = ScreenKit::popGuideLayer(screen, nullptr, [&] { ++steps; });
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getParent(), screen);
    EXPECT_EQ(guide->getZOrder(), 100);
    EXPECT_EQ(guide->getOpacity(), 128);
    // A zero sum over the three channels means black, which at opacity 128 dims the screen by
    // about half.
    EXPECT_EQ(guide->getColor().r + guide->getColor().g + guide->getColor().b, 0);
    EXPECT_EQ(guide->getContentSize().width, 540);
    EXPECT_EQ(guide->getContentSize().height, 960);
    EXPECT_FLOAT_EQ(guide->getScale(), 0);
    tick(15);  // half grown, from the screen's centre
    // Mapping the layer's rectangle to world space checks the scaling centre as well as the size.
    // At scale 0.5 it is 270 by 480, and centred on the screen its corner lies at (540 - 270) / 2
    // = 135 and (960 - 480) / 2 = 240.
    engine::Rect box = engine::transformRect(engine::Rect(0, 0, 540, 960), guide->nodeToWorldTransform());
    EXPECT_NEAR(box.origin.x, 135, 1e-3);
    EXPECT_NEAR(box.origin.y, 240, 1e-3);
    EXPECT_NEAR(box.size.width, 270, 1e-3);
    // Brings the count to 29 of the 30 frames, proving that the step waits for the full 0.5 s.
    tick(14);
    EXPECT_EQ(steps, 0);
    tick(1);
    EXPECT_FLOAT_EQ(guide->getScale(), 1);
    EXPECT_EQ(steps, 1);

    // The next step pops the same layer again; no second layer is made.
    EXPECT_EQ(ScreenKit::popGuideLayer(screen, guide, [&] { steps += 10; }), guide);
    EXPECT_FLOAT_EQ(guide->getScale(), 0);
    tick(30);
    // The second step adds 10 to the 1 already counted. A result of 12 would mean the first
    // callback had run again.
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(screen->getChildrenCount(), 1);
    EXPECT_FALSE(guide->isTouchEnabled());
}

// The step is tied to the screen's life. Removing the screen with cleanup stops the half-finished
// pop, so its callback cannot reach a screen that is gone; the 40 frames afterwards outlast the 20
// that were left.
TEST_F(ScreenKitTest, GuideStepOfARemovedScreenNeverRuns) {
    int steps = 0;
    ScreenKit::popGuideLayer(screen, nullptr, [&] { ++steps; });
    tick(10);
    screen->getParent()->removeChild(screen, true);
    tick(40);
    EXPECT_EQ(steps, 0);
}

TEST_F(ScreenKitTest, GuidedButtonSitsInItsOwnMenuAndTheHandPointsAtIt) {
    engine::MenuItemSprite* real = engine::MenuItemSprite::createWithFrameNames("shop_bg.png", "", "", nullptr);
    // A null entry in the list is skipped, so callers can pass items they may not have made.
    // Disabling leaves the item visible.
    ScreenKit::setItemsEnabled({real, nullptr}, false);
    EXPECT_FALSE(real->isEnabled());
    EXPECT_TRUE(real->isVisible());

    int pressed = 0;
    engine::MenuItemSprite* item = ScreenKit::addGuideButton(screen, "jinbi_kuang.png", "jinbi_shadow.png", "",
                                                             Vec2(285, 627), [&](engine::Node*) { ++pressed; });
    engine::Sprite* hand = ScreenKit::addGuideHand(screen, Vec2(310, 607));
    ASSERT_NE(item, nullptr);
    // The item's parent is a menu of its own rather than the screen, which keeps it pressable
    // while the screen's other items are disabled.
    auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), screen);
    EXPECT_EQ(menu->getZOrder(), 100);
    EXPECT_EQ(menu->getChildrenCount(), 1);
    // With the menu at the origin, the item's position reads directly as screen coordinates.
    expectAt(menu, Vec2(0, 0));
    expectAt(item, Vec2(285, 627));
    // One above the guided menu's 100, so the hand is drawn over the button it points at.
    EXPECT_EQ(hand->getZOrder(), 101);
    EXPECT_EQ(hand->frameName(), "jiaoxue (1).png");
    EXPECT_EQ(hand->numberOfRunningActions(), 1);  // "shou"
    tick();
    EXPECT_TRUE(harness::pressMenuItem(item));
    EXPECT_EQ(pressed, 1);

    // Hidden first, to prove that showGuideHand makes the hand visible again as well as moving it.
    hand->setVisible(false);
    ScreenKit::showGuideHand(hand, Vec2(469, 32));
    EXPECT_TRUE(hand->isVisible());
    expectAt(hand, Vec2(469, 32));
    ScreenKit::showGuideHand(nullptr, Vec2(0, 0));
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

TEST_F(ScreenKitTest, ScreenMenuHoldsTheButtonsAtTheOriginWithTag39) {
    int presses = 0;
    auto* back = engine::MenuItemSprite::createWithFrameNames("jinbi_kuang.png", "", "",
                                                              [&](engine::Node*) { ++presses; });
    back->setPosition(Vec2(80, 42));
    // The null entry is dropped, which is why the menu ends up with one child.
    engine::Menu* menu = ScreenKit::addScreenMenu(screen, {back, nullptr});
    EXPECT_EQ(screen->getChildByTag(39), menu);
    EXPECT_EQ(menu->getZOrder(), 10);
    expectAt(menu, Vec2(0, 0));
    EXPECT_EQ(menu->getChildrenCount(), 1);
    tick();
    EXPECT_TRUE(harness::pressMenuItem(back));
    EXPECT_EQ(presses, 1);
    // An empty list still yields a menu, and the third argument replaces the default z-order of
    // 10.
    EXPECT_EQ(ScreenKit::addScreenMenu(screen, {}, 2)->getZOrder(), 2);
}

// ---- labels --------------------------------------------------------------

TEST_F(ScreenKitTest, LabelStringPicksTheTextByTheLanguageSwitch) {
    struct Case {
        unsigned char english;
        const char* shown;
    };
    // Switch 0 picks the first text and 1 the second; the size must come through unchanged either
    // way.
    for (Case c : {Case{0, "开始"}, Case{1, "Start"}}) {
        iTools::isEnglish = c.english;
        engine::LabelTTF* label = ScreenKit::setLabelString("开始", "Start", 24);
        EXPECT_EQ(label->getString(), c.shown) << int(c.english);
        EXPECT_FLOAT_EQ(label->getFontSize(), 24);
        EXPECT_EQ(label->getFontName(), "");
    }
    EXPECT_EQ(ScreenKit::setLabelString("a", "b", 30, "Arial")->getFontName(), "Arial");
}

TEST_F(ScreenKitTest, LabelAtlasStringIsATextOnAChineseDeviceElseACharacterMap) {
    iTools::isEnglish = 0;
    // The call returns a common base type, so the cast is what tells which kind of label was
    // built.
    auto* text = dynamic_cast<engine::LabelTTF*>(ScreenKit::setLabelAtlasString(screen, "金币", "COINS", Vec2(100, 50)));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "金币");
    EXPECT_EQ(text->getFontName(), "CourierNewPS-ItalicMT");
    EXPECT_FLOAT_EQ(text->getFontSize(), 12);

    iTools::isEnglish = 1;
    auto* map = dynamic_cast<engine::LabelAtlas*>(ScreenKit::setLabelAtlasString(screen, "金币", "COINS", Vec2(200, 70)));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getString(), "COINS");
    EXPECT_EQ(map->getContentSize().width, 50);  // five cells of 10
    EXPECT_EQ(map->getContentSize().height, 20);
    // The casts give both labels one element type, which the braced list needs for the loop.
    for (engine::Node* n : {static_cast<engine::Node*>(text), static_cast<engine::Node*>(map)}) {
        EXPECT_EQ(n->getParent(), screen);
        EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
    expectAt(map, Vec2(200, 70));
    // Without a parent no label is made, and the caller has to expect null.
    EXPECT_EQ(ScreenKit::setLabelAtlasString(nullptr, "a", "B", Vec2(0, 0)), nullptr);
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

// ---- sounds and scene changes ---------------------------------------------

TEST_F(ScreenKitTest, ClickPlaysOnlyWithSoundEffectsOn) {
    // The switch is read at each call, so turning it on later affects the very next sound; the two
    // muted calls are dropped, not queued.
    iTools::isSound0 = 0;
    ScreenKit::playClick();
    ScreenKit::playSound("Sound/buy.ogg");
    EXPECT_TRUE(effects().empty());
    iTools::isSound0 = 1;
    ScreenKit::playClick();
    ScreenKit::playSound("Sound/buy.ogg");
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(effects(), (std::vector<std::string>{"Sound/MouseClick.ogg", "Sound/buy.ogg"}));
}

TEST_F(ScreenKitTest, FadeReplaceGoesToTheNewSceneAndANullSceneKeepsTheScreen) {
    engine::Scene* before = engine::Director::shared().getRunningScene();
    // A null scene is logged and refused. Ten frames are longer than the 0.1 s fade, so a change
    // of scene would have shown by then.
    ScreenKit::replaceWithFade(nullptr);
    tick(10);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), before);
    EXPECT_TRUE(logged("no scene to fade to"));

    engine::Scene* next = engine::Scene::create();
    ScreenKit::replaceWithFade(next);
    tick(8);  // 0.1 s and a frame to settle
    EXPECT_EQ(engine::Director::shared().getRunningScene(), next);
}
