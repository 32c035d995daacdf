/*
 * Answers the host calls at once on the desktop; isJniMusicOpen always returns a filled optional,
 * so its caller never meets the case of no answer here.
 */
#include "DesktopHostSdk.h"

#include "base/Log.h"
#include "core/Director.h"

bool DesktopHostSdk::exitGame() {
    engine::logLine("HostSdk.exitGame");
    engine::Director::shared().end();
    return true;
}

bool DesktopHostSdk::moreGame() {
    engine::logLine("HostSdk.moreGame");
    return true;
}

bool DesktopHostSdk::about() {
    engine::logLine("HostSdk.about");
    return true;
}

std::optional<bool> DesktopHostSdk::isJniMusicOpen() {
    engine::logLine("HostSdk.isJniMusicOpen %s", musicOn_ ? "on" : "off");
    return musicOn_;
}
