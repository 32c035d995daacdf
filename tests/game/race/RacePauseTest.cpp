// Pausing a running race: the three overlay pauses, the Back key's guard,
// the overlay's continue, restart, menu and switches, one action per choice,
// the tutorial's pause and resume, and the pause on return to the foreground.
#include <algorithm>
#include <string>
#include <vector>

#include "garage/BuyGood.h"
#include "Harness.h"
#include "race/PauseLayer.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "RaceFixture.h"
#include "action/Actions.h"
#include "common/AppShell.h"
#include "core/EventQueue.h"
#include "core/TouchDispatcher.h"
#include "core/Transitions.h"
#include "scene/Menu.h"

using Kind = engine::RecordingAudioBackend::Kind;

namespace {

// Drives a running race through taps, key presses and counted frames, and checks what each kind of
// pause stops and what each way out starts again. The fixture opens a race past its start
// countdown, plants nodes at several depths and finds the pause overlay by its tag. A test then
// pauses, lets the pulse finish, clears the recorded audio calls and presses an overlay button.
// The choice is carried out 0.35 s later, and a continue adds its own countdown on top, so the
// frame counts below decide which side of each deadline is checked. Race state lives partly in
// static GameScene and iTools fields, so tests that loop over cases rebuild the fixture for each
// one.
constexpr int kRaceStartFrames = 210;   // the race-start countdown
constexpr int kChoiceFrames = 20;       // frames after the press's own frame
constexpr int kResumeFrames = 111;      // the resume countdown, 1.85 s
constexpr int kFadeFrames = 30;         // the 0.5 s fade
const char* const kClick = "Sound/MouseClick.ogg";

}  // namespace

// A race past its start countdown, with an enemy boat and a flag pole on the
// water (each with a child) and a probe moving on the race layer.
class RacePause : public OpenRaceFixture {
protected:
    // Owned by the scene and looked up again by each SetUp; the pointer is stale once the scene is
    // torn down.
    PauseLayer* overlay = nullptr;
    // Moves 60 points a second, one a frame, so even a single frame of unfrozen race shows in its
    // position.
    engine::Node* probe = nullptr;
    // Sits one level below the race layer's children, where a freeze that stops at direct children
    // would miss it.
    engine::Node* enemyChild = nullptr;
    engine::Node* poleChild = nullptr;

    void SetUp() override {
        RaceFixture::SetUp();
        openRace();
        // A fatal assertion inside openRace leaves that function alone, so SetUp has to stop here
        // itself before it uses the race.
        if (HasFatalFailure()) return;
        overlay = dynamic_cast<PauseLayer*>(
            engine::Director::shared().getRunningScene()->getChildByTag(GameScene::kPauseOverlayTag));
        ASSERT_NE(overlay, nullptr);
        tick(kRaceStartFrames);
        // The enabled pause menu is the sign that the start countdown is over; the Back key and
        // the pause button depend on it.
        ASSERT_TRUE(race->pauseMenu->isEnabled());

        Platform* enemy = Platform::platformWithSpriteFrameName("bramvelx6.png");
        enemyChild = engine::Sprite::createWithSpriteFrameName("dfg.png");
        enemy->addChild(enemyChild);
        race->addChild(enemy, 3);
        // The boat is both a child of the layer and an entry in the race's own array, as is the
        // pole below, so the race handles them along with its own.
        race->platformArray.add(enemy);
        Qizi* pole = Qizi::QiziWithSpriteFrameName("dfg.png");
        poleChild = engine::Sprite::createWithSpriteFrameName("dfg.png");
        pole->addChild(poleChild);
        race->addChild(pole, 3);
        race->qiziArray.add(pole);
        probe = engine::Node::create();
        race->addChild(probe);
        probe->runAction(engine::RepeatForever::create(engine::MoveBy::create(1, engine::Vec2(60, 0))));
        tick(1);
        // Drops the sounds of the race start, so each test compares only the calls made after this
        // point.
        audio().clear();
    }

    // Gathers the nodes whose paused flag a freeze must set: the race, its direct children, the
    // player's boat's children, and the deeper or separately held nodes by name. The list is
    // rebuilt on each call because children come and go as the race runs.
    std::vector<engine::Node*> frozenSet() const {
        std::vector<engine::Node*> out{race};
        for (engine::Node* n : race->getChildren()) out.push_back(n);
        for (engine::Node* n : GameScene::bird0->getChildren()) out.push_back(n);
        out.push_back(enemyChild);
        out.push_back(poleChild);
        out.insert(out.end(), {race->skillReadyGlow, race->comboGlow, race->sideFlashes[0], race->sideFlashes[1],
                               race->screenEffect});
        return out;
    }

    // Uses EXPECT, not ASSERT, so one run names every node that was missed.
    void expectFrozen(const std::string& why) {
        for (engine::Node* n : frozenSet()) EXPECT_TRUE(n->isPaused()) << why << ": " << n->getName();
    }
    void expectRunning(const std::string& why) {
        for (engine::Node* n : frozenSet()) EXPECT_FALSE(n->isPaused()) << why << ": " << n->getName();
    }

    // Pauses by the pause button.
    void pauseByButton() {
        // The assertion below ends only this helper, so a test calling it carries on even when the
        // overlay did not open.
        harness::pressMenuItem(race->pauseButton);
        ASSERT_TRUE(overlay->isVisible());
    }

    // Presses an overlay button; true when it fired.
    bool press(engine::MenuItem* item) {
        // Compares the count before and after the tap, so the answer tells whether the item's
        // callback fired. A tap swallowed by a disabled menu or by a pending choice gives false.
        const unsigned before = item->activationCount();
        harness::tapNode(item);
        return item->activationCount() > before;
    }
};

// Runs the same checks for three ways into the pause, which differ in the music calls they make
// and in the order of those calls.
TEST_F(RacePause, EachEntryPointFreezesTheRaceUnderThePulsingOverlay) {
    struct Case {
        const char* name;
        void (*pause)(GameScene*);
        std::vector<Kind> audio;
    };
    // The audio lists are compared in order: the button clicks and then pauses the music, the form
    // without arguments does it the other way round, and the Back key records a click alone.
    const Case cases[] = {
        {"pause button", [](GameScene* r) { harness::pressMenuItem(r->pauseButton); },
         {Kind::PlayEffect, Kind::PauseMusic}},
        {"Back key", [](GameScene*) { harness::backKey(); }, {Kind::PlayEffect}},
        {"form without arguments",
         [](GameScene* r) {
             // Posting the call runs it inside the next frame, so its pulse lines up with that of
             // the other two entries.
             engine::EventQueue::shared().post([r] { r->callbackPause(); });
             harness::tickFrames(1);
         },
         {Kind::PauseMusic, Kind::PlayEffect}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case first tears that race down and
        // builds a new one. The last race is left for the framework's own TearDown.
        TearDown();
        SetUp();
        GameScene::fenshu = 123;
        GameScene::mubiaoScore = 999;  // overwritten even when higher
        GameScene::daoju4Count = 2;
        // Enabled beforehand, with items in hand, so that the untouched count further down is the
        // overlay's doing and not that of a button that was already off.
        race->itemButton->setEnabled(true);
        // Gives the countdown sprite an action to lose; without one, the later check for zero
        // running actions would pass even if the pause cleared nothing.
        race->countdownSprite->runAction(engine::ScaleTo::create(1, 1));
        c.pause(race);

        EXPECT_EQ(audio().kinds(), c.audio);
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{kClick});
        // A pause copies the current points into mubiaoScore without comparing: 123 replaces the
        // higher 999.
        EXPECT_EQ(GameScene::mubiaoScore, 123);
        EXPECT_TRUE(race->isStarted);
        // The flag stays 1 under the overlay; the revive offer and game over are what set it to 0.
        EXPECT_EQ(GameScene::isDIanhua, 1);
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_FALSE(race->isAccelerometerEnabled());
        EXPECT_FALSE(race->isTouchEnabled());
        EXPECT_FALSE(race->pauseMenu->isEnabled());
        EXPECT_FALSE(race->skillButton->isEnabled());
        EXPECT_FALSE(race->areControlsEnabled());
        EXPECT_EQ(race->countdownSprite->numberOfRunningActions(), 0);
        expectFrozen(c.name);

        // The pulse on every child of the overlay: 1.05 after 0.1 s, 1 after 0.35 s.
        for (engine::Node* n : overlay->getChildren())
            EXPECT_NE(n->getActionByTag(PauseLayer::kPulseActionTag), nullptr) << n->getName();
        const engine::Vec2 held = probe->getPosition();
        // The frame that ran the pause plus these 5 make 6, and 6/60 s is the 0.1 s at which the
        // pulse peaks.
        tick(5);
        for (engine::Node* n : overlay->getChildren()) EXPECT_FLOAT_EQ(n->getScale(), 1.05f) << n->getName();
        // Brings the total to 22 frames, one past the 21 that make 0.35 s, so the action has ended
        // and been removed.
        tick(16);
        for (engine::Node* n : overlay->getChildren()) {
            EXPECT_FLOAT_EQ(n->getScale(), 1) << n->getName();
            EXPECT_EQ(n->getActionByTag(PauseLayer::kPulseActionTag), nullptr) << n->getName();
        }
        // Over these 21 frames a running probe would have moved 21 points.
        EXPECT_EQ(probe->getPosition(), held);

        // The HUD buttons under the overlay do nothing.
        const int items = GameScene::daoju4Count;
        harness::tapNode(race->itemButton);
        harness::tapNode(race->rightButton);
        harness::tapNode(race->skillButton);
        EXPECT_EQ(GameScene::daoju4Count, items);
        EXPECT_EQ(race->itemButton->activationCount(), 0u);
        EXPECT_EQ(race->rightButton->activationCount(), 0u);
        EXPECT_EQ(race->skillButton->activationCount(), 0u);
    }
}

// Covers both times the Back key must be ignored: with the overlay up and before the race has
// begun. The key is guarded by the pause menu's enabled state.
TEST_F(RacePause, BackKeyDoesNothingWhileThePauseMenuIsDisabled) {
    // Overlay shown: a second Back press neither clicks nor pulses again.
    pauseByButton();
    // Outlasts the pulse of the first pause, so a pulse found after the key press could only be a
    // new one.
    tick(30);
    audio().clear();
    harness::backKey();
    EXPECT_TRUE(audio().calls().empty());
    for (engine::Node* n : overlay->getChildren())
        EXPECT_EQ(n->getActionByTag(PauseLayer::kPulseActionTag), nullptr) << n->getName();

    // The first countdown of a new race.
    TearDown();
    // Calls the base SetUp by name, because this fixture's own would run the race past the
    // countdown that is under test.
    RaceFixture::SetUp();
    race = startRace();
    ASSERT_NE(race, nullptr);
    overlay = dynamic_cast<PauseLayer*>(race->getParent()->getChildByTag(GameScene::kPauseOverlayTag));
    ASSERT_NE(overlay, nullptr);
    // Less than half of the 210 countdown frames, so the pause menu is still disabled.
    tick(100);
    audio().clear();
    harness::backKey();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(race->isStarted);
    EXPECT_FALSE(race->isPaused());
    EXPECT_TRUE(audio().calls().empty());
}

// Pausing twice must not stack: the overlay is reused and one continue undoes both pauses.
TEST_F(RacePause, ASecondPauseShowsTheSameOverlayAndRestartsItsPulse) {
    pauseByButton();
    tick(3);
    engine::EventQueue::shared().post([this] { race->callbackPause(); });
    // Six frames after the second pause but nine after the first. A pulse that had not restarted
    // would be past its peak by now and below 1.05.
    tick(6);
    for (engine::Node* n : overlay->getChildren()) EXPECT_FLOAT_EQ(n->getScale(), 1.05f) << n->getName();
    EXPECT_TRUE(overlay->isVisible());
    expectFrozen("paused twice");
    ASSERT_TRUE(press(overlay->continueItem));
    tick(kChoiceFrames + kResumeFrames);
    expectRunning("one continue after two pauses");
}

// Touches are offered to delegates in order, so the hidden overlay must stand behind the race
// layer, while a pause takes the race layer out of the list altogether.
TEST_F(RacePause, HiddenOverlayIsServedAfterTheRaceLayerAndShownOneTakesTouches) {
    auto order = [] { return engine::TouchDispatcher::shared().delegatesInOrder(); };
    auto indexOf = [&](engine::InputDelegate* d) {
        const auto all = order();
        // A delegate that is not registered gets the list's size as its index, larger than any
        // real one. That is why the overlay's registration is asserted before the positions are
        // compared.
        return std::find(all.begin(), all.end(), d) - all.begin();
    };
    ASSERT_TRUE(engine::TouchDispatcher::shared().isRegistered(overlay));
    EXPECT_LT(indexOf(race), indexOf(overlay));
    pauseByButton();
    EXPECT_FALSE(engine::TouchDispatcher::shared().isRegistered(race));
    EXPECT_TRUE(engine::TouchDispatcher::shared().isRegistered(overlay));
    ASSERT_TRUE(press(overlay->continueItem));
    tick(kChoiceFrames + kResumeFrames);
    // The race registers again on resuming, later than the overlay, and must still come before it.
    EXPECT_LT(indexOf(race), indexOf(overlay));
}

// Follows a continue over its two deadlines: the overlay closes 21 frames after the press,
// counting the press's own, and the race wakes 111 frames after that. Each deadline is checked one
// frame early and then on time.
TEST_F(RacePause, ContinueResumesThroughTheShortCountdownAndTheRaceRunsAgain) {
    pauseByButton();
    tick(30);
    audio().clear();
    ASSERT_TRUE(press(overlay->continueItem));
    EXPECT_EQ(overlay->choice, PauseLayer::kContinue);
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{kClick});
    // The press starts the pulse again as feedback while the choice waits.
    EXPECT_NE(overlay->board->getActionByTag(PauseLayer::kPulseActionTag), nullptr);
    tick(kChoiceFrames - 1);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(audio().count(Kind::ResumeMusic), 0);
    tick(1);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(audio().count(Kind::ResumeMusic), 1);
    EXPECT_TRUE(race->isStarted);
    EXPECT_EQ(race->countdownSprite->frameName(), "daojishi-3.png");
    // The menu has two separate switches. Touch handling is back at once, but the menu stays
    // disabled until the countdown ends, so no second pause can interrupt it.
    EXPECT_TRUE(race->pauseMenu->isTouchEnabled());
    EXPECT_FALSE(race->pauseMenu->isEnabled());
    EXPECT_FALSE(race->rightButton->isEnabled());
    EXPECT_FALSE(race->leftButtonItem->isEnabled());

    const engine::Vec2 held = probe->getPosition();
    tick(kResumeFrames - 1);
    expectFrozen("during the resume countdown");
    EXPECT_FALSE(race->areControlsEnabled());
    EXPECT_EQ(probe->getPosition(), held);
    tick(1);
    expectRunning("after the resume countdown");
    EXPECT_TRUE(race->isTouchEnabled());
    EXPECT_TRUE(race->isAccelerometerEnabled());
    EXPECT_TRUE(race->pauseMenu->isEnabled());
    EXPECT_TRUE(race->rightButton->isEnabled());
    EXPECT_TRUE(race->skillButton->isEnabled());
    EXPECT_TRUE(race->areControlsEnabled());
    // Two frames give the probe's action time to move it after waking.
    tick(2);
    EXPECT_GT(probe->getPosition().x, held.x);

    // The overlay answers again at the next pause.
    pauseByButton();
    tick(30);
    // Proves that the pending choice was cleared; a leftover one would make the overlay ignore
    // this press.
    EXPECT_TRUE(press(overlay->continueItem));
}

// Both exits share one path: wait 0.35 s, stop the music if it is on, write the record, then fade.
// Only the target screen differs.
TEST_F(RacePause, RestartAndMenuStopTheMusicWriteTheRecordAndFadeToTheirScreen) {
    struct Case {
        const char* name;
        engine::MenuItem* PauseLayer::*button;
        int choice;
        unsigned char music;
        bool toShop;
    };
    const Case cases[] = {
        {"restart, music on", &PauseLayer::restartItem, PauseLayer::kRestart, 1, true},
        {"menu, music on", &PauseLayer::menuItem, PauseLayer::kMenu, 1, false},
        {"restart, music off", &PauseLayer::restartItem, PauseLayer::kRestart, 0, true},
        {"menu, music off", &PauseLayer::menuItem, PauseLayer::kMenu, 0, false},
    };
    // The position of the money field in the saved record; negative when it has none, which would
    // make the record checks meaningless.
    const int moneySlot = slotOf(GameScene::moneys);
    ASSERT_GE(moneySlot, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        iTools::isMusic2 = c.music;
        pauseByButton();
        tick(30);
        audio().clear();
        // An unusual amount set after the race opened, so finding it in the record proves a write
        // made by this choice.
        GameScene::moneys = 4321;
        engine::Scene* raceScene = engine::Director::shared().getRunningScene();
        ASSERT_TRUE(press(overlay->*c.button));
        EXPECT_EQ(overlay->choice, c.choice);
        tick(kChoiceFrames - 1);
        EXPECT_EQ(audio().count(Kind::StopMusic), 0);
        EXPECT_FALSE(recordHolds(moneySlot, 4321));
        EXPECT_EQ(engine::Director::shared().getRunningScene(), raceScene);
        tick(1);
        // With the music switched off there is nothing to stop, and no stop call is expected.
        EXPECT_EQ(audio().count(Kind::StopMusic), c.music ? 1 : 0);
        EXPECT_TRUE(recordHolds(moneySlot, 4321));
        auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::shared().getRunningScene());
        ASSERT_NE(fade, nullptr);
        tick(kFadeFrames - 1);
        EXPECT_TRUE(engine::Director::shared().isInTransition());
        tick(1);
        EXPECT_FALSE(engine::Director::shared().isInTransition());
        EXPECT_EQ(runningScreen<BuyGood>() != nullptr, c.toShop);
        EXPECT_EQ(runningScreen<HeroType>() != nullptr, !c.toShop);
        // Counted over the whole way to the next screen: the press clicks once and the change of
        // screen adds no sound.
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{kClick});
    }
}

// The two switches act at once and do not count as a choice, so they can be pressed one after
// another with no waiting time.
TEST_F(RacePause, SwitchesToggleShowTheirMarksAndWriteTheRecord) {
    pauseByButton();
    tick(30);
    // Selects the track that must come back when the music is switched on, checked by name at the
    // end.
    GameScene::bgID = 1;
    const int moneySlot = slotOf(GameScene::moneys);
    struct Step {
        engine::MenuItem* PauseLayer::*item;
        unsigned char sound, music;
        bool soundMark, musicMark;
        std::vector<Kind> audio;
    };
    const Step steps[] = {
        {&PauseLayer::soundItem, 0, 1, true, false, {}},
        {&PauseLayer::soundItem, 1, 1, false, false, {}},
        {&PauseLayer::musicItem, 1, 0, false, true, {Kind::StopMusic}},
        {&PauseLayer::musicItem, 1, 1, false, false, {Kind::PlayMusic}},
    };
    EXPECT_FALSE(overlay->soundOffMark->isVisible());
    EXPECT_FALSE(overlay->musicOffMark->isVisible());
    int written = 100;
    for (const Step& s : steps) {
        audio().clear();
        // A new amount for each step, 101 to 104, so a record left by the step before cannot pass
        // for this step's write.
        GameScene::moneys = ++written;
        ASSERT_TRUE(press(overlay->*s.item));
        EXPECT_EQ(iTools::isSound0, s.sound);
        EXPECT_EQ(iTools::isMusic2, s.music);
        EXPECT_EQ(overlay->soundOffMark->isVisible(), s.soundMark);
        EXPECT_EQ(overlay->musicOffMark->isVisible(), s.musicMark);
        EXPECT_EQ(audio().kinds(), s.audio);  // no click
        EXPECT_TRUE(recordHolds(moneySlot, written));
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_FALSE(overlay->isChoosing());
    }
    // Music on again: the race's track plays at once, looped, while paused.
    ASSERT_EQ(audio().calls().size(), 1u);
    EXPECT_EQ(audio().lastMusic(), "Sound/bgmusic1.mp3");
    EXPECT_TRUE(audio().calls()[0].loop);
    expectFrozen("music switched on in the overlay");
}

TEST_F(RacePause, MarksStartFromTheSwitches) {
    TearDown();
    RaceFixture::SetUp();
    // Set before the race is built, since the overlay takes its marks from the switches while it
    // is being made.
    iTools::isSound0 = 0;
    iTools::isMusic2 = 0;
    race = startRace();
    ASSERT_NE(race, nullptr);
    auto* built = dynamic_cast<PauseLayer*>(race->getParent()->getChildByTag(GameScene::kPauseOverlayTag));
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(built->soundOffMark->isVisible());
    EXPECT_TRUE(built->musicOffMark->isVisible());
    EXPECT_FALSE(built->isVisible());
}

// The first choice wins and later ones are dropped until it has been carried out, whether they
// come through the menu or straight to the callbacks.
TEST_F(RacePause, ASecondPressBeforeTheChoiceIsCarriedOutIsIgnored) {
    // By touch: restart, then menu inside the 0.35 s: one fade, to the shop.
    pauseByButton();
    tick(30);
    audio().clear();
    ASSERT_TRUE(press(overlay->restartItem));
    EXPECT_FALSE(press(overlay->menuItem));
    EXPECT_FALSE(press(overlay->restartItem));
    // The ignored taps have run frames of their own, so fewer than 20 more reach the choice's
    // time.
    tick(kChoiceFrames - 4);
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{kClick});
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(engine::Director::shared().getRunningScene()), nullptr);
    tick(kFadeFrames);
    EXPECT_NE(runningScreen<BuyGood>(), nullptr);
    EXPECT_EQ(audio().count(Kind::StopMusic), 1);

    // By the callbacks themselves: continue wins, once.
    TearDown();
    SetUp();
    pauseByButton();
    tick(30);
    // Calling the handler directly goes round the menu items, so the guard has to be in the
    // handlers as well.
    overlay->callbackPlay(nullptr);
    tick(3);
    overlay->callbackPlay(nullptr);
    overlay->callbackBack(nullptr);
    EXPECT_EQ(overlay->choice, PauseLayer::kContinue);
    tick(kChoiceFrames);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(overlay->isChoosing());
    // One resume countdown, not a second one restarted 3 frames later.
    tick(kResumeFrames);
    expectRunning("one countdown");
    EXPECT_EQ(engine::Director::shared().getRunningScene(), race->getParent());
}

// callPause and callPlay freeze and wake the same nodes as the overlay's pause, but leave the
// music, the touches and the pause menu as they were.
TEST_F(RacePause, TutorialPauseFreezesWithoutOverlayAndResumeWakesWithoutCountdown) {
    race->pauseMenu->setEnabled(false);  // as during the tutorial
    GameScene::fenshu = 40;
    race->callPause();
    EXPECT_EQ(GameScene::mubiaoScore, 40);
    EXPECT_EQ(audio().kinds(), std::vector<Kind>{Kind::PlayEffect});
    EXPECT_FALSE(overlay->isVisible());
    // Touch stays on, unlike under the overlay, so the race layer can still receive the player's
    // answer while frozen.
    EXPECT_TRUE(race->isTouchEnabled());
    EXPECT_FALSE(race->isAccelerometerEnabled());
    EXPECT_FALSE(race->skillButton->isEnabled());
    EXPECT_FALSE(race->rightButton->isEnabled());
    expectFrozen("tutorial pause");

    audio().clear();
    GameScene::fenshu = 41;
    race->callPlay();
    EXPECT_EQ(GameScene::mubiaoScore, 41);
    EXPECT_EQ(audio().kinds(), std::vector<Kind>{Kind::PlayEffect});
    EXPECT_TRUE(race->isTouchEnabled());
    EXPECT_TRUE(race->isAccelerometerEnabled());
    EXPECT_TRUE(race->skillButton->isEnabled());
    EXPECT_TRUE(race->rightButton->isEnabled());
    EXPECT_FALSE(race->pauseMenu->isEnabled());
    // No countdown is started, so the race runs from the call itself.
    EXPECT_EQ(race->countdownSprite->numberOfRunningActions(), 0);
    expectRunning("tutorial resume");
}

// The overlay opens only when both flags are set; the other three combinations leave the race
// running.
TEST_F(RacePause, ReturningToTheForegroundOpensTheOverlayOnlyInARunningRaceAfterTheTutorial) {
    struct Case {
        int running, tutorialOver;
        bool opens;
    };
    AppShell app;
    for (Case c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 0, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << "isDIanhua " << c.running << ", teacheIsOver " << c.tutorialOver);
        TearDown();
        SetUp();
        // Written after SetUp, because the end of the start countdown sets isDIanhua to 1.
        GameScene::isDIanhua = c.running;
        GameScene::teacheIsOver = c.tutorialOver;
        app.enterBackground();
        app.enterForeground();
        EXPECT_EQ(overlay->isVisible(), c.opens);
        EXPECT_EQ(race->isPaused(), c.opens);
        // The music is paused by the pause and resumed by the shell.
        EXPECT_EQ(audio().count(Kind::PauseMusic), 1);
        EXPECT_EQ(audio().count(Kind::ResumeMusic), 1);
        EXPECT_EQ(audio().count(Kind::PlayEffect), c.opens ? 1 : 0);
    }
}
