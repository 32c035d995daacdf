// Activity: the game's view of the app's host activity, the only two things
// native code asks of it: whether sound is on at start, and a vibration.
//
// Owns: the process-wide current activity (a desktop stand-in until someone
// installs another: the JNI bridge on load, the launcher, a test).
// Depends on: engine/base/Log.
// Decisions:
// - A method the host lacks is an answer, not an error: gameStart gives
//   nullopt, vibrate gives false. Logging that (or not) is the caller's call.
// - setCurrent(nullptr) puts the default desktop stand-in (sound on) back, so
//   there is always a current activity and current() never fails.
// - The current activity is replaced only before the frame loop runs or on
//   the frame thread; current() hands out a reference that the next
//   setCurrent invalidates.
// - ScriptedActivity counts every vibrate call, also when it pretends the
//   method is missing, so a test sees that a hit asked for one.
// - exitGame and moreGame (the main menu's) hand the flow to the host and
//   expect nothing back but whether the host had the method; the desktop
//   stand-in logs them.
#pragma once
#include <memory>
#include <optional>

class Activity {
public:
    virtual ~Activity() = default;

    // The host's answer to "is sound on?"; nullopt when it has no such method.
    virtual std::optional<bool> gameStart() = 0;
    // Vibrates the phone; false when the host has no such method.
    virtual bool vibrate() = 0;
    // ---- main menu: exit flow and more-games page ----
    // false when the host has no such method.
    virtual bool exitGame() = 0;
    virtual bool moreGame() = 0;
    // ---- end main menu ----

    static Activity& current();
    static void setCurrent(std::unique_ptr<Activity> activity);
};

// The launcher's host: the answer comes from its --sound on|off switch, a
// vibration is a log line "vibrate".
class DesktopActivity : public Activity {
public:
    explicit DesktopActivity(bool soundOn = true) : soundOn_(soundOn) {}
    std::optional<bool> gameStart() override { return soundOn_; }
    bool vibrate() override;
    // Log lines "exitGame" and "moreGame".
    bool exitGame() override;
    bool moreGame() override;

private:
    bool soundOn_;
};

// A host for tests: answers what it is told and counts what it is asked.
class ScriptedActivity : public Activity {
public:
    // true or false, or nullopt to pretend gameStart is missing.
    explicit ScriptedActivity(std::optional<bool> answer = true) : answer_(answer) {}

    std::optional<bool> gameStart() override;
    bool vibrate() override;

    void setAnswer(std::optional<bool> answer) { answer_ = answer; }
    void setVibrateMissing(bool missing) { vibrateMissing_ = missing; }
    int gameStartCalls() const { return gameStartCalls_; }
    int vibrateCalls() const { return vibrateCalls_; }

    // ---- main menu: counted, also while pretending to be missing ----
    bool exitGame() override;
    bool moreGame() override;
    void setMenuMethodsMissing(bool missing) { menuMethodsMissing_ = missing; }
    int exitGameCalls() const { return exitGameCalls_; }
    int moreGameCalls() const { return moreGameCalls_; }
    // ---- end main menu ----

private:
    std::optional<bool> answer_;
    bool vibrateMissing_ = false;
    int gameStartCalls_ = 0;
    int vibrateCalls_ = 0;
    bool menuMethodsMissing_ = false;
    int exitGameCalls_ = 0;
    int moreGameCalls_ = 0;
};
