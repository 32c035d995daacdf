// Runner enemies: attack loops and strikes, kills and pieces, bonus drops
// and their pickup, removeAllEnemy, and the fire hazard.
#include <gtest/gtest.h>

#include "RunnerPlayFixture.h"
#include "action/Actions.h"
#include "assets/TiledMap.h"
#include "scene/ProgressTimer.h"

namespace {

// Calls the stage's enemy, bonus and fire steps one at a time and reads lives, counters, sprites
// and effects after each. A test usually opens a still stage on flat ground, places enemies or
// flames at screen positions, fixes the generator's next draw and then calls a single step. Frames
// are ticked only where an action such as a fade, a flight or a blink has to run. Enemies are
// children of the chunk while flames and warnings have layers of their own, so positions must be
// set in the matching space.
class VaskPayerEnemiesTest : public RunnerPlayFixture {
protected:
    // Parent of the enemies placed by the tests. It belongs to the stage opened last, so after a
    // director reset it must be taken anew through openStill.
    engine::TiledMap* chunk = nullptr;

    // Stage n on flat ground without enemies, past the countdown and the
    // start's blink, with the world held still: steps are then called alone.
    void openStill(int n) {
        // The maps must be written before the stage opens, because opening already loads chunks.
        // These rows hold no enemy cell, so every enemy here is one that a test has placed.
        useChunkMap(fixtureMap(groundRows()));
        openStage(n);
        tick(100);
        layer->isScrolling = false;
        chunk = layer->chunks[0];
        // A blink still running would block the hits under test. The assertion leaves only this
        // helper, not the calling test.
        ASSERT_FALSE(layer->isInvulnerable);
        clearEffects();
    }
    // An enemy of `kind` placed so its screen position is (x, y).
    engine::Node* enemyAt(int kind, float x, float y) {
        // The chunk's x is subtracted because the enemy becomes its child: with the chunk at -100,
        // screen x 300 becomes 400 in the chunk. The casts drop fractions, so whole positions are
        // needed for exact edges.
        engine::Node* e = layer->getEnemySprite(static_cast<int>(x - chunk->getPositionX()), static_cast<int>(y), kind);
        chunk->addChild(e, 50);
        return e;
    }
    int enemiesIn(engine::Node* c) {
        int n = 0;
        // Enemies carry their kind as their tag, which keeps a killed enemy's pieces out of the
        // count.
        for (engine::Node* child : c->getChildren()) n += child->getTag() >= 50 && child->getTag() <= 52;
        return n;
    }
};

TEST_F(VaskPayerEnemiesTest, EachKindStartsItsAttackLoopInsideItsOwnReach) {
    openStill(1);
    struct Case {
        int kind;
        float reach;
    };
    // The reach is exclusive: for kind 50, an enemy at 426 starts its loop and one at 427 does
    // not.
    for (Case c : {Case{50, 427}, Case{51, 420}, Case{52, 650}}) {
        engine::Node* inside = enemyAt(c.kind, c.reach - 1, 128);
        engine::Node* outside = enemyAt(c.kind, c.reach, 128);
        layer->enemyAttackTriggers();
        engine::Action* loop = inside->getActionByTag(VaskPayer::kEnemyAttackTag);
        EXPECT_NE(loop, nullptr) << c.kind;
        EXPECT_EQ(outside->getActionByTag(VaskPayer::kEnemyAttackTag), nullptr) << c.kind;
        layer->enemyAttackTriggers();
        // The same action object must still be there; a restart on each call would keep the loop
        // from ever coming to its strike.
        EXPECT_EQ(inside->getActionByTag(VaskPayer::kEnemyAttackTag), loop) << "started once";
    }
}

TEST_F(VaskPayerEnemiesTest, AStrikeHurtsOnlyInsideThePlayersBoxAndNotWhileAttackingOrBig) {
    openStill(1);
    const engine::Vec2 p = player->getPosition();  // (220, 128)
    // The strike point is the enemy's place + (-100, 40) for kinds 50 and
    // 52, + (-70, 40) for kind 51; the box is x +-50, y 0..80 around the feet.
    struct Case {
        const char* what;
        int kind;
        engine::Vec2 enemy;
        bool attacking, big;
        int livesAfter;
    };
    // The box includes its edges. For kind 50, an enemy at (+50, -40) strikes at (-50, 0), the
    // lower left corner, and hits; at +49 the strike is at -51 and misses. For kind 51, (+120,
    // +40) gives (50, 80), the upper right corner, and (+70, +41) gives y 81, just outside.
    const Case cases[] = {
        {"kind 50 on the box's left edge", 50, p + engine::Vec2(50, -40), false, false, 2},
        {"kind 50 just left of the box", 50, p + engine::Vec2(49, -40), false, false, 3},
        {"kind 51 on the box's right edge", 51, p + engine::Vec2(120, 40), false, false, 2},
        {"kind 51 just above the box", 51, p + engine::Vec2(70, 41), false, false, 3},
        {"kind 52 far away at its reach", 52, engine::Vec2(649, p.y), false, false, 3},
        {"kind 52 in the box", 52, p + engine::Vec2(100, 0), false, false, 2},
        {"parried by an attack", 50, p + engine::Vec2(100, 0), true, false, 3},
        {"big mode is immune", 50, p + engine::Vec2(100, 0), false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from the same three lives and no invulnerability, as a hit in the row
        // before would otherwise shield the player from this one.
        player->lifeCount = 3;
        layer->isInvulnerable = false;
        layer->isAttacking = c.attacking;
        player->setScale(c.big ? 1.5f : 1.0f);
        player->stopAllActions();
        engine::Node* e = enemyAt(c.kind, c.enemy.x, c.enemy.y);
        layer->attEnd(e);
        EXPECT_EQ(player->lifeCount, c.livesAfter);
        // A hit also starts the invulnerability, while a miss or a parry must not. Two lives left
        // mark the rows with a hit.
        EXPECT_EQ(layer->isInvulnerable, c.livesAfter == 2);
        chunk->removeChild(e, true);
    }
    // While invulnerable nothing hurts.
    player->setScale(1.0f);
    layer->isAttacking = false;
    layer->isInvulnerable = true;
    player->lifeCount = 3;
    // The strike lands at (0, 40) from the feet, well inside the box, so only the flag can prevent
    // the hit.
    layer->attEnd(enemyAt(50, p.x + 100, p.y));
    EXPECT_EQ(player->lifeCount, 3);
}

TEST_F(VaskPayerEnemiesTest, KillsByContactOrStompFeedTheCountersAndThePower) {
    openStill(1);
    const engine::Vec2 p = player->getPosition();
    struct Case {
        const char* what;
        bool attacking, flying, big;
        int jumpCount;
        float fallSpeed;
        engine::Vec2 enemy;  // screen position
        bool killed;
    };
    // Contact: enemy + (0, 50) in x p..p+90 (150 flying), y p..p+112.
    // Stomp: enemy + (0, 90) in x p-30..p+70, y p+20..p+120, while falling.
    const Case cases[] = {
        {"an attack touches", true, false, false, 0, 0, p + engine::Vec2(90, 0), true},
        {"an attack just misses", true, false, false, 0, 0, p + engine::Vec2(91, 0), false},
        {"a flight reaches further", false, true, false, 3, 2, p + engine::Vec2(150, 0), true},
        {"big mode touches", false, false, true, 0, 0, p + engine::Vec2(10, 62), true},
        {"a stomp while falling", false, false, false, 2, -3, p + engine::Vec2(-30, -70), true},
        {"no stomp while rising", false, false, false, 1, 4, p + engine::Vec2(0, -50), false},
        {"no stomp while standing", false, false, false, 0, -1, p + engine::Vec2(0, -50), false},
    };
    // The rows sit on the edges of the boxes: an attack at x +90 still touches and at +91 does
    // not. In big mode y +62 + 50 = 112 is the top edge. The stomp's enemy at (-30, -70) gives
    // (-30, 20), the box's lower left corner. The last two rows put the point at (0, 40), inside
    // the stomp box, so only the missing fall spares the enemy.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearEffects();
        layer->isAttacking = c.attacking;
        layer->isFlying = c.flying;
        player->setScale(c.big ? 1.5f : 1.0f);
        player->jumpCount = c.jumpCount;
        player->fallSpeed = c.fallSpeed;
        player->power = 10;
        player->killCount = 0;
        player->enemy50Kills = 0;
        // The drop roll is the draw modulo 100 and needs less than 5, so 99 throws no item.
        nextDrawIs(99);  // no bonus drop
        enemyAt(50, c.enemy.x, c.enemy.y);
        layer->killEnemies();
        EXPECT_EQ(player->killCount, c.killed ? 1 : 0);
        EXPECT_EQ(player->enemy50Kills, c.killed ? 1 : 0);
        // A kill adds 4 to the power, so 10 becomes 14.
        EXPECT_EQ(player->power, c.killed ? 14 : 10);
        EXPECT_EQ(countEffect("enemyDied.mp3"), c.killed ? 1 : 0);
        EXPECT_EQ(enemiesIn(chunk), c.killed ? 0 : 1);
        // Of the killing rows only the stomp has a negative speed. It throws the player up again
        // and sets the jump count from 2 to 1, which leaves a further jump open.
        if (c.killed && c.fallSpeed < 0) {
            EXPECT_FLOAT_EQ(player->fallSpeed, 12);
            EXPECT_EQ(player->jumpCount, 1);
        }
        // Walks a copy of the list, since removing a child changes the original. A surviving enemy
        // left here would be counted in the next row.
        for (engine::Node* child : std::vector<engine::Node*>(chunk->getChildren()))
            if (child->getTag() >= 50 && child->getTag() <= 52) chunk->removeChild(child, true);
    }
}

TEST_F(VaskPayerEnemiesTest, AKillLeavesTwoPiecesAndEachKindCountsForItsOwnTask) {
    openStill(1);
    const engine::Vec2 p = player->getPosition();
    layer->isAttacking = true;
    // This fixes only the first kill's roll; the second kill goes on from wherever the generator
    // then stands.
    nextDrawIs(99);
    enemyAt(51, p.x + 20, p.y);
    enemyAt(52, p.x + 40, p.y);
    // Counted with both enemies already in the chunk, so the kills give 2 fewer and 4 more
    // children, a net gain of 2.
    int before = chunk->getChildrenCount();
    layer->killEnemies();
    EXPECT_EQ(player->killCount, 2);
    EXPECT_EQ(player->enemy51Kills, 1);
    EXPECT_EQ(player->enemy52Kills, 1);
    EXPECT_EQ(player->power, 8) << "two kills in a frame";
    EXPECT_EQ(chunk->getChildrenCount(), before + 2) << "two enemies out, four pieces in";
    // The pieces jump out below the chunk: after their 1.3 s they lie 200
    // under its bottom.
    tick(80);
    // The mark of -150 lies 50 above the pieces' resting place, so small differences in the
    // landing do not matter.
    int below = 0;
    for (engine::Node* child : chunk->getChildren()) below += child->getPositionY() < -150;
    EXPECT_EQ(below, 4);
}

TEST_F(VaskPayerEnemiesTest, BonusDropsFollowTheirTableAndOnlyOneFlies) {
    struct Case {
        const char* what;
        int stage;
        bool guide, big, flying, shield;
        int lives;
        long draw;  // even: a shield may drop
        int itemTag;  // 0: nothing
    };
    // Tag 1 is the shield and tag 2 the life. An even draw gives a shield unless one is up; then,
    // as with an odd draw, a life follows only below 3 lives. With a shield up and 2 lives, draw 0
    // therefore gives tag 2, and with 3 lives nothing.
    const Case cases[] = {
        {"stage 0 never drops", 0, false, false, false, false, 1, 0, 0},
        {"an even draw drops a shield", 1, false, false, false, false, 3, 0, 1},
        {"an even draw with a shield up drops a life", 1, false, false, false, true, 2, 0, 2},
        {"an odd draw with 2 lives drops a life", 1, false, false, false, false, 2, 1, 2},
        {"an odd draw with 3 lives drops nothing", 1, false, false, false, false, 3, 1, 0},
        {"a shield up and 3 lives drop nothing", 1, false, false, false, true, 3, 0, 0},
        {"not in big mode", 1, false, true, false, false, 1, 0, 0},
        {"not in flight", 1, false, false, true, false, 1, 0, 0},
        {"not in the guide", 1, true, false, false, false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh stage for each row, because a dropped item or a raised shield would change the
        // next result.
        engine::Director::shared().reset();
        openStill(c.stage);
        layer->isGuide = c.guide;
        // Here big mode is told by its remaining frames and not by the player's scale.
        player->bigFrames = c.big ? 300 : 0;
        layer->isFlying = c.flying;
        if (c.shield) player->addProtect();
        player->lifeCount = c.lives;
        engine::gameRandom().setState(stateBeforeDraw(c.draw));
        layer->bonusDrop();
        if (c.itemTag == 0) {
            EXPECT_EQ(layer->droppedItem, nullptr);
            continue;
        }
        ASSERT_NE(layer->droppedItem, nullptr);
        EXPECT_EQ(layer->droppedItem->getTag(), c.itemTag);
        EXPECT_EQ(layer->droppedItem->getPosition(), player->getPosition() + engine::Vec2(0, 30));
    }
}

TEST_F(VaskPayerEnemiesTest, TheKillRollDrawsFirstAndDropsOnlyWithNoItemInFlight) {
    openStill(3);
    const engine::Vec2 p = player->getPosition();
    layer->isAttacking = true;
    player->lifeCount = 2;
    // A draw below 5 of 100 drops (with 2 lives a shield or a life).
    engine::gameRandom().setState(stateBeforeDraw(104));
    // 104 modulo 100 is 4, below the limit of 5, so this kill drops its item.
    enemyAt(50, p.x + 20, p.y);
    layer->killEnemies();
    ASSERT_NE(layer->droppedItem, nullptr);
    engine::Sprite* first = layer->droppedItem;
    // A second kill with a low roll still draws, but throws nothing: the
    // roll, then the pieces' jumps (2 draws each) and the turn (1).
    engine::gameRandom().setState(stateBeforeDraw(0));
    // A copy of the generator, so stepping it leaves the game's own untouched. The six steps are 1
    // for the roll, 2 for each of the two pieces and 1 for the turn.
    engine::Random48 expected = engine::gameRandom();
    for (int i = 0; i < 6; ++i) expected.next();
    enemyAt(50, p.x + 20, p.y);
    layer->killEnemies();
    // No frame has run since the first kill, so its item is still held and blocks a new one
    // although draw 0 passes the roll.
    EXPECT_EQ(layer->droppedItem, first);
    EXPECT_EQ(player->killCount, 2);
    // Equal states prove the exact number of draws; skipping the roll while an item flies would
    // shift all later random results.
    EXPECT_EQ(engine::gameRandom().state(), expected.state());
}

TEST_F(VaskPayerEnemiesTest, PickingUpTheLifeItemGivesALifeUpToThreeAndStopsThePulse) {
    openStill(1);
    player->lifeCount = 2;
    tick(1);  // the last icon starts its pulse
    layer->isScrolling = false;
    // Icons are tagged from zero, so with 2 lives the last one has offset 1.
    engine::Node* icon = layer->getChildByTag(VaskPayer::kLifeIconTag + 1);
    ASSERT_NE(icon->getActionByTag(VaskPayer::kLifePulseTag), nullptr);
    nextDrawIs(1);
    layer->bonusDrop();
    ASSERT_NE(layer->droppedItem, nullptr);
    // The item starts 30 above the player's feet, already within the pickup box, so no frame is
    // needed before taking it.
    layer->pickUpDroppedItem();
    EXPECT_EQ(layer->droppedItem, nullptr);
    EXPECT_EQ(player->lifeCount, 3);
    EXPECT_EQ(icon->getActionByTag(VaskPayer::kLifePulseTag), nullptr);
    EXPECT_FLOAT_EQ(icon->getScale(), 1.0f);

    // The shield item raises a shield; a life item at 3 lives keeps 3.
    nextDrawIs(0);
    // An even draw with no shield up gives the shield, even though all 3 lives are there.
    layer->bonusDrop();
    layer->pickUpDroppedItem();
    EXPECT_NE(player->shieldSprite, nullptr);
}

TEST_F(VaskPayerEnemiesTest, AnItemsFlightEndRemovesOnlyItselfNeverTheNextItem) {
    openStill(1);
    player->lifeCount = 1;
    nextDrawIs(1);
    layer->bonusDrop();
    engine::Sprite* first = layer->droppedItem;
    ASSERT_NE(first, nullptr);
    tick(60);  // a second of its flight: it has left the pickup box
    layer->pickUpDroppedItem();
    ASSERT_EQ(layer->droppedItem, first);
    // Takes the item away before its flight is over, which leaves the question whether its pending
    // end can still act.
    layer->runToolCallBack();  // taken: gone at once
    EXPECT_EQ(layer->droppedItem, nullptr);
    nextDrawIs(1);
    layer->bonusDrop();
    engine::Sprite* second = layer->droppedItem;
    ASSERT_NE(second, nullptr);
    // The first item was thrown 150 frames ago by then and the second 90. If the first one's end
    // cleared whatever item is held, the second would vanish here.
    tick(90);  // past the first item's flight end
    EXPECT_EQ(layer->droppedItem, second);
    EXPECT_TRUE(second->isRunning());
    // At 130 frames the second item's own end has come, so the held pointer is cleared without a
    // pickup.
    tick(40);  // the second's own end
    EXPECT_EQ(layer->droppedItem, nullptr);
}

TEST_F(VaskPayerEnemiesTest, RemoveAllEnemyFadesEnemiesAndThePetAndLetsGoOfThePet) {
    // Must be stored before the stage opens, since the pet is made during the opening.
    store().setBool(kKeyIsPetHava, true);
    openStill(1);
    ASSERT_NE(player->petSprite, nullptr);
    engine::Node* e = enemyAt(50, 600, 128);
    // Keeps the enemy alive past its removal, so that isRunning can be read at the end.
    engine::RefPtr<engine::Node> held(e);
    layer->removeAllEnemy();
    tick(60);
    // Half way through, the enemy is only partly faded and the pet pointer still set; both go when
    // the fade ends, within 121 frames.
    EXPECT_LT(e->getOpacity(), 255);
    EXPECT_NE(player->petSprite, nullptr);
    tick(61);
    EXPECT_FALSE(e->isRunning());
    EXPECT_EQ(enemiesIn(chunk), 0);
    EXPECT_EQ(player->petSprite, nullptr);
}

TEST_F(VaskPayerEnemiesTest, TheFireRollPassesItsShareOfThirtySixByStage) {
    // The number of passing draws is 3(n + 1)/4 rounded up: stage 5 gives 4.5 and so 5 of 36,
    // stage 23 gives 18, half of them. Entry 0 is not read here, as the loop starts at stage 1.
    const int passes[24] = {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12, 13, 14, 15, 15, 16, 17, 18, 18};
    for (int n = 1; n < 24; ++n) {
        engine::Director::shared().reset();
        openStill(n);
        layer->fireLayer->removeAllChildren();
        // Frame 0 counts as a whole second, which the roll requires.
        layer->frameCount = 0;
        int fired = 0;
        for (int r = 0; r < 36; ++r) {
            int before = layer->fireLayer->getChildrenCount();
            // randomBelow(36) of a draw d is d mod 36.
            nextDrawIs(r);
            layer->fireRoll();
            // Flames from earlier draws stay in the layer, so a pass is told by growth and not by
            // the layer being filled.
            fired += layer->fireLayer->getChildrenCount() > before;
        }
        EXPECT_EQ(fired, passes[n]) << "stage " << n;
        layer->frameCount = 1;
        // Draw 0 passes in all the stages tried, so here only the frame count can refuse the
        // flame.
        nextDrawIs(0);
        int before = layer->fireLayer->getChildrenCount();
        layer->fireRoll();
        EXPECT_EQ(layer->fireLayer->getChildrenCount(), before) << "only on whole seconds";
    }
}

TEST_F(VaskPayerEnemiesTest, StageZeroNeverFiresNorDrops) {
    useChunkMap(fixtureMap(groundRows({}), {"root", "hinder", "jewel"}));
    openStage(0);
    int flames = 0;
    // 2400 frames make 40 seconds, so the fire roll meets many whole seconds.
    for (int i = 0; i < 60 * 40; ++i) {
        tick(1);
        // The sum over all frames stays 0 only if no frame had a flame, even a short-lived one.
        flames += layer->fireLayer->getChildrenCount();
        layer->isAttacking = true;
        // Called directly because this map has no enemies whose kills could lead to a drop.
        layer->bonusDrop();
        ASSERT_EQ(layer->droppedItem, nullptr);
    }
    EXPECT_EQ(flames, 0);
}

TEST_F(VaskPayerEnemiesTest, TheWarningBlinksAtThePlayersHeightAndTheFlameCrossesLater) {
    openStill(5);
    layer->fireLayer->removeAllChildren();
    layer->warningLayer->removeAllChildren();
    // Lifted off the ground so that a fixed height of 128 could not pass for the player's height.
    player->setPositionY(200);
    layer->addFire();
    layer->stageIndex = 0;  // no further flames from the roll
    engine::Sprite* warning = layer->fireWarning.get();
    engine::Sprite* flame = layer->fireSprite.get();
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(warning->getParent(), layer->warningLayer);
    EXPECT_EQ(flame->getParent(), layer->fireLayer);
    EXPECT_EQ(warning->getPosition(), engine::Vec2(0, 200));
    EXPECT_EQ(flame->getPosition(), engine::Vec2(800, 200));
    EXPECT_TRUE(warning->isVisible()) << "shown at once";
    std::vector<bool> shown;
    for (int f = 0; f < 90; ++f) {
        tick(1);
        // A toggle comes every 18 frames. Sampling 10 frames into each stretch keeps clear of the
        // change itself and gives five samples in 90 frames.
        if (f % 18 == 9) shown.push_back(warning->isVisible());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_FALSE(warning->isRunning()) << "gone after five toggles";
    EXPECT_EQ(layer->fireWarning.get(), warning) << "still held, not dangling";
    // 1.2 s after the warning the flame starts its 0.7 s crossing.
    engine::RefPtr<engine::Sprite> held(flame);
    // Of the 90 frames run, 72 were the wait, so 18 of the 42 crossing frames are done. The path
    // is 1000 long, from 800 to -200, which puts the flame near 371.4.
    EXPECT_NEAR(flame->getPositionX(), 800 - 1000.0f * 18 / 42, 0.01);
    // The crossing needs 24 more frames, so 42 carry it past its end and removal.
    tick(42);
    EXPECT_FALSE(flame->isRunning());
}

TEST_F(VaskPayerEnemiesTest, AddFireRefusesWhileBigWonOverFlyingHiddenOrGuided) {
    openStill(5);
    struct Case {
        const char* what;
        // The setter gets the layer as an argument because each row opens a new stage, and a
        // pointer captured earlier would be stale.
        void (*set)(VaskPayer*);
    };
    const Case cases[] = {
        {"big", [](VaskPayer* l) { l->player->setScale(1.5f); }},
        {"won", [](VaskPayer* l) { l->isWon = true; }},
        {"over", [](VaskPayer* l) { l->isOver = true; }},
        {"flying", [](VaskPayer* l) { l->isFlying = true; }},
        {"hidden", [](VaskPayer* l) { l->player->setVisible(false); }},
        {"guide", [](VaskPayer* l) { l->isGuide = true; }},
    };
    for (const Case& c : cases) {
        engine::Director::shared().reset();
        openStill(5);
        layer->fireLayer->removeAllChildren();
        // One condition is set on a fresh stage, so a refusal can come from that condition alone.
        c.set(layer);
        layer->addFire();
        EXPECT_EQ(layer->fireLayer->getChildrenCount(), 0) << c.what;
    }
}

TEST_F(VaskPayerEnemiesTest, AFlameHitsOnceBreaksAShieldAndPassesAFlightOrTheSetUpPlace) {
    openStill(5);
    layer->isScrolling = true;  // the side test runs inside the motion
    layer->fireLayer->removeAllChildren();
    // These flames have no action and stay where they are put, so the same ones can be tested
    // again after the player's state has changed.
    auto flameAt = [&](float x) {
        engine::Sprite* f = engine::Sprite::create();
        f->setPosition(x, player->getPositionY());
        layer->fireLayer->addChild(f);
        return f;
    };
    // The fire box is x p..p+50, y p..p+50; a flame hits by its point +10 or +50.
    flameAt(player->getPositionX() - 45);
    flameAt(player->getPositionX() - 40);
    // Both flames would hit through their +50 point: -45 gives 5 and -40 gives 10, inside 0 to 50.
    // The first costs a life and makes the player invulnerable before the second is looked at.
    layer->fireHits(chunk);
    EXPECT_EQ(player->lifeCount, 2) << "the second flame meets an invulnerable player";
    EXPECT_EQ(layer->shakeFrames, 10);
    EXPECT_EQ(countEffect("hinderHurt.mp3"), 1);

    layer->isInvulnerable = false;
    player->addProtect();
    // The same two flames strike again; the shield is spent in place of a life, and
    // invulnerability still starts.
    layer->fireHits(chunk);
    EXPECT_EQ(player->lifeCount, 2) << "the shield takes it";
    EXPECT_TRUE(layer->isInvulnerable);

    layer->fireLayer->removeAllChildren();
    layer->isInvulnerable = false;
    flameAt(-200);
    // From -210 the box reaches to -160, and the flame's +10 point is at -190. It would hit, were
    // -200 not exempt as the place where flames are set up.
    player->setPositionX(-210);
    layer->fireHits(chunk);
    player->setPositionX(220);
    layer->isFlying = true;
    flameAt(player->getPositionX());
    // The new flame's +10 point lies inside the box at 220, so only the flight lets it pass.
    layer->fireHits(chunk);
    EXPECT_EQ(player->lifeCount, 2) << "the set-up flame and a flight pass";
}

TEST_F(VaskPayerEnemiesTest, ALastLifeLostToAFlameEmptiesTheFireLayerUnderTheWalk) {
    openStill(5);
    layer->fireLayer->removeAllChildren();
    player->lifeCount = 1;
    // Three flames overlap the player so that two are still to be visited when the first ends the
    // stage and empties the layer. The walk must not touch children that are gone.
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* f = engine::Sprite::create();
        f->setPosition(player->getPositionX(), player->getPositionY());
        layer->fireLayer->addChild(f);
    }
    layer->fireHits(chunk);
    // Exactly 0, so the remaining flames took nothing further.
    EXPECT_EQ(player->lifeCount, 0);
    EXPECT_TRUE(layer->isOver);
    EXPECT_EQ(layer->fireLayer->getChildrenCount(), 0);
}

TEST_F(VaskPayerEnemiesTest, TheUnreachedStepWiseWarningSendsTheSetUpFlame) {
    openStill(5);
    layer->fireSprite = nullptr;
    // With no flame held, the call must leave the step count at 0 and start no warning.
    layer->createFire();
    EXPECT_EQ(layer->fireWarnSteps, 0) << "no flame to send";
    engine::Sprite* f = engine::Sprite::create();
    layer->fireLayer->addChild(f);
    layer->fireSprite = f;
    layer->frameCount = 0;
    layer->createFire();
    EXPECT_EQ(layer->fireWarnSteps, 6);
    // The flame is moved at once to the right edge at the player's height, before the warning has
    // run.
    EXPECT_EQ(f->getPosition(), engine::Vec2(800, player->getPositionY()));
    std::vector<bool> shown;
    for (int step = 0; step < 6; ++step) {
        // A step falls on every 15th frame, here 0, 15 up to 75. Each call uses up one of the six
        // steps and flips the warning, which starts visible.
        layer->frameCount = step * 15;
        layer->fireWarningSteps();
        shown.push_back(layer->fireWarning->isVisible());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(layer->fireWarnSteps, 0);
    // The last step sends the flame with no further wait: 42 frames cover the whole crossing, 800
    // - 1000 = -200.
    tick(42);
    EXPECT_NEAR(f->getPositionX(), -200, 0.01);
}

}  // namespace
