// VaskPayer: the world of a stage: map chunks and the choice of the next,
// scrolling with its speed rule and distance, the big-mode plank, the jump
// tap, the player's motion with its floor and side tests, the hurting hit,
// jewel pickups and the animation helpers.
//
// Index:
//   [SECTION] Chunk lists and placement
//   [SECTION] Scrolling
//   [SECTION] Jump tap
//   [SECTION] Motion, floor and side tests
//   [SECTION] Jewels
//   [SECTION] Cells and tiles
//   [SECTION] Effects and animation helpers
#include <cstdio>

#include "action/Actions.h"
#include "assets/TiledMap.h"
#include "base/Log.h"
#include "base/LogOnce.h"
#include "base/Random.h"
#include "base/Saturate.h"
#include "runner/RunnerAnimations.h"
#include "runner/RunnerState.h"
#include "runner/VaskPayer.h"
#include "scene/ProgressTimer.h"

using namespace engine;

namespace {

// [SECTION] Chunk lists and placement ---------------------------------------------------

std::vector<std::string> numberedNames(const char* pattern, int count) {
    std::vector<std::string> names;
    char name[32];
    // Numbering starts at 1 while the list starts at 0, so index i holds file i + 1: index 0 of
    // the first list is "s_1.tmx" and its last index, 20, is "s_21.tmx".
    for (int i = 1; i <= count; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        names.push_back(name);
    }
    return names;
}

// The lists are built on the first call and live until the program ends, so the pointer
// chooseChunkNames keeps stays valid.
const std::vector<std::string>& chunkList(int mapType) {
    static const std::vector<std::string> lists[3] = {
        numberedNames("s_%d.tmx", 21),
        numberedNames("a_%d.tmx", 22),
        numberedNames("%d.tmx", 25),
    };
    // The double remainder keeps a negative map type in range: -1 % 3 is -1, plus 3 is 2, so it
    // picks the third list; 4 picks the second.
    return lists[(mapType % 3 + 3) % 3];
}

// Both chunk constants are indices into the current list, not file numbers; kLessonChunk 2 means
// the file numbered 3.
constexpr int kSafeChunk = 0;
constexpr int kLessonChunk = 2;
constexpr int kEnemyZ = 50;
constexpr int kFirstEnemyKind = 50;
// Compared with the left edge of the newest chunk after scrolling.
constexpr float kNextChunkBelowX = 300;
constexpr int kLastBigSafeFrames = 149;

// Speeds in points a frame.
constexpr float kRunSpeed = 8, kFlySpeed = 21, kReviveSpeed = 21, kBigSpeed = 14;
// Changes of speed per call of moveNodeByTime. Slowing from 21 to 8 at 0.3 takes about 44 calls;
// coming to rest from 8 at 0.05 takes about 160.
constexpr float kSlowDown = 0.3f, kStopDown = 0.05f, kReviveUp = 0.2f, kBigUp = 0.1f;
constexpr float kDistanceDivisor = 7;

// Fall speed is positive upwards, and gravity is taken from it after the step of movePlayer that
// applied it.
constexpr float kGravity = 1.0f, kFlightGravity = 0.1f;
constexpr float kCeilingY = 450, kCeilingFallSpeed = -0.5f;
constexpr int kFloorY = 169;         // a flight and the big player stop at this height or below
constexpr float kPlankStandY = 170;  // where the big player stands over anything
constexpr float kFlightBounce = 3;
constexpr float kLostBelowY = -500;

// A jump from 14 rises by 14 + 13 + ... + 1 = 105 points before the speed reaches 0 and the floor
// tests begin again.
constexpr float kJumpSpeed = 14, kFlightStartSpeed = 6, kFlapSpeed = 5;
constexpr int kFlightPower = 90;
// Positive in spite of its name, so a crash first throws the player up, and gravity then brings it
// down.
constexpr float kCrashFallSpeed = 17;

int propertyOf(const PropertyMap* p, const char* key) { return p ? propertyInt(*p, key) : 0; }

}  // namespace

// Has to run before a chunk is made, because createTMXTiledMap reads both the list and its count.
// The list is borrowed, not owned.
void VaskPayer::chooseChunkNames() {
    chunkNames = &chunkList(mapType);
    chunkNameCount = static_cast<int>(chunkNames->size());
}

// Places chunk i to the right of the newest one. An index out of range, or a map that does not
// load, falls back to the safe chunk. If that one fails too, chunksBroken is set, scrolling stops
// and later calls return at once.
void VaskPayer::createTMXTiledMap(int i) {
    if (chunksBroken) return;
    if (i < 0 || i >= chunkNameCount) i = kSafeChunk;
    const std::string& name = (*chunkNames)[i];
    TiledMap* chunk = TiledMap::create(name);
    if (!chunk) {
        if (i != kSafeChunk) {
            logLine("runner chunk %s could not be loaded; the safe chunk is placed instead", name.c_str());
            // Recurses one level at most: the inner call has i equal to kSafeChunk and so takes
            // the branch below on failure.
            createTMXTiledMap(kSafeChunk);
            return;
        }
        if (!chunksBroken)
            logLine("runner chunk %s could not be loaded; the stage stops scrolling", name.c_str());
        chunksBroken = true;
        isScrolling = false;
        return;
    }
    // A map of another size is still used, but placement, removal and cell lookups go on working
    // with the constants, not with the map's own size. The message is logged once per file name.
    if (chunk->mapColumns() != kChunkColumns || chunk->mapRows() != kChunkRows || chunk->tileWidth() != kTileSize ||
        chunk->tileHeight() != kTileSize) {
        if (firstTimeSaid("runner chunk size\n" + name))
            logLine("runner chunk %s is %d x %d tiles of %d x %d, not %d x %d of %d; used as it is", name.c_str(),
                    chunk->mapColumns(), chunk->mapRows(), chunk->tileWidth(), chunk->tileHeight(), kChunkColumns,
                    kChunkRows, kTileSize);
    }
    chunk->setAnchorPoint(Vec2(0, 0));
    chunk->setTag(kChunkTag);
    // Joins the new chunk to the right edge of the last one, so it has to be read before lastChunk
    // is replaced. With no last chunk the row starts at x 0.
    chunk->setPosition(lastChunk ? lastChunk->getPositionX() + kChunkWidth : 0, 0);
    lastChunk = chunk;
    addChild(chunk, 0);
    chunks.add(chunk);
    // Enemies become children of the chunk, so they scroll with it and leave with it. Their x and
    // y from the map are passed on unchanged, and a null from getEnemySprite skips that object.
    if (TiledObjectGroup* enemies = chunk->objectGroupNamed("enemy")) {
        for (const PropertyMap& object : enemies->objects()) {
            int x = propertyInt(object, "x");
            int y = propertyInt(object, "y");
            int kind = kFirstEnemyKind + randomBelow(3);
            if (Node* enemy = getEnemySprite(x, y, kind)) chunk->addChild(enemy, kEnemyZ);
        }
    }
}

// Picks the next chunk. The tests run from weakest to strongest, a later one overriding an earlier
// one: flight with a low power bar, revival, guide, big mode. For example, guide step 2 asks for
// the lesson chunk, but with bigFrames at 100 the safe chunk wins.
void VaskPayer::createTMXTiledMap() {
    int i;
    if (isFlying && powerBar->getPercentage() < 20)
        i = kSafeChunk;
    else
        i = randomBelow(chunkNameCount);
    if (isReviving) i = kSafeChunk;
    if (isGuide) i = (guideStep == 4 || guideStep == 2) ? kLessonChunk : kSafeChunk;
    // Big mode with 150 frames or more left does not force the safe chunk, so such a player still
    // meets whatever was chosen above.
    if (player->bigFrames >= 1 && player->bigFrames <= kLastBigSafeFrames) i = kSafeChunk;
    createTMXTiledMap(i);
}

// [SECTION] Scrolling -----------------------------------------------------------------

void VaskPayer::moveNodeByTime() {
    if (!isScrolling) return;
    bool big = isBig();
    if (isOver) {
        scrollSpeed = scrollSpeed > 0 ? scrollSpeed - kStopDown : 0;
    } else {
        // A won flight slows to running speed like a normal run. While the player is big and not
        // reviving nothing lowers the speed, so a flight's 21 stays 21 until big mode ends.
        if (!isReviving && !big) {
            if (!isFlying || isWon)
                scrollSpeed = scrollSpeed > kRunSpeed ? scrollSpeed - kSlowDown : kRunSpeed;
            else
                scrollSpeed = kFlySpeed;
        } else if (isReviving) {
            if (scrollSpeed < kReviveSpeed) scrollSpeed += kReviveUp;
        }
        // Stands outside the chain above, so a big player who is reviving gains both steps: from
        // 10 the speed goes to 10.2 and then to 10.3.
        if (big && scrollSpeed < kBigSpeed) scrollSpeed += kBigUp;
    }

    // Works on a copy because removeChild below changes children_ during the walk.
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->getTag() != kChunkTag) continue;
        auto* chunk = static_cast<TiledMap*>(child);
        chunk->setPositionX(chunk->getPositionX() - scrollSpeed);
        // The sum is cut to a whole number, and this runs once for each chunk on the stage. At
        // speed 8 a chunk adds 1 (8 / 7 is 1.14), at speed 21 it adds 3, and below speed 7 it adds
        // nothing.
        player->runDistance = static_cast<int>(static_cast<float>(player->runDistance) + scrollSpeed / kDistanceDivisor);
        if (big) {
            // Must come before the blinking, because it makes the plank visible again and the next
            // test then decides whether to hide it.
            tmxAddBorad(chunk);
            // In the last 100 frames the plank blinks in steps of five: at bigFrames 95 to 99 it
            // is shown (95 / 5 = 19, odd), at 90 to 94 hidden.
            if (player->bigFrames < 100)
                if (Node* plank = chunk->getChildByTag(kPlankTag)) plank->setVisible((player->bigFrames / 5) % 2 == 1);
        } else if (Node* plank = chunk->getChildByTag(kPlankTag)) {
            plank->setVisible(false);
        }
        if (chunk->getPositionX() + kChunkWidth < 0) {
            // Cleared before the node is removed, so that no later placement measures from a chunk
            // that has gone.
            if (chunk == lastChunk) lastChunk = nullptr;
            chunks.remove(chunk);
            removeChild(chunk, true);
        }
    }
    // Runs after the loop, when the old chunks have moved. A chunk made during the loop would be
    // missing from the copied list, skip this frame's shift and leave a gap.
    if (lastChunk && lastChunk->getPositionX() < kNextChunkBelowX) createTMXTiledMap();
}

// Gives the chunk its plank on first need and finds it by tag afterwards, so a chunk gets one
// plank, which is hidden and shown rather than made anew.
void VaskPayer::tmxAddBorad(TiledMap* chunk) {
    Node* plank = chunk->getChildByTag(kPlankTag);
    if (!plank) {
        Sprite* board = Sprite::create("bigBoard.png");
        board->setAnchorPoint(Vec2(0, 0));
        board->setPosition(0, 123);
        chunk->addChild(board, 20, kPlankTag);
    } else if (!plank->isVisible()) {
        plank->setVisible(true);
    }
}

// [SECTION] Jump tap -------------------------------------------------------------------

void VaskPayer::jump(Node*) {
    if (isWon && !player->isVisible()) return;
    jumpPicture->setVisible(false);
    jumpLockPicture->setVisible(true);
    // Counted before the guide, game over and revival tests, so a refused tap still uses up a step
    // in the order jump, second jump, flight. A landing or a crash sets the count back to 0.
    ++player->jumpCount;
    if (isGuide && guideStopsJump()) return;
    if (isOver || isReviving) return;
    int taps = player->jumpCount;
    if (taps == 1) {
        player->fallSpeed = kJumpSpeed;
        player->playJumpAction(player->getJumpAction());
        playRunnerEffect("jump.mp3");
    } else if (taps == 2) {
        player->fallSpeed = kJumpSpeed;
        player->playJumpAction(player->getJump2Action());
        playRunnerEffect("jump2.mp3");
    } else {
        // From the third tap on, at least 90 power is needed; with less the tap ends here, without
        // even the light effect.
        if (player->power < kFlightPower) return;
        // A big player with enough power gets the light effect but no lift.
        if (!isBig()) {
            if (taps == 3) {
                player->fallSpeed = kFlightStartSpeed;
                player->playJumpAction(player->getFlyAction());
            } else {
                player->fallSpeed = kFlapSpeed;
            }
        }
    }
    if (TiledMap* chunk = chunkAt(static_cast<int>(player->getPositionX()))) {
        // The effect is a child of the chunk, so the player's place is turned into the chunk's own
        // coordinates: player x 200 over a chunk at -300 gives 500. The effect then scrolls away
        // with the ground.
        Vec2 at = player->getPosition() - chunk->getPosition();
        addChunkEffect(chunk, getJumpLightAction(), at.x, at.y - 35);
    }
}

// [SECTION] Motion, floor and side tests -------------------------------------------------

TiledMap* VaskPayer::chunkAt(int px) const {
    // The span includes its left edge and excludes its right one, so a point on the seam of two
    // joined chunks belongs to the right-hand one.
    for (Node* child : children_) {
        if (child->getTag() != kChunkTag) continue;
        float x = child->getPositionX();
        if (x <= px && px < x + kChunkWidth) return static_cast<TiledMap*>(child);
    }
    return nullptr;
}

// One motion step: find the cell, pick up jewels, drop or land, then test for hits. The cell and y
// are taken before the move and shared by these tests, so the hit test looks at where the player
// was, not at where this step put it.
void VaskPayer::movePlayer() {
    if (!isScrolling || isWon) return;
    // A lost stage would otherwise let the player fall for ever.
    if (isOver && player->getPositionY() < kLostBelowY) return;
    int px = static_cast<int>(player->getPositionX());
    float y = player->getPositionY();
    TiledMap* chunk = chunkAt(px);
    if (!chunk) return;
    RunnerCell cell = getPoint(px, static_cast<int>(y), static_cast<int>(chunk->getPositionX()),
                               static_cast<int>(chunk->getPositionY()));
    // A flight with a pet uses the wide magnet sweep; otherwise the cells around the player are
    // searched.
    if (isFlying && player->petSprite)
        checkMoney();
    else
        checkMoney(cell, chunk);
    if (isCanDrop(static_cast<int>(y), cell, chunk)) {
        // The height is cut to a whole number before the speed is added, so fractions do not build
        // up from step to step.
        player->setPositionY(static_cast<float>(static_cast<int>(y)) + player->fallSpeed);
        player->fallSpeed -= isFlying ? kFlightGravity : kGravity;
    }
    // Changes the speed and leaves the height alone; the player starts sinking on the next call.
    if (player->getPositionY() > kCeilingY) player->fallSpeed = kCeilingFallSpeed;
    isBow(static_cast<int>(y), cell, chunk);
}

void VaskPayer::heavyLanding() {
    playRunnerEffect("bigLoad.mp3");
    // A jump of height -10 with no offset: the whole layer dips and comes back to its place.
    runAction(JumpBy::create(0.1f, Vec2(0, 0), -10, 1));
}

void VaskPayer::landingAnimation() {
    // Reads the tap count of the jump that is ending, so callers must reset jumpCount after this
    // call, not before.
    if (player->jumpCount == 1)
        player->playJumpAction(player->getRunAction());
    else
        player->playJumpAction(player->getPlayerLoadAction());
}

// True tells movePlayer to apply the fall speed; false means this method has settled the motion
// itself. The order of the tests matters: a rising player skips all floors and can pass up through
// them, and one outside the tile rows falls freely.
bool VaskPayer::isCanDrop(int y, RunnerCell cell, TiledMap* chunk) {
    if (player->fallSpeed > 0) return true;
    if (cell.row == -1) return true;
    if (isReviving) return false;
    // Stops a flight at the floor height even over a hole, since no tile is looked at here.
    if (isFlying && y <= kFloorY) {
        player->fallSpeed = 0;
        return false;
    }
    Vec2 chunkPos = chunk->getPosition();
    if (isBig() && y <= kFloorY) {
        // The plank: holes do not exist for the big player.
        player->setPositionY(kPlankStandY);
        player->fallSpeed = 0;
        // A non-zero count means the player comes from a jump; one who merely stands on the plank
        // causes no sound, shake or dust.
        if (player->jumpCount != 0) {
            heavyLanding();
            // A running attack keeps its own animation through the landing.
            if (!isAttacking) landingAnimation();
            Vec2 at = player->getPosition() - chunkPos;
            addChunkEffect(chunk, getLoadAction(), at.x, at.y - 35);
        }
        player->jumpCount = 0;
        return false;
    }
    // Looks one point past the coming step. From y 150 with speed -9 it gives 140, so a surface at
    // 145 catches the player. At rest on 145 with speed 0 it gives 144, which still counts as
    // touching.
    int next = static_cast<int>(static_cast<float>(y) + player->fallSpeed - 1);
    const char* surfaceLayer = nullptr;
    int top = 0;
    // The order sets the priority: if the hinder tile catches the player, the root tile is not
    // tried.
    for (const char* layer : {"hinder", "root"}) {
        const PropertyMap* p = chunk->tileProperties(getGIDByTMXLayerName(chunk, layer, cell));
        if (!p || propertyInt(*p, "rootY") == -1) continue;
        // rootY is the surface height inside the tile, and -1 marks a tile without one. Rows count
        // from the top, so the rows beneath are added: two rows above the bottom row, rootY 10
        // gives 2 * kTileSize + 10.
        int surface = propertyInt(*p, "rootY") + (kChunkRows - 1 - cell.row) * kTileSize;
        if (next <= surface) {
            surfaceLayer = layer;
            top = surface;
            break;
        }
    }
    if (!surfaceLayer) return true;
    // Tells the layers apart by their first letter, so a change to the names in the loop above has
    // to keep this test true.
    bool onHinder = surfaceLayer[0] == 'h';
    if (isFlying) {
        if (isBig()) heavyLanding();
        // A flight bounces off the surface instead of landing, and jumpCount is kept so that
        // further taps still count as flaps.
        player->fallSpeed = kFlightBounce;
        Sprite* dust = getBigLoadSprite();
        // getBigLoadSprite places the dust in stage coordinates, so the chunk's x is taken off
        // before the dust becomes its child.
        dust->setPositionX(static_cast<float>(static_cast<int>(dust->getPositionX())) - chunkPos.x);
        chunk->addChild(dust, 50);
        return false;
    }
    if (onHinder && isBig()) heavyLanding();
    player->setPositionY(static_cast<float>(top));
    player->fallSpeed = 0;
    if (player->jumpCount != 0) {
        if (!onHinder && isBig()) heavyLanding();
        if (!isAttacking) landingAnimation();
        Vec2 at = player->getPosition() - chunkPos;
        if (onHinder)
            addChunkEffect(chunk, getLoadAction(), at.x, at.y - 35);
        else
            addChunkEffect(chunk, getLoadAction(), at.x + 10, at.y - 31);
    }
    player->jumpCount = 0;
    return false;
}

// Applies the damage; the result is true on every path. Nothing here hurts a player who is outside
// the rows, reviving, out of lives or in a lost stage.
bool VaskPayer::isBow(int y, RunnerCell cell, TiledMap* chunk) {
    if (cell.row == -1 || isReviving || isOver || player->lifeCount == 0) return true;
    if (fireLayer->getChildrenCount() > 0 && player->bigFrames == 0) fireHits(chunk);
    if (droppedItem && !isFlying) pickUpDroppedItem();
    for (const char* layer : {"hinder", "root"}) {
        const PropertyMap* p = chunk->tileProperties(getGIDByTMXLayerName(chunk, layer, cell));
        if (!p || propertyInt(*p, "rootX") == -1) continue;
        // Since hurtingHit sets isInvulnerable when it costs a shield or a life, a hit by the
        // hinder tile keeps the root tile from hurting again in the same call.
        if (isInvulnerable || player->getActionByTag(PlayerSprite::kCrashTag)) continue;
        hurtingHit(chunk);
    }
    return true;
}

// A hit costs one thing, tried in this order: the flight, if canKnockFlight allows it, then the
// shield, then a life. Losing the flight does not set isInvulnerable; the tagged crash action
// protects the player in isBow instead.
void VaskPayer::hurtingHit(Node* chunk, bool canKnockFlight) {
    playRunnerEffect("hinderHurt.mp3");
    shakeFrames = 10;
    if (canKnockFlight && isFlying) {
        Action* crash = player->getJump2Action();
        crash->setTag(PlayerSprite::kCrashTag);
        player->playJumpAction(crash);
        player->fallSpeed = kCrashFallSpeed;
        // With power at 0, taps from the third on are refused, while the reset count gives back
        // the two normal jumps.
        player->power = 0;
        player->jumpCount = 0;
        return;
    }
    isInvulnerable = true;
    if (player->shieldSprite) {
        player->protectBroken();
        return;
    }
    player->playJumpAction(player->getHurtAction());
    player->lifeCount -= 1;
    if (player->lifeCount <= 0) {
        player->lifeCount = 0;
        isGameover(chunk);
    }
}

// [SECTION] Jewels -----------------------------------------------------------------------

namespace {

struct JewelValue {
    int amount;
    const char* sound;
};
// jewelType 1, 2, 3.
constexpr JewelValue kJewelValues[] = {{5, "jewel2.mp3"}, {1, "jewel.mp3"}, {3, "jewel2.mp3"}};
// Indexed by jewel type minus one, like kJewelValues, so both tables need the same order.
constexpr const char* kMagnetCoins[] = {"coin1.png", "coin2.png", "coin3.png"};

// The jewel type of a tile, or 0 for one that counts nothing.
int jewelTypeOf(const PropertyMap* p) {
    // Limiting the result to 0..3 is what lets callers index the tables with type - 1 once they
    // have ruled out 0.
    int type = propertyOf(p, "jewelType");
    return type >= 1 && type <= 3 ? type : 0;
}

bool inChunk(RunnerCell c) {
    return c.column >= 0 && c.column < VaskPayer::kChunkColumns && c.row >= 0 && c.row < VaskPayer::kChunkRows;
}

}  // namespace

// Gives the k-th neighbour to search, k from 1 to 8. Rows count downwards, so negative offsets
// look up. From cell (5, 6), k = 4 gives (5, 5) for a normal player and (6, 2) for a big one, who
// reaches higher.
RunnerCell VaskPayer::getPointByMoney(RunnerCell cell, int k) const {
    struct Offset {
        int column, row;
    };
    static constexpr Offset kNormal[8] = {{1, -1}, {1, -2}, {1, 0}, {0, -1}, {0, -2}, {-1, -1}, {-1, -2}, {-1, 0}};
    static constexpr Offset kBig[8] = {{1, -1}, {1, -2}, {1, -3}, {1, -4}, {1, 0}, {-1, -1}, {-1, -2}, {-1, -4}};
    if (k < 1 || k > 8) return cell;
    const Offset& o = (isBig() ? kBig : kNormal)[k - 1];
    return RunnerCell{cell.column + o.column, cell.row + o.row};
}

void VaskPayer::checkMoney(RunnerCell cell, TiledMap* chunk) {
    if (isReviving || isOver) return;
    for (int k = 1; k <= 8; ++k) {
        RunnerCell near = getPointByMoney(cell, k);
        TiledLayer* jewels = chunk->layerNamed("jewel");
        if (!jewels) return;
        // Neighbours can fall outside the chunk at its edges. A cell row of -1 gives negative rows
        // for all eight, so nothing is picked up there.
        if (!inChunk(near)) continue;
        Sprite* tile = jewels->tileAt(near.column, near.row);
        if (!tile || !tile->isVisible()) continue;
        int type = jewelTypeOf(chunk->tileProperties(jewels->tileIdAt(near.column, near.row)));
        if (type == 0) continue;
        // Hiding the tile is what marks the jewel as taken; the visibility test above then keeps
        // it from counting twice.
        tile->setVisible(false);
        const JewelValue& value = kJewelValues[type - 1];
        player->jewelCount = saturatingAdd(player->jewelCount, value.amount);
        playRunnerEffect(value.sound);
        Vec2 at = player->getPosition() - chunk->getPosition();
        addChunkEffect(chunk, getEatAction(), at.x, at.y - 10);
    }
}

void VaskPayer::checkMoney() {
    Sprite* pet = player->petSprite.get();
    if (!pet) return;
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->getTag() != kChunkTag || child->getPositionX() >= 500) continue;
        auto* chunk = static_cast<TiledMap*>(child);
        TiledLayer* jewels = chunk->layerNamed("jewel");
        if (!jewels) return;
        for (int column = 0; column < kChunkColumns; ++column) {
            for (int row = 0; row < kChunkRows; ++row) {
                Sprite* tile = jewels->tileAt(column, row);
                if (!tile || !tile->isVisible()) continue;
                int type = jewelTypeOf(chunk->tileProperties(jewels->tileIdAt(column, row)));
                if (type == 0) continue;
                Vec2 t = tile->getPosition();
                int sx = static_cast<int>(t.x + chunk->getPositionX());
                int sy = static_cast<int>(t.y);
                // The window leans to the right with height, by 100 points over 480. At sx 540, a
                // jewel at sy 240 gives 490 and is taken; one at sy 96 gives 520 and is left.
                int lean = sx - sy * 100 / 480;
                if (lean <= 50 || lean >= 500) continue;
                tile->setVisible(false);
                const JewelValue& value = kJewelValues[type - 1];
                // The jewel is counted at once; the flying coin is just for show and changes
                // nothing when it arrives.
                player->jewelCount = saturatingAdd(player->jewelCount, value.amount);
                playRunnerEffect(value.sound);
                Sprite* coin = Sprite::createWithSpriteFrameName(kMagnetCoins[type - 1]);
                coin->setAnchorPoint(Vec2(0, 0));
                // Expressed relative to the pet, as is the fixed point the coin flies to.
                coin->setPosition(static_cast<float>(sx) - pet->getPositionX(), t.y - pet->getPositionY());
                if (coinBatch) coinBatch->addChild(coin);
                coin->runAction(Sequence::create(MoveTo::create(0.3f, Vec2(67, 80)),
                                                 CallFunc::create([this](Node* n) { deleteJewelCallBack(n); })));
            }
        }
    }
}

void VaskPayer::deleteJewelCallBack(Node* coin) {
    // The parent test makes a late callback harmless when the coin no longer belongs to the
    // present batch.
    if (coin && coinBatch && coin->getParent() == coinBatch.get()) coinBatch->removeChild(coin, true);
}

// [SECTION] Cells and tiles ----------------------------------------------------------------

RunnerCell VaskPayer::getPoint(int px, int py, int chunkX, int chunkY) {
    RunnerCell cell;
    cell.column = (px - chunkX) / kTileSize;
    int q = (py - chunkY) / kTileSize;
    // Turns a height counted from the bottom into a row counted from the top: q 0 is the last row.
    // Heights beyond the rows become -1, which callers treat as no tile. The column is not
    // checked; movePlayer passes an x that chunkAt found inside the chunk.
    cell.row = kChunkRows - 1 - q;
    if (cell.row < 0 || cell.row >= kChunkRows) cell.row = -1;
    return cell;
}

int VaskPayer::getGIDByTMXLayerName(TiledMap* chunk, const char* layerName, RunnerCell cell) {
    TiledLayer* layer = chunk ? chunk->layerNamed(layerName) : nullptr;
    // Tile id 0 stands for no tile, so a missing layer and a row of -1 look the same to callers as
    // an empty cell.
    if (!layer || cell.row < 0) return 0;
    return layer->tileIdAt(cell.column, cell.row);
}

// [SECTION] Effects and animation helpers -------------------------------------------------

void VaskPayer::addChunkEffect(Node* chunk, FiniteTimeAction* action, float x, float y) {
    Sprite* effect = Sprite::create();
    effect->setAnchorPoint(Vec2(0.5f, 0));
    effect->setPosition(x, y);
    effect->runAction(action);
    chunk->addChild(effect, 10);
}

FiniteTimeAction* VaskPayer::getJumpLightAction() { return runnerAnimate("jump_light%d.png", 1, 7, 0.1f); }
FiniteTimeAction* VaskPayer::getEatAction() { return runnerAnimate("eat%d.png", 1, 8, 0.1f); }
FiniteTimeAction* VaskPayer::getLoadAction() { return runnerAnimate("load_%d.png", 1, 5, 0.1f); }
FiniteTimeAction* VaskPayer::getRootAction() { return runnerAnimate("root%d.png", 1, 4, 0.1f); }
FiniteTimeAction* VaskPayer::getLoadStoneAction() { return runnerAnimate("loadStone%d.png", 1, 7, 0.1f); }

Sprite* VaskPayer::getBigLoadSprite() {
    Sprite* dust = Sprite::create();
    dust->runAction(runnerAnimate("bigLoad%d.png", 1, 4, 0.1f));
    // Anchored at its lower right corner, so the dust spreads out behind the player.
    dust->setAnchorPoint(Vec2(1, 0));
    dust->setPosition(player->getPositionX(), player->getPositionY() - 25);
    return dust;
}

FiniteTimeAction* VaskPayer::getSceneJumpAction() {
    JumpBy* down = JumpBy::create(0.02f, Vec2(0, 0), -20, 1);
    return Sequence::create(down, down->reverse());
}

Sprite* VaskPayer::getLoadStoneSprite(float x, float y) {
    Sprite* stone = Sprite::create();
    stone->runAction(getLoadStoneAction());
    stone->setAnchorPoint(Vec2(0, 0));
    stone->setPosition(x, y);
    stone->setTag(12);
    return stone;
}

void VaskPayer::callBack1() {
    if (TiledMap* chunk = chunkAt(static_cast<int>(player->getPositionX())))
        chunk->addChild(getLoadStoneSprite(player->getPositionX() - chunk->getPositionX(), 130), 10);
    // Stands outside the test above, so the node tagged 11 goes even when there is no chunk under
    // the player.
    removeChildByTag(11, true);
}
