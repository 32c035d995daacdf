// The daily sign-in on its title scene, over injected local days: what the
// board shows for each stored streak, a week of signing, closing without
// signing, and the damaged or edge values the board must survive.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "FreshStore.h"
#include "RunnerHomeFixture.h"
#include "runner/GameTimeSign.h"
#include "runner/GameVaskCover.h"
#include "runner/RunnerState.h"

namespace {

class GameTimeSignTest : public RunnerHomeFixture {
protected:
    GameTimeSign* board() { return home->sign(); }

    // Shows the board on `day` and lets any slide finish.
    void showOn(int day) {
        // The day has to be set first, because showSign() decides from it whether the board comes
        // in at all.
        setToday(day);
        board()->showSign();
        tick(20);
    }

    // Gives -1 when nothing is lit and -2 when the light is on none of the cells. No case expects
    // -2, so a misplaced light fails instead of passing for no light.
    int highlightedCell() {
        engine::Sprite* light = board()->highlight();
        if (!light) return -1;
        for (int i = 0; i < GameTimeSign::kDays; ++i)
            if (light->getPosition() == GameTimeSign::kCells[i]) return i;
        return -2;
    }
    // The highlight is a child of the same node as the marks, so it is taken off the count when it
    // is there.
    int markCount() { return board()->marks()->getChildrenCount() - (board()->highlight() ? 1 : 0); }
};

// An empty optional leaves its key out of the store, which is not the same case as a stored 0.
struct ShowCase {
    const char* what;
    std::optional<int> preDay, keepDay;
    int today;
    int cell;       // highlighted cell, -1 none
    int marks;
    bool canSign;   // sign enabled and the board in front
};

// The stored position is the next cell to sign. A last day of 40 with position 3 on day 41 lights
// cell 3 after 3 marks. Once day 41 is signed, position 4 lights cell 3 with 4 marks, and position
// 0 has wrapped, so it lights cell 6. An absent last day behaves as day 0.
const ShowCase kShowCases[] = {
    {"the day after the last sign-in", 40, 3, 41, 3, 3, true},
    {"a gap restarts at cell 0 without marks", 40, 3, 43, 0, 0, true},
    {"the year turned: a gap", 364, 5, 0, 0, 0, true},
    {"already signed today", 41, 4, 41, 3, 4, false},
    {"the seventh day signed today, a sign-in stored", 41, 0, 41, 6, 0, false},
    {"empty store on 1 January: signed, nothing lit", std::nullopt, std::nullopt, 0, -1, 0, false},
    {"empty store on 2 January: consecutive to day 0", std::nullopt, std::nullopt, 1, 0, 0, true},
    {"empty store on another day: a fresh start", std::nullopt, std::nullopt, 200, 0, 0, true},
    {"streak position above 6 is taken as 0", 40, 9, 41, 0, 0, true},
    {"negative streak position is taken as 0", 40, -3, 41, 0, 0, true},
    {"damaged streak position on the day signed", 41, 70, 41, 6, 0, false},
    {"a huge last day is a gap, no overflow", INT_MAX, 2, 365, 0, 0, true},
    {"a most negative last day is a gap", INT_MIN, 2, 0, 0, 0, true},
};

TEST_F(GameTimeSignTest, WhatTheBoardShowsForEachStoredStreak) {
    for (const ShowCase& c : kShowCases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty store, so a key it leaves out cannot come from the case
        // before.
        freshStore();
        if (c.preDay) store.setInt(kKeyPreDay, *c.preDay);
        if (c.keepDay) store.setInt(kKeyKeepDay, *c.keepDay);
        openHome();
        // Counted after the scene is open, so that only keys added by showing the board would
        // change it.
        const int before = static_cast<int>(store.size());
        showOn(c.today);
        EXPECT_EQ(highlightedCell(), c.cell);
        EXPECT_EQ(markCount(), c.marks);
        EXPECT_EQ(board()->signButton()->isEnabled(), c.canSign);
        // A board with nothing to sign stays off screen and the cover keeps its menu and keys;
        // otherwise the board takes over both. One flag therefore decides all four checks.
        EXPECT_EQ(board()->getPositionX(), c.canSign ? 0 : GameTimeSign::kOffScreenX);
        EXPECT_EQ(home->cover()->menu()->isEnabled(), !c.canSign);
        EXPECT_EQ(home->cover()->isKeypadEnabled(), !c.canSign);
        EXPECT_EQ(static_cast<int>(store.size()), before) << "showing writes nothing";
    }
}

TEST_F(GameTimeSignTest, AWeekOfSigningPaysByPositionAndWrapsToTheFirstDay) {
    // The eighth entry repeats the first, because position 7 wraps to 0.
    const int rewards[] = {300, 500, 800, 1000, 1200, 1400, 1600, 300};
    // Counting begins with the amount that stands for an absent coin key; the sum after the loop
    // shows it to be 500.
    int coins = kMoneyAbsent;
    openHome();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Days 50 to 57 follow each other without a gap. The first is a gap from the empty store,
        // so the streak begins at position 0.
        showOn(50 + i);
        EXPECT_EQ(board()->position(), i % 7);
        EXPECT_EQ(highlightedCell(), i % 7);
        audio->clear();
        ASSERT_TRUE(harness::pressMenuItem(board()->signButton()));
        coins += rewards[i];
        EXPECT_EQ(store.getInt(kKeyMoneyCount, -1), coins);
        EXPECT_EQ(store.getInt(kKeyPreDay, -1), 50 + i);
        // Signing stores the next position: 1 after the first day, and 0 again after the seventh.
        EXPECT_EQ(store.getInt(kKeyKeepDay, -1), (i + 1) % 7);
        EXPECT_EQ(markCount(), i % 7 + 1) << "the new mark joins the earlier ones";
        EXPECT_FALSE(board()->signButton()->isEnabled());
        EXPECT_EQ(clicks(), 2) << "the sign click and the close click";
        tick(40);
        EXPECT_EQ(board()->getPositionX(), GameTimeSign::kOffScreenX);
        EXPECT_TRUE(home->cover()->menu()->isEnabled());
        EXPECT_TRUE(home->cover()->isKeypadEnabled());
    }
    EXPECT_EQ(coins, 500 + 300 + 500 + 800 + 1000 + 1200 + 1400 + 1600 + 300);
}

TEST_F(GameTimeSignTest, ANewPlayerSigningTheFirstDayEndsWith800CoinsByEitherSign) {
    for (bool twin : {false, true}) {
        SCOPED_TRACE(twin ? "signday, which no button binds" : "the sign button");
        // Without a new store in each round, the second way of signing would find the day already
        // signed by the first.
        freshStore();
        openHome();
        showOn(120);
        if (twin)
            board()->signday(nullptr);
        else
            ASSERT_TRUE(harness::pressMenuItem(board()->signButton()));
        EXPECT_EQ(store.getInt(kKeyMoneyCount, -1), 800);
        EXPECT_EQ(store.getInt(kKeyKeepDay, -1), 1);
        EXPECT_EQ(store.getInt(kKeyPreDay, -1), 120);
    }
}

TEST_F(GameTimeSignTest, TheRewardSaturatesInsteadOfWrapping) {
    // The first day's reward of 300 would pass INT_MAX by 200, so the total has to stop at the
    // limit.
    store.setInt(kKeyMoneyCount, INT_MAX - 100);
    openHome();
    showOn(120);
    ASSERT_TRUE(harness::pressMenuItem(board()->signButton()));
    EXPECT_EQ(store.getInt(kKeyMoneyCount, -1), INT_MAX);
}

TEST_F(GameTimeSignTest, ClosingWithoutSigningWritesNothingAndGivesTheCoverBack) {
    // Day 61 follows day 60, so the board comes in and could be signed. That makes the unchanged
    // store the result of closing it.
    store.setInt(kKeyPreDay, 60);
    store.setInt(kKeyKeepDay, 2);
    openHome();
    showOn(61);
    ASSERT_FALSE(home->cover()->menu()->isEnabled());
    ASSERT_TRUE(harness::pressMenuItem(board()->closeButton()));
    EXPECT_EQ(clicks(), 1);
    tick(40);
    EXPECT_EQ(board()->getPositionX(), GameTimeSign::kOffScreenX);
    // Still the two keys set above: no coin entry was added either.
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(store.getInt(kKeyPreDay, -1), 60);
    EXPECT_EQ(store.getInt(kKeyKeepDay, -1), 2);
    EXPECT_TRUE(home->cover()->menu()->isEnabled());
    harness::backKey();
    EXPECT_EQ(host->exitGameCalls, 1) << "the cover's Back key is on again";
}

TEST_F(GameTimeSignTest, AShowRightAfterACloseStillBringsTheBoardIn) {
    openHome();
    showOn(120);
    ASSERT_TRUE(harness::pressMenuItem(board()->closeButton()));
    // Three ticks leave the board sliding out. The new show must win over that slide, and 60
    // further ticks give a leftover one time to push the board off again.
    tick(3);
    board()->showSign();
    tick(60);
    EXPECT_EQ(board()->getPositionX(), 0);
    EXPECT_TRUE(harness::pressMenuItem(board()->signButton()));
}

TEST_F(GameTimeSignTest, TheDaySourceIsTheDevicesLocalDayUnlessReplaced) {
    // Null puts the device's own clock back. Days count from 0, so 365 is reached only on the last
    // day of a leap year.
    GameTimeSign::setDaySource(nullptr);
    const int day = GameTimeSign::dayOfYear();
    EXPECT_GE(day, 0);
    EXPECT_LE(day, 365);
    setToday(77);
    EXPECT_EQ(GameTimeSign::dayOfYear(), 77);
}

}  // namespace
