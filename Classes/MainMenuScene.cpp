#include "MainMenuScene.h"

#include "GameScene.h"
#include "PlaceholderScreen.h"

engine::Scene* MainMenuScene::scene() { return wrapInScene(MainMenuScene::create()); }

MainMenuScene* MainMenuScene::create() { return createScreenLayer<MainMenuScene>(); }

bool MainMenuScene::init() {
    GameScene::isDIanhua = 0;
    GameScene::intoGame = 0;
    addPlaceholderTitle(this, "主菜单", "Main menu");
    return true;
}

// ---- Progress (saved in good_rms) ----
// Initial values, written only here; keep them constant initialisers (Shop
// copies them before main for resetProgressToDefaults).
int MainMenuScene::gameDay = 0;
int MainMenuScene::dangday = 0;
// ---- end Progress ----
