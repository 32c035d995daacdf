/*
 * Builds the nodes menu screens share and starts their opening actions, keeping no state of its
 * own. Sprites come from addFrame, looping pictures from loopAnimation and straight travel from
 * slideIn; the top bar, currency panel and guide hand combine these. The caller keeps the returned
 * pointers for later updates, as with the counters and printAmount. Switches and amounts are read
 * from iTools and GameScene at the moment of the call, so a later change does not alter nodes
 * already built.
 */
#include "garage/ScreenKit.h"

#include <cstdio>

#include "frontend/MainMenuScene.h"
#include "race/GameScene.h"
#include "action/Actions.h"
#include "action/Animate.h"
#include "assets/AnimationSetLoader.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Transitions.h"
#include "app/iTools.h"
#include "scene/LabelAtlas.h"
#include "scene/LabelBMFont.h"
#include "scene/LabelTTF.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace ScreenKit {

using engine::Node;
using engine::Vec2;

// [SECTION] 1. Sounds
void playSound(const std::string& file) {
    // The switch is tested here so that playClick and direct callers obey it alike.
    if (iTools::isSound0) engine::AudioEngine::shared().playEffect(file);
}

void playClick() { playSound(kClickSound); }

// [SECTION] 2. Opening moves
void slideIn(Node* node, Vec2 from, Vec2 to, float seconds) {
    if (!node) return;
    // The start position is set before the action, so the travel begins at `from` wherever the
    // node stood.
    node->setPosition(from);
    node->runAction(engine::MoveTo::create(seconds, to));
}

void fadeInLater(Node* node, float delay, float fade) {
    if (!node) return;
    // The node starts hidden, so Show has to come between the delay and the fade; a fade on a node
    // still invisible would not be seen.
    node->setVisible(false);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create(),
                                             engine::FadeIn::create(fade)));
}

// Each move out is followed by its own move back, so the sum is zero and the node ends where it
// began. With kGarageBounce and axis (0, 1), y goes +10, -10, +5, -5, +2.5, -2.5 over 2 x (0.1 +
// 0.1 + 0.05) = 0.5 s.
engine::FiniteTimeAction* bounceAction(Vec2 axis, const Bounce& b) {
    auto out = [&](int i) { return engine::MoveBy::create(b.seconds[i], Vec2(axis.x * b.steps[i], axis.y * b.steps[i])); };
    auto back = [&](int i) {
        return engine::MoveBy::create(b.seconds[i], Vec2(-axis.x * b.steps[i], -axis.y * b.steps[i]));
    };
    return engine::Sequence::create(out(0), back(0), out(1), back(1), out(2), back(2));
}

void dropInWithBounce(Node* node, Vec2 from, Vec2 to, float seconds, const Bounce& bounce) {
    if (!node) return;
    node->setPosition(from);
    // One sequence makes the relative bounce wait for the absolute move; side by side, both would
    // change the position during the travel.
    node->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, to), bounceAction(Vec2(0, 1), bounce)));
}

engine::Sprite* addTopBar(Node* screen, const std::string& frameName, int z) {
    engine::Sprite* bar = addFrame(screen, frameName, Vec2(kTopBarX, kTopBarFromY), z);
    dropInWithBounce(bar, Vec2(kTopBarX, kTopBarFromY), Vec2(kTopBarX, kTopBarRestY), kTopBarDropSeconds);
    return bar;
}

// [SECTION] 3. Currency panel
namespace {
std::string amountText(int amount) {
    // The longest 32-bit int, -2147483648, takes 11 characters plus the terminator, so it fits.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", amount);
    return buf;
}

// The start is derived from the rest place: rest (135, 855) starts at (135, 1335). The shared
// distance and time make the panel fall as one block.
void dropToRest(Node* node, Vec2 rest) {
    slideIn(node, Vec2(rest.x, rest.y + kPanelDrop), rest, kPanelDropSeconds);
}

engine::Sprite* panelFrame(Node* screen, const char* frame, Vec2 rest, int z, const char* animation = nullptr) {
    engine::Sprite* s = addFrame(screen, frame, rest, z);
    // addFrame leaves the sprite at its rest place; this lifts it to the start of the drop. The
    // optional loop is a separate action, so it goes on after the landing.
    dropToRest(s, rest);
    if (animation) loopAnimation(s, animation);
    return s;
}

engine::LabelBMFont* panelCounter(Node* screen, int amount, Vec2 rest, int z) {
    engine::LabelBMFont* label = engine::LabelBMFont::create(amountText(amount), kPanelFont);
    // The zero x anchor pins the left edge, so a longer amount grows to the right, away from the
    // picture beside it.
    label->setAnchorPoint(Vec2(0, 0.8f));
    screen->addChild(label, z);
    dropToRest(label, rest);
    return label;
}
}  // namespace

CurrencyPanel addCurrencyPanel(Node* screen, int z) {
    CurrencyPanel panel;
    // A null screen gives back two null counters, which printAmount accepts.
    if (!screen) return panel;
    panelFrame(screen, "jinbi_kuang.png", Vec2(135, 855), z);
    panelFrame(screen, "jinbi_kuang.png", Vec2(404, 855), z);
    panelFrame(screen, "jinbi_shadow.png", Vec2(40, 851), z);
    panelFrame(screen, "zuanshi_shadow.png", Vec2(311, 851), z);
    panelFrame(screen, "jinbisao_01.png", Vec2(40, 851), z, "jinbi");
    panelFrame(screen, "zuanshisao_01.png", Vec2(311, 851), z, "zuanshi");
    panelFrame(screen, "jinbixing_01.png", Vec2(47, 870), z, "jinbishan");
    panelFrame(screen, "jinbixing_01.png", Vec2(24, 835), z, "jinbishan");
    panelFrame(screen, "zuashishan_01.png", Vec2(305, 836), z, "zuanshishan");
    panelFrame(screen, "zuashishan_01.png", Vec2(325, 870), z, "zuanshishan");
    // The amounts are printed once here; after moneys or baoshi changes, the screen has to call
    // printAmount with these labels.
    panel.coins = panelCounter(screen, GameScene::moneys, Vec2(80, 865), z);
    panel.diamonds = panelCounter(screen, GameScene::baoshi, Vec2(364, 865), z);
    return panel;
}

void printAmount(engine::LabelBMFont* label, int amount) {
    if (label) label->setString(amountText(amount));
}

// [SECTION] 4. Guided steps
engine::LayerColor* popGuideLayer(Node* screen, engine::LayerColor* guide, std::function<void()> next) {
    // A given guide is replayed and `screen` is then not used. Pass the returned layer back in for
    // the next step, or a second dimming layer is added.
    if (!guide) {
        if (!screen) return nullptr;
        guide = engine::LayerColor::create(engine::Color4{0, 0, 0, kGuideOpacity}, 540, 960);
        screen->addChild(guide, kGuideZ);
    }
    // A reused layer was left at scale 1 by its last pop, so it goes back to 0 to grow again.
    guide->setScale(0);
    auto pop = engine::ScaleTo::create(kGuidePopSeconds, 1);
    // An empty std::function throws when called, so it is kept out of the sequence.
    if (next)
        guide->runAction(engine::Sequence::create(pop, engine::CallFunc::create(std::move(next))));
    else
        guide->runAction(pop);
    return guide;
}

engine::MenuItemSprite* addGuideButton(Node* screen, const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, Vec2 position,
                                       std::function<void(Node*)> callback) {
    if (!screen) return nullptr;
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::createWithFrameNames(normal, pressed, disabled, std::move(callback));
    item->setPosition(position);
    engine::Menu* menu = engine::Menu::create(item);
    // With the menu at the origin, the item's position reads directly as screen coordinates.
    menu->setPosition(Vec2(0, 0));
    screen->addChild(menu, kGuideZ);
    return item;
}

engine::Sprite* addGuideHand(Node* screen, Vec2 position) {
    engine::Sprite* hand = addFrame(screen, kGuideHandFrame, position, kGuideHandZ);
    loopAnimation(hand, kGuideHandAnimation);
    return hand;
}

void showGuideHand(engine::Sprite* hand, Vec2 position) {
    if (!hand) return;
    hand->setPosition(position);
    hand->setVisible(true);
}

void setItemsEnabled(std::initializer_list<engine::MenuItem*> items, bool enabled) {
    for (engine::MenuItem* item : items)
        if (item) item->setEnabled(enabled);
}

// [SECTION] 5. Label helpers
engine::LabelTTF* setLabelString(const std::string& chinese, const std::string& other, float size,
                                 const std::string& font) {
    // Any value but 0 picks the second text. The label has no parent yet; the caller places and
    // adds it.
    return engine::LabelTTF::create(iTools::isEnglish == 0 ? chinese : other, font, size);
}

Node* setLabelAtlasString(Node* screen, const std::string& chinese, const std::string& other, Vec2 position) {
    if (!screen) return nullptr;
    Node* label;
    if (iTools::isEnglish == 0)
        label = engine::LabelTTF::create(chinese, kAtlasTextFont, kAtlasTextSize);
    else
        label = engine::LabelAtlas::create(other, kAtlasMap, kAtlasCellWidth, kAtlasCellHeight, kAtlasFirstChar);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(position);
    screen->addChild(label);
    return label;
}

// [SECTION] 6. Small helpers
bool loopAnimation(Node* node, const std::string& name) {
    if (!node) return false;
    engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(name);
    // A missing animation leaves here, before RepeatForever is built around null.
    if (!a) return false;
    node->runAction(engine::RepeatForever::create(a));
    return true;
}

engine::Sprite* addFrame(Node* parent, const std::string& frameName, Vec2 position, int z) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frameName);
    s->setPosition(position);
    // Without a parent nothing in the tree holds the autoreleased sprite, so the caller must add
    // or retain it in the same frame.
    if (parent) parent->addChild(s, z);
    return s;
}

engine::Menu* addScreenMenu(Node* screen, const std::vector<engine::MenuItem*>& items, int z) {
    // Null items are dropped into a filtered copy, so the menu is made from real items only.
    std::vector<engine::MenuItem*> present;
    for (engine::MenuItem* item : items)
        if (item) present.push_back(item);
    engine::Menu* menu = engine::Menu::createWithArray(present);
    menu->setPosition(Vec2(0, 0));
    if (screen) screen->addChild(menu, z, kScreenMenuTag);
    return menu;
}

void replaceWithFade(engine::Scene* scene, float seconds) {
    if (!scene) {
        engine::logLine("screen kit: no scene to fade to; the screen stays");
        return;
    }
    engine::Director::shared().replaceScene(engine::TransitionFade::create(seconds, scene));
}

void leaveToRaceOrMenu(Node* screen, float menuFade) {
    engine::Director& director = engine::Director::shared();
    // Both conditions must hold for the pop; if either fails, the main menu replaces the screen.
    // The pop path uses `screen` directly, so it must be a real node there, while the fade path
    // ignores it.
    if (GameScene::intoGame && director.sceneStackSize() > 0) {
        // Popping ends this scene at once: keep the screen alive until the frame ends.
        screen->retain();
        screen->autorelease();
        director.popScene();
        GameScene::isPause = true;
        return;
    }
    director.replaceScene(engine::TransitionFade::create(menuFade, MainMenuScene::scene()));
}

}  // namespace ScreenKit
