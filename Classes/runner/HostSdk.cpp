#include "runner/HostSdk.h"

namespace {

// No host at all: every method is missing.
class NoHostSdk : public HostSdk {
public:
    bool exitGame() override { return false; }
    bool moreGame() override { return false; }
    bool about() override { return false; }
    std::optional<bool> isJniMusicOpen() override { return std::nullopt; }
};

std::unique_ptr<HostSdk>& slot() {
    static std::unique_ptr<HostSdk> current = std::make_unique<NoHostSdk>();
    return current;
}

}  // namespace

HostSdk& HostSdk::current() { return *slot(); }

void HostSdk::setCurrent(std::unique_ptr<HostSdk> host) {
    slot() = host ? std::move(host) : std::make_unique<NoHostSdk>();
}
