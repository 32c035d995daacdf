// VaskPayer: task progress, the pass, the game over, the fall and the
// revives. For now a lost stage only ends the stage.
#include "runner/VaskPayer.h"

using namespace engine;

void VaskPayer::taskProgress() {}
void VaskPayer::fallCheck() {}
bool VaskPayer::isGameWinOrLose() { return taskCounter && player && player->*taskCounter >= taskTarget; }
void VaskPayer::isGameover(Node* node) { isOver = true; }
void VaskPayer::winStep() {}
void VaskPayer::addReliveSprite() {}
void VaskPayer::addReliveSprite2() {}
void VaskPayer::deleteNodeCallBack(Node* node) {}
void VaskPayer::reliveCall() {}
void VaskPayer::firstReliveCallBack() {}
void VaskPayer::keyBackClicked() {}
