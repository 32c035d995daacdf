// VaskPayer: the runner's play layer for one stage, and the factory of the
// play scene (background layer, this layer with tag 2, the in-play menu with
// tag 4).
//
// Owns: every node of the stage as children (chunks, player, pet, HUD,
// hazards); the list of placed chunks (retained). Plain pointers name
// children; each is cleared where the child goes away.
// Depends on: PlayerSprite, VaskBackgroundScene, PlayVaskMenu, the task
// table, the key-value store (RunnerState), tiled maps, the game's random
// generator, playRunnerEffect for every sound.
//
// Files, one concern each:
//   VaskPayer.cpp          factory, set-up, touches, countdown, frame body,
//                          power bar, shake, hurt blink, life icons, big mode
//   VaskPayer_World.cpp    chunks, scrolling, jump tap, motion, floor and side
//                          tests, hurting hit, jewels, animation helpers
//   VaskPayer_Enemies.cpp  enemies, kills, drops, fire
//   VaskPayer_Tasks.cpp    task progress, pass, game over, fall, revives
//   VaskPayer_Guide.cpp    the first-play guide
//
// Decisions:
// - GameScene(n) clamps n to 0..23 (logged): the task table has 24 rows.
// - The frame body is the fixed list in frameBody(); each step is a member.
// - A chunk that fails to load is logged and chunk 0 placed instead; when
//   chunk 0 fails too, scrolling stops (logged once) and the stage stands.
// - Once the stage is over and the player is below y -500, the motion leaves
//   the player where it is (the fall would otherwise go on for ever and
//   overflow (int)y).
// - At lifeCount 0 the last-life pulse is skipped: there is no icon left.
// - Jewel tiles without properties, or with a "jewelType" other than 1..3,
//   stay and count nothing.
#pragma once
#include <string>
#include <vector>

#include "base/Ref.h"
#include "runner/PlayerSprite.h"
#include "runner/RunnerTaskTable.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"

namespace engine {
class Animate;
class FiniteTimeAction;
class LabelAtlas;
class LayerColor;
class ProgressTimer;
class TiledMap;
}  // namespace engine

class PlayVaskMenu;

// A tile cell of a chunk: column from the left, row 0 on top; row -1 is none.
struct RunnerCell {
    int column = 0;
    int row = -1;
    bool operator==(const RunnerCell& o) const { return column == o.column && row == o.row; }
};

class VaskPayer : public engine::Layer {
public:
    // ---- Tags and layout constants other screens and tests share ----
    static constexpr int kTag = 2;
    static constexpr int kMenuTag = 4;
    static constexpr int kChunkTag = 5;
    static constexpr int kPlayerTag = 6;
    static constexpr int kFlightReadyTag = 25;
    static constexpr int kLifeIconTag = 100;  // 100, 101, 102
    static constexpr int kLifePulseTag = 1;
    static constexpr int kCountdownLabelTag = 99999;
    static constexpr int kPlankTag = 520;
    static constexpr int kEnemyAttackTag = 17;
    static constexpr float kRevivePlayerY = 190;  // where every revive sets the player down
    static constexpr int kChunkWidth = 800;
    static constexpr int kChunkColumns = 25;
    static constexpr int kChunkRows = 15;
    static constexpr int kTileSize = 32;
    static constexpr float kBigScale = 1.5f;

    // ---- Factory and life ----
    // The play scene of stage n (clamped to 0..23).
    static engine::Scene* GameScene(int n);
    // A new play layer of stage n, set up (autoreleased), or nullptr.
    static VaskPayer* create(int stageIndex);
    ~VaskPayer() override;
    void update(float dt) override;
    bool init();
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;

    // ---- Countdown and scheduled helpers (VaskPayer.cpp) ----
    void addPauseTime(float seconds);
    void refreshPauseTime();
    void createRootSprite(float dt);
    void timer(float dt) {}
    static int getMillisecond();
    void deleteCallBack(engine::Node* node, int tag);
    engine::Sprite* getPowerSprite();
    // The in-play menu (child tag 4 of the scene), or nullptr.
    PlayVaskMenu* menu() const;
    // True while the player is big (scale exactly 1.5).
    bool isBig() const;

    // ---- Frame body steps, in their order (VaskPayer.cpp unless named) ----
    void frameBody();
    void updateActionFlags();      // 1
    void updateShield();           // 2
    void updateCounterLabels();    // 3
    void updateBigMode();          // 4
    void fireRoll();               // 5  Enemies
    void guideSteps();             // 6  Guide
    void fireWarningSteps();       // 7  Enemies
    void taskProgress();           // 8  Tasks
    void updateLifeIcons();        // 9
    void shakeScreen();            // 10
    void fallCheck();              // 11 Tasks
    void limitPower();             // 12
    void updatePowerBar();         // 13
    void hurtBlink();              // 14
    // 15 frameCount += 1; 16 moveNodeByTime; 17 movePlayer
    void enemyAttackTriggers();    // 18 Enemies
    void killEnemies();            // 19 Enemies

    // ---- Touches ----
    void jump(engine::Node* sender);
    void att(engine::Node* sender);

    // ---- Chunks, scrolling and motion (VaskPayer_World.cpp) ----
    void createTMXTiledMap(int i);
    void createTMXTiledMap();
    void moveNodeByTime();
    void movePlayer();
    bool isCanDrop(int y, RunnerCell cell, engine::TiledMap* chunk);
    bool isBow(int y, RunnerCell cell, engine::TiledMap* chunk);
    static RunnerCell getPoint(int px, int py, int chunkX, int chunkY);
    RunnerCell getPointByMoney(RunnerCell cell, int k) const;
    static int getGIDByTMXLayerName(engine::TiledMap* chunk, const char* layerName, RunnerCell cell);
    void checkMoney(RunnerCell cell, engine::TiledMap* chunk);
    void checkMoney();
    void deleteJewelCallBack(engine::Node* coin);
    void tmxAddBorad(engine::TiledMap* chunk);
    // A hit that hurts: obstacles and enemy strikes, which knock a flying
    // player down; fire passes canKnockFlight false (it never meets a flying
    // player). Each passes its chunk for the game over.
    void hurtingHit(engine::Node* chunk, bool canKnockFlight = true);
    // The chunk holding screen x px (first in child order), or nullptr.
    engine::TiledMap* chunkAt(int px) const;
    engine::FiniteTimeAction* getJumpLightAction();
    engine::FiniteTimeAction* getEatAction();
    engine::FiniteTimeAction* getLoadAction();
    engine::Sprite* getBigLoadSprite();
    engine::FiniteTimeAction* getRootAction();
    engine::FiniteTimeAction* getSceneJumpAction();
    engine::FiniteTimeAction* getLoadStoneAction();
    engine::Sprite* getLoadStoneSprite(float x, float y);
    void callBack1();

    // ---- Enemies, kills, drops, fire (VaskPayer_Enemies.cpp) ----
    engine::Node* getEnemySprite(int x, int y, int kind);
    engine::Action* getEnemyAttAction(int kind);
    void attEnd(engine::Node* enemy);
    void removeAllEnemy();
    void addFire();
    void runToolCallBack();
    void createFire();
    // Side-test steps 1 and 2.
    void fireHits(engine::Node* chunk);
    void pickUpDroppedItem();
    // One kill in `chunk` (a stomp or a contact), and the drop it may throw.
    void killEnemy(engine::Node* chunk, engine::Node* enemy, bool stomp);
    void bonusDrop();

    // ---- Tasks, stage end, revives (VaskPayer_Tasks.cpp) ----
    bool isGameWinOrLose();
    void isGameover(engine::Node* node);
    void winStep();
    void addReliveSprite();
    void addReliveSprite2();
    void deleteNodeCallBack(engine::Node* node);
    void reliveCall();
    void firstReliveCallBack();
    // The task is met and the player stands: the run off to the right.
    void startPass();
    // "taskIndex" raised to this stage's number + 1, only upwards, never past 24.
    void raiseTaskIndex();
    // The revive animation that ends a revive (reviveSprite).
    void addReviveAnimation();
    void keyBackClicked() override;

    // ---- Guide hooks (VaskPayer_Guide.cpp) ----
    // True when the guide ends this jump tap here (step 3 of the tap).
    bool guideStopsJump();
    // True when the guide lets this attack tap act.
    bool guideAllowsAttack();
    // Enters guide step k: the engine pauses behind the menu's panel.
    void enterGuideStep(int k);

    // ---- State ----
    PlayerSprite* player = nullptr;
    int stageIndex = 0;
    int mapType = 0;
    int taskTarget = 0;
    int taskType = 1;
    RunnerCounter taskCounter = nullptr;
    const std::vector<std::string>* chunkNames = nullptr;
    int chunkNameCount = 0;
    engine::RefList<engine::TiledMap> chunks;
    engine::TiledMap* lastChunk = nullptr;
    float scrollSpeed = 7.0f;

    bool isGuide = false;
    bool isWon = false;
    bool isOver = false;
    bool isReviving = false;
    bool isInvulnerable = false;
    bool isScrolling = false;
    bool isAttacking = false;
    bool isFlying = false;

    int guideStep = 0;
    int frameCount = 0;
    int shakeFrames = 0;
    int blinkFrames = 0;
    int winSteps = 0;
    int shownJewels = 0;
    int fireWarnSteps = 0;

    float pauseTime = 0;
    engine::LayerColor* countdownLayer = nullptr;

    engine::Node* warningLayer = nullptr;
    engine::Node* fireLayer = nullptr;
    // Held: both remove themselves from the tree when their run ends.
    engine::RefPtr<engine::Sprite> fireSprite;
    engine::RefPtr<engine::Sprite> fireWarning;
    engine::Sprite* droppedItem = nullptr;
    engine::Sprite* reviveSprite = nullptr;

    engine::Sprite* hurtOverlay = nullptr;
    engine::Sprite* taskBoard = nullptr;
    engine::Sprite* taskIcon = nullptr;
    engine::Sprite* taskMarker = nullptr;
    engine::Sprite* taskDoneStamp = nullptr;
    engine::ProgressTimer* powerBar = nullptr;
    engine::ProgressTimer* attackCooldown = nullptr;
    engine::Sprite* attackPicture = nullptr;
    engine::Sprite* attackLockPicture = nullptr;
    engine::Sprite* jumpPicture = nullptr;
    engine::Sprite* jumpLockPicture = nullptr;
    engine::LabelAtlas* distanceLabel = nullptr;
    engine::LabelAtlas* jewelLabel = nullptr;
    // Held, so the magnet's coins never reach a batch that went with the pet.
    engine::RefPtr<engine::SpriteBatchNode> coinBatch;

    // Set once chunk 0 itself could not be placed: the stage stands still.
    bool chunksBroken = false;

protected:
    explicit VaskPayer(int n);
    // Set-up step 2: the chunk list of the stage's map type.
    void chooseChunkNames();
    // Adds a sprite playing `action` once at (x, y) in the chunk, z 10, anchor (0.5, 0).
    void addChunkEffect(engine::Node* chunk, engine::FiniteTimeAction* action, float x, float y);
    // The big player's heavy landing: sound and the layer's thud.
    void heavyLanding();
    // The landing animation of a tap count (run loop after one jump).
    void landingAnimation();
    // The hurt overlay's opacity; hidden while it is 0.
    void setHurtOpacity(int level);
};
