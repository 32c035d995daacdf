// GameScene, achievement popup:
// The achievement popup after its start by the per-frame update: the bar
// slides out (popupBoard), holds while the name shows and the reward is
// paid (popupShines[0]), folds away (popupShines[1]); its end writes the
// record. The player's fire itself is the boat's (Hero).
// Decisions:
// - The announcement mark is set when the reward is paid, not only at the
//   popup's end: a popup cut off by leaving the race after its payment
//   would otherwise stay unannounced while the next record write keeps the
//   paid coins, and a later race would pay it again. Reward and mark are
//   always written together; the end still writes the record.
// - A phase whose animation no set holds goes on at once, like the start.
// - A popup index that is no achievement ends the popup (logged) without
//   paying or marking anything.
#include "race/GameScene.h"

#include "base/Saturate.h"
#include "app/Shop.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Achievement popup
const int GameScene::achievementReward[kAchievements] = {100, 200, 500,   100, 500, 100,  1000, 5000, 200, 2000,
                                                         10000, 100, 500, 200, 500, 2000, 500, 200, 500};

void GameScene::runPopupPhase(Sprite* node, const char* animation, void (GameScene::*next)(Node*)) {
    engine::CallFunc* done = callback(this, next);
    if (!node) {
        runAction(done);
        return;
    }
    node->setVisible(true);
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(animation))
        node->runAction(engine::Sequence::create(a, done));
    else
        node->runAction(done);
}

int GameScene::popupAchievement(const char* phase) {
    if (popupIndex >= 0 && popupIndex < kAchievements) return popupIndex;
    engine::logLine("achievement popup: %s with index %d, which is no achievement; the popup ends", phase,
                    popupIndex);
    endPopup();
    return -1;
}

void GameScene::endPopup() {
    for (Node* n : {static_cast<Node*>(popupBoard), static_cast<Node*>(popupShines[0]),
                    static_cast<Node*>(popupShines[1]), static_cast<Node*>(popupBackdrop)})
        if (n) n->setVisible(false);
    for (Sprite* name : achievementNames)
        if (name) name->setVisible(false);
    popupIndex = -1;
}

void GameScene::callchengjiu0(Node*) {
    const int i = popupAchievement("name phase");
    if (i < 0) return;
    if (popupBoard) popupBoard->setVisible(false);
    runPopupPhase(popupShines[0], "chengjiu1", &GameScene::callchengjiu1);
    if (achievementNames[i]) achievementNames[i]->setVisible(true);
    engine::addSaturating(moneys, achievementReward[i]);
    engine::addSaturating(levelMoney, achievementReward[i]);
    isxianshiChenjiu[i] = 0;
}

void GameScene::callchengjiu1(Node*) {
    const int i = popupAchievement("folding phase");
    if (i < 0) return;
    if (popupBoard) popupBoard->setVisible(false);
    if (popupShines[0]) popupShines[0]->setVisible(false);
    runPopupPhase(popupShines[1], "chengjiu2", &GameScene::callchengjiu2);
    if (achievementNames[i]) achievementNames[i]->setVisible(false);
}

void GameScene::callchengjiu2(Node*) {
    const int i = popupAchievement("end");
    if (i < 0) return;
    if (popupShines[1]) popupShines[1]->setVisible(false);
    isxianshiChenjiu[i] = 0;
    if (popupBackdrop) popupBackdrop->setVisible(false);
    popupIndex = -1;
    Shop::saveToRMS_isBuy(0);
}
