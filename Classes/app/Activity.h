// Activity: the game's port to the app's host activity, the only things
// native code asks of it: whether sound is on at start, a vibration, and the
// main menu's exit flow and more-games page.
//
// Owns: the process-wide current activity (a stand-in until the platform
// installs another: the JNI bridge on load, the desktop launcher, a test).
// Depends on: engine/base/Log, engine/core/Director (the stand-in's exit).
// Decisions:
// - The game owns this interface; the platform implements it at its edge
//   (platform/jni's JniActivity) and installs it with setCurrent. The game
//   never includes platform/.
// - A method the host lacks is an answer, not an error: gameStart gives
//   nullopt, vibrate gives false. Logging that (or not) is the caller's call.
// - setCurrent(nullptr) puts the stand-in (sound on) back, so there is
//   always a current activity and current() never fails.
// - The current activity is replaced only before the frame loop runs or on
//   the frame thread; current() hands out a reference that the next
//   setCurrent invalidates.
// - exitGame and moreGame (the main menu's) hand the flow to the host and
//   expect nothing back but whether the host had the method; the stand-in
//   logs them, and its exitGame ends the app (Director::end), as the
//   runner's stand-in host does: on the desktop there is no host to leave to.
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
    // The main menu's exit flow and more-games page; false when the host
    // has no such method.
    virtual bool exitGame() = 0;
    virtual bool moreGame() = 0;

    static Activity& current();
    static void setCurrent(std::unique_ptr<Activity> activity);
};

// The host where there is none (the desktop launcher, tests): the sound
// answer is a switch (the launcher's --sound on|off), a vibration is a log
// line "vibrate", the menu calls log "exitGame" and "moreGame", and the exit
// ends the app.
class StandInActivity : public Activity {
public:
    explicit StandInActivity(bool soundOn = true) : soundOn_(soundOn) {}
    std::optional<bool> gameStart() override { return soundOn_; }
    bool vibrate() override;
    bool exitGame() override;
    bool moreGame() override;

private:
    bool soundOn_;
};
