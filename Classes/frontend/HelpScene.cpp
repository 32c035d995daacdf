/*
 * Shows a small set of help pictures that the player pages through sideways. The pages are sprites
 * placed relative to pageIndex: a swipe changes the index, then slideToCurrent sends each page to
 * its new place and lights the matching dot. isSliding blocks a second swipe until the first
 * page's move has finished and called call0. The fourth picture takes no part in the sliding; it
 * is swapped with the third by visibility alone, and going back undoes that swap before it leaves
 * the screen.
 */
#include "frontend/HelpScene.h"

#include "race/GameScene.h"
#include "frontend/MainMenuScene.h"
#include "garage/ScreenFactory.h"
#include "garage/ScreenKit.h"
#include "action/Actions.h"
#include "core/Director.h"
#include "core/Transitions.h"
#include "app/iTools.h"
#include "scene/LabelTTF.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

// One x per page, indexed like pageIndex. If kPages grows, add values here too, since missing
// entries would silently become 0.
constexpr float kDotX[HelpScene::kPages] = {215, 265, 315};
constexpr float kDotY = 150;

// The sprite is added to the parent before it is returned, so the page and dot pointers kept from
// here are for use only while this screen holds its children.
engine::Sprite* picture(engine::Node* parent, const char* file, engine::Vec2 at, int z) {
    auto* sprite = engine::Sprite::create(file);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

engine::Scene* HelpScene::scene() {
    engine::Scene* s = engine::Scene::create();
    if (HelpScene* layer = HelpScene::create()) s->addChild(layer);
    return s;
}

HelpScene* HelpScene::create() { return createScreenLayer(new HelpScene()); }

HelpScene::~HelpScene() = default;

engine::Vec2 HelpScene::pagePlace(int page, int current) {
    // Pages lie side by side, one page width of 540 apart, and the current one lands on x 270.
    // With current 0, page 3 rests at 270 + 540 * 2 = 1350; with current 2, page 1 rests at 270 -
    // 1080 = -810.
    return {270 + kPageWidth * static_cast<float>(page - 1 - current), 480};
}

bool HelpScene::init() {
    isSliding = false;
    pageIndex = 0;

    const engine::Size win = engine::Director::shared().getWinSize();
    const float w = win.width, h = win.height;

    picture(this, "ui_bg.png", {w / 2, h / 2}, 0);
    ScreenKit::addFrame(this, "ui_bottom.png", {w / 2, 59}, 0);
    picture(this, "help-tittle.png", {w / 2, 865}, 0);
    setTouchEnabled(true);

    const engine::Vec2 centre{w / 2, h / 2};
    const bool english = iTools::isEnglish != 0;
    page1 = picture(this, "help_01.png", centre, kPageZ);
    // Outside English, pages two and three both start one width to the right. The first slide
    // sorts them out: for index 1 they go to x 270 and 810.
    page2 = picture(this, "help_02.png", english ? centre : engine::Vec2{w / 2 + kPageWidth, h / 2}, kPageZ);
    page3 = picture(this, "help_03.png", english ? centre : engine::Vec2{w / 2 + kPageWidth, h / 2}, kPageZ);
    page4 = picture(this, "help_04.png", centre, kPageZ);
    if (english)
        page2->setVisible(false);
    else
        page4->setVisible(false);

    auto* back = engine::MenuItemImage::create("back01.png", "back02.png",
                                               [this](engine::Node* sender) { backCallback(sender); });
    back->setPosition(80, 42);
    auto* menu = engine::Menu::create(back);
    menu->setPosition(0, 0);
    addChild(menu, kMenuZ);

    // GameScene::gameState (5) is not kept: nothing reads it.
    setTouchEnabled(true);

    for (int i = 0; i < kPages; ++i) whiteDots[i] = picture(this, "select_point.png", {kDotX[i], kDotY}, kPageZ);
    for (int i = 0; i < kPages; ++i) {
        // Each yellow dot shares its place with a white one. Only the yellow set is switched
        // afterwards, so the white dots stay as the row of unselected marks.
        yellowDots[i] = picture(this, "select_point-yellow.png", {kDotX[i], kDotY}, kPageZ);
        yellowDots[i]->setVisible(false);
    }
    setKeypadEnabled(true);
    yellowDots[0]->setVisible(true);
    return true;
}

// [SECTION] Pages

void HelpScene::showDotOf(int page) {
    for (int i = 0; i < kPages; ++i) yellowDots[i]->setVisible(i == page);
}

void HelpScene::slideToCurrent() {
    // Set before the moves start, so a swipe ending during the slide finds it true and is dropped.
    isSliding = true;
    engine::Sprite* pages[kPages] = {page1, page2, page3};
    for (int j = 1; j <= kPages; ++j) {
        // The move goes to an absolute place, not by a distance, so each page ends up right
        // wherever it started. At the first or last page the index does not change and the pages
        // simply move to where they already belong.
        engine::FiniteTimeAction* move = engine::MoveTo::create(kSlideSeconds, pagePlace(j, pageIndex));
        // One callback is enough because the three moves last equally long; giving it to each page
        // would only clear the flag three times.
        if (j == 1)
            move = engine::Sequence::create(move, engine::CallFunc::create([this](engine::Node* n) { call0(n); }));
        pages[j - 1]->runAction(move);
    }
    showDotOf(pageIndex);
}

void HelpScene::call0(engine::Node*) { isSliding = false; }

// [SECTION] Input

void HelpScene::touchesBegan(const std::vector<engine::Touch*>& touches) {
    if (!touches.empty()) touchStart = touches.front()->location;
}

void HelpScene::touchesMoved(const std::vector<engine::Touch*>&) {}

void HelpScene::touchesEnded(const std::vector<engine::Touch*>& touches) {
    if (touches.empty()) return;
    // Positive means the finger went right, which brings back the previous page. From x 300 to 270
    // gives -30 and moves on to the next page; from 300 to 310 gives 10 and counts as a tap.
    const float dx = touches.front()->location.x - touchStart.x;
    if (dx > kSwipe) {
        ScreenKit::playClick();
        if (isSliding) return;
        if (pageIndex > 0) --pageIndex;
        slideToCurrent();
    } else if (dx < -kSwipe) {
        if (isSliding) return;
        if (pageIndex < kPages - 1) ++pageIndex;
        slideToCurrent();
        ScreenKit::playClick();
    } else if (pageIndex == 2) {
        // Read before either sprite changes, because both new states derive from it: the fourth
        // picture appears exactly when the third was showing, and the next tap reverses that.
        const bool thirdShown = page3->isVisible();
        page3->setVisible(!thirdShown);
        page4->setVisible(thirdShown);
    }
}

void HelpScene::keyBackClicked() { backCallback(this); }

// [SECTION] Leaving

void HelpScene::backCallback(engine::Node*) {
    ScreenKit::playClick();
    // While the fourth picture stands in for the third page, going back only restores the third
    // page. A second press then leaves.
    if (pageIndex == 2 && page4->isVisible()) {
        page4->setVisible(false);
        page3->setVisible(true);
        return;
    }
    ScreenKit::leaveToRaceOrMenu(this, kLeaveFade);
}

// [SECTION] Never bound

void HelpScene::callBackYe0(engine::Node*) {
    ScreenKit::playClick();
    // The three tab callbacks pick a page by visibility and leave page1, pageIndex and the dots
    // untouched, so they do not work together with the swipe paging.
    page2->setVisible(false);
    page3->setVisible(false);
    pressedTab = 0;
}

void HelpScene::callBackye1(engine::Node*) {
    ScreenKit::playClick();
    page2->setVisible(true);
    page3->setVisible(false);
    pressedTab = 1;
}

void HelpScene::callBackye2(engine::Node*) {
    ScreenKit::playClick();
    page2->setVisible(false);
    page3->setVisible(true);
    pressedTab = 2;
}

engine::LabelTTF* HelpScene::setLabelString(const std::string& textZh, const std::string& textOther, float size) {
    return ScreenKit::setLabelString(textZh, textOther, size);
}

void HelpScene::setLabelAtlasString(const std::string& textZh, const std::string& textOther, engine::Vec2 position) {
    ScreenKit::setLabelAtlasString(this, textZh, textOther, position);
}
