// GameScene, gates and scenery:
// The course generator (updateQi), the flag-gate check with the combo and
// its points (qiziLogic), the bank scenery of the three themes with the water
// flows (initCrow, updateCrow, crowLogic) and the seagull's flights.
// Decisions:
// - Every random draw is made in the order the placement tables list them;
//   a piece whose frame is missing is skipped together with what stands on
//   it (trees, starfish, stone, plant), and its later draws are not made.
// - A water flow whose animation no set holds is skipped like a missing
//   frame, so no still water flow is left on the bank.
// - A gate whose right pole cannot be made is still laid with its left pole
//   (its box is measured as if the right pole stood in place).
// - The gate check reads the combo bar through gameLayer (it may be absent
//   in a half-built race: then the bar counts as not full).
//
// Index: Gates and scenery / Course rows / Flag gates / Bank scenery
#include "race/GameScene.h"

#include "race/Hero.h"
#include "race/Crow.h"
#include "race/Daoju.h"
#include "race/DropGood.h"
#include "race/Qizi.h"
#include "base/Saturate.h"
#include "base/Random.h"
#include "action/ProgressActions.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Gates and scenery

namespace {
// One course grid row: five cells, lane 0 to 4, '.' empty, '1' obstacle,
// '2' flag gate, '3' item; four rows, row 0 nearest.
const char* const kCourseRows[GameScene::kCourseSegments + 1][4] = {
    {"..1..", "....3", "1...1", ".1.1."}, {".....", "..1..", "1...1", "....."},
    {".1.1.", "1....", "..1..", "..1.."}, {".2...", "1..1.", "...1.", "....."},
    {"...1.", ".3.1.", ".....", ".1..1"}, {"1...1", ".32..", ".....", ".1.1."},
    {".....", ".1...", "1....", "...1."}, {".1...", "1..3.", ".1.1.", "....."},
    {"3....", "..1.1", "3...1", "..2.."}, {".....", "...1.", ".3.1.", "....."},
    {".1..1", "3...1", "1....", ".2..."}, {".....", ".....", ".111.", "....."},
    {"3....", "1...1", "2....", "....."}, {"..1..", ".1...", "..3..", ".11.."},
    {"2....", "....1", ".1.1.", "1.1.1"}, {".1.1.", ".....", ".111.", "1...1"},
    {".1.1.", ".111.", "3.1..", "..1.3"}, {"1.2..", "1....", "..1..", "....1"},
    {"..1..", "1....", "1.131", "3.1.."}, {"....3", "11..1", "1.1..", "..3.."},
    {"1.2..", ".1...", "..1..", "...1."}, {"....1", "..1..", "1..3.", ".1.1."},
    {"..3..", "1....", "...33", ".2..."}, {"...1.", "....1", "..1..", "1..1."},
    {".....", "1....", "...13", "...1."}, {".1...", "....1", "1....", ".1..."},
    {".32..", ".1...", "..1..", ".1..."}, {"....1", "..3..", "..1..", ".1..."},
    {".....", "1..1.", "3...3", ".2..."}, {"..1..", ".1...", "....1", "1...."},
    {"....3", ".1...", "...1.", "...1."}, {"1...1", ".1...", "3....", "..2.."},
    {".1...", ".11..", ".31..", "2...."}, {"..1..", "...1.", "....1", ".1..."},
    {"1....", "..3..", ".11..", "..3.."}, {"..1..", "11...", "...1.", "2...3"},
    {".....", "..1.1", ".1...", ".1..."}, {"....3", ".1...", "3..1.", ".1..1"},
    {".....", "..11.", "..2..", "1...."}, {".1..1", ".....", "..1..", "1...."},
    {".1..3", "1....", "..1..", "...1."}, {"1....", "..2..", "..113", ".1..."},
    {"...1.", ".1...", "....1", "....."}, {".1.1.", "..3..", ".....", "..1.."},
    {"1..1.", "....1", "..11.", ".1..3"}, {"..1..", ".1...", "...11", "..3.."},
    {"1....", "...1.", "..1.1", ".1..."}, {"...1.", "..1..", "..2..", ".1..."},
    {"...1.", "1....", "....3", "...3."}, {"..3..", ".3...", "111..", "....3"},
    {"..1..", "..11.", "..2..", ".1..."}, {"...1.", ".1...", ".3...", "..3.."},
    {"...3.", "....3", ".111.", "..3.."}, {"..1..", ".1...", ".2...", "..1.."},
    {".131.", "..3..", "..3..", "....."}, {"1....", "....1", ".1.1.", "..1.."},
    {"..1..", "1....", "2....", ".1..."}, {"...1.", ".1...", "..1..", "...1."},
    {"....1", "1....", ".....", "..1.1"}, {"3...3", ".2...", "..1..", "..1.."},
    {".1...", "1....", "..1..", "...1."}, {"....1", "...1.", "....3", "1...."},
    {"..1..", ".1.11", "..2..", "..1.."},
    {"...1.", "1....", ".1...", "...1."},  // the default grid
};

// Each digit is stored as its own value, so '3' becomes 3. The kCell constants that updateQi
// compares with must therefore keep matching the digits of the legend.
struct CourseTable {
    GameScene::CourseGrid grids[GameScene::kCourseSegments + 1];
    CourseTable() {
        for (int s = 0; s <= GameScene::kCourseSegments; ++s)
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 5; ++c) {
                    const char ch = kCourseRows[s][r][c];
                    grids[s][r][c] = ch == '.' ? GameScene::kCellEmpty : ch - '0';
                }
    }
};

// Built on the first call; the references that courseGrid hands out stay valid until the program
// ends.
const CourseTable& courseTable() {
    static const CourseTable table;
    return table;
}

void playOnce(Node* node, const char* animation) {
    if (!node) return;
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(animation)) node->runAction(a);
}

// Anchor sides of the scenery pieces.
constexpr int kCentre = 0, kRightBank = 1, kLeftBank = 2;
}  // namespace

const GameScene::CourseGrid& GameScene::courseGrid(int segment) {
    // kCourseSegments itself is a valid index, because the table holds one grid more, the default
    // one.
    if (segment < 0 || segment > kCourseSegments) segment = kCourseSegments;
    return courseTable().grids[segment];
}

// [SECTION] Course rows
void GameScene::updateQi() {
    if (stageEndCount != 0) return;
    if (teacheIsOver == 0) {
        teachCourseRow();
        return;
    }
    // Past the ordinary segments the default grid repeats: the increment at the end gives
    // kCourseSegments + 1, and the next call pulls it back here.
    if (courseIndex < 0 || courseIndex > kCourseSegments - 1) courseIndex = kCourseSegments;
    const CourseGrid& grid = courseGrid(courseIndex);
    // When layObstacle sets this flag, both loops stop, gates and items are left out and the early
    // return skips the increment. Obstacles already laid stay, and the next call starts from the
    // same grid.
    bool cut = false;
    for (int r = 0; r < 4 && !cut; ++r)
        for (int c = 0; c < 5 && !cut; ++c)
            if (grid[r][c] == kCellObstacle) layObstacle(c, r, cut);
    if (cut) return;
    // Gates and items wait for the whole obstacle pass, since a later obstacle may still cut the
    // segment.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            if (grid[r][c] == kCellGate) layGate(c, r);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            if (grid[r][c] == kCellItem) layItem(c, r);
    ++courseIndex;
}

void GameScene::layObstacle(int lane, int row, bool& cut) {
    // A drawn 3 counts as 2, so kind 2 is twice as likely as kind 1.
    int kind = engine::randomBelow(3) + 1;
    if (kind == 3) kind = 2;
    // With isHalfDrops each obstacle has an even chance of ending the segment, so three in a row
    // are laid one time in eight. Without it this draw is not made.
    if (isHalfDrops && engine::randomBelow(2) == 0) {
        cut = true;
        return;
    }
    DropGood* d = addCourseObstacle(kind, lane);
    // The draw stands first, so it is spent on kind 2 as well; testing the kind first would shift
    // the later random results.
    if (engine::randomBelow(3) == 0 && kind == 1 && warningSprite) {
        warningSprite->stopAllActions();
        popUp(warningSprite, Vec2(5, 460));
    }
    // Lane 3 in row 2 lands at x 350, 1600 above the top of the window.
    placeCourseObstacle(d, kind, Vec2(110.0f + 80 * lane, winSize().height + 100 + 750 * row));
}

// A gate spans two lanes: its poles stand 160 apart, twice the lane step. On lane 1 they are at x
// 110 and 270, and qiziLogic lets a boat on lane 1 or 2 through.
void GameScene::layGate(int lane, int row) {
    const float y = 989.0f + 750 * row;
    auto makePole = [&](float x, int z) {
        Qizi* q = Qizi::QiziWithSpriteFrameName("qizi1_01.png");
        q->setAnchorPoint(Vec2(0, 0));
        addChild(q, z);
        qiziArray.add(q);
        q->setPosition(x, y);
        loopAnimation(q, "qizi");
        Sprite* top = frameSprite("dfg.png");
        top->setPosition(q->getContentSize().width * 0.5f, 170);
        q->addChild(top);
        q->topSprite = top;
        return q;
    };
    Qizi* left = makePole(30.0f + 80 * lane, 1);
    // The flag, the lane and the partner link are set on the left pole alone. qiziLogic judges
    // only flagged poles, so a gate counts one time, not two.
    left->isLeftPole = 1;
    left->lane = lane;
    Qizi* right = makePole(190.0f + 80 * lane, 0);
    right->setFlipX(true);
    left->partner = right;
}

void GameScene::layItem(int lane, int row) {
    // The three tables share one index and must stay in step. Heal fills places 1 and 4, so it
    // comes up two times in five, the other items one time in five each.
    static const char* const pictures[5] = {"hudun_01.png", "yaoping_01.png", "combo+2_01.png", "combo+5_01.png",
                                            "yaoping_01.png"};
    static const int tags[5] = {Daoju::kShield, Daoju::kHeal, Daoju::kComboTwo, Daoju::kComboFive, Daoju::kHeal};
    static const char* const animations[5] = {"djhd", "djyou", "djcom2", "djcom5", "djyou"};
    const int k = engine::randomBelow(5);
    Daoju* item = Daoju::DaojuWithSpriteFrameName(pictures[k]);
    addChild(item, 0);
    item->setTag(tags[k]);
    daojuArray.add(item);
    item->setPosition(110.0f + 80 * lane, 1060.0f + 750 * row);
    item->lane = lane;
    loopAnimation(item, animations[k]);
}

// [SECTION] Flag gates
void GameScene::qiziLogic() {
    GameScene* layer = gameLayer ? gameLayer : this;
    // While the bar is full, each call adds the whole part of mapSpeed, so 7.8 adds 7. Once it is
    // not, the distance starts again from zero but fullComboTime keeps its count.
    if (layer->comboBar && layer->comboBar->getPercentage() >= 100) {
        engine::addSaturating(fullComboTime, 1);
        engine::addSaturating(fullComboDistance, static_cast<int>(mapSpeed));
        if (fullComboDistance > 19999) {
            markAchievement(1);
            if (fullComboDistance > 49999) markAchievement(2);
        }
    } else {
        fullComboDistance = 0;
    }

    Hero* b = boat_;
    // Walking backwards keeps removeAt from shifting poles that are still to be visited. The
    // decrement inside the test also lets an empty array end the loop at once, despite the
    // unsigned index.
    for (size_t i = qiziArray.size(); i-- > 0;) {
        Qizi* q = qiziArray[i];
        if (!q->isVisible()) {
            removeChild(q, true);
            qiziArray.removeAt(i);
            continue;
        }
        if (b && q->isLeftPole == 1 && !q->isJudged) {
            const Vec2 bp = b->getPosition();
            // The miss is tested first: with the pole at y 300, a boat at 370 can still pass and
            // one at 371 has missed. Below that limit both the box and the lane must agree, or the
            // gate stays open for the next call.
            if (bp.y > q->getPositionY() + 70)
                judgeGateMissed(q);
            else if (q->getRect().containsPoint(bp) && (b->lane == q->lane || b->lane == q->lane + 1))
                judgeGatePassed(q);
        }
        // A pole that has sunk below -240 is hidden and removed in the same step. The break then
        // ends the pass, and the poles at lower indexes wait for the next call.
        if (q->getPositionY() < -240) q->setVisible(false);
        if (!q->isVisible()) {
            removeChild(q, true);
            qiziArray.removeAt(i);
            break;
        }
    }
}

// Expects boat_ to be set, which qiziLogic checks before calling. The combo has to be raised
// before the points, because they are worked out from it.
void GameScene::judgeGatePassed(Qizi* left) {
    Hero* b = boat_;
    const Vec2 bp = b->getPosition();
    playOnce(left->topSprite.get(), "kaihua");
    if (left->partner) playOnce(left->partner->topSprite.get(), "kaihua");

    if (Sprite* plus = b->plusOneSprite.get()) {
        plus->setPosition(bp.x, bp.y + 100);
        plus->runAction(engine::Spawn::create(
            engine::MoveBy::create(1.3f, Vec2(50, 300)),
            engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(0.3f),
                                     engine::FadeOut::create(0.2f))));
    }
    Sprite* praise = praiseSprites[engine::randomBelow(4)];
    if (praise) {
        praise->setOpacity(255);
        popUp(praise, Vec2(5, 550));
    }

    // The combo is held at kComboMax, and each gate passed at that limit marks achievement 0
    // again.
    engine::addSaturating(mingci, isComboItem ? 2 : 1);
    if (mingci > kComboMax - 1) {
        mingci = kComboMax;
        markAchievement(0);
    }
    // The first gate after a miss gives 1 times 10 points, or 2 times 10 with isComboItem. A combo
    // of 5 with isScoreItem gives 5 times 11, which is 55.
    engine::addSaturating(fenshu, mingci * (isScoreItem ? 11 : 10));

    // The third gate in a row gives a shield and starts the streak over, even when a shield is
    // already up. A running shield is not renewed here.
    if (++gateStreak >= 3) {
        gateStreak = 0;
        if (b->isShield == 0) {
            b->isShield = 1;
            if (b->shieldSprite) b->shieldSprite->setVisible(true);
            b->shieldTime = kGateShieldFrames;
        }
    }
    if (fenshu > 11000) {
        markAchievement(8);
        if (fenshu > 51000) {
            markAchievement(9);
            if (fenshu > 101000) markAchievement(10);
        }
    }
    playSound("Sound/stone.ogg");
    // Without this mark the gate would score again on each call while the boat is still inside its
    // box.
    left->isJudged = true;
    // isSmallBoost lets judgeGateMissed recognise this boost and cut it short.
    if (!isJumpCard) {
        b->boostStart = true;
        b->boostDelay = 24;
        b->boostTime = 500;
        b->isSmallBoost = true;
    }
}

// A miss costs the combo and the streak but not the score. The bar takes half a second to empty,
// while shownCombo and the label drop to zero at once.
void GameScene::judgeGateMissed(Qizi* left) {
    mingci = 0;
    left->isJudged = true;
    if (comboBar) comboBar->runAction(engine::ProgressTo::create(0.5f, 0));
    shownCombo = 0;
    if (mingciLabel) mingciLabel->setString(format("%d", 0));
    gateStreak = 0;
    if (missSprite) {
        missSprite->stopAllActions();
        popUp(missSprite, Vec2(5, 350));
    }
    Hero* b = boat_;
    // A running boost that is not marked small outlives the missed gate.
    if (b->isBoost && b->isSmallBoost) b->boostTime = 1;
}

// [SECTION] Bank scenery
Crow* GameScene::placeCrow(const char* frame, int anchorSide, bool flipped, int z, float x, float y) {
    // Returns null before the piece reaches the scene or crowArray, so whoever stands something on
    // the result must accept null. A placed piece is in both, and crowLogic relies on that to
    // remove it.
    Crow* c = Crow::CrowWithSpriteFrameName(frame);
    if (!c->inited) return nullptr;  // the frame cache has reported the name
    // On the banks the anchor is the outer edge, so x tells how far the picture sticks out: a
    // right-bank piece at W + 65 has its last 65 units outside the window.
    if (anchorSide == kRightBank) c->setAnchorPoint(Vec2(1, 0.5f));
    if (anchorSide == kLeftBank) c->setAnchorPoint(Vec2(0, 0.5f));
    c->setFlipX(flipped);
    addChild(c, z);
    c->setPosition(x, y);
    crowArray.add(c);
    return c;
}

// The kind must be set beforehand, as a water flow gets no trees. band is true for the scenery
// updateCrow adds above the window and false for the opening scenery of initCrow.
void GameScene::mountainTrees(Crow* m, bool rightBank, bool band) {
    if (!m || m->kind == Crow::kWaterFlow) return;
    static const char* const trees[5] = {"tree01.png", "tree02.png", "tree03.png", "tree04.png", "tree05.png"};
    const Vec2 p = m->getPosition();
    const engine::Size s = m->getContentSize();
    // Half a width in from the anchored edge is the middle of the mountain, and the trees stand 40
    // outward of it. On the right bank, x 700 and width 300 give 700 - 150 + 40 = 590.
    const float x = rightBank ? p.x - s.width / 2 + 40 : p.x + s.width / 2 - 40;
    for (int i = 0; i < 3; ++i) {
        const char* frame = band ? "tree05.png" : "tree01.png";
        // The first tree is fixed and takes no draw. The other two come from all five pictures,
        // except on the right bank with band set, where only the first three can come up.
        if (i > 0) frame = trees[engine::randomBelow(band && rightBank ? 3 : 5)];
        placeCrow(frame, kCentre, false, 9, x, p.y - s.height / 2 + 180 + 150 * i);
    }
}

void GameScene::beachExtras(Crow* m, bool rightBank, bool band) {
    if (!m) return;
    static const char* const stars[3] = {"sea-star01.png", "sea-star02.png", "sea-star03.png"};
    static const char* const plants[3] = {"tree06.png", "flower01.png", "flower02.png"};
    const Vec2 p = m->getPosition();
    const engine::Size s = m->getContentSize();
    // Heights are counted from the lower edge because the piece is anchored at half its height.
    // The starfish, for example, stand at 220 and 370 above it, or at 180 and 330 on the left bank
    // of the opening scenery.
    const float bottom = p.y - s.height / 2;
    const float edge = rightBank ? p.x - s.width / 2 + 20 : p.x + s.width / 2 - 20;
    const int z = rightBank ? 9 : 0;
    const float starLift = rightBank || band ? 220 : 180;
    for (int i = 0; i < 2; ++i) placeCrow(stars[engine::randomBelow(3)], kCentre, false, z, edge, bottom + starLift + 150 * i);
    placeCrow("stone01.png", kCentre, false, z, edge, bottom + engine::randomBelow(500));
    const char* plant = plants[engine::randomBelow(3)];
    if (rightBank)
        placeCrow(plant, kCentre, true, 9, p.x - s.width / 2 + 40, bottom + 200 + engine::randomBelow(200));
    else
        placeCrow(plant, kCentre, false, 9, p.x + s.width / 2 - 10, bottom + 100 + engine::randomBelow(200));
}

void GameScene::canalProps(bool band) {
    struct Prop {
        const char* frame;
        float rightDx;
        bool rightFlip;
        float leftX;
        bool leftFlip;
    };
    static const Prop props[5] = {{"coke.png", -10, true, 10, false},
                                  {"coke02.png", -10, true, 10, false},
                                  {"habo.png", 0, false, 0, true},
                                  {"redlight.png", 10, false, -10, true},
                                  {"renqun01.png", 0, false, 0, true}};
    const engine::Size win = winSize();
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 2; ++i) {
            const Prop& p = props[engine::randomBelow(5)];
            const bool right = side == 0;
            const float tableX = right ? win.width + p.rightDx : p.leftX;
            // With band the table offsets apply: redlight.png goes to the width + 10 on the right
            // and to -10 on the left. The opening props stand exactly on the window edges, at
            // heights 0 and 400.
            const float x = band ? tableX : (right ? win.width : 0);
            const float y = band ? win.height + 420 * i : 400.0f * i;
            placeCrow(p.frame, kCentre, right ? p.rightFlip : p.leftFlip, 12, x, y);
        }
    // Without band the piece is laid every time and the draw is not made; with band it comes one
    // time in three. In a window 960 high it lands between 1200 and 1679.
    if (!band || engine::randomBelow(3) == 0) {
        const float y = static_cast<float>(static_cast<int>(win.height + 240 + engine::randomBelow(480)));
        placeCrow("guaqi.png", kCentre, false, 12, static_cast<int>(win.width / 2), y);
    }
}

void GameScene::initCrow() {
    // The second modulo keeps the theme within 0 to 2 for a negative levelID: -1 % 3 is -1, and
    // (-1 + 3) % 3 is 2.
    const int t = ((levelID % 3) + 3) % 3;
    const engine::Size win = winSize();
    const int W = static_cast<int>(win.width);
    static const char* const mountains[3] = {"mountain01.png", "mountain02.png", "mountain03.png"};
    static const char* const beaches[3] = {"beach01.png", "beach02.png", "beach03.png"};
    static const char* const vines[2] = {"tengtiao01.png", "tengtiao02.png"};
    if (t == 0) {
        // One draw settles picture, flip and overhang together: mountain02.png sticks out 115, the
        // others 65. The left bank reverses the flip, so the same picture appears mirrored across
        // the course.
        int k = engine::randomBelow(3);
        float y = 240.0f + engine::randomBelow(480);
        Crow* m = placeCrow(mountains[k], kRightBank, k == 2, 0, static_cast<float>(W + (k == 1 ? 115 : 65)), y);
        mountainTrees(m, true, false);
        k = engine::randomBelow(3);
        y = 240.0f + engine::randomBelow(480);
        m = placeCrow(mountains[k], kLeftBank, k != 2, 0, k == 1 ? -115.0f : -65.0f, y);
        mountainTrees(m, false, false);
        const char* vine = vines[engine::randomBelow(2)];
        placeCrow(vine, kCentre, false, 12, static_cast<float>(W / 2), 240.0f + engine::randomBelow(480));
    } else if (t == 1) {
        int k = engine::randomBelow(3);
        Crow* m = placeCrow(beaches[k], kRightBank, k != 0, 0, static_cast<float>(W + 50),
                            240.0f + engine::randomBelow(480));
        beachExtras(m, true, false);
        k = engine::randomBelow(3);
        m = placeCrow(beaches[k], kLeftBank, k == 0, 0, -50, 240.0f + engine::randomBelow(480));
        beachExtras(m, false, false);
    } else {
        canalProps(false);
    }
}

// The piece has already been placed, so a failure must take it out of both crowArray and the
// scene. Callers have to go on with the returned pointer, not the one they passed in;
// mountainTrees accepts the null.
Crow* GameScene::makeWaterFlow(Crow* piece) {
    piece->kind = Crow::kWaterFlow;
    if (loopAnimation(piece, "shui")) return piece;
    engine::logLine("bank scenery: no water-flow animation, the piece is left out");
    crowArray.remove(piece);
    removeChild(piece, true);
    return nullptr;
}

void GameScene::updateCrow() {
    const int t = ((levelID % 3) + 3) % 3;
    const engine::Size win = winSize();
    const int W = static_cast<int>(win.width);
    const int H = static_cast<int>(win.height);
    static const char* const mountains[3] = {"mountain01.png", "mountain02.png", "mountain03.png"};
    static const char* const beaches[3] = {"beach01.png", "beach02.png", "beach03.png"};
    static const char* const vines[2] = {"tengtiao01.png", "tengtiao02.png"};
    if (t == 0) {
        // Right bank: mountain01, mountain02, or (third) a water flow one time in five.
        int k = engine::randomBelow(3);
        // The second draw is made only when k is 2, so a flow comes one time in fifteen. k stays
        // 2, which also leaves the right-bank flow mirrored, while the left bank keeps its flow
        // unmirrored.
        bool flow = k == 2 && engine::randomBelow(5) == 0;
        const char* frame = flow ? "liushui_01.png" : mountains[k];
        float x = static_cast<float>(flow ? W + 50 : W + (k == 1 ? 115 : 65));
        float y = static_cast<float>(H + 240 + engine::randomBelow(100));
        Crow* m = placeCrow(frame, kRightBank, k == 2, 0, x, y);
        if (m && flow) m = makeWaterFlow(m);
        mountainTrees(m, true, true);
        // Left bank: mountain01, (second) mountain02 or a water flow one time in five, mountain03.
        k = engine::randomBelow(3);
        flow = k == 1 && engine::randomBelow(5) == 0;
        frame = flow ? "liushui_01.png" : mountains[k];
        x = flow ? -50.0f : (k == 1 ? -115.0f : -65.0f);
        y = static_cast<float>(H + 240 + engine::randomBelow(100));
        m = placeCrow(frame, kLeftBank, !flow && k != 2, 0, x, y);
        if (m && flow) m = makeWaterFlow(m);
        mountainTrees(m, false, true);
        const char* vine = vines[engine::randomBelow(2)];
        placeCrow(vine, kCentre, false, 12, static_cast<float>(W / 2),
                  static_cast<float>(H + 240 + engine::randomBelow(480)));
        // Lands between H + 141 and H + 240, so it can come lower than the mountains, which start
        // at H + 240.
        if (engine::randomBelow(3) == 0)
            placeCrow("tizi.png", kCentre, false, 8, static_cast<float>(W / 2),
                      static_cast<float>(H + 240 - engine::randomBelow(100)));
    } else if (t == 1) {
        int k = engine::randomBelow(3);
        Crow* m = placeCrow(beaches[k], kRightBank, k != 0, 0, static_cast<float>(W + 50),
                            static_cast<float>(H + 240 + engine::randomBelow(480)));
        beachExtras(m, true, true);
        k = engine::randomBelow(3);
        m = placeCrow(beaches[k], kLeftBank, k == 0, 0, -50, static_cast<float>(H + 240 + engine::randomBelow(480)));
        beachExtras(m, false, true);
    } else {
        canalProps(true);
    }
}

void GameScene::crowLogic() {
    for (size_t i = crowArray.size(); i-- > 0;) {
        Crow* c = crowArray[i];
        // The position is the middle of the picture's height, so a piece up to 1000 tall has
        // wholly left the window before it is hidden.
        if (c->getPositionY() < -500) c->setVisible(false);
        if (!c->isVisible()) {
            // Unlike qiziLogic, the loop goes on after a removal, so one pass clears all pieces
            // that are out.
            removeChild(c, true);
            crowArray.removeAt(i);
        }
    }
}

// Each flight ends by calling this method again, so a single call keeps the flights going. Without
// haiou the chain does not start.
void GameScene::callhaier(Node*) {
    if (!haiou) return;
    const int k = engine::randomBelow(4);
    // The last flight ended at full size, so the scale is set back first; growing takes the first
    // 2 of the 5 seconds.
    haiou->setScale(0.5f);
    haiou->runAction(engine::ScaleTo::create(2, 1));
    const Vec2 start(100.0f + engine::randomBelow(340), 960);
    const Vec2 end(k < 2 ? 100.0f + engine::randomBelow(540) : static_cast<float>(engine::randomBelow(340)), -200);
    haiou->runAction(engine::Sequence::create(engine::CatmullRomTo::create(5, {start, end}),
                                              callback(this, &GameScene::callhaier)));
}
