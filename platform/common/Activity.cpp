/*
 * Holds the process-wide host activity in one slot and implements the desktop and scripted hosts
 * that can fill it.
 */
#include "common/Activity.h"

#include "base/Log.h"

namespace {
std::unique_ptr<Activity>& slot() {
    // Built on first use, so current() works even during static initialisation.
    static std::unique_ptr<Activity> current = std::make_unique<DesktopActivity>();
    return current;
}
}  // namespace

Activity& Activity::current() { return *slot(); }

void Activity::setCurrent(std::unique_ptr<Activity> activity) {
    // The assignment destroys the previous activity.
    slot() = activity ? std::move(activity) : std::make_unique<DesktopActivity>();
}

bool DesktopActivity::vibrate() {
    engine::logLine("vibrate");
    return true;
}

// ---- main menu: exit flow and more-games page ----
bool DesktopActivity::exitGame() {
    engine::logLine("exitGame");
    return true;
}

bool DesktopActivity::moreGame() {
    engine::logLine("moreGame");
    return true;
}

bool ScriptedActivity::exitGame() {
    // Counted before the answer is chosen, so a call to a missing method still shows.
    ++exitGameCalls_;
    return !menuMethodsMissing_;
}

bool ScriptedActivity::moreGame() {
    ++moreGameCalls_;
    return !menuMethodsMissing_;
}
// ---- end main menu ----

std::optional<bool> ScriptedActivity::gameStart() {
    ++gameStartCalls_;
    return answer_;
}

bool ScriptedActivity::vibrate() {
    ++vibrateCalls_;
    return !vibrateMissing_;
}
