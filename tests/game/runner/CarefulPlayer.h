// CarefulPlayer: a player who plays a runner stage with care, one decision a
// frame from what lies ahead on the screen: a jump over a hole or an
// obstacle, a jump for jewels above, an attack on an enemy in reach. The
// gallery steers its moments with it and the play-road tests measure a
// stage with it.
//
// Owns: nothing; it reads the play layer's chunks and taps as a finger does.
// Depends on: VaskPayer (chunks, cells, tiles, the attack's cool-down), the
// input Harness.
// Decisions:
// - It looks only where a player looks: the ground and obstacles just ahead
//   of the hero's feet, jewels up to a jump's height ahead, enemies ahead.
// - It never taps a button, never flies and never uses a potion: a run is
//   as long as careful running and jumping make it.
#pragma once
#include "Harness.h"
#include "assets/TiledMap.h"
#include "runner/VaskPayer.h"
#include "scene/ProgressTimer.h"

class CarefulPlayer {
public:
    static constexpr float kJumpTapX = 700, kAttackTapX = 100, kTapY = 240;

    explicit CarefulPlayer(VaskPayer* stage) : stage_(stage) {}

    // Taps for this frame, before the director's tick.
    void step() {
        if (stage_->isOver || stage_->isWon) return;
        PlayerSprite* hero = stage_->player;
        const float x = hero->getPositionX(), y = hero->getPositionY();
        if (hero->jumpCount == 0 && (holeAhead(x, y) || obstacleAhead(x, y) || fireAhead(x) || jewelsAbove(x, y)))
            harness::tap({kJumpTapX, kTapY});
        if (enemyAhead(x) < kAttackReach && stage_->attackCooldown->getPercentage() == 0)
            harness::tap({kAttackTapX, kTapY});
    }

    // Screen x of the nearest enemy ahead of the hero, less the hero's x; a
    // large number when none; its kind in `kind`.
    float enemyAhead(float x, int* kind = nullptr) const {
        float nearest = kNone;
        for (engine::TiledMap* chunk : stage_->chunks)
            for (engine::Node* child : chunk->getChildren()) {
                const int tag = child->getTag();
                const float ex = child->getPositionX() + chunk->getPositionX() - x;
                if (tag >= 50 && tag <= 52 && ex > 0 && ex < nearest) {
                    nearest = ex;
                    if (kind) *kind = tag;
                }
            }
        return nearest;
    }

    // The tile id of `layer` under screen point (x, y), 0 when none.
    int tileAt(const char* layer, float x, float y) const {
        engine::TiledMap* chunk = stage_->chunkAt(static_cast<int>(x));
        if (!chunk) return 0;
        RunnerCell cell = VaskPayer::getPoint(static_cast<int>(x), static_cast<int>(y),
                                              static_cast<int>(chunk->getPositionX()), 0);
        return VaskPayer::getGIDByTMXLayerName(chunk, layer, cell);
    }

private:
    static constexpr float kNone = 1e9f;
    static constexpr float kAttackReach = 150;
    static constexpr float kFlameReach = 160;
    static constexpr float kCell = VaskPayer::kTileSize;

    bool holeAhead(float x, float y) const { return tileAt("root", x + 50, y) == 0 || tileAt("root", x + 80, y) == 0; }
    bool obstacleAhead(float x, float y) const { return hurts(x + 60, y) || hurts(x + 60, y + kCell); }
    // A flame about to reach the hero: a jump lets it pass beneath.
    bool fireAhead(float x) const {
        for (engine::Node* flame : stage_->fireLayer->getChildren()) {
            const float ahead = flame->getPositionX() - x;
            if (ahead > 0 && ahead < kFlameReach) return true;
        }
        return false;
    }
    // A rock or spikes (not a ledge, not grass) at screen point (x, y).
    bool hurts(float x, float y) const {
        engine::TiledMap* chunk = stage_->chunkAt(static_cast<int>(x));
        const int gid = tileAt("hinder", x, y);
        const engine::PropertyMap* p = chunk && gid ? chunk->tileProperties(gid) : nullptr;
        return p && engine::propertyInt(*p, "rootX") != -1;
    }
    // Jewels three and four cells above the feet, a few cells ahead: the top
    // of a jump gathers them (running gathers the two rows above the feet).
    bool jewelsAbove(float x, float y) const {
        for (float up = 3 * kCell; up <= 4 * kCell; up += kCell)
            if (tileAt("jewel", x + 3 * kCell, y + up) != 0 && jewelShown(x + 3 * kCell, y + up)) return true;
        return false;
    }
    bool jewelShown(float x, float y) const {
        engine::TiledMap* chunk = stage_->chunkAt(static_cast<int>(x));
        if (!chunk) return false;
        RunnerCell cell = VaskPayer::getPoint(static_cast<int>(x), static_cast<int>(y),
                                              static_cast<int>(chunk->getPositionX()), 0);
        engine::TiledLayer* jewels = chunk->layerNamed("jewel");
        engine::Sprite* tile = jewels ? jewels->tileAt(cell.column, cell.row) : nullptr;
        return tile && tile->isVisible();
    }

    VaskPayer* stage_;
};
