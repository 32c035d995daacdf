// Menus: which item a touch finds, what it shows while held, when it fires,
// and the switches that keep it from doing so.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "../core/InputProbe.h"
#include "EngineFixture.h"
#include "Harness.h"
#include "assets/SpriteFrame.h"
#include "core/Director.h"
#include "core/TouchDispatcher.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;
using Log = InputProbe::Log;

namespace {
// A bare node is enough as an item's picture: its size gives the item a touch area, and its name
// lets a test tell which picture is showing.
Node* box(float w, float h, const std::string& name) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    n->setName(name);
    return n;
}
}  // namespace

class MenuTest : public EngineFixture {
protected:
    Scene* scene = nullptr;
    Log log;
    int fired = 0;
    // With its centre anchor the item covers x 150 to 250 and y 275 to 325; the touch points in
    // the tests are chosen against these edges.
    MenuItemSprite* item = nullptr;  // 100 x 50, centred on (200, 300)
    Menu* menu = nullptr;

    // The menu sits at the origin, so the item's position is also its place in the scene. Adding
    // it to a scene that already runs lets it receive touches at once.
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runEmptyScene();
        item = MenuItemSprite::create(box(100, 50, "normal"), box(100, 50, "pressed"), box(100, 50, "disabled"),
                                      [this](Node*) { ++fired; });
        item->setPosition(200, 300);
        menu = Menu::create(item);
        scene->addChild(menu);
    }
    std::string shown() const { return item->shownImage() ? item->shownImage()->getName() : "none"; }
};

TEST_F(MenuTest, PressedPictureFollowsTheFingerAndReleaseInsideFires) {
    EXPECT_EQ(item->getContentSize(), Size(100, 50));
    harness::touchDown(Vec2(200, 300));
    EXPECT_EQ(shown(), "pressed");
    EXPECT_EQ(menu->pressedItem(), item);
    // x = 400 is well past the right edge at 250. The item loses its pressed look but stays the
    // one being tracked, which is why coming back selects it again.
    harness::touchMove(Vec2(400, 300));  // off
    EXPECT_EQ(shown(), "normal");
    harness::touchMove(Vec2(240, 310));  // back on
    EXPECT_EQ(shown(), "pressed");
    EXPECT_EQ(fired, 0);
    harness::touchUp(Vec2(240, 310));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(shown(), "normal");

    harness::touchDown(Vec2(200, 300));
    // No move comes before this release, so the release point itself must be tested and not the
    // last known selected state.
    harness::touchUp(Vec2(200, 200));  // released outside
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(shown(), "normal");
    EXPECT_EQ(menu->pressedItem(), nullptr);
}

TEST_F(MenuTest, ItemIsFoundOnTouchDownOnlyAndSlidingOntoAnotherTakesNothing) {
    int otherFired = 0;
    MenuItem* other = MenuItemSprite::create(box(100, 50, "n2"), nullptr, [&](Node*) { ++otherFired; });
    // This item covers y 375 to 425, leaving a gap from 325 to 375 between the two.
    other->setPosition(200, 400);
    menu->addChild(other);
    harness::touchDown(Vec2(200, 300));
    harness::touchMove(Vec2(200, 400));
    EXPECT_FALSE(other->isSelected());
    // The finger ends on the second item, but the press belongs to the first, so neither fires.
    harness::touchUp(Vec2(200, 400));
    EXPECT_EQ(fired + otherFired, 0);
    // A touch-down between items is not claimed: the layer below gets it.
    InputProbe* below = InputProbe::create(&log, "below");
    below->setTouchEnabled(true);
    scene->addChild(below);
    // y = 350 lies in the gap between the items. The probe was added after the earlier drag, so
    // the log holds this tap alone.
    harness::tap(Vec2(200, 350));
    EXPECT_EQ(log, (Log{"below began", "below ended"}));
}

TEST_F(MenuTest, MenusAreServedBeforeLayersEvenNewerOnes) {
    InputProbe* layer = InputProbe::create(&log, "layer");
    layer->setTouchEnabled(true);
    // The layer is added after the menu at the same order, so among equals it would be on top; the
    // empty log shows that the menu took the touch first.
    scene->addChild(layer);
    harness::tap(Vec2(200, 300));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(log, Log{});
}

TEST_F(MenuTest, DisabledItemOrMenuIgnoresTouchesAndTouchOffIsASeparateSwitch) {
    struct Case {
        const char* what;
        std::function<void(Menu*, MenuItem*)> setUp;
    };
    const Case cases[] = {
        {"item disabled", [](Menu*, MenuItem* i) { i->setEnabled(false); }},
        {"menu disabled", [](Menu* m, MenuItem*) { m->setEnabled(false); }},
        {"menu touch off", [](Menu* m, MenuItem*) { m->setTouchEnabled(false); }},
        {"item hidden", [](Menu*, MenuItem* i) { i->setVisible(false); }},
        {"menu hidden", [](Menu* m, MenuItem*) { m->setVisible(false); }},
    };
    InputProbe* layer = InputProbe::create(&log, "layer");
    layer->setTouchEnabled(true);
    scene->addChild(layer, -1);
    // Each case flips one switch, so all of them are put back first; otherwise a switch left off
    // by an earlier case could explain the silence of a later one.
    auto restore = [this] {
        item->setEnabled(true);
        item->setVisible(true);
        menu->setVisible(true);
        menu->setEnabled(true);
        menu->setTouchEnabled(true);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        restore();
        c.setUp(menu, item);
        harness::tap(Vec2(200, 300));
        // The counter is not reset between cases, so a single stray firing would fail this case
        // and those after it.
        EXPECT_EQ(fired, 0);
        // The touch goes on to the layer below.
        EXPECT_EQ(log, (Log{"layer began", "layer ended"}));
    }
    // Enabled again with touch still off: nothing; touch on again: fires.
    restore();
    // The menu is enabled here and only its touch is off, which shows that enabling a menu does
    // not stand in for turning touch on.
    menu->setTouchEnabled(false);
    harness::tap(Vec2(200, 300));
    EXPECT_EQ(fired, 0);
    menu->setTouchEnabled(true);
    harness::tap(Vec2(200, 300));
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, DisabledPictureShownWhileDisabled) {
    item->setEnabled(false);
    EXPECT_EQ(shown(), "disabled");
    item->setEnabled(true);
    EXPECT_EQ(shown(), "normal");
    // With neither a selected nor a disabled picture, the item falls back to the normal one in
    // both states instead of showing nothing.
    MenuItemSprite* plain = MenuItemSprite::create(box(10, 10, "only"), nullptr, nullptr, nullptr);
    plain->selected();
    EXPECT_EQ(plain->shownImage()->getName(), "only");
    plain->setEnabled(false);
    EXPECT_EQ(plain->shownImage()->getName(), "only");
}

TEST_F(MenuTest, DisablingDuringThePressFiresNothing) {
    for (bool wholeMenu : {false, true}) {
        SCOPED_TRACE(wholeMenu ? "menu" : "item");
        // The item is enabled when the press begins and is switched off while held, so the state
        // has to be checked at release as well as at touch-down.
        harness::touchDown(Vec2(200, 300));
        if (wholeMenu)
            menu->setEnabled(false);
        else
            item->setEnabled(false);
        harness::touchUp(Vec2(200, 300));
        EXPECT_EQ(fired, 0);
        // The selected state must be dropped too, or the item would look pressed once it is
        // enabled again.
        EXPECT_FALSE(item->isSelected());
        menu->setEnabled(true);
        item->setEnabled(true);
    }
}

TEST_F(MenuTest, HitAreaFollowsTheWorldTransform) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        // A negative x in hits means that no point can hit. Most misses lie where the item would
        // be without the change, so a hit test that ignored the transform would fire there.
        // Rotated by 90 degrees, for example, the item covers x 175 to 225 and y 250 to 350, so
        // (245, 300) is now outside and (210, 345) inside.
        Vec2 hits, misses;
    };
    const Case cases[] = {
        {"menu moved", [this] { menu->setPosition(100, -100); }, Vec2(300, 200), Vec2(200, 300)},
        {"parent moved", [this] { menu->getParent()->setPosition(0, 50); }, Vec2(200, 345), Vec2(200, 280)},
        {"item scaled", [this] { item->setScale(2); }, Vec2(290, 345), Vec2(200, 355)},
        {"item rotated", [this] { item->setRotation(90); }, Vec2(210, 345), Vec2(245, 300)},
        {"item anchored left", [this] { item->setAnchorPoint(Vec2(0, 0.5f)); }, Vec2(295, 300), Vec2(195, 300)},
        {"item scaled to nothing", [this] { item->setScale(0); }, Vec2(-1, -1), Vec2(200, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one item and their changes would add up, so position, scale, rotation
        // and anchor go back to their starting values. The scene is the menu's parent, which one
        // case moves.
        scene->setPosition(0, 0);
        menu->setPosition(0, 0);
        item->setScale(1);
        item->setRotation(0);
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        c.setUp();
        fired = 0;
        harness::tap(c.misses);
        EXPECT_EQ(fired, 0);
        if (c.hits.x >= 0) {
            harness::tap(c.hits);
            EXPECT_EQ(fired, 1);
        }
    }
}

TEST_F(MenuTest, CallbackMayRemoveTheMenuTheItemOrReplaceTheScene) {
    struct Case {
        const char* what;
        std::function<void(Node*)> callback;
    };
    const Case cases[] = {
        {"removes the menu", [](Node* sender) { sender->getParent()->removeFromParent(); }},
        {"removes the item", [](Node* sender) { sender->removeFromParent(); }},
        {"replaces the scene", [](Node*) { Director::shared().replaceScene(Scene::create()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* s = runEmptyScene();
        tick();
        int ran = 0;
        // The callback refers to ran and c, which live only for this round of the loop, so the
        // item must not fire after the round ends.
        MenuItem* i = MenuItemSprite::create(box(40, 40, "n"), nullptr, [&](Node* sender) {
            ++ran;
            c.callback(sender);
        });
        i->setPosition(50, 50);
        s->addChild(Menu::create(i));
        // Without this frame, temporary references from creation could keep the menu and item
        // alive, and the test would not show that an item survives being removed inside its own
        // callback.
        tick();  // only the tree holds them now
        harness::tap(Vec2(50, 50));
        // The second tap lands where the item was; the callback has taken it out of play, so the
        // count must stay at 1.
        harness::tap(Vec2(50, 50));
        EXPECT_EQ(ran, 1);
        // Clears the director's scenes so the next case starts from nothing, whichever scene the
        // callback left running.
        Director::shared().reset();
    }
}

TEST_F(MenuTest, ExitingWhilePressedUnselectsAndReEnteringWorks) {
    // The scene's reference goes away with the removal below, so this one keeps the menu, and
    // through it the item, alive to be checked and added again.
    RefPtr<Menu> hold(menu);
    harness::touchDown(Vec2(200, 300));
    menu->removeFromParent();
    EXPECT_FALSE(item->isSelected());
    // This release belongs to a press that ended when the menu left the scene. If it still fired,
    // the final count would be 2.
    harness::touchUp(Vec2(200, 300));
    scene->addChild(menu);
    harness::tap(Vec2(200, 300));
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, CreateSkipsNullItemsAndAlignsAroundItsOrigin) {
    MenuItem* a = MenuItem::create();
    a->setContentSize(Size(100, 20));
    MenuItem* b = MenuItem::create();
    b->setContentSize(Size(60, 40));
    b->setScale(0.5f);
    // The null stands in the middle on purpose: it must be skipped and not taken as the end of the
    // list.
    Menu* m = Menu::create(a, nullptr, b);
    EXPECT_EQ(m->getChildrenCount(), 2);
    EXPECT_EQ(m->getPosition(), Vec2(0, 0));
    // Scaled sizes count, so b is 40 x 0.5 = 20 high. The total of 50 runs from 25 down to -25,
    // which puts the first centre at 25 - 10 = 15 and the second at -15.
    m->alignItemsVertically(10);  // heights 20 + 10 + 20
    EXPECT_EQ(a->getPosition(), Vec2(0, 15));
    EXPECT_EQ(b->getPosition(), Vec2(0, -15));
    // The total is 140, starting at -70: a is centred at -70 + 50 = -20 and b at -70 + 110 + 15 =
    // 55. The heights left by the vertical layout are set back to 0.
    m->alignItemsHorizontally(10);  // widths 100 + 10 + 30
    EXPECT_EQ(a->getPosition(), Vec2(-20, 0));
    EXPECT_EQ(b->getPosition(), Vec2(55, 0));
}

TEST_F(MenuTest, ItemsFromPictureFilesAndFrameNames) {
    // The frames are registered by hand, so the names resolve from the cache without a frame list
    // having to be loaded.
    SpriteFrameCache::shared().addFrame(
        SpriteFrame::create("btn_up.png", "atlas.png", Rect(0, 0, 70, 30), false, Vec2(), Size(70, 30)));
    SpriteFrameCache::shared().addFrame(
        SpriteFrame::create("btn_down.png", "atlas.png", Rect(70, 0, 70, 30), false, Vec2(), Size(70, 30)));
    MenuItemSprite* framed = MenuItemSprite::createWithFrameNames("btn_up.png", "btn_down.png", "", nullptr);
    EXPECT_EQ(framed->getContentSize(), Size(70, 30));
    EXPECT_EQ(framed->getDisabledImage(), nullptr);
    framed->selected();
    // The cast holds because pictures made from frame names are sprites; the frame name then shows
    // which of the two is in use.
    EXPECT_EQ(static_cast<Sprite*>(framed->shownImage())->frameName(), "btn_down.png");

    MenuItemImage* pictured = MenuItemImage::create("left01.png", "left02.png", nullptr);
    EXPECT_EQ(pictured->getContentSize(), Size(150, 150));
    EXPECT_NE(pictured->getSelectedImage(), nullptr);
    EXPECT_FALSE(logged("missing"));
}

TEST_F(MenuTest, ItemOpacityIsItsPicturesOpacity) {
    item->setOpacity(0);
    // The item passes its opacity on to its pictures, including the selected one that is not
    // showing, so a later press does not bring back a solid picture.
    EXPECT_EQ(item->getNormalImage()->getOpacity(), 0);
    EXPECT_EQ(item->getSelectedImage()->getOpacity(), 0);
    // Transparent is not hidden: it still takes touches.
    harness::tap(Vec2(200, 300));
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, HarnessPressFailsTheTestWhenTheItemDoesNotFire) {
    EXPECT_TRUE(harness::pressMenuItem(item));
    EXPECT_EQ(fired, 1);
    item->setEnabled(false);
    // The macro expects exactly one non-fatal failure containing this text and absorbs it, so the
    // helper's own failure does not fail this test.
    EXPECT_NONFATAL_FAILURE(harness::pressMenuItem(item), "did not fire");
    item->setEnabled(true);
    menu->setTag(4);
    item->setTag(9);
    // The tags are followed level by level from the scene, first the menu and then the item. A
    // wrong tag at either level gives null, with no fallback to the nearest match.
    EXPECT_EQ(harness::findByTags(scene, {4, 9}), item);
    EXPECT_EQ(harness::findByTags(scene, {4, 8}), nullptr);
    EXPECT_EQ(harness::findByTags(scene, {5, 9}), nullptr);
}
