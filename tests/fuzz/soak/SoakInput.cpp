/*
 * Turns the running scene into input: each frame it notes what the scene shows and, once the last
 * gesture's events are all out and a pause has run down, plans one new gesture. A gesture is
 * stored as script lines dated with the frames they are due in, and postDue sends those that have
 * come due to the script and to the engine from the same text. The random choices all come from
 * one seeded generator, so adding, dropping or reordering a draw changes the gestures that follow
 * it for the same seed. Without a script nothing is planned, so nothing is posted.
 */
#include "SoakInput.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "assets/SpriteFrame.h"
#include "core/Director.h"
#include "desktop/InputScript.h"
#include "frontend/MainMenuScene.h"
#include "race/GameScene.h"
#include "runner/PlayVaskMenu.h"
#include "runner/VaskPayer.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

// Index: Looking at the screen / Gestures / The plan / Posting

namespace soak {
namespace {

constexpr int kGuideZ = 100;                         // the garage guides' menus and the race's panel
constexpr const char* kHandFramePrefix = "jiaoxue";  // the pointing hand's frames
// Where the runner's guide taps land: the jump (right) and attack (left)
// sides, clear of the guide panel (360 x 200 at the centre) and the HUD buttons.
const engine::Rect kRunnerJumpSide(650, 180, 140, 200);
const engine::Rect kRunnerAttackSide(20, 100, 180, 300);
constexpr int kRunnerJumpStep = 1, kRunnerAttackStep = 2, kRunnerFlightStep = 3;

// Names the object's real class, not the pointer's, so n must not be null. The demangled text
// comes from malloc and is freed here after it is copied; if demangling fails, the mangled name is
// used instead.
std::string className(const engine::Node* n) {
    const char* mangled = typeid(*n).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return out;
}

// The prefix test leaves out the engine's own layers, such as a plain engine::Layer, which would
// say nothing about which screen is up.
bool isGameLayer(const engine::Node* n) {
    return dynamic_cast<const engine::Layer*>(n) && className(n).rfind("engine::", 0) != 0;
}

template <typename T>
T* childOf(engine::Scene* scene) {
    // Looks at direct children only and returns the first match, so a play layer nested deeper is
    // not found.
    for (engine::Node* c : scene->getChildren())
        if (auto* found = dynamic_cast<T*>(c)) return found;
    return nullptr;
}

engine::Vec2 centreOf(engine::Node* n) {
    engine::Size s = n->getContentSize();
    return n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

}  // namespace

// ---- [SECTION] Looking at the screen -----------------------------------------------------
bool InputMaker::onScreen(engine::Vec2 p) const {
    return p.x >= 0 && p.x <= size_.width && p.y >= 0 && p.y <= size_.height;
}

// A hidden node or a disabled menu cuts off everything below it, not just itself. `guided` is
// passed by value, so a guide's menu marks its own descendants and leaves its siblings as they
// were.
void InputMaker::collectTargets(engine::Node* n, bool guided, std::vector<Target>& out) const {
    if (!n->isVisible()) return;
    if (auto* menu = dynamic_cast<engine::Menu*>(n)) {
        if (!menu->isEnabled()) return;
        guided = guided || menu->getZOrder() >= kGuideZ;
    }
    if (auto* item = dynamic_cast<engine::MenuItem*>(n)) {
        engine::Vec2 c = centreOf(item);
        if (item->isEnabled() && onScreen(c)) out.push_back({c, guided, false});
    }
    if (auto* sprite = dynamic_cast<engine::Sprite*>(n)) {
        const engine::SpriteFrame* f = sprite->displayFrame();
        // A sprite's position is given in its parent's space, so the parent does the conversion
        // and a sprite without one is skipped. The hand counts as guided whatever menu it is
        // under.
        if (f && f->name().rfind(kHandFramePrefix, 0) == 0 && n->getParent()) {
            engine::Vec2 p = n->getParent()->convertToWorldSpace(n->getPosition());
            if (onScreen(p)) out.push_back({p, true, true});
        }
    }
    for (engine::Node* child : n->getChildren()) collectTargets(child, guided, out);
}

// The main menu's Exit ends the app on the desktop: it stays a target in few
// gestures, so runs go on to the screens beyond.
void InputMaker::keepExitRare(engine::Scene* scene, std::vector<Target>& targets) {
    constexpr int kExitButton = 3;  // play, help, settings, exit, ...
    constexpr double kExitKept = 0.03;
    for (engine::Node* c : scene->getChildren()) {
        auto* menu = dynamic_cast<MainMenuScene*>(c);
        // The Exit button is found by its index alone, so a change in the order of the menu's
        // buttons must be followed in kExitButton. A menu with three buttons or fewer has no such
        // index and is passed over.
        if (!menu || !menu->buttons() || menu->buttons()->getChildrenCount() <= kExitButton) continue;
        // Exact comparison of points works because collectTargets computed the button's centre
        // with the same centreOf in the same frame.
        engine::Vec2 exit = centreOf(menu->buttons()->getChildren()[kExitButton]);
        if (chance(kExitKept)) return;
        targets.erase(std::remove_if(targets.begin(), targets.end(), [&](const Target& t) { return t.at == exit; }),
                      targets.end());
    }
}

// The tap the runner's guide panel asks for, when one shows.
bool InputMaker::runnerGuideTap(VaskPayer* stage, engine::Vec2& out) {
    PlayVaskMenu* menu = stage->menu();
    // False means there is nothing to tap for the guide now, and planGesture goes on to its other
    // choices. The panel must be showing for the current step, not merely the guide be on.
    if (!stage->isGuide || !menu || !menu->isTeacherShown(stage->guideStep)) return false;
    switch (stage->guideStep) {
        case kRunnerJumpStep:
        case kRunnerFlightStep: out = inside(kRunnerJumpSide); return true;
        case kRunnerAttackStep: out = inside(kRunnerAttackSide); return true;
        case PlayVaskMenu::kBigGuideStep:
            if (!menu->bigItem) return false;
            out = jitter(centreOf(menu->bigItem), 6);
            return true;
        default: return false;
    }
}

void InputMaker::noteScreens(engine::Scene* scene) {
    auto note = [this](engine::Node* n) {
        if (!isGameLayer(n) || !n->isVisible()) return;
        // The layer's origin is tested as if the layer were as large as the screen: on a 540 wide
        // screen, x = -539 still counts as partly visible, while -540 and 540 do not.
        engine::Vec2 o = n->convertToWorldSpace(engine::Vec2(0, 0));
        if (o.x < size_.width && o.y < size_.height && o.x > -size_.width && o.y > -size_.height)
            screens_.insert(className(n));
    };
    for (engine::Node* c : scene->getChildren()) {
        note(c);
        for (engine::Node* g : c->getChildren()) note(g);
    }
}

// ---- [SECTION] Gestures ------------------------------------------------------------------
engine::Vec2 InputMaker::jitter(engine::Vec2 p, float r) {
    // Clamped so that a point near an edge stays on the screen: x = 3 moved by -5 gives 0, not -2.
    return {std::min(size_.width, std::max(0.0f, p.x + uniform(-r, r))),
            std::min(size_.height, std::max(0.0f, p.y + uniform(-r, r)))};
}

void InputMaker::at(uint64_t delay, const char* kind, engine::Vec2 p) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %.1f %.1f", kind, static_cast<double>(p.x), static_cast<double>(p.y));
    // The line is kept without its frame number, which postDue puts in front when it posts it.
    plan_.push_back({frame_ + delay, line});
}

void InputMaker::tap(engine::Vec2 p) {
    at(0, "touch-down", p);
    // The release is at least one frame after the press, so a tick always runs between the two.
    at(uint64_t(between(1, 5)), "touch-up", p);
}

// A finger moved from a to b over `steps` frames.
void InputMaker::stroke(engine::Vec2 a, engine::Vec2 b, int steps) {
    at(0, "touch-down", a);
    // With 4 steps the moves reach 1/4, 2/4, 3/4 and all of the way in frames 1 to 4, and the
    // release at b follows in frame 5.
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        at(uint64_t(i), "touch-move", {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    at(uint64_t(1 + steps), "touch-up", b);
}

void InputMaker::swipe(engine::Vec2 from) {
    // Up, down, left and right, with y growing upwards. The far end goes through jitter, which
    // also keeps it on the screen.
    static const engine::Vec2 kDirections[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    engine::Vec2 d = kDirections[between(0, 3)];
    float length = uniform(150, 400);
    stroke(from, jitter({from.x + d.x * length, from.y + d.y * length}, 20), between(2, 4));
}

void InputMaker::tilt() {
    char line[96];
    std::snprintf(line, sizeof line, "tilt %.2f %.2f 0", static_cast<double>(uniform(-1, 1)),
                  static_cast<double>(uniform(-0.3f, 0.3f)));
    plan_.push_back({frame_, line});
}

void InputMaker::back() { plan_.push_back({frame_, "back"}); }

// ---- [SECTION] The plan ------------------------------------------------------------------
void InputMaker::frame(uint64_t n) {
    frame_ = n;
    engine::Director& director = engine::Director::shared();
    // Read again every frame, since the two games have different design sizes and later steps
    // clamp and choose by it.
    size_ = director.getWinSize();
    engine::Scene* scene = director.getRunningScene();
    GameScene* race = scene ? childOf<GameScene>(scene) : nullptr;
    VaskPayer* stage = scene ? childOf<VaskPayer>(scene) : nullptr;
    if (scene) noteScreens(scene);
    if (race && GameScene::teacheIsOver == 0) tutorialStep_ = std::max(tutorialStep_, race->teachStep);
    runnerGuideRuns_ = stage && stage->isGuide;
    if (stage) {
        stages_.insert(stage->stageIndex);
        if (stage->isGuide) runnerGuideStep_ = std::max(runnerGuideStep_, stage->guideStep);
        // The stage last counted is remembered, so a stage counts once however many frames isOver
        // holds.
        if (stage->isOver && stage != endedStage_) {
            endedStage_ = stage;
            ++stageEnds_;
            stageWins_ += stage->isWon;
        }
    }
    // The order of the tests matters: idle_ falls only while the plan is empty, so the pause is
    // counted from a gesture's last event, not its first. With idle_ at 30 the first gesture comes
    // in frame 30. A transition or a missing scene holds the gesture back, but the pause goes on
    // running down.
    if (script_ && plan_.empty() && --idle_ <= 0 && scene && !director.isInTransition())
        planGesture(scene, race, stage);
    postDue();
}

void InputMaker::planGesture(engine::Scene* scene, GameScene* race, VaskPayer* stage) {
    ++gestures_;
    std::vector<Target> targets, guided;
    collectTargets(scene, false, targets);
    keepExitRare(scene, targets);
    for (const Target& t : targets)
        if (t.guided) guided.push_back(t);
    const bool play = race || stage;
    // Set before a gesture is chosen, so each of the early returns below leaves a pause too.
    idle_ = play ? between(3, 30) : between(8, 50);
    engine::Vec2 lesson;
    // The remaining 15% falls through to the ordinary choices, so a guide is also met with input
    // it did not ask for.
    if (stage && runnerGuideTap(stage, lesson) && chance(0.85)) {
        tap(lesson);
        return;
    }
    if (!guided.empty() && chance(0.85)) {
        const Target& t = guided[size_t(between(0, int(guided.size()) - 1))];
        // The stroke goes 250 up from the hand in 3 moves, stopping at the top edge. Tilts are
        // mixed in only during a race.
        if (t.hand && chance(0.25)) stroke(t.at, {t.at.x, std::min(size_.height, t.at.y + 250)}, 3);
        else if (race && chance(0.15)) tilt();
        else tap(jitter(t.at, 6));
        return;
    }
    // Outside play the two games are told apart by shape: 800 x 480 is the runner, 540 x 960 the
    // boat game.
    if (play) playGesture(targets, race != nullptr);
    else screenGesture(scene, targets, size_.width > size_.height);
}

void InputMaker::playGesture(const std::vector<Target>& targets, bool race) {
    const double r = uniform(0, 1);
    if (patient_ && !race) {
        if (r < 0.85) tap(anywhere());
        else swipe(anywhere());
        return;
    }
    const double tilts = race ? 0.22 : 0.04;  // the runner takes no tilt
    // The limits are cumulative. In a race 0.50 to 0.72 tilts and 0.72 to 0.90 taps anywhere; in
    // the runner the tilts end at 0.54 and the taps take the rest. With no targets, a draw below
    // 0.30 falls to the next test and becomes a swipe.
    if (r < 0.30 && !targets.empty()) tap(jitter(targets[size_t(between(0, int(targets.size()) - 1))].at, 8));
    else if (r < 0.50) swipe(anywhere());
    else if (r < 0.50 + tilts) tilt();
    else if (r < 0.90) tap(anywhere());
    else if (r < 0.95) stroke(anywhere(), anywhere(), between(5, 20));
    else back();
}

void InputMaker::screenGesture(engine::Scene* scene, const std::vector<Target>& targets, bool runner) {
    const double r = uniform(0, 1);
    const double backs = runner ? 0.01 : 0.03;  // the runner's home leaves the app on Back
    // With no targets the first band falls through to a tap anywhere. The Back key gets what is
    // left at the top: 0.97 and up in the boat game, 0.99 and up in the runner.
    if (r < 0.72 && !targets.empty()) tap(jitter(leastTapped(scene, targets), 8));
    else if (r < 0.80) tap(anywhere());
    else if (r < 0.87) stroke(anywhere(), anywhere(), between(5, 20));
    else if (r < 0.93) swipe(anywhere());
    else if (r < 1 - backs) tilt();
    else back();
}

// A button, those tapped less often on this screen more likely, so the
// runs try every button rather than the first ones that lead away.
engine::Vec2 InputMaker::leastTapped(engine::Scene* scene, const std::vector<Target>& targets) {
    // The screen is named by the last game layer among the scene's children. `targets` must not be
    // empty, as one of them is returned.
    std::string screen;
    for (engine::Node* c : scene->getChildren())
        if (isGameLayer(c)) screen = className(c);
    auto key = [&screen](engine::Vec2 p) {
        // Places are counted in cells of 20 x 20, so a button that shifts slightly mostly keeps
        // its count; two buttons in one cell share it.
        return screen + "@" + std::to_string(int(p.x / 20)) + "," + std::to_string(int(p.y / 20));
    };
    std::vector<double> weights;
    // A button not yet tapped weighs 1, one tapped three times 1/4. The weights need not add up to
    // 1, since the distribution scales them.
    for (const Target& t : targets) weights.push_back(1.0 / (1 + taps_[key(t.at)]));
    const Target& t = targets[std::discrete_distribution<size_t>(weights.begin(), weights.end())(rng_)];
    ++taps_[key(t.at)];
    return t.at;
}

// ---- [SECTION] Posting -------------------------------------------------------------------
// Posts the events planned for this frame, as the launcher posts a
// script's, and writes them to the script.
void InputMaker::postDue() {
    std::string text;
    for (auto it = plan_.begin(); it != plan_.end();) {
        if (it->frame <= frame_) {
            text += std::to_string(frame_) + " " + it->line + "\n";
            it = plan_.erase(it);
        } else {
            ++it;
        }
    }
    // This return also covers a null script: without one nothing is ever planned, so the text is
    // empty and script_ is not touched.
    if (text.empty()) return;
    *script_ << text;
    // Flushed before the events are posted, so that if the coming tick crashes, the script already
    // holds the input that led to it.
    script_->flush();
    desktop::InputScript events;
    events.parse(text, "soak");
    events.postDue(frame_);
}

}  // namespace soak
