// VaskPayer: enemies (one table of the three kinds), their attack loops and
// strikes, kills and kill pieces, bonus drops and their pickup, and the fire
// hazard (roll, warning, flame, hits).
//
// Decisions:
// - Random draws come in the rules' order; where one expression would need
//   two draws they are taken into locals first, as C++ leaves the order of
//   arguments open.
// - The bonus-drop roll draws its number before it looks at `droppedItem`.
// - A dropped item's own flight end removes its own node, and clears
//   `droppedItem` only while the field still names it.
// - The pet that removeAllEnemy fades out drops the player's hold on it when
//   it goes, so `petSprite` never names a node that left the stage.
// - Fire hits walk a held copy of the flames: a hit that ends the stage
//   empties the fire layer under the walk.
//
// Index:
//   [SECTION] Kinds
//   [SECTION] Enemies and attacks
//   [SECTION] Kills and pieces
//   [SECTION] Bonus drops
//   [SECTION] Fire hazard
#include "runner/VaskPayer.h"

#include <vector>

#include "action/Actions.h"
#include "assets/TiledMap.h"
#include "base/Log.h"
#include "base/Random.h"
#include "runner/RunnerAnimations.h"
#include "runner/RunnerState.h"
#include "scene/ProgressTimer.h"

using namespace engine;

namespace {

// [SECTION] Kinds

struct FrameRun {
    const char* pattern;
    int from, to;
    float delay;
};

struct EnemyKind {
    int tag;
    const char* spawnFrame;
    Vec2 anchor;
    float reach;  // the attack loop starts below this screen x
    FrameRun windUp, recovery;
    float strikeLeft;  // the strike point lies this far left of the enemy
    RunnerCounter killCounter;
    const char* pieceA;
    const char* pieceB;
};

const EnemyKind kEnemyKinds[] = {
    {50, "enemy_att1.png", Vec2(0.8f, 0.2f), 427, {"enemy_att%d.png", 1, 4, 0.05f},
     {"enemy_att%d.png", 5, 7, 0.1f}, 100, &PlayerSprite::enemy50Kills, "enemy1_hurt1.png", "enemy1_hurt2.png"},
    {51, "enemy2_att7.png", Vec2(0.6f, 0.12f), 420, {"enemy2_att%d.png", 1, 4, 0.07f},
     {"enemy2_att%d.png", 4, 6, 0.1f}, 70, &PlayerSprite::enemy51Kills, "enemy2_hurt2.png", "enemy2_hurt1.png"},
    {52, "enemy3_att1.png", Vec2(0.7f, 0.32f), 650, {"enemy3_att%d.png", 1, 7, 0.1f},
     {"enemy3_att%d.png", 8, 8, 0.1f}, 100, &PlayerSprite::enemy52Kills, "enemy3_hurt1.png", "enemy3_hurt3.png"},
};

const EnemyKind* enemyKind(int tag) {
    for (const EnemyKind& k : kEnemyKinds)
        if (k.tag == tag) return &k;
    return nullptr;
}

constexpr int kEnemyZ = 50;
constexpr int kItemZ = 50;
constexpr int kShieldItemTag = 1;
constexpr int kLifeItemTag = 2;
constexpr int kMaxLives = 3;
constexpr int kKillPower = 4;
constexpr float kStompBounce = 12;
constexpr int kDropChancePercent = 5;
constexpr float kFireDelaySeconds = 1.2f;
constexpr float kFireCrossSeconds = 0.7f;
constexpr float kFireStartX = 800;
constexpr float kSetUpFlameX = -200;
constexpr float kWarningToggleSeconds = 0.3f;
constexpr int kWarningToggles = 5;
constexpr int kFireRollFrames = 60;
constexpr int kWarnStepFrames = 15;
constexpr int kCreateFireWarnSteps = 6;
constexpr float kFadeSeconds = 2;

const Vec2 kFlameAnchor(0, 0.2f);
const Vec2 kFireCrossing(-1000, 0);

bool boxHolds(float left, float right, float bottom, float top, Vec2 p) {
    return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
}

bool isEnemyTag(int tag) { return enemyKind(tag) != nullptr; }

Animate* animateRun(const FrameRun& run) { return runnerAnimate(run.pattern, run.from, run.to, run.delay); }

RepeatForever* flameLoop() { return RepeatForever::create(runnerAnimate("fire (%d).png", 1, 8, 0.05f)); }

}  // namespace

// [SECTION] Enemies and attacks

// The chunk adds it at z 50.
Node* VaskPayer::getEnemySprite(int x, int y, int kind) {
    Sprite* enemy = Sprite::create();
    if (const EnemyKind* k = enemyKind(kind)) {
        enemy->setDisplayFrameName(k->spawnFrame);
        enemy->setAnchorPoint(k->anchor);
    }
    enemy->setPosition(static_cast<float>(x), static_cast<float>(y));
    enemy->setTag(kind);
    return enemy;
}

Action* VaskPayer::getEnemyAttAction(int kind) {
    const EnemyKind* k = enemyKind(kind);
    if (!k) return nullptr;
    Action* loop = RepeatForever::create(Sequence::create(
        animateRun(k->windUp), CallFunc::create([this](Node* enemy) { attEnd(enemy); }), animateRun(k->recovery)));
    loop->setTag(kEnemyAttackTag);
    return loop;
}

void VaskPayer::enemyAttackTriggers() {
    for (TiledMap* chunk : chunks.snapshot()) {
        float chunkX = chunk->getPositionX();
        for (Node* child : chunk->getChildren()) {
            const EnemyKind* k = enemyKind(child->getTag());
            if (!k || child->getPositionX() + chunkX >= k->reach) continue;
            if (child->getActionByTag(kEnemyAttackTag)) continue;
            child->runAction(getEnemyAttAction(k->tag));
        }
    }
}

void VaskPayer::attEnd(Node* enemy) {
    if (isAttacking || isOver || isBig() || !player->isVisible()) return;
    const EnemyKind* k = enemyKind(enemy->getTag());
    Node* chunk = enemy->getParent();
    if (!k || !chunk) return;
    logLine("%d", chunk->getTag());
    Vec2 strike = enemy->getPosition() + Vec2(chunk->getPositionX() - k->strikeLeft, 40);
    Vec2 p = player->getPosition();
    if (!boxHolds(p.x - 50, p.x + 50, p.y, p.y + 80, strike)) return;
    if (isInvulnerable || player->getActionByTag(PlayerSprite::kCrashTag)) return;
    hurtingHit(chunk, true);
}

void VaskPayer::removeAllEnemy() {
    if (Sprite* pet = player->petSprite.get()) {
        pet->runAction(Sequence::create(FadeOut::create(kFadeSeconds), CallFunc::create([this](Node* n) {
                                            if (player->petSprite.get() == n) player->petSprite = nullptr;
                                            n->removeFromParent();
                                        })));
    }
    for (Node* child : children_) {
        if (child->getTag() != kChunkTag) continue;
        for (Node* enemy : child->getChildren())
            if (isEnemyTag(enemy->getTag()))
                enemy->runAction(Sequence::create(FadeOut::create(kFadeSeconds), RemoveSelf::create()));
    }
}

// [SECTION] Kills and pieces

namespace {

// A kill piece of the kind, from its own file, at the enemy's place.
Sprite* killPiece(const char* file, Vec2 at, Vec2 anchor) {
    Sprite* piece = Sprite::create(file);
    piece->setAnchorPoint(anchor);
    piece->setPosition(at);
    return piece;
}

// A jump of a piece out of the picture: sideways at random, 200 below the
// chunk's bottom.
JumpBy* pieceJump(float seconds, float y, int baseHeight) {
    float dx = static_cast<float>(randomBelow(600) - 300);
    float height = static_cast<float>(baseHeight + randomBelow(100));
    return JumpBy::create(seconds, Vec2(dx, -y - 200), height, 1);
}

}  // namespace

void VaskPayer::killEnemies() {
    bool contact = isAttacking || isFlying || isBig();
    Vec2 p = player->getPosition();
    for (TiledMap* chunk : chunks.snapshot()) {
        float chunkX = chunk->getPositionX();
        std::vector<Node*> children = chunk->getChildren();
        for (Node* enemy : children) {
            if (!isEnemyTag(enemy->getTag()) || enemy->getParent() != chunk) continue;
            if (isReviving || isOver) continue;
            bool hit;
            if (contact) {
                float w = isFlying ? 150.0f : 90.0f;
                hit = boxHolds(p.x, p.x + w, p.y, p.y + 112, enemy->getPosition() + Vec2(chunkX, 50));
            } else {
                hit = player->jumpCount != 0 && player->fallSpeed < 0 &&
                      boxHolds(p.x - 30, p.x + 70, p.y + 20, p.y + 120, enemy->getPosition() + Vec2(chunkX, 90));
            }
            if (hit) killEnemy(chunk, enemy, !contact);
        }
    }
}

void VaskPayer::killEnemy(Node* chunk, Node* enemy, bool stomp) {
    const EnemyKind* k = enemyKind(enemy->getTag());
    if (randomBelow(100) < kDropChancePercent && !droppedItem) bonusDrop();
    ++(player->*(k->killCounter));
    playRunnerEffect("enemyDied.mp3");
    player->power += kKillPower;
    ++player->killCount;

    Vec2 at = enemy->getPosition();
    Sprite* a = killPiece(k->pieceA, at, Vec2(1, 0.2f));
    Sprite* b = killPiece(k->pieceB, at, Vec2(1, 0));
    chunk->removeChild(enemy, true);
    chunk->addChild(a, kEnemyZ);
    chunk->addChild(b, kEnemyZ);

    b->runAction(pieceJump(1.3f, at.y, 350));
    b->runAction(RotateBy::create(0.8f, static_cast<float>(randomBelow(300))));
    if (stomp) {
        player->playJumpAction(player->getJumpAction());
        player->fallSpeed = kStompBounce;
        player->jumpCount = 1;
        a->runAction(ScaleTo::create(0.1f, 1.0f, 0.1f));
    } else {
        a->runAction(pieceJump(0.8f, at.y, 200));
    }
}

// [SECTION] Bonus drops

void VaskPayer::bonusDrop() {
    if (stageIndex == 0 || isGuide || player->bigFrames != 0 || isFlying) return;
    const char* file;
    int tag;
    if (randomBelow(2) == 0 && !player->shieldSprite) {
        file = "tool1.png";
        tag = kShieldItemTag;
    } else if (player->lifeCount <= 2) {
        file = "tool2.png";
        tag = kLifeItemTag;
    } else {
        return;
    }
    Sprite* item = Sprite::create(file);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(player->getPosition() + Vec2(0, 30));
    item->setTag(tag);
    addChild(item, kItemZ);
    droppedItem = item;
    BezierConfig curve{Vec2(400, 0), Vec2(300, 200), Vec2(-400, 100)};
    item->runAction(Sequence::create(BezierBy::create(2, curve), CallFunc::create([this](Node* n) {
                                         if (droppedItem == n) droppedItem = nullptr;
                                         n->removeFromParent();
                                     })));
}

void VaskPayer::pickUpDroppedItem() {
    Vec2 p = player->getPosition();
    Vec2 at = droppedItem->getPosition();
    if (!boxHolds(p.x - 50, p.x + 50, p.y - 10, p.y + 70, at) ||
        !boxHolds(p.x - 50, p.x + 50, p.y - 10, p.y + 70, at + Vec2(30, 0)))
        return;
    if (droppedItem->getTag() == kShieldItemTag) {
        player->addProtect();
    } else if (droppedItem->getTag() == kLifeItemTag) {
        if (Node* last = getChildByTag(player->lifeCount + kLifeIconTag - 1)) {
            last->stopActionByTag(kLifePulseTag);
            last->setScale(1.0f);
        }
        if (player->lifeCount < kMaxLives) ++player->lifeCount;
    }
    runToolCallBack();
}

void VaskPayer::runToolCallBack() {
    if (!droppedItem) return;
    Sprite* item = droppedItem;
    droppedItem = nullptr;
    item->removeFromParent();
}

// [SECTION] Fire hazard

void VaskPayer::fireRoll() {
    if (frameCount % kFireRollFrames != 0) return;
    int r = randomBelow(36);
    if (r < static_cast<double>(stageIndex + 1) / 24 * 18) addFire();
}

void VaskPayer::addFire() {
    if (isBig() || isWon || isOver || isFlying || stageIndex == 0 || !player->isVisible() || isGuide) return;
    float y = player->getPositionY();
    fireWarning = Sprite::create("fireWarnning.png");
    fireWarning->setAnchorPoint(kFlameAnchor);
    fireWarning->setPosition(0, y);
    warningLayer->addChild(fireWarning.get(), kItemZ);
    fireWarning->runAction(Sequence::create(
        Repeat::create(Sequence::create(DelayTime::create(kWarningToggleSeconds), ToggleVisibility::create()),
                       kWarningToggles),
        RemoveSelf::create()));

    fireSprite = Sprite::create();
    fireSprite->setAnchorPoint(kFlameAnchor);
    fireSprite->setPosition(kFireStartX, y);
    fireLayer->addChild(fireSprite.get(), kItemZ);
    fireSprite->runAction(flameLoop());
    fireSprite->runAction(Sequence::create(DelayTime::create(kFireDelaySeconds),
                                           MoveBy::create(kFireCrossSeconds, kFireCrossing), RemoveSelf::create()));
}

void VaskPayer::fireHits(Node* chunk) {
    std::vector<RefPtr<Node>> flames(fireLayer->getChildren().begin(), fireLayer->getChildren().end());
    Vec2 p = player->getPosition();
    for (const RefPtr<Node>& f : flames) {
        fireSprite = static_cast<Sprite*>(f.get());
        Vec2 at = f->getPosition();
        if (at.x == kSetUpFlameX) continue;
        bool inside = boxHolds(p.x, p.x + 50, p.y, p.y + 50, at + Vec2(10, 0)) ||
                      boxHolds(p.x, p.x + 50, p.y, p.y + 50, at + Vec2(50, 0));
        if (!inside || isInvulnerable || isFlying || isReviving) continue;
        if (player->getActionByTag(PlayerSprite::kCrashTag)) continue;
        hurtingHit(chunk, false);
    }
}

// Nothing calls it: the warning that steps by frame (fireWarningSteps).
void VaskPayer::createFire() {
    if (isBig() || isWon || isOver || !fireWarning || !fireSprite) return;
    fireWarnSteps = kCreateFireWarnSteps;
    float y = player->getPositionY();
    fireWarning->setPositionY(y);
    fireSprite->setPosition(kFireStartX, y);
}

void VaskPayer::fireWarningSteps() {
    if (frameCount % kWarnStepFrames != 0) return;
    --fireWarnSteps;
    if (fireWarning) fireWarning->setVisible(fireWarnSteps % 2 == 1);
    if (fireWarnSteps == 0 && fireSprite) fireSprite->runAction(MoveBy::create(kFireCrossSeconds, kFireCrossing));
}
