/*
 * Counts a scene change in whole frames and draws it from the two scenes it holds. The caller
 * makes a transition with create(), passes the old scene to begin(), then calls advance() once a
 * frame until it returns true, and finish() to let the old scene go. visit() hands drawing to the
 * subclass's drawTransition(), which reads progress() and so depends on the frame count alone, not
 * on a clock. Entering, leaving and cleanup are passed on to the incoming scene.
 */
#include "core/Transitions.h"

#include <algorithm>
#include <cmath>

#include "base/Frames.h"
#include "base/Random.h"
#include "core/Director.h"
#include "scene/Canvas.h"

namespace engine {

// [SECTION] Base

TransitionScene::TransitionScene(float seconds, Scene* incoming) : in_(incoming), frames_(secondsToFrames(seconds)) {}

void TransitionScene::begin(Scene* outgoing) {
    out_ = outgoing;
    elapsed_ = 0;
}

// Counts before comparing: a 30-frame transition returns true on the 30th call, when progress() is
// 1. One of 0 frames ends on the first call.
bool TransitionScene::advance() {
    ++elapsed_;
    return elapsed_ >= frames_;
}

// Clears running_ directly, because onExit() would also take the incoming scene out, and that one
// has to stay running.
void TransitionScene::finish() {
    running_ = false;
    out_ = RefPtr<Scene>();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // The isRunning() test keeps a scene that has already entered from entering twice; onExit()
    // mirrors it.
    if (in_ && !in_->isRunning()) in_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (in_ && in_->isRunning()) in_->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (in_) in_->cleanup();
}

// Does not call Scene::visit(), so children added to the transition itself are not drawn.
void TransitionScene::visit(Canvas& canvas, const Affine& parentWorld) { drawTransition(canvas, parentWorld); }

// [SECTION] Fade

TransitionFade* TransitionFade::create(float seconds, Scene* incoming, Color3 color) {
    // The slide and tile transitions use in_ unchecked when drawing and rely on this same test in
    // their create().
    if (!incoming) return nullptr;
    auto* t = new TransitionFade(seconds, incoming, color);
    t->autorelease();
    return t;
}

void TransitionFade::drawTransition(Canvas& canvas, const Affine& world) {
    float p = progress();
    Scene* shown = p < 0.5f ? out_.get() : in_.get();
    if (shown) shown->visit(canvas, world);
    // The cover is full at p = 0.5, exactly where the shown scene changes, so the swap is hidden.
    // At p = 0.25 the old scene lies under a cover of 0.5, alpha 128.
    float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    Size win = Director::shared().getWinSize();
    canvas.beginNode(*this);  // the fade's own fill, not the shown scene's last node's
    canvas.fillRect(Rect(0, 0, win.width, win.height), world,
                    Color4{color_.r, color_.g, color_.b, static_cast<uint8_t>(std::lround(255 * cover))});
}

// [SECTION] Slide in

TransitionSlideIn* TransitionSlideIn::create(float seconds, Scene* incoming, From from) {
    if (!incoming) return nullptr;
    auto* t = new TransitionSlideIn(seconds, incoming, from);
    t->autorelease();
    return t;
}

void TransitionSlideIn::drawTransition(Canvas& canvas, const Affine& world) {
    if (out_) out_->visit(canvas, world);
    float width = Director::shared().getWinSize().width;
    // On a 480 wide window, From::Left at progress 0.25 gives -360; at progress 1 the offset is 0
    // and the new scene sits in place.
    float offset = (1 - progress()) * width * (from_ == From::Left ? -1.0f : 1.0f);
    Affine shifted = world;
    shifted.tx += offset;
    in_->visit(canvas, shifted);
}

// [SECTION] Tiles

TileGrid TileGrid::forScreen(Size screen) {
    const int cols = 12;
    float side = screen.width / cols;
    // A 480 x 320 screen gives side 40 and 8 rows. At 568 x 320 the side is 47.3 and 6.76 rows
    // round to 7; the tile height then comes from the row count, so the grid still fills the
    // screen exactly.
    int rows = std::max(1, static_cast<int>(std::lround(screen.height / side)));
    return {cols, rows, Size(side, screen.height / rows)};
}

TransitionTurnOffTiles* TransitionTurnOffTiles::create(float seconds, Scene* incoming) {
    if (!incoming) return nullptr;
    auto* t = new TransitionTurnOffTiles(seconds, incoming);
    t->autorelease();
    return t;
}

TransitionTurnOffTiles::TransitionTurnOffTiles(float seconds, Scene* incoming) : TransitionScene(seconds, incoming) {
    TileGrid grid = TileGrid::forScreen(Director::shared().getWinSize());
    int n = grid.cols * grid.rows;
    for (int i = 0; i < n; ++i) order_.push_back(i);
    gameRandom().seed(static_cast<long>(Director::shared().getTotalFrames()));
    // A shuffle from the end down: each place swaps with one at or before it, so every tile index
    // stays in the list exactly once.
    for (int i = n - 1; i > 0; --i) std::swap(order_[static_cast<size_t>(i)], order_[static_cast<size_t>(randomBelow(i + 1))]);
}

std::vector<Rect> TransitionTurnOffTiles::visibleTiles() const {
    TileGrid grid = TileGrid::forScreen(Director::shared().getWinSize());
    size_t off = static_cast<size_t>(std::lround(progress() * static_cast<float>(order_.size())));
    std::vector<Rect> tiles;
    // An index counts along the rows: with 12 columns, 29 is column 5, row 2. The grid must match
    // the constructor's, or the indices point at other tiles.
    for (size_t i = off; i < order_.size(); ++i) tiles.push_back(grid.tileRect(order_[i] % grid.cols, order_[i] / grid.cols));
    return tiles;
}

void TransitionTurnOffTiles::drawTransition(Canvas& canvas, const Affine& world) {
    in_->visit(canvas, world);
    if (!out_) return;
    // The old scene is visited once per tile still showing, so the first frames cost the most.
    for (const Rect& tile : visibleTiles()) {
        canvas.pushClip(tile);
        out_->visit(canvas, world);
        canvas.popClip();
    }
}

TransitionFadeTiles* TransitionFadeTiles::create(float seconds, Scene* incoming) {
    if (!incoming) return nullptr;
    auto* t = new TransitionFadeTiles(seconds, incoming);
    t->autorelease();
    return t;
}

float TransitionFadeTiles::tileScale(int col, int row, int cols, int rows, float p) {
    // The wave front runs along the diagonal; each tile shrinks over a third
    // of the transition once the front reaches it.
    if (p >= 1) return 0;
    const float lead = 0.67f;
    float place = static_cast<float>(col + row) / static_cast<float>(std::max(1, cols + rows - 2));
    // On a 12 x 8 grid tile (0,0) shrinks from p = 0 to 0.33 and tile (11,7) from 0.67 to 1. A
    // tile halfway along the diagonal has scale 0.5 at p = 0.5.
    float local = (p - place * lead) / (1 - lead);
    return 1.0f - std::clamp(local, 0.0f, 1.0f);
}

void TransitionFadeTiles::drawTransition(Canvas& canvas, const Affine& world) {
    in_->visit(canvas, world);
    if (!out_) return;
    TileGrid grid = TileGrid::forScreen(Director::shared().getWinSize());
    float p = progress();
    for (int row = 0; row < grid.rows; ++row)
        for (int col = 0; col < grid.cols; ++col) {
            float s = tileScale(col, row, grid.cols, grid.rows, p);
            if (s <= 0) continue;
            Rect r = grid.tileRect(col, row);
            // Shrinks the clip about the tile's centre; the old scene inside it keeps its size and
            // place.
            Rect shrunk(r.midX() - r.size.width * s / 2, r.midY() - r.size.height * s / 2, r.size.width * s,
                        r.size.height * s);
            canvas.pushClip(shrunk);
            out_->visit(canvas, world);
            canvas.popClip();
        }
}

}  // namespace engine
