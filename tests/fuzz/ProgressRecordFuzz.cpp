// The progress record as it may be found on disk (any length, any bytes),
// read at start, then every screen that reads it opened, ticked and drawn,
// then written back: the written record must be whole (132 slots).
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "app/Shop.h"
#include "app/StartAssets.h"
#include "core/Director.h"
#include "core/KeyValueStore.h"
#include "frontend/Chengjiu.h"
#include "frontend/HeroLevel.h"
#include "frontend/MainMenuScene.h"
#include "garage/Build.h"
#include "garage/BuyGood.h"
#include "garage/HeroType.h"
#include "race/MainScene.h"
#include "scene/Scene.h"

namespace {
struct Screen {
    engine::Scene* (*open)();
    int frames;
};
// The race runs past its countdown, into the first coins and gates.
const Screen kScreens[] = {
    {MainMenuScene::scene, 30}, {HeroType::scene, 30}, {Build::scene, 30},  {BuyGood::scene, 30},
    {Chengjiu::scene, 30},      {HeroLevel::scene, 30}, {MainScene::scene, 420},
};
constexpr uintmax_t kRecordBytes = 4 * Shop::kSlotCount;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    loadStartAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Director& director = engine::Director::shared();
    director.reset();
    engine::KeyValueStore::shared().reset();
    Shop::resetProgressToDefaults();
    HeroType::heroType = 0;
    const std::string path = fuzz::writeScratch("good_rms", data, size);
    Shop::readFromRMS_isBuy(0);
    for (const Screen& s : kScreens) {
        director.runWithScene(s.open());
        fuzz::tick(s.frames);
        fuzz::drawTree(director.getRunningScene());
        director.reset();
    }
    fuzz::drainPool();
    if (Shop::saveToRMS_isBuy(0) != 1) fuzz::fail("the record could not be written");
    if (std::filesystem::file_size(path) != kRecordBytes) fuzz::fail("the written record is not 132 slots");
    return 0;
}
