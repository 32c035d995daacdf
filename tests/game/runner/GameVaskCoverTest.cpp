// The runner's cover on its title scene: the music switch against the store,
// the Back key leaving through the host class (and when it must not), start
// opening the stage choice, and the operations no button is bound to.
#include <gtest/gtest.h>

#include "RunnerHomeFixture.h"
#include "runner/GameStageFirst.h"
#include "runner/GameVaskCover.h"
#include "runner/RunnerState.h"

namespace {

using Kind = engine::RecordingAudioBackend::Kind;

// cover() asks home on each call instead of keeping a pointer, because the tests open the screen
// themselves, one of them three times over, and a pointer taken before openHome() could belong to
// an earlier screen.
class GameVaskCoverTest : public RunnerHomeFixture {
protected:
    GameVaskCover* cover() { return home->cover(); }
};

TEST_F(GameVaskCoverTest, TheMusicSwitchShowsTheStoreAndTogglesTheMusic) {
    openHome();
    ASSERT_NE(cover()->musicOffPicture(), nullptr);
    EXPECT_FALSE(cover()->musicOffPicture()->isVisible()) << "an empty store reads music on";
    EXPECT_EQ(audio->count(Kind::PlayMusic), 0) << "the cover starts no music";
    EXPECT_TRUE(audio->effectsPlayed().empty()) << "nor any sound";

    // Music of an earlier screen still plays: the first press stops it.
    engine::AudioEngine::shared().playBackgroundMusic("menu-music.mp3", true);
    // With nothing stored the switch reads music on, so this press has to be the one that turns it
    // off: it stores false, stops the playing track and shows the off picture.
    ASSERT_TRUE(harness::pressMenuItem(cover()->musicButton()));
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check. The reads after the later presses work the same way.
    EXPECT_FALSE(store.getBool(kKeyIsMusicOn, true));
    EXPECT_FALSE(engine::AudioEngine::shared().isBackgroundMusicPlaying());
    EXPECT_TRUE(cover()->musicOffPicture()->isVisible());
    EXPECT_EQ(audio->count(Kind::StopMusic), 1);

    ASSERT_TRUE(harness::pressMenuItem(cover()->musicButton()));
    EXPECT_TRUE(store.contains(kKeyIsMusicOn));
    EXPECT_TRUE(store.getBool(kKeyIsMusicOn, false));
    EXPECT_FALSE(cover()->musicOffPicture()->isVisible());
    // Switching on starts the cover's own track. The menu-music.mp3 that was stopped earlier does
    // not come back.
    EXPECT_EQ(engine::AudioEngine::shared().currentBackgroundMusic(), "background.mp3");
    ASSERT_FALSE(audio->calls().empty());
    // Clicks and music land in the same call list, so finding PlayMusic last also fixes the order:
    // the second press clicks first and starts the music after that.
    const engine::RecordingAudioBackend::Call& last = audio->calls().back();
    EXPECT_EQ(last.kind, Kind::PlayMusic);
    EXPECT_EQ(last.file, "background.mp3");
    EXPECT_TRUE(last.loop);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(GameVaskCoverTest, StoredMusicOffShowsTheOffPicture) {
    // The value is stored before the screen opens, so the picture must come from the store and not
    // from a press.
    store.setBool(kKeyIsMusicOn, false);
    openHome();
    EXPECT_TRUE(cover()->musicOffPicture()->isVisible());
}

TEST_F(GameVaskCoverTest, BackLeavesThroughTheHostUnlessTheSignInIsInFront) {
    const struct {
        const char* inFront;
        // True when the Back key must reach the host's exitGame with that layer in front.
        bool exits;
    } cases[] = {{"nothing", true}, {"the stage choice", true}, {"the sign-in", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inFront);
        // The host and the recorded audio live through the whole loop, so their counts start again
        // for each case.
        host->exitGameCalls = 0;
        audio->clear();
        openHome();
        // inFront is a plain char pointer. Without the std::string the comparison would be between
        // addresses, not text.
        if (std::string(c.inFront) == "the stage choice") {
            ASSERT_TRUE(harness::pressMenuItem(cover()->startButton()));
            // Forty ticks are enough for the stage choice to reach full scale, as the start test
            // checks, so the Back key meets it fully open.
            tick(40);
        }
        if (std::string(c.inFront) == "the sign-in") {
            home->sign()->showSign();
            tick(20);
        }
        // Pressing start has already clicked in the second case. Clearing here, and marking the
        // end of the log, leaves only what the Back key itself causes.
        audio->clear();
        const size_t from = logLines.size();
        harness::backKey();
        if (c.exits) {
            // Two lines in this order show the whole path: Pay logs its click line, then the
            // bridge logs the method's name after calling the host.
            EXPECT_EQ(linesSince(from), (std::vector<std::string>{"pay---->click cExitGame", "exitGame"}));
            EXPECT_EQ(host->exitGameCalls, 1);
            EXPECT_EQ(clicks(), 1);
        } else {
            // An empty log means the key was stopped before Pay, not merely refused by the host.
            EXPECT_TRUE(linesSince(from).empty());
            EXPECT_EQ(host->exitGameCalls, 0);
            EXPECT_EQ(clicks(), 0) << "not even a click";
        }
    }
}

TEST_F(GameVaskCoverTest, StartClicksSwitchesTheCoverOffAndBringsTheStageChoiceIn) {
    openHome();
    GameStageFirst* choice = home->stageChoice();
    EXPECT_EQ(choice->getPositionX(), 800) << "waits off-screen";

    ASSERT_TRUE(harness::pressMenuItem(cover()->startButton()));
    EXPECT_TRUE(logged("GameCoverLayer start"));
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(cover()->menu()->isEnabled());
    // The choice is already in its final place right after the press. What the next forty ticks
    // complete is its scale, which ends at 1.
    EXPECT_EQ(choice->getPosition(), engine::Vec2(0, 0));
    tick(40);
    EXPECT_FLOAT_EQ(choice->getScale(), 1.0f);
    EXPECT_EQ(cover()->getPosition(), engine::Vec2(0, 0)) << "the cover stays under the choice";

    // The cover's own buttons take no touch now; the music stays as it was.
    harness::tap(harness::worldCentre(cover()->musicButton()));
    // The toggle test shows that a working press always creates this key, so its absence proves
    // the tap never reached the switch.
    EXPECT_FALSE(store.contains(kKeyIsMusicOn));
}

// A cover that makes the sound switch its set-up never makes.
class CoverWithSoundSwitch : public GameVaskCover {
public:
    // The switch is added after init() because it hangs on menu_, which must exist by then.
    // autorelease() gives up the creating reference and nothing here retains the cover, so the
    // test uses it without running a frame in between.
    static CoverWithSoundSwitch* create() {
        auto* cover = new CoverWithSoundSwitch();
        cover->init();
        cover->autorelease();
        soundSwitch(cover);
        return cover;
    }
    engine::MenuItemSprite* soundButton() const { return soundItem_; }
    engine::Sprite* soundOffPicture() const { return soundOff_; }

private:
    // Builds the switch in the members that onOff() compares its sender with; unless soundItem_ is
    // set, the sound branch cannot be reached. The callback holds c as a raw pointer, which works
    // because the item sits in that cover's own menu.
    static void soundSwitch(CoverWithSoundSwitch* c) {
        c->soundItem_ = engine::MenuItemImage::create("musicOn.png", "musicOn.png",
                                                      [c](engine::Node* sender) { c->onOff(sender); });
        c->soundOff_ = engine::Sprite::create("musicOff.png");
        // Hidden to begin with, to agree with an empty store, where sound counts as on.
        c->soundOff_->setVisible(false);
        c->soundItem_->addChild(c->soundOff_);
        c->menu_->addChild(c->soundItem_);
    }
};

TEST_F(GameVaskCoverTest, TheSoundSwitchBranchTogglesSoundAndConfirmsWhenOn) {
    CoverWithSoundSwitch* cover = CoverWithSoundSwitch::create();
    // onOff() is called directly with the item as sender, so no scene or touch is needed. Sound is
    // still on at this point, so the click is heard before the effects are stopped.
    cover->onOff(cover->soundButton());
    EXPECT_FALSE(store.getBool(kKeyIsSoundOn, true));
    EXPECT_TRUE(cover->soundOffPicture()->isVisible());
    EXPECT_EQ(audio->count(Kind::StopAllEffects), 1);
    EXPECT_EQ(audio->effectsPlayed(), std::vector<std::string>{kClick}) << "the click before switching off";

    // Cleared so that the list below holds the second call's effects alone: buy.mp3 without a
    // click, since the click is asked for while sound is still off.
    audio->clear();
    cover->onOff(cover->soundButton());
    EXPECT_TRUE(store.getBool(kKeyIsSoundOn, false));
    EXPECT_FALSE(cover->soundOffPicture()->isVisible());
    EXPECT_EQ(audio->effectsPlayed(), std::vector<std::string>{"buy.mp3"})
        << "sound was off for the click; the confirmation plays anyway";
}

TEST_F(GameVaskCoverTest, OperationsNoButtonReachesDoWhatTheySayAndNoMore) {
    openHome();
    // Any sender but an existing switch only clicks; a null one never
    // stands for the sound switch that was not made.
    for (engine::Node* sender : {static_cast<engine::Node*>(nullptr), static_cast<engine::Node*>(cover()->startButton())}) {
        // Both senders run against the same store, so the size check in the second round also
        // covers the first.
        audio->clear();
        cover()->onOff(sender);
        EXPECT_EQ(audio->effectsPlayed(), std::vector<std::string>{kClick});
        EXPECT_EQ(audio->count(Kind::StopAllEffects), 0);
        EXPECT_TRUE(store.size() == 0) << "nothing written";
    }

    audio->clear();
    cover()->stop(nullptr);
    EXPECT_EQ(audio->effectsPlayed(), std::vector<std::string>{kClick});
    // The click is the single call to the backend, so stop() leaves the music alone whatever its
    // name suggests.
    EXPECT_EQ(audio->calls().size(), 1u);

    size_t from = logLines.size();
    cover()->moregames(nullptr);
    EXPECT_EQ(linesSince(from), (std::vector<std::string>{"pay---->click cMoreGame", "moreGame"}));
    EXPECT_EQ(host->moreGameCalls, 1);

    audio->clear();
    cover()->showShop(nullptr);
    EXPECT_EQ(clicks(), 1);
    // Calling the handler directly runs no frame, unlike a menu press, so the director gets one
    // before the running scene is read.
    tick();
    EXPECT_EQ(engine::Director::shared().sceneStackSize(), 1u) << "the shop is pushed over the title scene";
    EXPECT_NE(engine::Director::shared().getRunningScene(), home);
}

TEST_F(GameVaskCoverTest, WindowSwitchTurnsTheButtonsAndTheBackKeyOffAndOn) {
    openHome();
    cover()->setWindowEnable(false);
    EXPECT_FALSE(cover()->startButton()->isEnabled());
    EXPECT_FALSE(cover()->musicButton()->isEnabled());
    EXPECT_TRUE(cover()->isWindowDisabled());
    // With the window off the key takes a middle way: it clicks but does not exit. Behind the
    // sign-in it does neither.
    harness::backKey();
    EXPECT_EQ(host->exitGameCalls, 0);
    EXPECT_EQ(clicks(), 1) << "the Back key still clicks";

    cover()->setWindowEnable(true);
    EXPECT_TRUE(cover()->startButton()->isEnabled());
    EXPECT_TRUE(cover()->musicButton()->isEnabled());
    harness::backKey();
    // The counter was not reset, so a total of 1 also confirms that the first Back key added
    // nothing.
    EXPECT_EQ(host->exitGameCalls, 1);
}

}  // namespace
