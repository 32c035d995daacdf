// VaskPayer: enemies, kills, bonus drops and the fire hazard. For now the
// enemy places are drawn as the kind's standing frame and nothing else acts.
#include "runner/VaskPayer.h"

#include "action/Action.h"

using namespace engine;

namespace {

struct EnemyLook {
    const char* frame;
    Vec2 anchor;
};
// Kinds 50, 51, 52.
const EnemyLook kEnemyLooks[] = {
    {"enemy_att1.png", Vec2(0.8f, 0.2f)},
    {"enemy2_att7.png", Vec2(0.6f, 0.12f)},
    {"enemy3_att1.png", Vec2(0.7f, 0.32f)},
};
constexpr int kFirstKind = 50;

}  // namespace

// The chunk adds it at z 50.
Node* VaskPayer::getEnemySprite(int x, int y, int kind) {
    Sprite* enemy = Sprite::create();
    int look = kind - kFirstKind;
    if (look >= 0 && look < 3) {
        enemy->setDisplayFrameName(kEnemyLooks[look].frame);
        enemy->setAnchorPoint(kEnemyLooks[look].anchor);
    }
    enemy->setPosition(static_cast<float>(x), static_cast<float>(y));
    enemy->setTag(kind);
    return enemy;
}

Action* VaskPayer::getEnemyAttAction(int kind) { return nullptr; }
void VaskPayer::attEnd(Node* enemy) {}
void VaskPayer::removeAllEnemy() {}
void VaskPayer::addFire() {}
void VaskPayer::runToolCallBack() {}
void VaskPayer::createFire() {}
void VaskPayer::fireHits(Node* chunk) {}
void VaskPayer::pickUpDroppedItem() {}
void VaskPayer::fireRoll() {}
void VaskPayer::fireWarningSteps() {}
void VaskPayer::enemyAttackTriggers() {}
void VaskPayer::killEnemies() {}
