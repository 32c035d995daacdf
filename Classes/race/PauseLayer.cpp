/*
 * Shows the pause overlay and carries out its choices. The layer is built once, hidden, with the
 * scene, and open() reveals it. The three choice buttons go through choose(), which locks the
 * menu, stores the choice and waits kChoiceDelay before callKai() acts on it. Continue hides the
 * overlay and wakes the race layer, while the other two replace the whole scene. The sound and
 * music buttons act at once and share their state with the rest of the game through iTools.
 */
#include "race/PauseLayer.h"

#include "garage/ScreenFactory.h"

#include "garage/BuyGood.h"
#include "race/GameScene.h"
#include "garage/HeroType.h"
#include "app/Shop.h"
#include "action/Actions.h"
#include "assets/SpriteFrame.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/TouchDispatcher.h"
#include "core/Transitions.h"
#include "app/iTools.h"
#include "garage/ScreenKit.h"

namespace {
const char* const kFrameList = "pause.plist";

// The callback keeps a bare pointer to the overlay, so an item must not outlive it; here the items
// sit in the overlay's own menu.
engine::MenuItemSprite* button(const char* normal, const char* pressed, PauseLayer* self,
                               void (PauseLayer::*fn)(engine::Node*), engine::Vec2 at) {
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::createWithFrameNames(normal, pressed, "", [self, fn](engine::Node* s) { (self->*fn)(s); });
    item->setPosition(at);
    return item;
}

engine::Sprite* offMark(engine::Vec2 at, bool shown) {
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("turn_off.png");
    mark->setPosition(at);
    mark->setVisible(shown);
    return mark;
}
}  // namespace

PauseLayer* PauseLayer::create() { return createScreenLayer(new PauseLayer()); }

bool PauseLayer::init() {
    engine::SpriteFrameCache::shared().addFramesFromFile(kFrameList);
    const engine::Size win = engine::Director::shared().getWinSize();

    dim = engine::LayerColor::create(engine::Color4{0, 0, 0, 200}, win.width, win.height);
    addChild(dim, -1);
    board = engine::Sprite::createWithSpriteFrameName("pause_board.png");
    board->setPosition(267, 524);
    addChild(board);

    continueItem = button("continue01.png", "continue02.png", this, &PauseLayer::callbackPlay, {262, 600});
    restartItem = button("restart01.png", "restart02.png", this, &PauseLayer::callbackreplay, {262, 477});
    menuItem = button("menu01.png", "menu02.png", this, &PauseLayer::callbackBack, {262, 356});
    soundItem = button("sound_button01.png", "sound_button02.png", this, &PauseLayer::callOpenSound, {153, 215});
    musicItem = button("music_button01.png", "music_button02.png", this, &PauseLayer::callOpenMusic, {376, 215});
    menu = engine::Menu::create(continueItem, restartItem, soundItem, musicItem, menuItem);
    // With the menu at the origin, the item positions above are also positions in this layer.
    menu->setPosition(0, 0);
    addChild(menu);

    // The marks take their state from the switches once, here; afterwards this class changes them
    // only in the two switch callbacks.
    soundOffMark = offMark({122, 204}, iTools::isSound0 == 0);
    addChild(soundOffMark);
    musicOffMark = offMark({398, 204}, iTools::isMusic2 == 0);
    addChild(musicOffMark);

    setTouchEnabled(true);
    return true;
}

void PauseLayer::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addTargetedDelegate(this, getTouchPriority(), true);
}

// Swings the scale in three shrinking steps (1.05, 1.025, 1.0125) over 0.35 seconds and ends at
// exactly 1, so a node with another resting scale would lose it. The tag lets a new pulse stop a
// running one, so two never fight over the scale.
void PauseLayer::runPulse(engine::Node* node) {
    node->stopActionByTag(kPulseActionTag);
    engine::Action* pulse = engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.05f), engine::ScaleTo::create(0.1f, 1), engine::ScaleTo::create(0.05f, 1.025f),
        engine::ScaleTo::create(0.05f, 1), engine::ScaleTo::create(0.025f, 1.0125f), engine::ScaleTo::create(0.025f, 1));
    pulse->setTag(kPulseActionTag);
    node->runAction(pulse);
}

void PauseLayer::open() {
    setVisible(true);
    // The buttons are children of the menu, so they pulse together with it and not one by one.
    for (engine::Node* child : getChildren()) runPulse(child);
}

// [SECTION] Buttons
void PauseLayer::callbackPlay(engine::Node*) { choose(kContinue); }
void PauseLayer::callbackreplay(engine::Node*) { choose(kRestart); }
void PauseLayer::callbackBack(engine::Node*) { choose(kMenu); }

void PauseLayer::choose(int which) {
    // A second press inside the wait would carry out a second choice.
    if (choosing_) return;
    // Released only by continue in callKai(); after restart or menu it stays set, because the
    // scene is on its way out.
    choosing_ = true;
    menu->setEnabled(false);
    ScreenKit::playClick();
    for (engine::Node* child : getChildren()) runPulse(child);
    choice = which;
    // The wait is an action of this layer, so it needs the layer's actions to keep running while
    // the race is halted.
    runAction(engine::Sequence::create(engine::DelayTime::create(kChoiceDelay),
                                       engine::CallFunc::create([this](engine::Node* n) { callKai(n); })));
}

void PauseLayer::callKai(engine::Node*) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (choice == kContinue) {
        setVisible(false);
        // Unlocked before the race layer is looked up, so the overlay can be used again even when
        // none is found.
        choosing_ = false;
        menu->setEnabled(true);
        GameScene* race = GameScene::raceOf(this);
        if (!race) {
            engine::logLine("pause overlay: no race layer to continue");
        } else {
            race->isStarted = true;
            race->gameSaneryi();
            race->pauseMenu->setTouchEnabled(true);
            race->rightButton->setEnabled(false);
            race->leftButtonItem->setEnabled(false);
        }
        audio.resumeBackgroundMusic();
        return;
    }
    if (iTools::isMusic2) audio.stopBackgroundMusic();
    Shop::saveToRMS_isBuy(0);
    // Continue has returned by now, so anything but kRestart leads to the HeroType scene; a
    // restart passes through the BuyGood scene first.
    engine::Scene* next = choice == kRestart ? BuyGood::scene() : HeroType::scene();
    engine::Director::shared().replaceScene(engine::TransitionFade::create(kLeaveFade, next));
}

// [SECTION] Switches
void PauseLayer::callOpenSound(engine::Node*) {
    // Zero means off and any other value on: a stored 5 counts as on, so the press makes it 0 and
    // shows the mark.
    const bool on = iTools::isSound0 == 0;
    soundOffMark->setVisible(!on);
    iTools::isSound0 = on ? 1 : 0;
    Shop::saveToRMS_isBuy(0);
}

void PauseLayer::callOpenMusic(engine::Node*) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    const bool on = iTools::isMusic2 == 0;
    musicOffMark->setVisible(!on);
    if (on) {
        int track = GameScene::bgID;
        // bgID is shared and may hold any number, so it is bounded before it indexes the three
        // tracks: 3 is logged and plays track 0, while bgID itself stays 3.
        if (track < 0 || track > 2) {
            engine::logLine("pause overlay: music track %d is out of range, track 0 is used", track);
            track = 0;
        }
        audio.playBackgroundMusic(GameScene::kMusicTracks[track], true);
    } else {
        audio.stopBackgroundMusic();
    }
    iTools::isMusic2 = on ? 1 : 0;
    Shop::saveToRMS_isBuy(0);
}
