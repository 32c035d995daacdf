// The boat's timed effects in a real race: requested boosts, shields and
// heals starting after their delays and running out, the small and the full
// boost, the post-hit blink, HP-bar easing, the fire time, the death
// sequence (freeze, yellow bar, explosion, revive hand-over) and the jump
// card's follow-up boost and shield.
#include <algorithm>
#include <vector>

#include "race/Platform.h"
#include "race/Qizi.h"
#include "RaceFixture.h"
#include "common/AppShell.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

// A bar shows its value by the width of its texture rectangle. 220 is the full width, so 300 of
// 400 HP read as 165.
float barWidth(const engine::Sprite* bar) { return bar->getTextureRect().size.width; }

}  // namespace

// A race after its start countdown. hold() stops the race's own frame so
// that only the boat's work changes the fields a test reads (the race's
// speed model counts the full-boost time down too).
class BoatEffects : public OpenRaceFixture {
protected:
    void begin() { openRunningRace(); }
    // Has to follow begin(), which opens the race. Only the race node is paused; the boat keeps
    // its own frame and goes on counting its timers.
    void hold() { race->pauseSchedulerAndActions(); }
};

// ---- Requested starts and ends ----
struct TimedCase {
    const char* name;
    // The cases use lambdas without captures, which convert to these plain function pointers. Each
    // request writes the boat's fields directly.
    void (*request)(Hero*);
    bool (*running)(const Hero*);
    bool (*shown)(const GameScene*, const Hero*);  // its picture is up
    int startsOn;  // first frame running, counted from the request
    int endsOn;    // first frame no longer running
};

// The end is the start frame plus the duration less one, because the start frame already takes one
// off the timer. A boost of 520 that is on from frame 26 first reads as off on frame 26 + 519 =
// 545.
const TimedCase kTimedCases[] = {
    {"FullBoost",
     [](Hero* h) {
         h->boostStart = true;
         h->boostTime = 520;
         h->isSmallBoost = false;
     },
     [](const Hero* h) { return h->isBoost != 0; },
     [](const GameScene* r, const Hero*) { return r->exhaustFlames[0]->getOpacity() == 255; }, 26, 26 + 519},
    {"GateBoostWithItsPresetDelay",
     [](Hero* h) {
         h->boostStart = true;
         // The wait is counted upward in boostDelay. Starting from 24 leaves 2 of the usual 26
         // frames.
         h->boostDelay = 24;
         h->boostTime = 500;
         h->isSmallBoost = true;
     },
     [](const Hero* h) { return h->isBoost != 0; },
     [](const GameScene* r, const Hero*) { return r->exhaustFlames[1]->getOpacity() == 255; }, 2, 2 + 499},
    {"Shield",
     [](Hero* h) {
         h->shieldStart = true;
         // A shield waits 16 frames, ten fewer than a boost, so this one runs from frame 16 and is
         // off on frame 275.
         h->shieldTime = 260;
     },
     [](const Hero* h) { return h->isShield != 0; },
     [](const GameScene*, const Hero* h) { return h->shieldSprite->isVisible(); }, 16, 16 + 259},
    {"HealAtFullHp",
     [](Hero* h) { h->healStart = true; },
     [](const Hero* h) { return h->isHeal != 0; },
     [](const GameScene*, const Hero* h) { return h->healSprite->isVisible(); }, 16, 16 + 239},
};

class BoatTimedEffect : public BoatEffects, public ::testing::WithParamInterface<TimedCase> {};

// Notes the first frame on and the first frame off after it, with 0 meaning not seen yet. The loop
// goes ten frames past the expected end, so an effect that overruns is still caught with its real
// length.
TEST_P(BoatTimedEffect, StartsAfterItsDelayAndRunsOutOnItsTimer) {
    const TimedCase& c = GetParam();
    begin();
    hold();
    const float fullHp = boat->blood;
    c.request(boat);
    int firstOn = 0, firstOffAfter = 0;
    for (int f = 1; f <= c.endsOn + 10; ++f) {
        tick();
        const bool on = c.running(boat);
        // The picture has to change in the same frame as the flag, both at the start and at the
        // end.
        EXPECT_EQ(c.shown(race, boat), on) << "frame " << f;
        if (on && !firstOn) firstOn = f;
        if (!on && firstOn && !firstOffAfter) firstOffAfter = f;
    }
    EXPECT_EQ(firstOn, c.startsOn);
    EXPECT_EQ(firstOffAfter, c.endsOn);
    EXPECT_EQ(boat->blood, fullHp) << "a heal at full HP changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Requests, BoatTimedEffect, ::testing::ValuesIn(kTimedCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(BoatEffects, AHealAddsPointFourAFrameForItsWholeTime) {
    begin();
    hold();
    // The shown value is set along with the HP, so the yellow bar has no old gap to ease away.
    boat->blood = boat->showBlood = 300;
    boat->healStart = true;
    // The start frame and the last frame both heal, so frames 16 to 255 make 240. At 0.4 each that
    // is 96 points, from 300 to 396, which stays under the full 400.
    tick(16 + 239);
    EXPECT_FALSE(boat->isHeal);
    EXPECT_NEAR(boat->blood, 300 + 240 * 0.4f, 1e-2);
}

TEST_F(BoatEffects, ALaterRequestReplacesThePendingDuration) {
    begin();
    hold();
    boat->shieldStart = true;
    boat->shieldTime = 260;
    tick(10);
    boat->shieldTime = 505;  // the item button while the first shield waits
    // 10 + 6 frames make up the usual wait of 16, so the new duration did not restart it. The
    // start frame then takes one off the 505.
    tick(6);
    ASSERT_TRUE(boat->isShield);
    EXPECT_EQ(boat->shieldTime, 504);
}

// ---- Small and full boost ----
TEST_F(BoatEffects, AGateBoostShowsOnlyFlamesAndFlashesAFullBoostEverythingAndTheScreenEffect) {
    begin();
    hold();
    engine::Sprite* screen = race->screenEffect;
    // Read before any boost, to be compared once the small boost is over.
    const uint8_t screenAtRest = screen->getOpacity();
    // Reads the sprites anew on each call: the opacity of the two flames, then the two flashes as
    // 1 for visible and 0 for hidden.
    auto flamesAndFlashes = [this] {
        return std::vector<int>{race->exhaustFlames[0]->getOpacity(), race->exhaustFlames[1]->getOpacity(),
                                race->sideFlashes[0]->isVisible(), race->sideFlashes[1]->isVisible()};
    };
    const std::vector<int> on{255, 255, 1, 1}, off{0, 0, 0, 0};

    // Small: flames and side flashes only; no full-boost time, no screen effect.
    boat->boostStart = true;
    boat->boostTime = 500;
    boat->isSmallBoost = true;
    tick(26);
    ASSERT_TRUE(boat->isBoost);
    EXPECT_EQ(flamesAndFlashes(), on);
    EXPECT_EQ(race->boostTrail->getOpacity(), 0);
    EXPECT_EQ(race->boostGlow->getOpacity(), 0);
    EXPECT_EQ(race->fullBoostTime, 0);
    EXPECT_EQ(screen->numberOfRunningActions(), 0);
    tick(499);
    ASSERT_FALSE(boat->isBoost);
    EXPECT_EQ(flamesAndFlashes(), off);
    // 40 frames outlast the half-second fade that ends a full boost, so a fade started by mistake
    // has had time to run.
    tick(40);
    EXPECT_EQ(screen->getOpacity(), screenAtRest) << "a small boost's end fades nothing";

    // Full: everything, the full-boost time, the screen effect fading in with its lines.
    boat->boostStart = true;
    boat->boostTime = 520;
    boat->isSmallBoost = false;
    tick(26);
    ASSERT_TRUE(boat->isBoost);
    EXPECT_EQ(flamesAndFlashes(), on);
    EXPECT_EQ(race->boostTrail->getOpacity(), 255);
    EXPECT_EQ(race->boostGlow->getOpacity(), 255);
    // 520 and not 519: the copy is taken before the start frame counts one off, and the held race
    // takes nothing from it.
    EXPECT_EQ(race->fullBoostTime, 520) << "copied when the boost starts";
    EXPECT_EQ(screen->numberOfRunningActions(), 2) << "fade-in and the repeated lines";
    tick(30);
    EXPECT_EQ(screen->getOpacity(), 255);
    // The 30 frames already run belong to the 519, so this stops on the first frame without the
    // boost.
    tick(519 - 30);
    ASSERT_FALSE(boat->isBoost);
    // The race is held and cannot have counted this down, so it is the end of the boost that sets
    // it to 0.
    EXPECT_EQ(race->fullBoostTime, 0);
    EXPECT_EQ(flamesAndFlashes(), off);
    EXPECT_EQ(race->boostTrail->getOpacity(), 0);
    EXPECT_EQ(race->boostGlow->getOpacity(), 0);
    tick(30);
    EXPECT_EQ(screen->getOpacity(), 0) << "faded out in 0.5 s";
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

// ---- Blink after a hit ----
TEST_F(BoatEffects, APostHitBlinkHidesTheBoatThreeTimesAndEndsVisibleOnItsSeventyFirstFrame) {
    begin();
    hold();
    boat->isHitFlash = true;
    boat->hitFlashFrames = 0;
    // Three hidden spans of 13 frames, with 13 visible frames between them, start on frames 1, 27
    // and 53. The last ends on 65, so the boat is already visible for five frames before the flag
    // goes off on frame 71.
    auto hiddenOn = [](int f) { return (f >= 1 && f <= 13) || (f >= 27 && f <= 39) || (f >= 53 && f <= 65); };
    for (int f = 1; f <= 80; ++f) {
        tick();
        EXPECT_EQ(boat->isVisible(), !hiddenOn(f)) << "frame " << f;
        EXPECT_EQ(boat->isHitFlash, f < 71) << "frame " << f;
    }
    // The counter ends at 1, not at the 0 the blink began from.
    EXPECT_EQ(boat->hitFlashFrames, 1);
}

// ---- HP bars ----
TEST_F(BoatEffects, AHitShowsAtOnceOnTheRedBarAndTheYellowBarEasesAfterIt) {
    begin();
    hold();
    // Boat 0: 400 HP, defence 2.
    boat->setBlood(-102);
    EXPECT_EQ(boat->blood, 300);
    // 300 of 400 HP on a bar 220 wide give 165. The yellow bar keeps its full 220 until the boat's
    // next frame.
    EXPECT_FLOAT_EQ(barWidth(boat->hpBar.get()), 165);
    EXPECT_FLOAT_EQ(barWidth(boat->hpBarEased.get()), 220);
    tick();
    // One frame closes a thirtieth of the gap of 100, about 3.33, which leaves 396.67 shown.
    EXPECT_FLOAT_EQ(boat->showBlood, 400 - 100.0f / 30);
    EXPECT_FLOAT_EQ(barWidth(boat->hpBarEased.get()), boat->showBlood / 400 * 220);
    // Each frame leaves 29/30 of the gap, so it shrinks without quite closing. After 301 frames
    // the 100 points are down to less than 0.01, hence the tolerance.
    tick(300);
    EXPECT_NEAR(boat->showBlood, 300, 0.01);
    EXPECT_EQ(boat->blood, 300);
    EXPECT_FALSE(boat->isDying);
}

TEST_F(BoatEffects, TheYellowBarMovesAThirtiethOfTheGapAFramePlusOneBelowFivePoints) {
    begin();
    hold();
    struct Case {
        float blood, shown, shownAfter;
    };
    const Case cases[] = {
        {302, 400, 400 - 98.0f / 30},     // falls toward the HP
        {350, 300, 300 + 50.0f / 30},     // climbs after a heal or a revive
        {3, 4, 4 - 1.0f / 30 - 1},        // below 5 points, one more
        {120, 120, 120},                  // equal: left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blood " << c.blood << " shown " << c.shown);
        // Written directly and not through setBlood(), so the defence plays no part in the
        // numbers.
        boat->blood = c.blood;
        boat->showBlood = c.shown;
        // 7 HP are 3.85 wide, far from the other cases' results. When HP and shown value are equal
        // the bar has to keep this width, which proves that it was not redrawn.
        Hero::showOnBar(boat->hpBarEased.get(), 7);  // a width only a redraw changes
        tick();
        EXPECT_FLOAT_EQ(boat->showBlood, c.shownAfter);
        const float eased = c.shown == c.blood ? 7 : c.shownAfter;
        EXPECT_NEAR(barWidth(boat->hpBarEased.get()), eased / 400 * 220, 1e-3);
    }
    EXPECT_FALSE(boat->isDying);
}

// ---- Fire time ----
TEST_F(BoatEffects, AFiveSecondVolleySoundsEverySecondAndEndsWithTheGunsHidden) {
    begin();
    hold();
    // The end of the volley changes the opacity of both guns, so they have to exist. Which picture
    // they use does not matter.
    boat->gun0 = engine::Sprite::create("bloody.png");
    boat->gun1 = engine::Sprite::create("bloody.png");
    boat->isSkillOn = 1;
    boat->isFire = true;
    // 300 frames are five seconds at 60 frames a second.
    boat->fireTime = 300;
    audio().clear();
    std::vector<int> soundFrames;
    for (int f = 1; f <= 310; ++f) {
        const size_t before = audio().effectsPlayed().size();
        tick();
        const auto played = audio().effectsPlayed();
        // The list keeps earlier sounds, so a frame counts only if the list grew in this tick and
        // its newest entry is the shot.
        if (played.size() > before && played.back() == "Sound/fire.ogg") soundFrames.push_back(f);
        EXPECT_EQ(boat->isFire, f < 300) << "frame " << f;
    }
    // The fifth sound falls on frame 300, the same frame on which isFire goes off.
    EXPECT_EQ(soundFrames, (std::vector<int>{60, 120, 180, 240, 300}));
    EXPECT_FALSE(boat->isSkillOn);
    EXPECT_EQ(boat->gun0->getOpacity(), 0);
    EXPECT_EQ(boat->gun1->getOpacity(), 0);
}

// ---- Death ----
TEST_F(BoatEffects, DeathFreezesTheRaceRunsTheYellowBarOutThenExplodesAndHandsOverToTheRevive) {
    // There is no hold() here, because the boat's death itself has to stop the race.
    begin();
    // An enemy boat and a flag pole with a child each, whose work the freeze holds.
    Platform* enemy = Platform::platformWithSpriteFrameName("bramvelx0.png");
    engine::Sprite* enemyChild = engine::Sprite::createWithSpriteFrameName("bramvelx0.png");
    enemy->addChild(enemyChild);
    race->addChild(enemy);
    // The enemy is put on the layer and in the list, as is the pole below, so the freeze can find
    // it either way.
    race->platformArray.add(enemy);
    Qizi* pole = Qizi::QiziWithSpriteFrameName("bramvelx0.png");
    engine::Sprite* poleChild = engine::Sprite::createWithSpriteFrameName("bramvelx0.png");
    pole->addChild(poleChild);
    race->addChild(pole);
    race->qiziArray.add(pole);
    // Anything but the 2 expected at the end, so that the hand-over has to have written it.
    race->reviveCount = 5;
    GameScene::daoju4Count = 1;
    audio().clear();

    // Far more than the 400 HP there are; the HP stops at 0 and does not go negative.
    boat->setBlood(-1000);
    EXPECT_EQ(barWidth(boat->hpBar.get()), 0) << "the red bar empties at once";
    EXPECT_FALSE(boat->isDying) << "the freeze comes with the boat's next frame";

    tick();
    ASSERT_TRUE(boat->isDying);
    EXPECT_TRUE(race->isPaused());
    // The boat has to run on alone: its frame drains the yellow bar and starts the explosion while
    // the rest stands still.
    EXPECT_FALSE(boat->isPaused());
    for (engine::Node* child : race->getChildren())
        if (child != boat) {
            EXPECT_TRUE(child->isPaused()) << "race child tag " << child->getTag();
        }
    EXPECT_TRUE(enemyChild->isPaused());
    EXPECT_TRUE(poleChild->isPaused());
    EXPECT_TRUE(race->skillReadyGlow->isPaused());
    EXPECT_TRUE(race->sideFlashes[0]->isPaused());
    EXPECT_TRUE(race->sideFlashes[1]->isPaused());
    EXPECT_TRUE(race->comboGlow->isPaused());
    EXPECT_FALSE(race->skillButton->isEnabled());
    EXPECT_FALSE(race->pauseMenu->isEnabled());
    EXPECT_FALSE(race->isTouchEnabled());
    EXPECT_FALSE(race->isAccelerometerEnabled());
    EXPECT_FALSE(race->itemButton->isEnabled()) << "no dash item spent under the revive offer";
    EXPECT_FALSE(race->rightButton->isEnabled());
    EXPECT_FALSE(race->areControlsEnabled());
    EXPECT_EQ(GameScene::isDIanhua, 0) << "no pause overlay over the explosion on return to the foreground";
    // A return to the foreground during the death must leave the boat running, or the bar would
    // stop halfway and the explosion would not come.
    AppShell().enterForeground();
    EXPECT_FALSE(boat->isPaused());
    // The gap of 400 gives 13.33, and one more point comes off because the HP is 0, even though
    // 400 is still shown: 385.67.
    EXPECT_FLOAT_EQ(boat->showBlood, 400 - 400.0f / 30 - 1);

    const int scoreAtFreeze = GameScene::score;
    float lastShown = boat->showBlood;
    // Both hold frame numbers and are 0 until the event is seen: the explosion sprite appearing,
    // then being gone again.
    int exploded = 0, cleared = 0;
    // Each frame leaves 29/30 of the shown value less one point, which brings 400 down to 1 or
    // less on about frame 78. The explosion adds some 43 frames, so only a death that got stuck
    // would use up the 400.
    for (int f = 2; f <= 400 && !cleared; ++f) {
        tick();
        if (!exploded) {
            EXPECT_LT(boat->showBlood, lastShown) << "the yellow bar runs down while the race is frozen, frame " << f;
            EXPECT_NEAR(barWidth(boat->hpBarEased.get()), boat->showBlood / 400 * 220, 1e-3);
            if (boat->explosionSprite) {
                exploded = f;
                // The explosion waits for 1 point or less, not for exactly 0. Together with the
                // check of the previous value this pins the first such frame.
                EXPECT_LE(boat->showBlood, 1);
                EXPECT_GT(lastShown, 1) << "not a frame earlier";
                EXPECT_TRUE(Hero::isOver);
                EXPECT_TRUE(GameScene::isOver);
                // The list was cleared before the hit, so this also rules out a second explosion
                // sound or any other effect.
                EXPECT_EQ(audio().effectsPlayed(), (std::vector<std::string>{"Sound/baozha1.ogg"}));
            } else {
                EXPECT_FALSE(Hero::isOver) << "frame " << f;
            }
            lastShown = boat->showBlood;
        } else if (!boat->explosionSprite) {
            cleared = f;
        }
    }
    ASSERT_GT(exploded, 0);
    ASSERT_GT(cleared, exploded);
    // The explosion: 9 frames of 0.08 s.
    EXPECT_NEAR(cleared - exploded, 43, 1);
    // The remainder of up to one point is gone once the explosion is over.
    EXPECT_EQ(boat->showBlood, 0);
    EXPECT_EQ(race->reviveCount, 2);
    for (engine::Node* child : boat->getChildren()) EXPECT_TRUE(child->isPaused());
    EXPECT_TRUE(race->isPaused()) << "still frozen for the revive offer";
    EXPECT_EQ(GameScene::score, scoreAtFreeze) << "the race's frame did not run";
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

TEST_F(BoatEffects, AHealDoesNotWakeADyingBoat) {
    begin();
    boat->healStart = true;
    tick(16);
    ASSERT_TRUE(boat->isHeal);
    boat->setBlood(-1000);
    // The first frame freezes the race. On the second a heal still at work would add its 0.4 and
    // lift the HP off 0.
    tick(2);
    EXPECT_TRUE(boat->isDying);
    EXPECT_EQ(boat->blood, 0);
}

// A volley and a boost running at the boat's death: the race is frozen, so
// they neither run out nor sound under the revive offer; a revive lets them
// go on.
TEST_F(BoatEffects, TimersHoldWhileTheBoatIsDyingAndGoOnAfterARevive) {
    begin();
    boat->isSkillOn = 1;
    boat->isFire = true;
    boat->fireTime = 300;
    boat->boostStart = true;
    boat->boostTime = 520;
    boat->shieldStart = true;
    boat->shieldTime = 260;
    // 26 frames cover both waits: the shield has been on since frame 16 and the boost starts on
    // this last one.
    tick(26);
    ASSERT_TRUE(boat->isBoost);
    ASSERT_TRUE(boat->isShield);
    boat->boostStart = true;  // a request pending at the death
    boat->boostTime = 600;
    boat->setBlood(-1000);
    tick();
    ASSERT_TRUE(boat->isDying);
    // Taken after the freezing frame, so whatever that frame still counted is already included.
    const int fire = boat->fireTime, boost = boat->boostTime, shield = boat->shieldTime, delay = boat->boostDelay;
    audio().clear();
    // Longer than what is left of the volley and of the shield, so a timer that kept running would
    // have run out by now and the guns would have sounded.
    tick(400);  // yellow bar, explosion, and well into the revive offer
    ASSERT_TRUE(Hero::isOver);
    EXPECT_EQ(boat->fireTime, fire);
    EXPECT_EQ(boat->boostTime, boost);
    EXPECT_EQ(boat->shieldTime, shield);
    EXPECT_EQ(boat->boostDelay, delay);
    EXPECT_TRUE(boat->isSkillOn);
    const std::vector<std::string> played = audio().effectsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "Sound/fire.ogg"), 0);

    // What a paid revive clears.
    boat->blood = 400;
    boat->isDying = false;
    Hero::isOver = false;
    GameScene::isOver = false;
    boat->resumeSchedulerAndActions();  // the offer holds the boat; the resume countdown's end wakes it
    // One frame moves the volley and the shield down by one and the boost's wait up by one. They
    // go on from where they stood, neither reset nor caught up.
    tick();
    EXPECT_EQ(boat->fireTime, fire - 1);
    EXPECT_EQ(boat->shieldTime, shield - 1);
    EXPECT_EQ(boat->boostDelay, delay + 1);
    EXPECT_FALSE(boat->isDying);
}

// ---- Jump card ----
TEST_F(BoatEffects, TheJumpCardsBoostIsFollowedOnceByAShieldAndAFullBoost) {
    // Set before begin(), because the race takes up the card while it starts.
    GameScene::daoju5Count = 1;
    begin();
    hold();
    ASSERT_TRUE(race->isJumpCard);
    ASSERT_TRUE(boat->boostStart) << "requested at the countdown's end";
    EXPECT_EQ(boat->boostTime, 600);
    EXPECT_EQ(boat->shieldTime, 585);

    // Part of the boost's wait may be over when begin() returns, so the start frame is searched
    // for and not fixed.
    int started = 0;
    for (int f = 1; f <= 40 && !started; ++f) {
        tick();
        if (boat->isBoost) started = f;
    }
    ASSERT_GT(started, 0);
    EXPECT_EQ(race->fullBoostTime, 600);
    EXPECT_TRUE(boat->isShield);

    int ended = 0;
    // Counted from the frame after the start frame, which has already used one of the 600: hence
    // 599.
    for (int f = 1; f <= 700 && !ended; ++f) {
        tick();
        if (!boat->isBoost) ended = f;
    }
    EXPECT_EQ(ended, 599) << "600 frames of boost, its start frame included";
    EXPECT_FALSE(race->isJumpCard) << "the mode ends with its first boost";
    // The follow-up is requested in the very frame in which the first boost ends. Its times are
    // 100 shorter than the first ones: 485 against 585 and 500 against 600.
    EXPECT_TRUE(boat->shieldStart);
    EXPECT_EQ(boat->shieldTime, 485);
    EXPECT_TRUE(boat->boostStart);
    EXPECT_EQ(boat->boostTime, 500);
    EXPECT_FALSE(boat->isSmallBoost);
    // With the usual waits a shield starts ten frames before its boost. This one is also 15 frames
    // shorter, so it ends 25 frames earlier.
    EXPECT_FALSE(boat->isShield) << "the first shield has run out";

    // The waits are pinned from both sides: the shield is off after 15 frames and on after 16, the
    // boost off after 25 and on after 26.
    tick(15);
    EXPECT_FALSE(boat->isShield);
    tick(1);
    EXPECT_TRUE(boat->isShield);
    tick(9);
    EXPECT_FALSE(boat->isBoost);
    tick(1);
    EXPECT_TRUE(boat->isBoost);
    EXPECT_EQ(race->fullBoostTime, 500);
    // The glow belongs to the full boost alone, so this shows that the second boost is not a small
    // one.
    EXPECT_EQ(race->boostGlow->getOpacity(), 255);

    tick(499);
    EXPECT_FALSE(boat->isBoost);
    EXPECT_FALSE(boat->boostStart) << "no third boost";
    // 60 frames outlast the wait of 26, so a third boost requested by mistake would be running by
    // now.
    tick(60);
    EXPECT_FALSE(boat->isBoost);
    EXPECT_FALSE(boat->isShield) << "485 frames of shield are over";
}
