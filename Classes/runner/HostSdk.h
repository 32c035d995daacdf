// HostSdk: the runner's view of the app's second host class: four static
// methods it may call, exitGame, moreGame and about (no answer) and
// isJniMusicOpen (music on or off).
//
// Owns: the process-wide current host (none until the platform installs
// one: the JNI bridge on load, the desktop launcher, a test).
// Depends on nothing of the engine.
// Decisions:
// - A method the host lacks is an answer, not an error: the three calls
//   give false, isJniMusicOpen nullopt. The callers then do nothing more.
// - With no host installed every method is missing, so the runner works
//   the same without one. setCurrent(nullptr) goes back to that.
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
