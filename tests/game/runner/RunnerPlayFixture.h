// RunnerPlayFixture: the runner fixture (800 x 480, a fresh store with the
// guide off, chunk maps of the test's own) with the helpers the enemy,
// task, guide, menu and shop tests share: the recorded audio, the menu of
// the running stage, a store read from a file of the test's own, and
// setting the generator's next draw.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "FreshStore.h"
#include "RunnerFixture.h"
#include "base/Random.h"
#include "runner/PlayVaskMenu.h"

class RunnerPlayFixture : public RunnerFixture {
protected:
    engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }
    // The store read back from a file holding `entries` (lines of the
    // store's own format), as the app opens it at start, the guide off.
    void openStoreFile(const std::string& entries) {
        const std::filesystem::path dir = useTempDataDir("runner-store");
        std::ofstream(dir / engine::KeyValueStore::kFileName) << "keyvalues 1\n" << entries;
        freshStoreIn(dir.string());
        store().setBool(kKeyIsGuide, false);
    }
    engine::RecordingAudioBackend& audio() { return *engine::AudioEngine::shared().recording(); }
    int countEffect(const std::string& file) {
        int n = 0;
        for (const std::string& f : effects()) n += f == file;
        return n;
    }
    void expectNothingMissing() {
        std::string names;
        for (const auto& n : engine::FileUtils::shared().missing()) names += n + "; ";
        EXPECT_EQ(names, "");
    }
    PlayVaskMenu* menu() { return layer ? layer->menu() : nullptr; }

    // The generator state whose next draw is `draw` (0 <= draw < 2^31): the
    // draw is the top 31 bits of the next state, so that state is draw << 17
    // and the one before it is found through the multiplier's inverse.
    static uint64_t stateBeforeDraw(long draw) {
        constexpr uint64_t a = 0x5DEECE66DULL, c = 0xB, mask = (1ULL << 48) - 1;
        uint64_t inverse = 1;  // Newton's iteration for a^-1 mod 2^48
        for (int i = 0; i < 6; ++i) inverse = (inverse * (2 - a * inverse)) & mask;
        uint64_t next = static_cast<uint64_t>(draw) << 17;
        return ((next - c) * inverse) & mask;
    }
    static void nextDrawIs(long draw) { engine::gameRandom().setState(stateBeforeDraw(draw)); }
};
