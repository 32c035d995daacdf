// ScriptedHostSdk: a runner host for tests: answers what it is told, counts
// what it is asked (also while pretending a method is missing).
#pragma once
#include <optional>

#include "runner/HostSdk.h"

class ScriptedHostSdk : public HostSdk {
public:
    bool exitGame() override { return answer(exitGameCalls); }
    bool moreGame() override { return answer(moreGameCalls); }
    bool about() override { return answer(aboutCalls); }
    std::optional<bool> isJniMusicOpen() override {
        ++musicCalls;
        if (missing) return std::nullopt;
        return musicOn;
    }

    bool missing = false;  // every method pretends to be absent
    bool musicOn = true;
    int exitGameCalls = 0, moreGameCalls = 0, aboutCalls = 0, musicCalls = 0;

private:
    bool answer(int& calls) {
        ++calls;
        return !missing;
    }
};
