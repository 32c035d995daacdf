// Index: Date / Construction / Title and bubbles / Buttons / Settings panel / Input /
//        Progress (saved in good_rms)
#include "frontend/MainMenuScene.h"

#include <climits>
#include <ctime>

#include "frontend/AboutScene.h"
#include "garage/BuyGood.h"
#include "frontend/Chengjiu.h"
#include "race/GameScene.h"
#include "frontend/HelpScene.h"
#include "garage/HeroType.h"
#include "garage/ScreenFactory.h"
#include "garage/ScreenKit.h"
#include "app/Shop.h"
#include "action/Actions.h"
#include "assets/AnimationSetLoader.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "app/Activity.h"
#include "core/Director.h"
#include "core/Transitions.h"
#include "core/TouchDispatcher.h"
#include "app/iTools.h"

namespace {

constexpr float kBubbleX[MainMenuScene::kBubbleCount] = {10, 160, 310, 460};
// Emitters are created at the first height and moved to the second, 100 higher, on their first
// reposition.
constexpr float kBubbleStartY = 960, kBubbleMoveY = 1060;
// Smaller than the 150 between neighbouring columns, so an offset below 120 keeps each emitter
// clear of the next one's range: the first column stays under 130 and the second begins at 160.
constexpr int kBubbleSpread = 120;

MainMenuScene::LocalDate deviceDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    // The C library counts years from 1900 and months from 0, so both are shifted to calendar
    // numbers; the day of the month already starts at 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

MainMenuScene::DateSource& dateSource() {
    // A static inside the function is built on first use, so it is ready no matter when the first
    // caller arrives. It is returned by reference so that setDateSource can replace it in place.
    static MainMenuScene::DateSource source = deviceDate;
    return source;
}

// The screens the menu opens through a fade; a null scene keeps the menu.
engine::Scene* helpScreen() { return HelpScene::scene(); }
engine::Scene* aboutScreen() { return AboutScene::scene(); }
engine::Scene* achievementsScreen() { return Chengjiu::scene(); }

// The click has already sounded when this runs; a null scene is only logged and the menu carries
// on.
void replaceWithFadeOrStay(engine::Scene* next, const char* what) {
    if (!next) {
        engine::logLine("main menu: the %s screen is not built; staying", what);
        return;
    }
    engine::Director::shared().replaceScene(engine::TransitionFade::create(MainMenuScene::kLeaveFade, next));
}

void playMenuMusic() {
    engine::AudioEngine::shared().playBackgroundMusic(MainMenuScene::kMusic, true);
}

// A button of two frame pictures calling a member of the menu.
engine::MenuItemSprite* button(MainMenuScene* menu, const char* normal, const char* pressed, engine::Vec2 at,
                               void (MainMenuScene::*callback)(engine::Node*)) {
    // The callback holds a plain pointer to the menu screen. The items are placed in that screen's
    // own node tree, and must not be kept in use after the screen is gone.
    auto* item = engine::MenuItemSprite::createWithFrameNames(
        normal, pressed, "", [menu, callback](engine::Node* sender) { (menu->*callback)(sender); });
    item->setPosition(at);
    return item;
}

}  // namespace

// [SECTION] Date

void MainMenuScene::setDateSource(DateSource source) { dateSource() = source ? std::move(source) : deviceDate; }

MainMenuScene::LocalDate MainMenuScene::today() { return dateSource()(); }

int MainMenuScene::getGameTime() {
    int day = today().day;
    // Forces the day into 1 to 31 whatever the date source returns: 0 becomes 1 and 40 becomes 31.
    // countDay therefore never stores 0 as a day.
    return day < 1 ? 1 : day > 31 ? 31 : day;
}

void MainMenuScene::countDay() {
    int day = getGameTime();
    // Zero means no day has been counted yet. A first visit on day 14 gives gameDay 1 and dangday
    // 14; another on day 14 changes nothing; one on day 15 gives gameDay 2.
    if (gameDay == 0) {
        gameDay = 1;
        dangday = day;
    } else if (day != dangday) {
        // Stops at the largest int instead of overflowing. A differing day adds one, however many
        // days lie between the visits.
        if (gameDay < INT_MAX) ++gameDay;
        dangday = day;
    }
}

// [SECTION] Construction

engine::Scene* MainMenuScene::scene() { return wrapInScene(MainMenuScene::create()); }

MainMenuScene* MainMenuScene::create() { return createScreenLayer(new MainMenuScene()); }

MainMenuScene::MainMenuScene() {
    // The key handler and the music are set up in the constructor, so both are under way before
    // init builds the picture.
    setKeypadEnabled(true);
    if (iTools::isMusic2) {
        engine::AudioEngine::shared().preloadBackgroundMusic(kMusic);
        playMenuMusic();
    }
}

MainMenuScene::~MainMenuScene() { setKeypadEnabled(false); }

// Found by tag on each call instead of being stored, so it gives null until init has added the
// menu. Callers check for that.
engine::Menu* MainMenuScene::buttons() const { return dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag)); }

bool MainMenuScene::init() {
    frameCount = 0;
    panelOpen = false;
    GameScene::isDIanhua = 0;
    countDay();
    // Marks that no race is waiting underneath, so a help screen opened from this menu returns to
    // a menu and not to a race.
    GameScene::intoGame = 0;

    const engine::Size win = engine::Director::shared().getWinSize();
    const float w = win.width, h = win.height;

    auto* backdrop = engine::Sprite::create(kBackdropFile);
    backdrop->setPosition(w / 2, h / 2);
    addChild(backdrop, 0, kBackdropTag);

    auto* boat = ScreenKit::addFrame(this, "fengmian-chuan_01a.png", {w / 2, h / 2 - 60}, 0);
    ScreenKit::loopAnimation(boat, "fengsai");

    title = ScreenKit::addFrame(this, "ban5.png", {w / 2, h + 500}, 1);
    // The title starts 500 above the top edge and drops in within 0.8 seconds. callzi is chained
    // behind the drop so that the endless animations begin only once it has landed.
    title->runAction(engine::Sequence::create(engine::MoveTo::create(0.8f, {w / 2, h / 2 + 200}),
                                              engine::CallFunc::create([this](engine::Node* n) { callzi(n); })));

    playItem = button(this, "fengmian (17).png", "fengmian (19).png", {271, 117}, &MainMenuScene::callbackPlayer);
    auto* help = button(this, "fengmian (18).png", "fengmian (20).png", {55, 48}, &MainMenuScene::callbackHelp);
    auto* settings = button(this, "fengmian (1).png", "fengmian (14)fengmian (14).png", {55, 144},
                            &MainMenuScene::callbackShezhi);
    auto* exitItem = button(this, "ban7.png", "ban8.png", {60, h - 57}, &MainMenuScene::callbackExit);
    auto* about = button(this, "fengmian (10).png", "gantan.png", {485, 48}, &MainMenuScene::callbackAbout);
    auto* achievements = button(this, "ach01.png", "ach02.png", {485, 160}, &MainMenuScene::callbackChengjiu);
    auto* more = button(this, "more (1).png", "more (2).png", {w - 50, h / 2 - 180}, &MainMenuScene::callbackMore);

    // The panel goes in before the buttons so they draw over it.
    auto* panel = engine::LayerColor::create(engine::Color4{0, 0, 0, 0}, 100, 250);
    panel->setPosition(12, 160);
    addChild(panel, 0);
    settingPanel = panel;
    auto* panelBack = engine::Sprite::createWithSpriteFrameName("setting-bg.png");
    panelBack->setAnchorPoint({0, 0});
    panelBack->setPosition(0, -50);
    panel->addChild(panelBack);
    // These two switches go into a menu of their own inside the panel. They have to stay usable
    // while the panel is open, when the main menu is disabled.
    auto* sound = button(this, "sound02_01.png", "sound02_02.png", {42, 176}, &MainMenuScene::callOpenSound);
    auto* music = button(this, "music02_01.png", "music02_02.png", {42, 76}, &MainMenuScene::callOpenMusic);
    switches = engine::Menu::create(sound, music);
    switches->setPosition(0, 0);
    panel->addChild(switches);
    soundMark = ScreenKit::addFrame(panel, "jinzhi.png", {42, 176});
    musicMark = ScreenKit::addFrame(panel, "jinzhi.png", {42, 96});
    soundMark->setVisible(false);
    musicMark->setVisible(false);

    auto* menu = engine::Menu::create(playItem, help, settings, exitItem, about, achievements, more);
    menu->setPosition(0, 0);
    menu->setAnchorPoint({1, 1});
    addChild(menu, kMenuZ, kMenuTag);
    // The buttons begin at double size, hold for 0.2 seconds and shrink to normal in another 0.5,
    // so the menu settles 0.7 seconds after it appears.
    menu->setScale(2);
    menu->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.5f, 1)));

    // Children are laid out at their open positions and then lowered by the slide distance, so the
    // opening move brings them exactly back. This must follow the last addition to the panel; a
    // child added later would end up too high by that distance.
    for (engine::Node* child : panel->getChildren())
        child->setPosition(child->getPosition() + engine::Vec2(0, -kPanelSlide));

    // A mark means "off", hence the negation. The same rule holds in the two switch callbacks.
    soundMark->setVisible(!iTools::isSound0);
    musicMark->setVisible(!iTools::isMusic2);
    panel->setVisible(false);

    setTouchMode(engine::TouchMode::OneByOne);
    setTouchEnabled(true);

    for (int i = 0; i < kBubbleCount; ++i) {
        bubbles[i] = engine::ParticleSystem::create(kBubbleFile);
        bubbles[i]->setPosition(kBubbleX[i], kBubbleStartY);
        addChild(bubbles[i], kBubbleZ);
    }

    schedule("step", [this](float dt) { step(dt); });
    return true;
}

// [SECTION] Title and bubbles

void MainMenuScene::callzi(engine::Node*) {
    if (title)
        title->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.8f), engine::ScaleTo::create(0.4f, 1.0f))));
    if (playItem) {
        // The rocking swings between -2.5 and 2.5 degrees, 1.5 seconds each way. Starting it at
        // -2.5 makes the first swing as wide as the later ones.
        playItem->setRotation(-2.5f);
        playItem->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::RotateTo::create(1.5f, 2.5f), engine::RotateTo::create(1.5f, -2.5f))));
    }
}

void MainMenuScene::step(float) {
    ++frameCount;
    // Counts frames, not seconds, so how often the bubbles jump depends on the frame rate.
    if (frameCount % kBubbleFrames != 0) return;
    for (int i = 0; i < kBubbleCount; ++i) {
        if (bubbles[i])
            bubbles[i]->setPosition(kBubbleX[i] + static_cast<float>(engine::randomBelow(kBubbleSpread)),
                                    kBubbleMoveY);
    }
}

// [SECTION] Buttons

void MainMenuScene::callbackPlayer(engine::Node*) {
    ScreenKit::playClick();
    // Set before HeroType::scene() is called, so the boat selection is built with type 0 instead
    // of the one last chosen.
    HeroType::heroType = 0;
    engine::Director::shared().replaceScene(HeroType::scene());
}

void MainMenuScene::callbackHelp(engine::Node*) {
    ScreenKit::playClick();
    replaceWithFadeOrStay(helpScreen(), "help");
}

void MainMenuScene::callbackAbout(engine::Node*) {
    ScreenKit::playClick();
    replaceWithFadeOrStay(aboutScreen(), "about");
}

void MainMenuScene::callbackChengjiu(engine::Node*) {
    ScreenKit::playClick();
    replaceWithFadeOrStay(achievementsScreen(), "achievements");
}

void MainMenuScene::callbackShop(engine::Node*) {
    ScreenKit::playClick();
    replaceWithFadeOrStay(BuyGood::scene(), "item shop");
}

void MainMenuScene::callShow1(engine::Node*) {
    // Leads to the same screen as the play button, but slides in from the right, makes no click
    // and leaves heroType as it was.
    engine::Director::shared().replaceScene(engine::TransitionSlideIn::create(
        kLeaveFade, HeroType::scene(), engine::TransitionSlideIn::From::Right));
}

void MainMenuScene::callbackExit(engine::Node*) {
    ScreenKit::playClick();
    gameYidongExit();
}

void MainMenuScene::callbackMore(engine::Node*) {
    ScreenKit::playClick();
    jGameMoreGame();
}

void MainMenuScene::gameYidongExit() { Activity::current().exitGame(); }

void MainMenuScene::jGameMoreGame() { Activity::current().moreGame(); }

// [SECTION] Settings panel

void MainMenuScene::callbackShezhi(engine::Node*) {
    // The slide is a relative move, so running it twice would push the children too far. The
    // panelOpen check keeps opening and closing strictly in turn.
    if (panelOpen || !settingPanel) return;
    settingPanel->setVisible(true);
    panelOpen = true;
    for (engine::Node* child : settingPanel->getChildren())
        child->runAction(engine::MoveBy::create(kPanelSlideSeconds, {0, kPanelSlide}));
    // Keeps the main buttons from reacting while the panel is open; closePanel enables them again.
    if (engine::Menu* menu = buttons()) menu->setEnabled(false);
}

void MainMenuScene::closePanel() {
    if (!panelOpen || !settingPanel) return;
    panelOpen = false;
    // The exact opposite of the opening move, so the children return to their lowered places ready
    // for the next opening. The panel node itself does not move.
    for (engine::Node* child : settingPanel->getChildren())
        child->runAction(engine::MoveBy::create(kPanelSlideSeconds, {0, -kPanelSlide}));
    if (engine::Menu* menu = buttons()) menu->setEnabled(true);
}

void MainMenuScene::callOpenMusic(engine::Node*) {
    // Mark, playback and flag change together. The flag is flipped last, since the branch was
    // chosen by its old value.
    if (iTools::isMusic2) {
        if (musicMark) musicMark->setVisible(true);
        engine::AudioEngine::shared().stopBackgroundMusic(true);
        iTools::isMusic2 = 0;
    } else {
        if (musicMark) musicMark->setVisible(false);
        playMenuMusic();
        iTools::isMusic2 = 1;
    }
    // Comes after the flag has changed, so that a save reading it picks up the new setting.
    Shop::saveToRMS_isBuy(0);
}

void MainMenuScene::callOpenSound(engine::Node*) {
    // Only the mark and the flag change; unlike the music switch, nothing that is already playing
    // is stopped here.
    if (iTools::isSound0) {
        if (soundMark) soundMark->setVisible(true);
        iTools::isSound0 = 0;
    } else {
        if (soundMark) soundMark->setVisible(false);
        iTools::isSound0 = 1;
    }
    Shop::saveToRMS_isBuy(0);
}

// [SECTION] Input

void MainMenuScene::registerWithTouchDispatcher() {
    // Registers for single touches and swallows those it claims, so they go no further to
    // receivers behind this layer.
    engine::TouchDispatcher::shared().addTargetedDelegate(this, getTouchPriority(), true);
}

// Claiming each touch is what makes touchEnded arrive, and with it the closing of the panel.
bool MainMenuScene::touchBegan(engine::Touch*) { return true; }

// A touch that reaches this layer closes the panel when it is lifted; with the panel already
// closed, closePanel returns at once.
void MainMenuScene::touchEnded(engine::Touch*) { closePanel(); }

// The key closes an open panel and does nothing else; leaving the game goes through the exit
// button.
void MainMenuScene::keyBackClicked() { closePanel(); }

// [SECTION] Progress (saved in good_rms)
// Initial values, written only here; keep them constant initialisers (Shop
// copies them before main for resetProgressToDefaults).
int MainMenuScene::gameDay = 0;
// Starts at 0, a value getGameTime cannot return, and is first filled when countDay starts the
// count.
int MainMenuScene::dangday = 0;
