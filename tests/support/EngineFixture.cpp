#include "EngineFixture.h"

#include "base/Log.h"
#include "base/Random.h"
#include "core/Director.h"
#include "scene/Scene.h"

void EngineFixture::SetUp() {
    engine::Director::shared().reset();
    engine::gameRandom().setState(engine::Random48::kDefaultState);
    engine::setLogEcho(false);
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
}

void EngineFixture::TearDown() {
    engine::Director::shared().reset();
    engine::setLogSink(nullptr);
    engine::setLogEcho(true);
}

void EngineFixture::tick(int n) {
    for (int i = 0; i < n; ++i) engine::Director::shared().tick();
}

engine::Scene* EngineFixture::runEmptyScene() {
    engine::Scene* s = engine::Scene::create();
    engine::Director::shared().runWithScene(s);
    return s;
}

bool EngineFixture::logged(const std::string& fragment) const {
    for (const auto& l : logLines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
