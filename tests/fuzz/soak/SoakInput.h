// SoakInput: the soak's input maker, one random player for either game. Each
// frame, before the director's tick, it looks at the running scene, plans
// a gesture when the last one is done, and posts the frame's events as the
// launcher posts a script's, writing them down as --script lines.
//
// Owns: the gesture plan, the screens reached, the furthest tutorial steps.
// Depends on: the engine's scene tree, director and input; InputScript (the
// posting); the race's and the runner's play layers (their guide state).
// Decisions:
// - The screen is the director's design size: 540 x 960 for the boat game,
//   800 x 480 for the runner; every point stays inside it.
// - Gestures: taps, drags, swipes, tilts and the Back key. Taps go mostly
//   to the visible, enabled menu items of the running screen (those tapped
//   less often on that screen before more likely); while a guide shows (a
//   menu at the guide's z, the pointing hand, or a runner guide panel),
//   mostly to what it asks for: the hand's target, with a swipe up from the
//   hand now and then (the race's jump lesson); the runner's jump side,
//   attack side or potion button. So runs get past both first-run guides.
// - In play (a race, a runner stage) taps anywhere are more frequent (the
//   runner jumps on the right half and attacks on the left), and tilts in a
//   race. The Back key is rare on the runner's home screens, where it
//   leaves the app and ends the run, and so is a tap aimed at the boat
//   game's Exit button, which does the same. Half the runs play the runner's stages
//   patiently: only taps anywhere and swipes, no buttons (pause, shop) and
//   no Back, so that stages run to their end and pay their rewards.
// - Screens reached: the game's layers (classes outside the engine derived
//   from Layer) among the running scene's children and grandchildren that
//   are visible and at least partly on the screen (the runner's sign-in and
//   stage choice wait off-screen until they slide in).
// - Observing only (a replay): no gesture is planned, the screens and steps
//   are still noted.
#pragma once
#include <cstdint>
#include <deque>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {
class Node;
class Scene;
}
class GameScene;
class VaskPayer;

namespace soak {

class InputMaker {
public:
    // `script` null: observe only.
    InputMaker(unsigned seed, std::ofstream* script) : rng_(seed), script_(script), patient_(chance(0.5)) {}

    // Before tick n (n counts the launcher's frames from 1).
    void frame(uint64_t n);

    const std::set<std::string>& screens() const { return screens_; }
    uint64_t frames() const { return frame_; }
    int gestures() const { return gestures_; }
    // The furthest step of the race's first-run tutorial seen.
    int tutorialStep() const { return tutorialStep_; }
    // The furthest step of the runner's guided first run seen.
    int runnerGuideStep() const { return runnerGuideStep_; }
    // The runner stages played (0-based).
    const std::set<int>& stagesPlayed() const { return stages_; }
    // Runner stages seen to end (the result board), and of those passed.
    int stageEnds() const { return stageEnds_; }
    int stageWins() const { return stageWins_; }
    // Whether the runner's guided first run was on in the last frame.
    bool runnerGuideRuns() const { return runnerGuideRuns_; }

private:
    struct Planned {
        uint64_t frame;
        std::string line;
    };
    struct Target {
        engine::Vec2 at;
        bool guided;
        bool hand;
    };

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    bool onScreen(engine::Vec2 p) const;
    engine::Vec2 anywhere() { return {uniform(0, size_.width), uniform(0, size_.height)}; }
    engine::Vec2 jitter(engine::Vec2 p, float r);
    engine::Vec2 inside(const engine::Rect& r) { return {uniform(r.minX(), r.maxX()), uniform(r.minY(), r.maxY())}; }

    // Gestures, `delay` frames from now.
    void at(uint64_t delay, const char* kind, engine::Vec2 p);
    void tap(engine::Vec2 p);
    void stroke(engine::Vec2 a, engine::Vec2 b, int steps);
    void swipe(engine::Vec2 from);
    void tilt();
    void back();

    void collectTargets(engine::Node* n, bool guided, std::vector<Target>& out) const;
    void keepExitRare(engine::Scene* scene, std::vector<Target>& targets);
    bool runnerGuideTap(VaskPayer* stage, engine::Vec2& out);
    void planGesture(engine::Scene* scene, GameScene* race, VaskPayer* stage);
    void playGesture(const std::vector<Target>& targets, bool race);
    void screenGesture(engine::Scene* scene, const std::vector<Target>& targets, bool runner);
    engine::Vec2 leastTapped(engine::Scene* scene, const std::vector<Target>& targets);
    void postDue();
    void noteScreens(engine::Scene* scene);

    std::mt19937 rng_;
    std::ofstream* script_;
    bool patient_;
    engine::Size size_{540, 960};
    std::deque<Planned> plan_;
    std::set<std::string> screens_;
    std::map<std::string, int> taps_;  // taps by screen and place
    std::set<int> stages_;
    uint64_t frame_ = 0;
    int idle_ = 30;
    int gestures_ = 0;
    int tutorialStep_ = 0;
    int runnerGuideStep_ = 0;
    bool runnerGuideRuns_ = false;
    const VaskPayer* endedStage_ = nullptr;  // the last play layer seen ending
    int stageEnds_ = 0;
    int stageWins_ = 0;
};

}  // namespace soak
