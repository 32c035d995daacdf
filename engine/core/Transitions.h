// Transitions: scenes that play between the old and the new scene.
//
// The director stops the old scene when a transition begins (nothing of it
// runs afterwards; it is only drawn as it was) and lets the new scene enter
// at once, so the new screen's actions start with the transition. When the
// transition's frames are over the director runs the new scene itself.
// Decisions: the tile transitions use a grid of 12 columns and as many rows
// as keep the tiles square on the design screen. Turning tiles off in
// random order seeds the game's random generator with the frame count, so
// a replay stays exact.
#pragma once
#include <vector>

#include "base/Geometry.h"
#include "scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    float progress() const { return frames_ == 0 ? 1.0f : static_cast<float>(elapsed_) / frames_; }

    // Called by the director.
    void begin(Scene* outgoing);
    // One frame; true when the transition is over.
    bool advance();
    void finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Canvas& canvas, const Affine& parentWorld) override;

protected:
    TransitionScene(float seconds, Scene* incoming);
    virtual void drawTransition(Canvas& canvas, const Affine& world) = 0;
    RefPtr<Scene> in_, out_;
    int frames_ = 0, elapsed_ = 0;
};

// Out to a colour in the first half, in from it in the second.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float seconds, Scene* incoming, Color3 color = Color3{0, 0, 0});

private:
    TransitionFade(float seconds, Scene* incoming, Color3 c) : TransitionScene(seconds, incoming), color_(c) {}
    void drawTransition(Canvas& canvas, const Affine& world) override;
    Color3 color_;
};

// The new scene slides in over the old one from the left or the right.
class TransitionSlideIn : public TransitionScene {
public:
    enum class From { Left, Right };
    static TransitionSlideIn* create(float seconds, Scene* incoming, From from);
    From from() const { return from_; }

private:
    TransitionSlideIn(float seconds, Scene* incoming, From f) : TransitionScene(seconds, incoming), from_(f) {}
    void drawTransition(Canvas& canvas, const Affine& world) override;
    From from_;
};

// The old scene's tiles switch off in random order, showing the new one.
class TransitionTurnOffTiles : public TransitionScene {
public:
    static TransitionTurnOffTiles* create(float seconds, Scene* incoming);
    // Tiles of the old scene still showing, in design points.
    std::vector<Rect> visibleTiles() const;

private:
    TransitionTurnOffTiles(float seconds, Scene* incoming);
    void drawTransition(Canvas& canvas, const Affine& world) override;
    std::vector<int> order_;  // tile indices, in the order they switch off
};

// The old scene's tiles shrink away in a wave from the lower left to the
// upper right.
class TransitionFadeTiles : public TransitionScene {
public:
    static TransitionFadeTiles* create(float seconds, Scene* incoming);
    // Each tile's remaining size 0..1 at progress p.
    static float tileScale(int col, int row, int cols, int rows, float p);

private:
    TransitionFadeTiles(float seconds, Scene* incoming) : TransitionScene(seconds, incoming) {}
    void drawTransition(Canvas& canvas, const Affine& world) override;
};

// The tile grid of the tile transitions.
struct TileGrid {
    int cols, rows;
    Size tile;
    static TileGrid forScreen(Size screen);
    Rect tileRect(int col, int row) const { return Rect(col * tile.width, row * tile.height, tile.width, tile.height); }
};

}  // namespace engine
