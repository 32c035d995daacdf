#include "app/Activity.h"

#include "base/Log.h"
#include "core/Director.h"

namespace {
std::unique_ptr<Activity>& slot() {
    static std::unique_ptr<Activity> current = std::make_unique<StandInActivity>();
    return current;
}
}  // namespace

Activity& Activity::current() { return *slot(); }

void Activity::setCurrent(std::unique_ptr<Activity> activity) {
    // The replacement is built first; this assignment then destroys the old activity.
    slot() = activity ? std::move(activity) : std::make_unique<StandInActivity>();
}

bool StandInActivity::vibrate() {
    engine::logLine("vibrate");
    return true;
}

bool StandInActivity::exitGame() {
    engine::logLine("exitGame");
    engine::Director::shared().end();  // no host to hand the exit to: the app ends
    return true;
}

bool StandInActivity::moreGame() {
    engine::logLine("moreGame");
    return true;
}
