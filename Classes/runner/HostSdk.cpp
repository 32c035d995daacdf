#include "runner/HostSdk.h"

#include "base/Log.h"
#include "core/Director.h"

namespace {
// Built on first use, so a host exists even for a call made during static initialisation.
std::unique_ptr<HostSdk>& slot() {
    static std::unique_ptr<HostSdk> current = std::make_unique<StandInHostSdk>();
    return current;
}
}  // namespace

HostSdk& HostSdk::current() { return *slot(); }

void HostSdk::setCurrent(std::unique_ptr<HostSdk> host) {
    slot() = host ? std::move(host) : std::make_unique<StandInHostSdk>();
}

bool StandInHostSdk::exitGame() {
    engine::logLine("HostSdk.exitGame");
    engine::Director::shared().end();
    return true;
}

bool StandInHostSdk::moreGame() {
    engine::logLine("HostSdk.moreGame");
    return true;
}

bool StandInHostSdk::about() {
    engine::logLine("HostSdk.about");
    return true;
}
