// GameScene, coins and items:
// Coin formations (createMoney), coin pickup (moneyLogic), item pickup
// (daojuLogic) and the landed gold brick (createDaojujinbi).
// Decisions:
// - Bonus-grid pickups get the lane nearest their x, so those still on the
//   water when the bonus phase ends stay collectable by the lane rule.
// - A gold brick off every lane centre gets the nearest lane (clamped 0-4).
// - A pickup effect whose animation no set holds ends at once, so the coin
//   effect's pointer is always cleared and the item effect hidden again.
// - A second item taken while the item effect plays restarts it: the first
//   run's end would otherwise hide the effect in the middle of the second.
// - An item tag of no known kind is logged and taken without effect.
// - Achievements are only marked here (set to 1 when 0); the popup and the
//   reward are the race's achievement check.
//
// Index: Coins and items
#include "race/GameScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "race/Hero.h"
#include "race/Daoju.h"
#include "race/Money.h"
#include "frontend/MainMenuScene.h"
#include "base/Saturate.h"
#include "app/iTools.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Coins and items

namespace {
namespace coinsitems {

// Normal formations: each is up to four runs of one lane over rows.
struct LaneRun {
    // Both ends belong to the run: {3, 0, 8} covers nine rows, 0 to 8. Row 0 is the lowest row and
    // higher rows lie further up.
    int lane, fromRow, toRow;
};
// Only the first `runs` entries of `run` count. The rest are zero-filled and would read as a coin
// in lane 0 at row 0, so a wrong count adds or drops coins.
struct Formation {
    int runs;
    LaneRun run[4];
};
// Entries 3 and 4 are equal, so that shape has two of the seven draws. The last two runs of the
// final entry share rows 10 to 16, which puts coins in lanes 2 and 4 side by side.
const Formation kFormations[7] = {
    {1, {{2, 0, 16}}},
    {1, {{4, 0, 16}}},
    {1, {{3, 0, 16}}},
    {2, {{3, 0, 8}, {1, 9, 16}}},
    {2, {{3, 0, 8}, {1, 9, 16}}},
    {3, {{2, 0, 3}, {3, 4, 9}, {1, 10, 16}}},
    {4, {{4, 0, 4}, {3, 5, 9}, {2, 10, 16}, {4, 10, 16}}},
};

// Runs may overlap in rows, so a row can hold coins in several lanes; createMoney asks once per
// cell and lays at most one coin there.
bool formationHas(const Formation& f, int row, int lane) {
    for (int i = 0; i < f.runs; ++i)
        if (f.run[i].lane == lane && row >= f.run[i].fromRow && row <= f.run[i].toRow) return true;
    return false;
}

// Bonus grids, top row first; o coin, g green diamond, p purple diamond.
// Listing row i is laid at row 16 - i; rows past the list are empty.
const char* const* bonusGrid(int n, int& rows) {
    // Each string needs exactly eight characters, because createMoney reads columns 0 to 7 without
    // checking the length.
    static const char* const g0[] = {"...oo...", "..o..o..", ".oo..oo.", "o.p..p.o", "og....go", "o.gggg.o",
                                     ".oooooo."};
    static const char* const g1[] = {"oooooooo", "ooppppoo", "oopggpoo", "ooppppoo", "oooooooo"};
    static const char* const g2[] = {"oooooooo", ".oooooo.", ".oo..oo.", "..oooo..", "...pg...",
                                     "...gp...", "..oooo..", ".oo..oo.", ".o....o.", "oooooooo"};
    static const char* const g3[] = {"oooo....", "o..o....", "oggo....", "o..o....", "ooooo...",
                                     "oooooooo", "o..oo..o", "oppooppo", "o..oo..o", "oooooooo"};
    static const char* const g4[] = {"oooooooo", "o..oo..o", "oppooppo", "o..oo..o", "oooooooo",
                                     "...ooooo", "..o.o..o", ".o..oppo", "o...o..o", "....oooo"};
    static const char* const g5[] = {"....oooo", "po..o..o", "oo..o..o", "..g.oooo", "...o....",
                                     "....p...", "oooo.o..", "o..o..g.", "o..o...o", "oooo...."};
    static const char* const g6[] = {"ooo..ooo", "ogo..ogo", "o.o..o.o", "oopoopoo", "..o..o..",
                                     "..o..o..", "oopoopoo", "o.o..o.o", "ogo..ogo", "ooo..ooo"};
    static const char* const g7[] = {"........", ".......o", "......o.", ".....o..", "....o...",
                                     "...o....", "..o.....", ".o......", "o......."};
    static const char* const g8[] = {"..ooooo.", ".ooooooo", ".oo...oo", ".oo...oo", ".ooooooo",
                                     "..oooooo", "......oo", ".oo...oo", ".ooooooo", "..ooooo."};
    static const char* const g9[] = {"........", "o.......", ".o......", "..o.....", "...o....",
                                     "....o...", ".....o..", "......o.", ".......o"};
    // With 11 rows this is the longest listing. One of more than 17 would lose its bottom rows,
    // since createMoney only reads listing rows 0 to 16.
    static const char* const g10[] = {"....o...", "..oo.oo.", ".g.opo.g", "..oo.oo.", "....p...", "..oo.oo.",
                                      ".g.opo.g", "..oo.oo.", "....p...", "...ooo..", "....o..."};
    static const char* const g11[] = {"..o...o.", ".o.o.o.o", ".og...go", ".o..p..o", "..o...o.", "...o.o..",
                                      "....o..."};
    static const char* const g12[] = {"....o...", "...o.o..", "..o.o.o.", ".o.opo.o", "..o.o.o.",
                                      "...o.o..", "....g...", "...o.o..", "....o...", "....p..."};
    static const char* const g13[] = {".oo..oo.", "oooooooo", "oopoopoo", "oooppooo", ".ooppoo.",
                                      "..oooo..", "...oo...", "oooooooo", "ogoggogo", "oooooooo"};
    static const char* const g14[] = {"...oo...", "..oppo..", ".oo..oo.", "og....go", "o..oo..o",
                                      "..oggo..", ".oo..oo.", "op....po", "o......o"};
    static const char* const g15[] = {"..oooo..", ".ogoooo.", "oo....po", "oo....oo", "op....oo",
                                      "oo....oo", "oo....go", "og....oo", ".ooopoo.", "..oooo.."};
    static const char* const g16[] = {"oo......", "og......", "oo......", "oo......", "oo......",
                                      "oo......", "op......", "oo......", "oooogoo.", "oooooo.."};
    // The grids differ in length and decay to plain pointers here, so each row count has to be
    // stored beside its pointer.
    struct Entry {
        const char* const* rows;
        int count;
    };
// sizeof counts the rows only while `g` is the array itself; given a pointer it would yield a
// wrong count.
#define COINS_GRID(g) {g, static_cast<int>(sizeof(g) / sizeof(g[0]))}
    // The position in this table is the value of bonusGridIndex, so reordering changes the
    // sequence in which the grids are laid.
    static const Entry grids[GameScene::kBonusGridCount] = {
        COINS_GRID(g0),  COINS_GRID(g1),  COINS_GRID(g2),  COINS_GRID(g3),  COINS_GRID(g4),  COINS_GRID(g5),
        COINS_GRID(g6),  COINS_GRID(g7),  COINS_GRID(g8),  COINS_GRID(g9),  COINS_GRID(g10), COINS_GRID(g11),
        COINS_GRID(g12), COINS_GRID(g13), COINS_GRID(g14), COINS_GRID(g15), COINS_GRID(g16)};
#undef COINS_GRID
    // `n` is not checked here; createMoney brings it into 0 to kBonusGridCount - 1 before the
    // call.
    rows = grids[n].count;
    return grids[n].rows;
}

// The result serves twice in createMoney: less 1 it indexes kBonusFrames, and added to 299 it is
// the node's tag. A new letter needs all three places to agree; an unlisted character is an empty
// cell.
int cellValue(char c) {
    switch (c) {
        case 'o': return 1;
        case 'g': return 2;
        case 'p': return 3;
        default: return 0;
    }
}

constexpr int kRows = 17;
constexpr float kRowStep = 45;
// Lane centres are 110, 190, 270, 350 and 430. The lane changes in the controls code spell out the
// same 110 and 80, so both must change together or coins and boat no longer line up.
constexpr float kLaneX0 = 110, kLaneStep = 80;
const char* const kBonusFrames[3] = {"jinbixuanzhuan_0.png", "diamond_green.png", "diamond_purple.png"};
// Six names, one sound: the second sound of a paying pickup.
const char* const kGoldSounds[6] = {"Sound/Gold.ogg", "Sound/Gold.ogg", "Sound/Gold.ogg",
                                    "Sound/Gold.ogg", "Sound/Gold.ogg", "Sound/Gold.ogg"};

float screenHeight() { return engine::Director::shared().getWinSize().height; }

// Halves round away from zero: x = 150 gives 0.5 and so lane 1. The clamp catches positions beside
// the lanes, such as x = 470, where 4.5 rounds to 5 and becomes lane 4.
int nearestLane(float x) {
    const int lane = static_cast<int>(std::lround((x - kLaneX0) / kLaneStep));
    return std::clamp(lane, 0, 4);
}

// The animation then fn; with no such animation fn runs at once.
void animateThen(Node* node, const char* name, std::function<void(Node*)> fn) {
    // `fn` is moved into the action, so it must not be used after this line; exactly one of the
    // two branches below runs that action.
    engine::CallFunc* end = engine::CallFunc::create(std::move(fn));
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(name))
        node->runAction(engine::Sequence::create(a, end));
    else
        node->runAction(end);
}

// Move by `by` in `seconds` while fading in 0.2 s, holding `hold`, fading out 0.2 s.
void riseAndFade(Node* node, float seconds, Vec2 by, float hold) {
    // Move and fade run side by side and need not end together. With 1.2 s and a hold of 0.3 the
    // node is invisible after 0.7 s and moves on unseen; with 1.0 s and a hold of 1.1 it stops
    // rising and stays until 1.5 s.
    node->runAction(engine::Spawn::create(
        engine::MoveBy::create(seconds, by),
        engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(hold),
                                 engine::FadeOut::create(0.2f))));
}

}  // namespace coinsitems
}  // namespace

void GameScene::createMoney() {
    using namespace coinsitems;
    // Once the stage end has begun to count, no new coins are laid; those already in moneyArray
    // are still handled by moneyLogic.
    if (stageEndCount != 0) return;
    if (teacheIsOver == 0) {
        teachCoinBlock();
        return;
    }
    const int k = engine::randomBelow(7);
    const float H = screenHeight();
    if (!isBonusCoin) {
        const Formation& f = kFormations[k];
        for (int r = 0; r < kRows; ++r)
            for (int j = 0; j < 5; ++j) {
                if (!formationHas(f, r, j)) continue;
                Money* m = Money::MoneyWithSpriteFrameName(kBonusFrames[0]);
                addChild(m, 5, Money::kCoin);
                m->setPosition(kLaneX0 + kLaneStep * j, H + kRowStep * r);
                // Outside the bonus phase moneyLogic compares this lane with the boat's, so it
                // must match the x set above.
                m->lane = j;
                loopAnimation(m, "djjin");
                // moneyLogic walks this array, not the scene's children; a coin left out of it
                // would never be caught or removed.
                moneyArray.add(m);
            }
        return;
    }
    engine::randomBelow(7);  // drawn and not used, as the formation above
    // Grids come in order, not at random. After the last one the index equals kBonusGridCount, and
    // the next call folds that, like a negative value, back to 0.
    const int n = (bonusGridIndex > kBonusGridCount - 1 || bonusGridIndex < 0) ? 0 : bonusGridIndex;
    bonusGridIndex = n + 1;
    int listed = 0;
    const char* const* grid = bonusGrid(n, listed);
    for (int r = 0; r < kRows; ++r) {
        // The listing is aligned to the top: a grid of 5 rows fills r = 12 to 16, so its lowest
        // row starts 540 above the screen's top edge and a short grid arrives after a gap.
        const int i = kRows - 1 - r;
        if (i >= listed) continue;
        for (int c = 0; c < 8; ++c) {
            const int v = cellValue(grid[i][c]);
            if (v == 0) continue;
            Money* m = Money::MoneyWithSpriteFrameName(kBonusFrames[v - 1]);
            // moneyLogic decides the payment by this tag, so 300, 301 and 302 have to match the
            // coin, green and purple constants of Money.
            addChild(m, 5, 299 + v);
            // Columns are 40 apart, half a lane, so two neighbours can share a lane: with
            // trackLeft at 20, columns 1 and 2 lie at 150 and 190 and both get lane 1.
            const float x = static_cast<float>(trackLeft + 90 + 40 * c);
            m->setPosition(x, H + kRowStep * r);
            m->lane = nearestLane(x);
            if (v == 1) loopAnimation(m, "djjin");
            moneyArray.add(m);
        }
    }
}

void GameScene::moneyLogic() {
    using namespace coinsitems;
    Hero* boat = bird0;
    // Walking from the back lets removeAt drop the current entry without shifting those still to
    // be visited. The test before the decrement also ends the loop at once for an empty array,
    // although the index is unsigned.
    for (size_t idx = moneyArray.size(); idx-- > 0;) {
        Money* m = moneyArray[idx];
        // A coin caught in an earlier call was only hidden; it is taken out of the scene and the
        // array here.
        if (m->getPositionY() < -300 || !m->isVisible()) {
            removeChild(m, true);
            moneyArray.removeAt(idx);
            continue;
        }
        // boat->lane changes only when a lane shift ends, so in mid-slide the boat still collects
        // from its old lane. In the bonus phase overlap alone is enough. A jump does not prevent
        // the catch, unlike in daojuLogic.
        const bool caught = boat && m->getRect().intersects(boat->getRect()) &&
                            (isBonusCoin || m->lane == boat->lane);
        if (!caught) {
            if (m->getPositionY() < -50) {
                m->setVisible(false);
                removeChild(m, true);
                moneyArray.removeAt(idx);
            }
            continue;
        }
        playSound("Sound/Gold.ogg");
        bool paid = false;
        const int tag = m->getTag();
        // A green diamond left over from the bonus phase pays as an ordinary coin; during that
        // phase it goes to baoshi below.
        if (tag == Money::kCoin || (!isBonusCoin && tag == Money::kGreenDiamond)) {
            const int add = isDouble ? 2 : 1;
            engine::addSaturating(moneys, add);
            engine::addSaturating(levelMoney, add);
            paid = true;
        } else if (isBonusCoin && (tag == Money::kGreenDiamond || tag == Money::kPurpleDiamond)) {
            engine::addSaturating(baoshi, isDouble ? 4 : 2);
            paid = true;
        }
        if (paid && iTools::isSound0) playSound(kGoldSounds[engine::randomBelow(6)]);
        // One effect at a time: coins caught while it plays pay as usual but start no second one.
        if (!boat->coinEffectSprite) {
            Sprite* fx = Sprite::createWithSpriteFrameName("eatjin (1).png");
            const engine::Size bs = boat->getContentSize();
            boat->addChild(fx, 2);
            fx->setPosition(bs.width * 0.5f, bs.height - 20);
            boat->coinEffectSprite = fx;
            animateThen(fx, "eatjin", [this](Node* n) { callClear(n); });
        }
        m->setVisible(false);
    }

    // The tests are independent, so their order does not matter: 10001 marks 5, 6 and 13. Popup
    // rewards also go into levelMoney, so 9500 plus the 1000 paid for achievement 6 passes the
    // 10000 mark.
    if (levelMoney > 1000) markAchievement(5);
    if (levelMoney > 5000) markAchievement(6);
    if (levelMoney > 20000) markAchievement(7);
    if (levelMoney > 10000) markAchievement(13);
    if (levelMoney > 100000) {
        markAchievement(14);
        markAchievement(15);
    }
    if (MainMenuScene::gameDay > 4) markAchievement(16);
}

void GameScene::daojuLogic() {
    using namespace coinsitems;
    Hero* boat = bird0;
    for (size_t idx = daojuArray.size(); idx-- > 0;) {
        Daoju* item = daojuArray[idx];
        const int praise = engine::randomBelow(4);
        // isActive keeps an item that is still fading out from being taken twice, and a jumping
        // boat passes over items.
        const bool taken = boat && item->isActive && item->lane == boat->lane && !boat->isJump &&
                           item->getRect().intersects(boat->getRect());
        if (taken) {
            playSound("Sound/daoju.ogg");
            const int tag = item->getTag();
            switch (tag) {
                case Daoju::kShield:
                    if (!isJumpCard) {
                        boat->shieldStart = true;
                        // The time is set, not added: a second shield restarts the count at its
                        // full length.
                        boat->shieldTime = teacheIsOver == 0 ? 400 : 260;
                    }
                    break;
                case Daoju::kComboTwo:
                case Daoju::kComboFive: {
                    const bool two = tag == Daoju::kComboTwo;
                    // Adds 2 or 5, doubled under isComboItem. The cap follows: 17 + 5 gives 22 and
                    // is cut to 20, and reaching exactly 20 also marks achievement 0.
                    engine::addSaturating(mingci, (two ? 2 : 5) * (isComboItem ? 2 : 1));
                    if (mingci > 19) {
                        mingci = 20;
                        markAchievement(0);
                    }
                    // This must come after the cap, since mingci is the factor: at 20 a pickup
                    // adds 200, or 220 with isScoreItem.
                    engine::addSaturating(fenshu, (isScoreItem ? 11 : 10) * mingci);
                    if (fenshu > 11000) {
                        markAchievement(8);
                        if (fenshu > 51000) {
                            markAchievement(9);
                            if (fenshu > 101000) markAchievement(10);
                        }
                    }
                    Sprite* p = (praise >= 0 && praise < 4) ? praiseSprites[praise] : nullptr;
                    Sprite* number = two ? boat->plusTwoSprite.get() : boat->plusFiveSprite.get();
                    auto praisePopup = [p](float hold) {
                        if (!p) return;
                        // The same picture may be drawn again while it still moves; without the
                        // stop and the scale reset, the old and new actions would add up.
                        p->stopAllActions();
                        p->setScale(1.0f);
                        p->runAction(engine::ScaleTo::create(0.5f, 1.8f));
                        p->setAnchorPoint(Vec2(0, 0));
                        p->setPosition(5, 550);
                        riseAndFade(p, 1.5f, Vec2(50, 100), hold);
                    };
                    auto numberPopup = [number, boat](float seconds, float hold) {
                        if (!number) return;
                        const Vec2 at = boat->getPosition();
                        number->setPosition(at.x, at.y + 100);
                        number->setOpacity(255);
                        riseAndFade(number, seconds, Vec2(20, 280), hold);
                    };
                    if (two) {
                        numberPopup(1.2f, 0.3f);
                        praisePopup(1.1f);
                    } else {
                        praisePopup(0.4f);
                        numberPopup(1.0f, 1.1f);
                    }
                    break;
                }
                case Daoju::kHeal: boat->healStart = true; break;
                case Daoju::kWeaponCharge: isEnergyBoost = true; break;
                case Daoju::kGoldBrick: {
                    const int add = isDouble ? 40 : 20;
                    engine::addSaturating(moneys, add);
                    engine::addSaturating(levelMoney, add);
                    break;
                }
                default: engine::logLine("item pickup: tag %d is no item kind, nothing applied", tag); break;
            }
            // The item stays in daojuArray while it fades, so it must be switched off now or the
            // next call would apply it again.
            item->isActive = false;
            if (Sprite* fx = boat->itemEffectSprite.get()) {
                fx->setVisible(true);
                fx->stopAllActions();
                const engine::Size bs = boat->getContentSize();
                fx->setPosition(bs.width * 0.5f, bs.height - 20);
                animateThen(fx, "eatdaoju", [this](Node* n) { callCleardaoju(n); });
            }
            item->runAction(engine::FadeOut::create(0.5f));
        }
        // Fading changes opacity, not visibility, so a taken item normally stays listed until it
        // sinks below -50.
        if (item->getPositionY() < -50 || !item->isVisible()) {
            removeChild(item, true);
            daojuArray.removeAt(idx);
        }
    }
}

void GameScene::createDaojujinbi(Daoju* brick) {
    using namespace coinsitems;
    // A brick listed twice would be visited twice per call and removed twice. It is not added to
    // the scene here, and isActive, which daojuLogic requires, is left as it is.
    if (!brick || daojuArray.contains(brick)) return;
    daojuArray.add(brick);
    const float x = brick->getPositionX();
    int lane = -1;
    // The exact float comparison works because the lane centres are whole numbers: x = 270 matches
    // j = 2. Something like x = 300 matches none and goes to nearestLane, where 2.375 gives lane
    // 2.
    for (int j = 0; j < 5; ++j)
        if (x == kLaneX0 + kLaneStep * j) lane = j;
    brick->lane = lane >= 0 ? lane : nearestLane(x);
    loopAnimation(brick, "jinzhuan");
}
