// ScriptedActivity: a host activity for tests: answers what it is told and
// counts what it is asked, also while it pretends a method is missing (so a
// test sees that a hit asked for a vibration).
#pragma once
#include <optional>

#include "app/Activity.h"

class ScriptedActivity : public Activity {
public:
    // true or false, or nullopt to pretend gameStart is missing.
    explicit ScriptedActivity(std::optional<bool> answer = true) : answer_(answer) {}

    std::optional<bool> gameStart() override {
        ++gameStartCalls_;
        return answer_;
    }
    bool vibrate() override {
        ++vibrateCalls_;
        return !vibrateMissing_;
    }
    bool exitGame() override {
        ++exitGameCalls_;
        return !menuMethodsMissing_;
    }
    bool moreGame() override {
        ++moreGameCalls_;
        return !menuMethodsMissing_;
    }

    void setAnswer(std::optional<bool> answer) { answer_ = answer; }
    void setVibrateMissing(bool missing) { vibrateMissing_ = missing; }
    void setMenuMethodsMissing(bool missing) { menuMethodsMissing_ = missing; }
    int gameStartCalls() const { return gameStartCalls_; }
    int vibrateCalls() const { return vibrateCalls_; }
    int exitGameCalls() const { return exitGameCalls_; }
    int moreGameCalls() const { return moreGameCalls_; }

private:
    std::optional<bool> answer_;
    bool vibrateMissing_ = false;
    bool menuMethodsMissing_ = false;
    int gameStartCalls_ = 0;
    int vibrateCalls_ = 0;
    int exitGameCalls_ = 0;
    int moreGameCalls_ = 0;
};
