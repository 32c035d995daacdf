#include "GameScene.h"

#include "common/Activity.h"

// ---- Race state ----
int GameScene::isDIanhua = 0;
int GameScene::intoGame = 0;
GameScene* GameScene::gameLayer = nullptr;

void GameScene::callbackPause() {}

void GameScene::Vibarate() { Activity::current().vibrate(); }
// ---- end Race state ----

// ---- Progress (saved in good_rms) ----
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
int GameScene::isxianshiChenjiu[19] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
int GameScene::teacheIsOver = 0;
// ---- end Progress ----
