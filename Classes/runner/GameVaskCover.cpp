/*
 * Lays out the title cover and routes its buttons and the Back key. The visibility of an off
 * picture is the live state of its switch: onOff flips it, writes the key from it and then starts
 * or stops the sound. start hands over to the stage choice found through the parent scene and
 * leaves the menu disabled until setMenuEnabled(true) is called from outside. setWindowEnable
 * works separately, on the single buttons and on the flags that the Back key checks.
 */
#include "runner/GameVaskCover.h"

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/KeyValueStore.h"
#include "garage/ScreenFactory.h"
#include "runner/GameBigScene.h"
#include "runner/GameStageFirst.h"
#include "runner/Pay.h"
#include "runner/RunnerState.h"
#include "runner/VaskSceneShop.h"

namespace {

constexpr const char* kFrameLists[] = {"mao.plist", "highlight.plist"};
constexpr const char* kBackground = "mainBackground.jpg";
constexpr const char* kTitle = "titlemenu.png";
const engine::Vec2 kTitlePosition(450, 80);
const engine::Vec2 kStartPosition(120, 230);
const engine::Vec2 kMusicPosition(100, 100);
const engine::Vec2 kMenuPosition(0.5f, 0.5f);

}  // namespace

GameVaskCover* GameVaskCover::create() { return createScreenLayer(new GameVaskCover()); }

bool GameVaskCover::init() {
    windowDisabled_ = windowDisabledToo_ = false;
    setKeypadEnabled(true);
    for (const char* list : kFrameLists) engine::SpriteFrameCache::shared().addFramesFromFile(list);
    setTag(kTag);
    store_ = &engine::KeyValueStore::shared();

    engine::Sprite* background = engine::Sprite::create(kBackground);
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background);
    engine::Node* holder = engine::Node::create();
    holder->setPosition(0, 0);

    startItem_ = engine::MenuItemImage::create("startMenu.png", "startMenuLock.png", "startMenuLock.png",
                                               [this](engine::Node* sender) { start(sender); });
    startItem_->setPosition(kStartPosition);
    // Both pictures are the same because the off state is drawn by the musicOff_ child added on
    // top.
    musicItem_ = engine::MenuItemImage::create("musicOn.png", "musicOn.png",
                                               [this](engine::Node* sender) { onOff(sender); });
    musicItem_->setPosition(kMusicPosition);

    musicOff_ = engine::Sprite::create("musicOff.png");
    musicOff_->setAnchorPoint(engine::Vec2(0, 0));
    musicOff_->setPosition(0, 0);
    musicOff_->setVisible(!store_->getBool(kKeyIsMusicOn, kMusicOnAbsent));
    musicItem_->addChild(musicOff_, kSwitchOffZ);

    menu_ = engine::Menu::create(startItem_, musicItem_);
    menu_->setPosition(kMenuPosition);
    // kMenuZ ranks the menu only among the holder's children, not against the background or the
    // title.
    holder->addChild(menu_, kMenuZ);
    addChild(holder);

    engine::Sprite* title = engine::Sprite::create(kTitle);
    title->setPosition(kTitlePosition);
    addChild(title);
    setKeypadEnabled(true);
    return true;
}

// ---- Buttons and keys ---------------------------------------------------------

void GameVaskCover::start(engine::Node*) {
    playRunnerEffect(kHomeClick);
    // Disabled before the choice opens, so a second press cannot start it again; the choice's
    // return button enables it once more.
    setMenuEnabled(false);
    engine::logLine("GameCoverLayer start");
    auto* home = dynamic_cast<GameBigScene*>(getParent());
    GameStageFirst* choice = home ? home->stageChoice() : nullptr;
    if (!choice) return;
    // The choice waits at x 800 after its own init, so it has to be placed before its pop-in can
    // be seen.
    choice->setPosition(0, 0);
    choice->showChoose();
}

void GameVaskCover::onOff(engine::Node* sender) {
    playRunnerEffect(kHomeClick);
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (sender && sender == musicItem_) {
        musicOff_->setVisible(!musicOff_->isVisible());
        // Read after the flip: a visible off picture is hidden, on becomes true, the key is stored
        // as true and the music starts looping.
        const bool on = !musicOff_->isVisible();
        store_->setBool(kKeyIsMusicOn, on);
        if (on)
            audio.playBackgroundMusic(kMusic, true);
        else
            audio.stopBackgroundMusic();
    } else if (sender && sender == soundItem_ && soundOff_) {
        soundOff_->setVisible(!soundOff_->isVisible());
        const bool on = !soundOff_->isVisible();
        store_->setBool(kKeyIsSoundOn, on);
        if (on)
            audio.playEffect(kSoundOnEffect);  // the confirmation plays whatever the key read before
        else
            audio.stopAllEffects();
    }
}

void GameVaskCover::keyBackClicked() {
    playRunnerEffect(kHomeClick);
    // The click above has already sounded, so a Back press that is ignored here is still heard.
    if (windowDisabled_ || windowDisabledToo_) return;
    engine::logLine("pay---->click cExitGame");
    exitGame();
}

// Buttons that were not made are skipped. The menu's own switch is left alone, so after start has
// disabled the menu, setWindowEnable(true) does not bring it back.
void GameVaskCover::setWindowEnable(bool enable) {
    for (engine::MenuItemSprite* item : {startItem_, musicItem_, soundItem_, thirdItem_}) {
        if (item) item->setEnabled(enable);
    }
    windowDisabled_ = windowDisabledToo_ = !enable;
}

// Switches the menu as a whole and leaves the window-disabled flags as they are, so the Back key
// is not affected; a call before init has made the menu does nothing.
void GameVaskCover::setMenuEnabled(bool enabled) {
    if (menu_) menu_->setEnabled(enabled);
}

// ---- Bound to nothing -----------------------------------------------------------

void GameVaskCover::showShop(engine::Node*) {
    playRunnerEffect(kHomeClick);
    engine::Scene* shop = VaskSceneShop::getShopScene();
    if (shop) engine::Director::shared().pushScene(shop);
}

void GameVaskCover::moregames(engine::Node*) { Pay::getInstance()->cMoreGame(); }

// Plays the click and leaves the music and its switch alone.
void GameVaskCover::stop(engine::Node*) { playRunnerEffect(kHomeClick); }
