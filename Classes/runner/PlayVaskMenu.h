// PlayVaskMenu: the in-play menu, the top layer (tag 4) of the runner's play
// scene: the HUD buttons (potion, shield, shop, pause) and the two stock
// counters, the guide panels, the pause board, the end-of-stage board with
// its stars, coin tally and fireworks, and the potion relive offer. It pays
// the stage's coins into the key-value store and leads on to the next
// stage, a replay, the title scene or the shop.
//
// Owns: its nodes as children; plain pointers name them for the layer's
// life. It finds the play layer as its scene's child with tag 2.
// Depends on: VaskPayer (fields and the operations named below),
// PlayerSprite, VaskSceneShop, GameBigScene, RunnerState, the director's
// pause.
// Decisions:
// - The guide's refusals (restart, return, shop) hold only while the
//   stage runs: once it is over the board's buttons work, guide or not.
// - The potion button needs a stock above 0; through the guide's panel 4 it
//   is free at 0. No button takes a stock below 0, and a negative stock
//   (a damaged store) makes the potion and shield buttons do nothing.
// - The end-of-stage board pays once a stage. A second call with the same
//   result does nothing; a pass after a lose (a distance target reached
//   while the world slows after the loss) swaps the headline and writes the
//   pass key but pays nothing and leaves next as it was.
// - The board settles once, by a flag, so a board shown at speed 0 still
//   pops its stars.
// - The relive is offered only when its button exists (it is made only
//   when potions were held at set-up).
// - Counters print "%d"; the character map draws digits only.
#pragma once
#include "scene/Layer.h"

namespace engine {
class LabelAtlas;
class Menu;
class MenuItem;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
}  // namespace engine

class VaskPayer;

class PlayVaskMenu : public engine::Layer {
public:
    static constexpr int kTag = 4;
    static constexpr int kHudMenuTag = 1;
    static constexpr int kPauseBoardTag = 2;
    static constexpr int kPassBoardTag = 3;
    static constexpr int kPassBoardZ = 500;
    static constexpr int kPanels = 5;
    static constexpr int kRockets = 20;
    static constexpr int kLastStage = 23;
    static constexpr int kBigGuideStep = 4;

    static PlayVaskMenu* create();
    bool init();
    void update(float dt) override;
    void keyBackClicked() override;

    // ---- Called by the play layer ----
    void showOverBoard(bool win);
    void showTeahcer();
    void setGamePause(bool pause);
    // Guide panel `step` (1..5): whether it shows, and hiding it.
    bool isTeacherShown(int step) const;
    void hideTeacher(int step);
    // Shows the relive offer; false when there is no relive button.
    bool offerRelive();

    // ---- Menu callbacks ----
    void big(engine::Node* sender);
    void protect(engine::Node* sender);
    void shop(engine::Node* sender);
    void stop(engine::Node* sender);
    void relive(engine::Node* sender);
    void teacherChoose(engine::Node* sender);
    void restart(engine::Node* sender);
    void returnMain(engine::Node* sender);
    void share(engine::Node* sender);
    void addFireWork(float dt);

    // The play layer (the scene's child with tag 2), or nullptr.
    VaskPayer* playLayer() const;

    // ---- State (tests read it) ----
    engine::Node* fireworkBatch = nullptr;
    int rocketsLeft = kRockets;
    bool isWin = false;
    engine::LabelAtlas* tallyLabel = nullptr;
    engine::Node* passBoard = nullptr;
    engine::Sprite* boardPicture = nullptr;
    engine::Node* pauseBoard = nullptr;
    engine::MenuItemSprite* nextItem = nullptr;
    engine::MenuItemSprite* overRestartItem = nullptr;
    engine::MenuItemSprite* overReturnItem = nullptr;
    engine::MenuItemSprite* shareItem = nullptr;
    engine::MenuItemSprite* pauseReturnItem = nullptr;
    engine::MenuItemSprite* continueItem = nullptr;
    engine::MenuItemSprite* pauseRestartItem = nullptr;
    engine::MenuItemSprite* teacherPanels[kPanels] = {};
    engine::Menu* hudMenu = nullptr;
    engine::MenuItemSprite* reliveItem = nullptr;
    engine::MenuItemSprite* bigItem = nullptr;
    engine::MenuItemSprite* shieldItem = nullptr;
    engine::MenuItemSprite* shopItem = nullptr;
    engine::MenuItemSprite* pauseItem = nullptr;
    engine::Sprite* stars[3] = {};
    engine::ProgressTimer* reliveTimer = nullptr;
    engine::Sprite* headline = nullptr;
    engine::LabelAtlas* potionLabel = nullptr;
    engine::LabelAtlas* shieldLabel = nullptr;
    int shownReward = 0;
    int starReward = 0;
    int jewelCoins = 0;
    float boardSpeed = 7.0f;
    bool boardShown = false;
    bool boardSettled = false;

protected:
    PlayVaskMenu() = default;
    void buildHud();
    void buildBoards();
    // The guide's refusals of restart, return and shop: while the stage runs.
    bool guideHolds() const;
    bool mayGoBig() const;
    void makeBig();
    void showHeadline(const char* file);
    void settleBoard();
};
