// DesktopHostSdk: the launcher's stand-in for the runner's host class. There
// is no host to hand the more-games page or the about page to, so those calls
// are a log line; the exit is a log line and the app's end (Director::end,
// which the launcher obeys after that frame); the music answer is the
// launcher's --sound.
//
// Depends on: runner/HostSdk, base/Log, core/Director.
#pragma once
#include "runner/HostSdk.h"

class DesktopHostSdk : public HostSdk {
public:
    explicit DesktopHostSdk(bool musicOn = true) : musicOn_(musicOn) {}
    // Log lines "HostSdk.exitGame", "HostSdk.moreGame", "HostSdk.about",
    // "HostSdk.isJniMusicOpen on|off".
    bool exitGame() override;
    bool moreGame() override;
    bool about() override;
    std::optional<bool> isJniMusicOpen() override;

private:
    bool musicOn_;
};
