/*
 * Assembles the race scene, with the race layer at depth 1 and the HUD layer and two hidden
 * overlays at depth 2. The race layer and overlays carry tags, so other code can find them in the
 * scene. Music starts last, and only when its switch is on. MainScene::init lays the water tiles
 * at depth -1, behind children of depth 0 and above.
 */
#include "race/MainScene.h"

#include "race/GameOverLayer.h"
#include "race/GameScene.h"
#include "race/PauseLayer.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "audio/AudioEngine.h"
#include "base/Random.h"
#include "core/Director.h"
#include "app/iTools.h"

MainScene::BuildFaults MainScene::buildFaults;

namespace {
const char* const kRaceFrameLists[] = {"level1.plist", "level22.plist", "xintu11.plist"};
const char* const kRaceAnimationSets[] = {
    "chengjiutiao0.xml", "level00.xml", "tongfen0.xml", "xintua.xml", "xintu22.xml", "texiao.xml",
    "zidan0.xml",        "rentiao0.xml", "feiji0.xml",  "jiasu0.xml", "shan0.xml",
};
}  // namespace

const char* const GameScene::kMusicTracks[3] = {"Sound/bgmusic.mp3", "Sound/bgmusic1.mp3", "Sound/bgmusic2.mp3"};

engine::Scene* MainScene::scene() {
    if (!GameScene::yicijiazai) {
        GameScene::yicijiazai = true;
        for (const char* list : kRaceFrameLists) engine::SpriteFrameCache::shared().addFramesFromFile(list);
        for (const char* set : kRaceAnimationSets) engine::AnimationSetLoader::shared().loadSet(set);
    }

    if (buildFaults.noScene) return nullptr;
    engine::Scene* scene = engine::Scene::create();

    engine::Layer* hud = engine::Layer::create();
    // Set before GameScene::create(), so race set-up that reads the static finds this scene's
    // layer, not the previous race's.
    GameScene::uiLayer = hud;
    scene->addChild(hud, 2);

    GameScene* race = GameScene::create();
    if (!race) return scene;
    scene->addChild(race, 1, GameScene::kRaceLayerTag);

    PauseLayer* pause = PauseLayer::create();
    if (pause) {
        scene->addChild(pause, 2, GameScene::kPauseOverlayTag);
        pause->setVisible(false);
    }

    GameOverLayer* over = buildFaults.noGameOverLayer ? nullptr : GameOverLayer::create();
    if (!over) return scene;
    scene->addChild(over, 2, GameScene::kGameOverOverlayTag);
    over->setVisible(false);

    if (iTools::isMusic2) {
        // The pick stays in bgID, where the pause overlay reads it to restart the same track; with
        // music off, bgID keeps its former value.
        GameScene::bgID = engine::randomBelow(2);
        engine::AudioEngine::shared().preloadBackgroundMusic(GameScene::kMusicTracks[GameScene::bgID]);
        engine::AudioEngine::shared().playBackgroundMusic(GameScene::kMusicTracks[GameScene::bgID], true);
    }
    return scene;
}

bool MainScene::init() {
    if (!initEngineLayer()) return false;
    engine::Size win = engine::Director::shared().getWinSize();
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* tile = engine::Sprite::create("water-wave_01.png");
        tile->setAnchorPoint({0.5f, 0});
        // The anchor is the bottom centre, so with a window height of 960 the tiles begin at 0,
        // 960 and 1920.
        tile->setPosition(win.width / 2, win.height * static_cast<float>(i));
        addChild(tile, -1);
        waterTiles[i] = tile;
    }
    return true;
}
