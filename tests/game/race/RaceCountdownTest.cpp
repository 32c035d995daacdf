// The 3-2-1-GO countdown: its pictures and timings in the race-start and
// resume forms, what each end hands back to the player, and the inputs that
// must do nothing before the race-start end.
#include <algorithm>
#include <functional>
#include <utility>

#include "RaceFixture.h"
#include "Harness.h"
#include "scene/Menu.h"

namespace {

// (frame, picture) each time the countdown's picture changes, from now on.
using Changes = std::vector<std::pair<int, std::string>>;

// Runs the given number of frames and notes each change of the countdown's picture, counting from
// 1 after the call. The picture shown at the start is not in the list. The callback runs after
// each frame and before its picture is read, so a test can check other state in the same pass.
Changes recordPictures(GameScene* race, int frames, const std::function<void(int)>& each = nullptr) {
    Changes out;
    std::string last = race->countdownSprite->frameName();
    for (int f = 1; f <= frames; ++f) {
        harness::tickFrames(1);
        if (each) each(f);
        const std::string now = race->countdownSprite->frameName();
        if (now != last) out.emplace_back(f, now);
        last = now;
    }
    return out;
}

}  // namespace

using RaceCountdown = RaceFixture;

TEST_F(RaceCountdown, RaceStartShowsThreeTwoOneGoOverThreeAndAHalfSeconds) {
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    float peak = 0;
    int firstVisible = 0;
    const Changes changes = recordPictures(race, 240, [&](int f) {
        const float s = race->countdownSprite->getScale();
        // Before frame 78 only the 3 is on show, so this is the largest scale of the first
        // picture.
        if (f < 78) peak = std::max(peak, s);
        // 0 means not seen yet, which works because the frames count from 1.
        if (!firstVisible && s > 0) firstVisible = f;
        if (f < 210) {
            EXPECT_EQ(GameScene::isDIanhua, 0) << f;
        }
    });
    // 3: wait 0.5, in 0.15, hold 0.5, out 0.15; 2 and 1: 0.2/0.4/0.2; GO: 0.05/0.4/0.15.
    EXPECT_EQ(changes, (Changes{{78, "daojishi-2.png"}, {126, "daojishi-1.png"}, {174, "daojishi-go.png"},
                                {210, "daojishi-1.png"}}));
    // The wait of 0.5 s fills frames 1 to 30, so the scale first rises in frame 31.
    EXPECT_EQ(firstVisible, 31);
    EXPECT_EQ(peak, 1);
    EXPECT_EQ(race->countdownSprite->getScale(), 0);
    EXPECT_EQ(GameScene::isDIanhua, 1);
}

TEST_F(RaceCountdown, RaceStartCopiesTheScoreIntoTheSpawnScoresAtTwoAndAtOne) {
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    auto spawnScores = [race] {
        return std::vector<int>{race->lastMoneyScore, race->lastQiScore, race->lastCarScore, race->lastDropsScore};
    };
    // The race frame moves the score on every frame: it is set again right
    // before each copying frame, whose copy comes before that frame's update.
    GameScene::score = 100;
    // Stops one frame before the picture changes to 2 at frame 78. The single ticks below then hit
    // frame 78 and, after 47 more, frame 126, where the 1 appears.
    tick(77);
    EXPECT_EQ(spawnScores(), (std::vector<int>{0, 0, 0, 0}));
    GameScene::score = 100;
    tick(1);
    EXPECT_EQ(spawnScores(), (std::vector<int>{100, 100, 100, 100}));
    tick(47);
    GameScene::score = 250;
    tick(1);
    EXPECT_EQ(spawnScores(), (std::vector<int>{250, 250, 250, 250}));
    GameScene::score = 400;
    // Runs to frame 226, past the change to GO at 174 and the end at 210. The spawn scores must
    // keep 250 although the score is now 400.
    tick(100);  // GO and the end copy nothing
    EXPECT_EQ(spawnScores(), (std::vector<int>{250, 250, 250, 250}));
}

TEST_F(RaceCountdown, RaceStartEndHandsTheControlsOverAndRemovesTheTips) {
    GameScene::daoju3Count = 1;
    GameScene::daoju6Count = 1;
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    // Kept in a local because the race sets its own pointer to null when the countdown ends.
    engine::Node* tip = race->itemTips[2];
    ASSERT_NE(tip, nullptr);
    // One frame short of the end: the tips must still be there and touch still off, so the changes
    // below belong to frame 210 alone.
    tick(209);
    EXPECT_EQ(tip->getParent(), GameScene::uiLayer);
    EXPECT_FALSE(race->isTouchEnabled());
    tick(1);
    EXPECT_EQ(race->itemTips[0], nullptr);
    EXPECT_EQ(race->itemTips[2], nullptr);
    // The tip may be gone by now, so it is only compared as an address and not used.
    EXPECT_EQ(GameScene::uiLayer->getChildren().end(),
              std::find(GameScene::uiLayer->getChildren().begin(), GameScene::uiLayer->getChildren().end(), tip));
    EXPECT_TRUE(race->isTouchEnabled());
    EXPECT_TRUE(race->isAccelerometerEnabled());
    EXPECT_TRUE(race->pauseMenu->isEnabled());
    EXPECT_TRUE(race->pauseMenu->isTouchEnabled());
    EXPECT_TRUE(race->rightButton->isEnabled());
    EXPECT_TRUE(race->isStarted);
    EXPECT_EQ(GameScene::isDIanhua, 1);
    EXPECT_EQ(race->teachStep, 0);
    // No jump card: no boost or shield asked for.
    EXPECT_FALSE(GameScene::bird0->boostStart);
    EXPECT_FALSE(GameScene::bird0->shieldStart);
}

TEST_F(RaceCountdown, JumpCardAsksForBoostAndShieldOnlyWhenGoHasScaledOut) {
    GameScene::daoju5Count = 1;
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    Hero* boat = GameScene::bird0;
    // Set beforehand so that the check after the end shows the request clearing it.
    boat->isSmallBoost = true;
    tick(209);
    EXPECT_FALSE(boat->boostStart);
    EXPECT_FALSE(boat->shieldStart);
    tick(1);
    EXPECT_TRUE(boat->boostStart);
    // The card asks for a longer boost than the item button does, 600 against 520, and the shield
    // is again 15 shorter.
    EXPECT_EQ(boat->boostTime, 600);
    EXPECT_FALSE(boat->isSmallBoost);
    EXPECT_TRUE(boat->shieldStart);
    EXPECT_EQ(boat->shieldTime, 585);
}

TEST_F(RaceCountdown, TutorialRaceKeepsPauseAndRightLaneOffAndSlidesTheTiltLessonIn) {
    // 0 makes this a tutorial race. It has to be set before the race starts.
    GameScene::teacheIsOver = 0;
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    tick(210);
    EXPECT_FALSE(race->pauseMenu->isEnabled());
    EXPECT_FALSE(race->rightButton->isEnabled());
    // Touch is on although the right button and the pause menu stay off, so the tutorial holds
    // back single controls and not all input.
    EXPECT_TRUE(race->isTouchEnabled());
    EXPECT_EQ(GameScene::isDIanhua, 1);
    EXPECT_EQ(race->teachStep, 2);
    EXPECT_TRUE(race->teachBusy);
    EXPECT_EQ(race->teachLabel->getString(), "摇晃手机控制飙舟");
    tick(30);
    // The panel first slides to x 10, a little past its place, and then needs 12 more frames to
    // come back to 0. The lesson counts as busy until that second move ends.
    EXPECT_EQ(race->teachPanel->getPosition(), engine::Vec2(10, 500));
    tick(12);
    EXPECT_EQ(race->teachPanel->getPosition(), engine::Vec2(0, 500));
    EXPECT_FALSE(race->teachBusy);
    harness::backKey();  // the tutorial keeps the Back key off too
    EXPECT_TRUE(race->isStarted);
    EXPECT_FALSE(race->pauseMenu->isEnabled());
}

TEST_F(RaceCountdown, TapsBeforeTheEndFireNoButtonAndTheBackKeyDoesNothing) {
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    tick(150);  // the race layer has slid in; the 1 is showing
    for (engine::MenuItem* item : {race->pauseButton, race->rightButton}) harness::tapNode(item);
    harness::tap(race->leftSprite->getPosition());
    harness::backKey();
    harness::backKey();
    // The counters show that the menu passed no press on, which the state of the race alone could
    // not tell.
    EXPECT_EQ(race->pauseButton->activationCount(), 0u);
    EXPECT_EQ(race->rightButton->activationCount(), 0u);
    EXPECT_FALSE(race->isStarted);
    EXPECT_FALSE(race->pauseMenu->isEnabled());
    // 150 and 60 frames reach 210 even without those used by the taps.
    tick(60);
    // The countdown still ends in its race-start form.
    EXPECT_TRUE(race->isStarted);
    EXPECT_EQ(GameScene::isDIanhua, 1);
    EXPECT_TRUE(race->pauseMenu->isEnabled());
    // From now on the pause button is reachable.
    harness::tapNode(race->pauseButton);
    EXPECT_EQ(race->pauseButton->activationCount(), 1u);
}

TEST_F(RaceCountdown, ResumeFormIsShortAndWakesTheFrozenRaceWithoutTouchingTheRunFlag) {
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    tick(210);
    ASSERT_TRUE(race->isStarted);

    // Frozen as a pause leaves it.
    Hero* boat = GameScene::bird0;
    // Pausing works node by node, so the race, its children, the boat's children and five effect
    // nodes are each paused. The checks after the countdown look for a node that was not woken.
    race->pauseSchedulerAndActions();
    for (engine::Node* n : race->getChildren()) n->pauseSchedulerAndActions();
    for (engine::Node* n : boat->getChildren()) n->pauseSchedulerAndActions();
    for (engine::Node* n : {static_cast<engine::Node*>(race->screenEffect), static_cast<engine::Node*>(race->sideFlashes[0]),
                            static_cast<engine::Node*>(race->sideFlashes[1]),
                            static_cast<engine::Node*>(race->skillReadyGlow),
                            static_cast<engine::Node*>(race->comboGlow)})
        n->pauseSchedulerAndActions();
    // Each control is switched off on its own, so that each one found on at the end must have been
    // switched on by the countdown.
    race->setTouchEnabled(false);
    race->setAccelerometerEnabled(false);
    race->pauseMenu->setEnabled(false);
    race->rightButton->setEnabled(false);
    race->leftButtonItem->setEnabled(false);
    race->skillButton->setEnabled(false);
    // The flag, the 7 and the score of 900 reveal the wrong form: a race-start ending would set
    // the flag to 1, and its copies would replace the 7.
    GameScene::isDIanhua = 0;
    race->lastMoneyScore = 7;
    GameScene::score = 900;

    // The race has already started, so this call runs the short form.
    race->gameSaneryi();
    EXPECT_EQ(race->countdownSprite->frameName(), "daojishi-3.png");
    EXPECT_EQ(race->countdownSprite->getScale(), 0);
    // 3, 2, 1: in 0.1, hold 0.3, out 0.1; GO: 0.05/0.2/0.1; 1.85 s in all.
    const Changes changes = recordPictures(race, 130, [&](int f) {
        // The race sleeps until the last frame while the pictures go on changing, so the countdown
        // must not depend on the paused race to run.
        if (f < 111) {
            EXPECT_TRUE(race->isPaused()) << f;
        }
    });
    // Each number takes 0.5 s, 30 frames, and GO 0.35 s, 21 frames: 30, 60, 90 and 111.
    EXPECT_EQ(changes, (Changes{{30, "daojishi-2.png"}, {60, "daojishi-1.png"}, {90, "daojishi-go.png"},
                                {111, "daojishi-1.png"}}));

    EXPECT_FALSE(race->isPaused());
    for (engine::Node* n : race->getChildren()) EXPECT_FALSE(n->isPaused());
    for (engine::Node* n : boat->getChildren()) EXPECT_FALSE(n->isPaused());
    EXPECT_FALSE(race->screenEffect->isPaused());
    EXPECT_FALSE(race->comboGlow->isPaused());
    EXPECT_FALSE(race->skillReadyGlow->isPaused());
    EXPECT_FALSE(race->sideFlashes[1]->isPaused());
    EXPECT_TRUE(race->isTouchEnabled());
    EXPECT_TRUE(race->isAccelerometerEnabled());
    EXPECT_TRUE(race->pauseMenu->isEnabled());
    EXPECT_TRUE(race->rightButton->isEnabled());
    EXPECT_TRUE(race->leftButtonItem->isEnabled());
    EXPECT_TRUE(race->skillButton->isEnabled());
    EXPECT_EQ(GameScene::isDIanhua, 0);
    EXPECT_EQ(race->lastMoneyScore, 7);  // no copies in the resume form
}

TEST_F(RaceCountdown, EndOfActionCallbacksClearTheirFlagsAndNodes) {
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    Hero* boat = GameScene::bird0;
    engine::Node* other = engine::Node::create();

    race->isBossBeaten = true;
    // Turns the two boss flags round in one call: beaten is cleared and alive is set.
    race->feijidiaoluo(other);
    EXPECT_TRUE(race->isBossAlive);
    EXPECT_FALSE(race->isBossBeaten);
    race->isComboPulse = true;
    // Differs only in one capital from callClearqi() below. This one clears the combo flag and
    // accepts null, while the other hides the node it is given.
    race->callClearQi(nullptr);
    EXPECT_FALSE(race->isComboPulse);

    boat->warnTip->setVisible(true);
    boat->warnSign->setVisible(true);
    race->callClearGantan(other);
    EXPECT_FALSE(boat->warnTip->isVisible());
    EXPECT_FALSE(boat->warnSign->isVisible());

    boat->setVisible(false);
    race->jumpSprite->setVisible(true);
    race->jumpSplash->setVisible(true);
    boat->isJump = true;
    // Undoes all that a jump changed: the boat is shown, the two jump sprites are hidden and the
    // flag is cleared, so that a new jump can start.
    race->callClearTiao(nullptr);
    EXPECT_TRUE(boat->isVisible());
    EXPECT_FALSE(race->jumpSprite->isVisible());
    EXPECT_FALSE(race->jumpSplash->isVisible());
    EXPECT_FALSE(boat->isJump);

    boat->itemEffectSprite->setVisible(true);
    // Hides the boat's own item effect, although another node is passed in.
    race->callCleardaoju(other);
    EXPECT_FALSE(boat->itemEffectSprite->isVisible());

    race->callClearqi(other);
    EXPECT_FALSE(other->isVisible());
    engine::Node* fading = engine::Node::create();
    race->callclearChangjing(fading);
    EXPECT_FALSE(fading->isVisible());

    // The coin-pickup effect: removed once; a second run only clears the pointer.
    engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("dfg.png");
    boat->addChild(coin);
    boat->coinEffectSprite = coin;
    // Counted with the coin already added, so one less means that just the coin was removed.
    const int children = boat->getChildrenCount();
    race->callClear(coin);
    EXPECT_EQ(boat->getChildrenCount(), children - 1);
    EXPECT_EQ(boat->coinEffectSprite.get(), nullptr);
    // The coin has no parent any more. The second run must take no other child away, so the count
    // stays where the first run left it.
    race->callClear(coin);
    EXPECT_EQ(boat->getChildrenCount(), children - 1);
    EXPECT_EQ(boat->coinEffectSprite.get(), nullptr);
}
