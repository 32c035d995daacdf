// VaskPayer: the first-play guide. Four steps, each entered by a distance
// (and, for the flight, a full power bar): the engine pauses behind the
// menu's panel until the player's tap that the lesson asks for.
//
// Decisions:
// - Panel 1 (jump): a jump tap hides it, resumes and jumps. Panel 2
//   (attack): only an attack tap leaves it; jump taps only count. Panel 3
//   (flight): jump taps count jumpCount, and the first tap after which it is
//   3 or more hides it, resumes and acts as a jump tap (the flight, or a flap
//   when the step began in flight, which the full bar allows). Panel 4 (big
//   pill): the menu's potion button leaves it; jump taps only count.
// - Entering a step stops the attack cool-down and shows it empty, so the
//   lesson's attack is never refused by a cool-down frozen by the pause.
#include "runner/VaskPayer.h"

#include "core/Director.h"
#include "core/KeyValueStore.h"
#include "runner/PlayVaskMenu.h"
#include "runner/RunnerState.h"
#include "scene/ProgressTimer.h"

using namespace engine;

namespace {

constexpr int kJumpStep = 1, kAttackStep = 2, kFlightStep = 3, kBigStep = 4;
constexpr int kJumpAt = 400, kAttackAt = 900, kFlightAt = 1200, kBigAt = 5200;
constexpr float kFullBar = 95;
constexpr int kFlightTap = 3;

}  // namespace

void VaskPayer::enterGuideStep(int k) {
    guideStep = k;
    Director::shared().pause();
    if (PlayVaskMenu* m = menu()) m->showTeahcer();
    attackCooldown->stopAllActions();
    attackCooldown->setPercentage(0);
}

void VaskPayer::guideSteps() {
    int distance = player->runDistance;
    if (distance > kJumpAt && guideStep == 0) {
        enterGuideStep(kJumpStep);
        return;
    }
    if (distance > kAttackAt && guideStep == kJumpStep) {
        player->power = 100;
        enterGuideStep(kAttackStep);
        return;
    }
    if (powerBar->getPercentage() > kFullBar && guideStep == kAttackStep) {
        if (distance > kFlightAt) {
            KeyValueStore::shared().setBool(kKeyIsFirstPlay, false);
            enterGuideStep(kFlightStep);
        }
        return;
    }
    if (distance > kBigAt && guideStep == kFlightStep) enterGuideStep(kBigStep);
}

bool VaskPayer::guideStopsJump() {
    PlayVaskMenu* m = menu();
    if (!m || !m->isTeacherShown(guideStep)) return false;
    switch (guideStep) {
    case kJumpStep:
        m->hideTeacher(kJumpStep);
        Director::shared().resume();
        return false;
    case kFlightStep:
        if (player->jumpCount < kFlightTap) return true;
        m->hideTeacher(kFlightStep);
        Director::shared().resume();
        return false;
    default:
        return true;
    }
}

bool VaskPayer::guideAllowsAttack() {
    PlayVaskMenu* m = menu();
    if (!m || guideStep != kAttackStep || !m->isTeacherShown(kAttackStep)) return false;
    m->hideTeacher(kAttackStep);
    Director::shared().resume();
    return true;
}
