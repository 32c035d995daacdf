/*
 * Builds a still screen of two frames, labels and a back button, then waits for the player to
 * leave. init does all the set-up and picks the texts by the language switch once, so a later
 * change of the switch shows only on a new screen. The button and the Back key meet in
 * backCallback, which leaves the choice of destination to ScreenKit.
 */
#include "frontend/AboutScene.h"

#include "race/GameScene.h"
#include "frontend/MainMenuScene.h"
#include "garage/ScreenFactory.h"
#include "garage/ScreenKit.h"
#include "core/Director.h"
#include "core/Transitions.h"
#include "app/iTools.h"
#include "scene/LabelTTF.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

engine::Scene* AboutScene::scene() {
    engine::Scene* s = engine::Scene::create();
    if (AboutScene* layer = AboutScene::create()) s->addChild(layer);
    return s;
}

AboutScene* AboutScene::create() { return createScreenLayer(new AboutScene()); }

AboutScene::~AboutScene() = default;

bool AboutScene::init() {
    const engine::Size win = engine::Director::shared().getWinSize();
    const float w = win.width, h = win.height;

    ScreenKit::addFrame(this, "ui_bottom.png", {w / 2, 59}, 0);
    // Centred above the top edge, as on the other screens that use it.
    ScreenKit::addFrame(this, "ui_title.png", {w / 2, 1345}, 0);

    // Labels go in at z 1, above the menu at z 0.
    auto addLabel = [this](engine::LabelTTF* label, engine::Vec2 at) {
        label->setPosition(at);
        addChild(label, 1);
    };
    if (iTools::isEnglish) {
        addLabel(setLabelString("About", "", 60), {w / 2, h - 40});
        addLabel(setLabelString("Demov1.0.0", "", 60), {w / 2, h / 2 + 80});
    } else {
        addLabel(setLabelString("关于", "", 40), {w / 2, h - 50});
        // The 960-point box is top-aligned, so its centre sits far below the first line. With a
        // centred anchor and a window 960 high, the centre is at 280 and the text starts at 760.
        addLabel(engine::LabelTTF::create(kAboutText, "Arial", 30, engine::Size(500, 960), engine::HAlign::Center,
                                          engine::VAlign::Top),
                 {w / 2, h / 2 - 200});
    }

    auto* back = engine::MenuItemImage::create("back01.png", "back02.png",
                                               [this](engine::Node* sender) { backCallback(sender); });
    back->setPosition(80, 42);
    auto* menu = engine::Menu::create(back);
    // With the menu at the origin, the button's (80, 42) is also its place in the layer.
    menu->setPosition(0, 0);
    addChild(menu, 0);

    // GameScene::gameState (6) is not kept: nothing reads it.
    setKeypadEnabled(true);
    return true;
}

void AboutScene::touchesBegan(const std::vector<engine::Touch*>&) {}
void AboutScene::touchesMoved(const std::vector<engine::Touch*>&) {}

void AboutScene::keyBackClicked() { backCallback(this); }

void AboutScene::backCallback(engine::Node*) {
    ScreenKit::playClick();
    ScreenKit::leaveToRaceOrMenu(this, kLeaveFade);
}

engine::LabelTTF* AboutScene::setLabelString(const std::string& text, const std::string&, float size) {
    return engine::LabelTTF::create(text, "", size);
}

void AboutScene::setLabelAtlasString(const std::string& textZh, const std::string& textOther, engine::Vec2 position) {
    ScreenKit::setLabelAtlasString(this, textZh, textOther, position);
}
