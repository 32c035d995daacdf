/*
 * Plays the comic from two parallel tables: one row describes a panel's picture, entry and timing,
 * and the matching callback says what follows it. runStep turns a row into a sprite with its
 * actions, and the sequence's last action calls back into the layer, which runs the next index or,
 * after index 9, replaces the scene. No current step is stored; the chain lives in which callback
 * each sequence carries. Set-up has to start step 0, since nothing else does. With the waits, the
 * ten sequences last about 7.4 s before the fade.
 */
#include "frontend/donghuaScene.h"

#include "garage/ScreenFactory.h"

#include "action/Actions.h"
#include "core/Director.h"
#include "core/Transitions.h"
#include "frontend/lodingScene.h"
#include "scene/Sprite.h"

namespace {

// One comic step: the panel's entry, a sequence of up to three moves or
// scales and a closing wait, and an optional side action run beside it.
enum class Kind { Move, Scale };
enum class Side { None, Move, FadeIn };

struct Step {
    const char* picture;
    engine::Vec2 start;
    float startScale;
    Kind kind;
    engine::Vec2 to1;  // Move: positions; Scale: x holds the scale
    float t1;
    // Settling value after the overshoot in to1: step 0 slides from x -139 to 171, ten past its
    // place, then back to 161; step 4 shrinks to 0.8 and grows to 1.0.
    engine::Vec2 to2;
    float t2;
    float wait;  // 0: none
    Side side;
    engine::Vec2 sideTo;
    float sideSeconds;
};

const Step kStepTable[donghuaScene::kSteps] = {
    {"manhua (4).png", {-139, 714}, 1, Kind::Move, {171, 714}, 0.5f, {161, 714}, 0.2f, 0, Side::None, {}, 0},
    {"manhua (1).png", {152, 860}, 0, Kind::Scale, {1.2f, 0}, 0.3f, {1.0f, 0}, 0.1f, 0.2f, Side::None, {}, 0},
    {"manhua (5).png", {702, 848}, 1, Kind::Move, {392, 848}, 0.3f, {402, 848}, 0.1f, 0.2f, Side::None, {}, 0},
    {"manhua (6).png", {671, 657}, 1, Kind::Move, {361, 657}, 0.5f, {371, 657}, 0.2f, 0, Side::None, {}, 0},
    {"manhua (7).png", {-205, 410}, 1.5f, Kind::Scale, {0.8f, 0}, 0.3f, {1.0f, 0}, 0.1f, 0.2f, Side::Move,
     {95, 410}, 0.3f},
    {"manhua (8).png", {275, 410}, 3.5f, Kind::Scale, {0.8f, 0}, 0.5f, {1.0f, 0}, 0.2f, 0, Side::FadeIn, {}, 0.5f},
    {"manhua (9).png", {749, 410}, 1.5f, Kind::Scale, {0.8f, 0}, 0.5f, {1.0f, 0}, 0.2f, 0, Side::Move,
     {449, 410}, 0.5f},
    {"manhua (2).png", {697, 541}, 1, Kind::Move, {387, 541}, 0.5f, {397, 541}, 0.2f, 0, Side::None, {}, 0},
    {"manhua (10).png", {275, -116}, 1, Kind::Move, {275, 194}, 0.5f, {275, 184}, 0.2f, 0, Side::None, {}, 0},
    {"manhua (3).png", {650, 257}, 1.5f, Kind::Scale, {0.8f, 0}, 0.3f, {1.0f, 0}, 0.1f, 1.0f, Side::Move,
     {350, 257}, 0.3f},
};

// Which callback ends each step.
using StepEnd = void (donghuaScene::*)(engine::Node*);
// Must stay in row order and as long as the table: entry i has to be the callback that runs i + 1,
// or panels are skipped or repeated.
constexpr StepEnd kStepEnds[donghuaScene::kSteps] = {
    &donghuaScene::call0, &donghuaScene::call1, &donghuaScene::call2, &donghuaScene::call3, &donghuaScene::call4,
    &donghuaScene::call5, &donghuaScene::call6, &donghuaScene::call7, &donghuaScene::call8, &donghuaScene::call9};

// A scale takes both axes from to.x, so a scale row's y of 0 has no effect.
engine::FiniteTimeAction* stage(Kind kind, engine::Vec2 to, float seconds) {
    if (kind == Kind::Move) return engine::MoveTo::create(seconds, to);
    return engine::ScaleTo::create(seconds, to.x);
}

}  // namespace

engine::Scene* donghuaScene::scene() {
    engine::Scene* s = engine::Scene::create();
    if (donghuaScene* layer = donghuaScene::create()) s->addChild(layer);
    return s;
}

donghuaScene* donghuaScene::create() { return createScreenLayer(new donghuaScene()); }

donghuaScene::~donghuaScene() = default;

bool donghuaScene::init() {
    runStep(0);
    return true;
}

const char* donghuaScene::panelOf(int step) {
    return step >= 0 && step < kSteps ? kStepTable[step].picture : "";
}

void donghuaScene::runStep(int step) {
    // Both tables are indexed unchecked, so step must be 0 to 9; the callers pass constants in
    // that range.
    const Step& s = kStepTable[step];
    auto* panel = engine::Sprite::create(s.picture);
    panel->setPosition(s.start);
    panel->setScale(s.startScale);
    // A fading panel starts clear, so it does not flash before its first step.
    if (s.side == Side::FadeIn) panel->setOpacity(0);
    addChild(panel);

    const StepEnd callback = kStepEnds[step];
    // The callback is captured by value because this function has returned long before the
    // sequence ends.
    auto* end = engine::CallFunc::create([this, callback](engine::Node* n) { (this->*callback)(n); });
    engine::FiniteTimeAction* sequence =
        s.wait > 0 ? engine::Sequence::create(stage(s.kind, s.to1, s.t1), stage(s.kind, s.to2, s.t2),
                                              engine::DelayTime::create(s.wait), end)
                   : engine::Sequence::create(stage(s.kind, s.to1, s.t1), stage(s.kind, s.to2, s.t2), end);
    // Runs in parallel with the scaling: step 4 travels from x -205 to 95 in 0.3 s while it
    // shrinks from 1.5 to 0.8, then grows to 1.0 in place.
    if (s.side == Side::Move) panel->runAction(engine::MoveTo::create(s.sideSeconds, s.sideTo));
    if (s.side == Side::FadeIn) panel->runAction(engine::FadeIn::create(s.sideSeconds));
    panel->runAction(sequence);
}

void donghuaScene::call0(engine::Node*) { runStep(1); }
void donghuaScene::call1(engine::Node*) { runStep(2); }
void donghuaScene::call2(engine::Node*) { runStep(3); }
void donghuaScene::call3(engine::Node*) { runStep(4); }
void donghuaScene::call4(engine::Node*) { runStep(5); }
void donghuaScene::call5(engine::Node*) { runStep(6); }
void donghuaScene::call6(engine::Node*) { runStep(7); }
void donghuaScene::call7(engine::Node*) { runStep(8); }
void donghuaScene::call8(engine::Node*) { runStep(9); }

void donghuaScene::call9(engine::Node*) {
    engine::Director::shared().replaceScene(engine::TransitionFade::create(kFadeToLoading, lodingScene::scene()));
}
