// HostSdk: the runner's port to the app's second host class: four static
// methods it may call, exitGame, moreGame and about (no answer) and
// isJniMusicOpen (music on or off).
//
// Owns: the process-wide current host (a stand-in until the platform
// installs another: the JNI bridge on load, the desktop launcher, a test).
// Depends on: engine/base/Log and core/Director (the stand-in's lines and end).
// Decisions:
// - The game owns this interface; the platform implements it at its edge
//   (platform/jni's JniHostSdk) and installs it with setCurrent.
// - A method the host lacks is an answer, not an error: the three calls
//   give false, isJniMusicOpen nullopt. The callers then do nothing more.
// - setCurrent(nullptr) puts the stand-in (music on) back, so there is
//   always a current host and current() never fails.
// - The current host is replaced only before the frame loop runs or on the
//   frame thread; current() hands out a reference that the next setCurrent
//   invalidates.
#pragma once
#include <memory>
#include <optional>

class HostSdk {
public:
    virtual ~HostSdk() = default;

    // Each false when the host has no such method.
    virtual bool exitGame() = 0;
    virtual bool moreGame() = 0;
    virtual bool about() = 0;
    // The host's music answer; nullopt when it has no such method.
    virtual std::optional<bool> isJniMusicOpen() = 0;

    static HostSdk& current();
    static void setCurrent(std::unique_ptr<HostSdk> host);
};

// The host where there is none (the desktop launcher, tests): nothing to
// hand the more-games page or the about page to, so those calls are a log
// line ("HostSdk.moreGame", "HostSdk.about"); the exit is a log line
// ("HostSdk.exitGame") and the app's end (Director::end, which the launcher
// obeys after that frame, as a phone's host would close the activity); the
// music answer is a switch (the launcher's --sound on|off).
class StandInHostSdk : public HostSdk {
public:
    explicit StandInHostSdk(bool musicOn = true) : musicOn_(musicOn) {}
    bool exitGame() override;
    bool moreGame() override;
    bool about() override;
    std::optional<bool> isJniMusicOpen() override { return musicOn_; }

private:
    bool musicOn_;
};
