// GameScene, the race state, the race layer's life and the progress values.
//
// The race statics, construction and destruction, the end-of-action
// callbacks the sections share, and the progress statics kept in good_rms.
//
// Index: Race state / Construction / End-of-action callbacks / Progress (saved in good_rms)
#include "race/GameScene.h"

#include "garage/ScreenFactory.h"
#include "race/Hero.h"
#include "race/Crow.h"
#include "race/Daoju.h"
#include "race/DropGood.h"
#include "race/Money.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "app/Activity.h"
#include "scene/Scene.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Race state
int GameScene::levelID = 0;
// The numbers and flags here outlive a race layer: its destructor clears only pointers, so a
// finished race's values stay readable until other code writes them.
int GameScene::score = 0;
int GameScene::fenshu = 0;
int GameScene::mingci = 0;
int GameScene::levelMoney = 0;
float GameScene::carSpeed = 0;
float GameScene::carSpeedMax = 0;
float GameScene::maxCarSpeed = 0;
float GameScene::mapSpeed = 0;
bool GameScene::isOver = false;
bool GameScene::isPause = false;
int GameScene::isDIanhua = 0;
int GameScene::intoGame = 0;
GameScene* GameScene::gameLayer = nullptr;
engine::Layer* GameScene::uiLayer = nullptr;
Hero* GameScene::bird0 = nullptr;
engine::LabelBMFont* GameScene::MoneyLabel = nullptr;
engine::LabelBMFont* GameScene::mingciLabel = nullptr;
int GameScene::bgID = 0;
bool GameScene::yicijiazai = false;

void GameScene::Vibarate() { Activity::current().vibrate(); }

// Climbs from the node through its parents, testing each for the race layer. An overlay is a
// sibling of that layer, not its child, so at a root that is a scene the search turns down to the
// child with tag 11. For the result overlay (tag 12) the path is overlay, scene, child 11. A null
// node, or a tree whose root is no scene and that holds no race layer, gives nullptr.
GameScene* GameScene::raceOf(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (auto* race = dynamic_cast<GameScene*>(const_cast<engine::Node*>(n))) return race;
        if (!n->getParent() && dynamic_cast<const engine::Scene*>(n))
            return dynamic_cast<GameScene*>(n->getChildByTag(kRaceLayerTag));
    }
    return nullptr;
}

// [SECTION] Construction
GameScene* GameScene::create() { return createScreenLayer(new GameScene()); }

// Each static is cleared only while it still points to this race's own object. If a newer race has
// already stored its pointers, they survive the late end of the old one. The two labels have no
// owner field of their own and go by the HUD check. boat_ and hud_ are compared here, never
// dereferenced.
GameScene::~GameScene() {
    if (gameLayer == this) gameLayer = nullptr;
    if (boat_ && bird0 == boat_) bird0 = nullptr;
    if (hud_ && uiLayer == hud_) {
        uiLayer = nullptr;
        MoneyLabel = nullptr;
        mingciLabel = nullptr;
    }
}

// [SECTION] End-of-action callbacks
void GameScene::callClearqi(Node* node) {
    if (node) node->setVisible(false);
}

// Removes the node only if it is still the boat's child, but forgets coinEffectSprite in every
// case, so the pointer cannot outlast the removed sprite.
void GameScene::callClear(Node* node) {
    if (node && node->getParent() == bird0) bird0->removeChild(node, true);
    bird0->coinEffectSprite = nullptr;
}

void GameScene::callCleardaoju(Node*) { bird0->itemEffectSprite->setVisible(false); }

void GameScene::callclearChangjing(Node* node) {
    if (node) node->setVisible(false);
}

// Both flags change together, so a beaten mark left by an earlier boss cannot apply to the one now
// alive.
void GameScene::feijidiaoluo(Node*) {
    isBossAlive = true;
    isBossBeaten = false;
}

// Differs from callClearqi only in the case of one letter: this one ignores the node and ends the
// combo pulse.
void GameScene::callClearQi(Node*) { isComboPulse = false; }

void GameScene::callClearGantan(Node*) {
    bird0->warnTip->setVisible(false);
    bird0->warnSign->setVisible(false);
}

// Swaps the jump pictures back for the boat in one call, so the boat reappears in the same step in
// which isJump ends.
void GameScene::callClearTiao(Node*) {
    bird0->setVisible(true);
    jumpSprite->setVisible(false);
    jumpSplash->setVisible(false);
    bird0->isJump = false;
}

void GameScene::callbackjiaoxue(Node*) { teachBusy = false; }

// [SECTION] Progress (saved in good_rms)
// These are the initial values, written only here. Keep them constant
// initialisers: Shop copies them before main for resetProgressToDefaults.
int GameScene::maxScore = 0;
int GameScene::moneys = 2000;
int GameScene::passLevel = 0;
int GameScene::buyCar[8] = {0, 0, 0, 0, 0, 0, 0, 0};
int GameScene::FireTime = 300;
int GameScene::defendTime = 180;
int GameScene::bulletNum = 0;
int GameScene::fireNum = 0;
int GameScene::DefenceNun = 0;
int GameScene::isDouble = 0;
int GameScene::payLevel = 0;
int GameScene::overLevel0 = 0;
int GameScene::baoshi = 0;
int GameScene::daoju0Count = 0;
int GameScene::daoju1Connt = 0;
int GameScene::daoju2Count = 0;
int GameScene::daoju3Count = 0;
int GameScene::daoju4Count = 0;
int GameScene::daoju5Count = 0;
int GameScene::daoju6Count = 0;
int GameScene::daoju7Count = 0;
int GameScene::daoju8Count = 0;
int GameScene::daoju9Count = 0;
int GameScene::mubiaoScore = 0;
// One entry per achievement, 19 as in kAchievements. When the array grows, add a 1 as well, since
// C++ fills left-out entries with 0.
int GameScene::isxianshiChenjiu[19] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// While this is 0 the tutorial's hooks are called, so progress at its initial values begins with
// the guided race.
int GameScene::teacheIsOver = 0;
