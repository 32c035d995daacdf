// GameScene: the race layer and the race's shared state.
//
// Owns: the six arrays of live race objects (one reference each), the race's
// instance state (HUD and effect nodes, counters, pre-race item flags), the
// race state shared with the race world (statics), and the progress statics
// kept in the record "good_rms" (written and read by Shop, whose slot table
// fixes their order).
// Depends on: MainScene (base layer with the water tiles), the engine's
// layer, sprites, menus, labels, progress timers and actions; Hero and the
// race sprite family; Shop for the record; the activity bridge for
// vibration.
// Decisions:
// - One class over one file per concern: each block below is defined in
//   GameScene_<Concern>.cpp (the race state in GameScene.cpp) and tested in
//   tests/game/race/Race<Concern>Test.cpp. The helpers the files share are
//   in RaceKit.h.
// - One race layer per race; GameScene::create runs the whole set-up. Its
//   steps follow a fixed order (see init()); the world's empty calls stay
//   named hooks (Race state) so that order reads in the code.
// - The Back key acts only while the pause menu is enabled; the set-up
//   disables that menu and only the race-start end of the countdown enables
//   it, so the Back key cannot pause the first countdown.
// - The bullets of a finished race are removed at the next set-up.
// - The statics that point into a race (gameLayer, uiLayer, bird0 and the
//   two HUD labels) are cleared when that race's layer is destroyed, so no
//   pointer outlives its race.
// - Progress values are plain ints and are not range-checked when read;
//   every use of one as an index bounds it there (the boat type, here).
//
// Index (each a public and a private block, file GameScene_<name>.cpp):
//   [SECTION] Race state        (GameScene.cpp: statics, fields, callbacks, hooks)
//   [SECTION] Set-up            (SetUp: init, the HUD, the pre-race items)
//   [SECTION] Countdown         (Countdown)
//   [SECTION] Pause             (Pause: the Back key, three overlay pauses, the tutorial's)
//   [SECTION] Controls          (Controls)
//   [SECTION] Per-frame update  (Frame: step and the scrolling)
//   [SECTION] Revive and game over (ReviveGameOver)
//   [SECTION] Coins and items   (CoinsItems)
//   [SECTION] Gates and scenery (GatesScenery: course rows, gates, bank scenery)
//   [SECTION] Course and obstacles (Course)
//   [SECTION] Enemy boats       (Enemies)
//   [SECTION] Stage cycle       (StageCycle: boss, bonus coins, stage change)
//   [SECTION] Tutorial          (Tutorial: the step machine and its hooks)
//   [SECTION] Achievement popup (AchievementPopup)
//   [SECTION] Progress          (GameScene.cpp: saved in good_rms)
#pragma once
#include <functional>
#include <string>

#include "race/MainScene.h"
#include "base/Ref.h"
#include "scene/LabelBMFont.h"
#include "scene/LabelTTF.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/ProgressTimer.h"

class Hero;
class Platform;
class DropGood;
class Crow;
class Qizi;
class Money;
class Daoju;

class GameScene : public MainScene {
    // [SECTION] Race state
public:
    static constexpr int kRaceLayerTag = 11;
    static constexpr int kPauseOverlayTag = 10;
    static constexpr int kGameOverOverlayTag = 12;
    static constexpr int kBoatTag = 1;
    static constexpr int kBoatTopPictureTag = 100;
    static constexpr int kMoneyLabelTag = 16;
    static const char* const kMusicTracks[3];

    static int levelID;              // stage index within the race
    static int score;                // distance score in scroll points
    static int fenshu;               // points of the race
    static int mingci;               // combo, 0 to 20
    static int levelMoney;           // coins collected in this race
    static float carSpeed;           // current speed of the boat
    static float carSpeedMax;        // cruising speed (set by the boat)
    static float maxCarSpeed;        // speed cap (set by the boat)
    static float mapSpeed;           // scroll distance of this frame
    static bool isOver;              // the race is over
    static bool isPause;             // pause request of the help and about screens
    static int isDIanhua;            // a race is actively running
    static int intoGame;             // a race scene exists (cleared by the main menu)
    static GameScene* gameLayer;     // the running race layer, or nullptr
    static engine::Layer* uiLayer;   // the HUD layer of the race scene
    static Hero* bird0;              // the player's boat
    static engine::LabelBMFont* MoneyLabel;
    static engine::LabelBMFont* mingciLabel;
    static int bgID;                 // race music track, 0 or 1
    static bool yicijiazai;          // the race assets are loaded

    // A new race layer after its set-up, or nullptr when the set-up fails.
    static GameScene* create();
    ~GameScene() override;

    // Vibrates the phone through the activity; nothing when it cannot.
    static void Vibarate();

    // The one way a race object finds its race: the race layer that holds
    // the node (the node itself or an ancestor), or, for the overlays on the
    // race scene (pause, result), the scene's race layer; nullptr outside a
    // race. A node not yet in a tree belongs to no race.
    static GameScene* raceOf(const engine::Node* node);

    // The six arrays of live race objects.
    engine::RefList<Platform> platformArray;  // enemy boats
    engine::RefList<DropGood> dropArray;      // obstacles
    engine::RefList<Crow> crowArray;          // bank scenery
    engine::RefList<Qizi> qiziArray;          // flag poles
    engine::RefList<Money> moneyArray;        // coins and bonus diamonds
    engine::RefList<Daoju> daojuArray;        // items

    // Counters and flags of the race world.
    bool isComboPulse = false;
    int bonusGridIndex = 0;
    int bonusTick = 0;
    bool isEnergyBoost = false;
    bool teachBusy = false;
    int courseIndex = 0;
    float bossBlood = 0;
    float bossMaxBlood = 0;
    float bossShowBlood = 0;
    bool isBossBeaten = false;
    bool isBossAlive = false;
    int gateStreak = 0;
    engine::Vec2 touchStart;
    int shownCombo = 0;
    int fullBoostTime = 0;
    int dropCount = 0;
    int enemiesGone = 0;
    bool isStarted = false;
    int fullComboDistance = 0;
    int fullComboTime = 0;
    int popupTick = 0;
    int popupIndex = -1;
    bool isBreakItem = false;
    int reviveCount = 0;
    bool isJumpCard = false;
    bool isHalfDrops = false;
    bool isScoreItem = false;
    bool isComboItem = false;
    int shownCoins = 0;
    int shownPoints = 0;
    int trackLeft = 30;
    int trackRight = 510;
    int teachStep = 0;
    int stageEndCount = 0;
    engine::Vec2 boatPos;
    float restHeight = 0;
    int overlayIn = 0, overlayOut = 0, overlayHold = 0;
    bool isBonusCoin = false;
    int stageStartScore = 0;
    int lastMoneyScore = 0;
    int lastCarScore = 0;
    int lastDropsScore = 0;
    int lastBossDropScore = 0;
    int lastCrowScore = 0;
    int lastQiScore = 0;

    // Nodes of the race layer, the boat and the HUD (owned by their parents).
    engine::Sprite* jumpSplash = nullptr;
    engine::Sprite* jumpSprite = nullptr;
    engine::Sprite* boostTrail = nullptr;
    engine::Sprite* boostGlow = nullptr;
    engine::Sprite* exhaustFlames[2] = {nullptr, nullptr};
    engine::Sprite* sideFlashes[2] = {nullptr, nullptr};
    engine::Sprite* bossBoard = nullptr;
    engine::Sprite* bossShowBar = nullptr;
    engine::Sprite* bossBloodBar = nullptr;
    engine::Sprite* comboGlow = nullptr;
    engine::ProgressTimer* comboBar = nullptr;
    engine::Sprite* skillReadyGlow = nullptr;
    engine::ProgressTimer* powerLineRight = nullptr;
    engine::ProgressTimer* powerLineLeft = nullptr;
    engine::LabelBMFont* targetLabel = nullptr;
    engine::LabelBMFont* pointsLabel = nullptr;
    engine::LabelBMFont* itemCountLabel = nullptr;
    engine::LayerColor* popupBackdrop = nullptr;
    engine::Sprite* popupBoard = nullptr;
    engine::Sprite* popupShines[2] = {nullptr, nullptr};
    engine::Sprite* achievementNames[19] = {};
    engine::Sprite* countdownSprite = nullptr;
    engine::Sprite* praiseSprites[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::Sprite* missSprite = nullptr;
    engine::Sprite* warningSprite = nullptr;
    engine::Sprite* screenEffect = nullptr;
    engine::Sprite* haiou = nullptr;
    engine::LayerColor* teachPanel = nullptr;
    engine::LabelTTF* teachLabel = nullptr;
    engine::LayerColor* stageOverlay = nullptr;
    engine::Sprite* bossWarning = nullptr;
    engine::Node* itemTips[3] = {nullptr, nullptr, nullptr};  // start boost, jump card, combo start
    engine::Sprite* itemIcons[3] = {nullptr, nullptr, nullptr};  // half obstacles, score, combo

    // Buttons.
    engine::Menu* pauseMenu = nullptr;
    engine::Menu* laneMenu = nullptr;
    engine::Menu* itemMenu = nullptr;
    engine::Menu* skillMenu = nullptr;
    engine::MenuItem* pauseButton = nullptr;
    engine::MenuItem* leftButtonItem = nullptr;
    engine::Sprite* leftSprite = nullptr;
    engine::Sprite* leftPressedSprite = nullptr;
    engine::MenuItem* rightButton = nullptr;
    engine::MenuItem* itemButton = nullptr;
    engine::MenuItem* skillButton = nullptr;

    // End-of-action callbacks several sections hand to their actions.
    void callClearqi(engine::Node* node);
    void callClear(engine::Node* node);
    void callCleardaoju(engine::Node* node);
    void callclearChangjing(engine::Node* node);
    void feijidiaoluo(engine::Node* node);
    void callClearQi(engine::Node* node);
    void callClearGantan(engine::Node* node);
    void callClearTiao(engine::Node* node);
    // End of every tutorial panel move.
    void callbackjiaoxue(engine::Node* node);

    // Hooks the set-up and the frame call, empty for good.
    void initPlatforms() {}
    void initDrops(int) {}
    void initMoney() {}
    void initDaoju() {}
    void showWall() {}
    void updateDrops() {}
    void moneyIsFlay() {}

protected:
    GameScene() = default;

private:
    Hero* boat_ = nullptr;           // this race's boat (bird0 while this race runs)
    engine::Layer* hud_ = nullptr;   // this race's HUD layer (uiLayer while it runs)

    // [SECTION] Set-up
public:
    bool init() override;
    void startGame();
    void initBird();

private:
    void resetRaceState();
    void makeBoat();
    void makeHud();
    void makeLabels();
    void makeButtons();
    void makePopups();
    void makeBoatEffects();
    void makeLateSprites();
    void makeTutorialPanel();
    // The pre-race items: spent from the record, shown as tips and icons.
    void spendPreRaceItems();
    void layOutItemTips();

    // [SECTION] Countdown
public:
    // The resume form: 3-2-1-GO with the short timings (continue, revive).
    void gameSaneryi();
    void callbackKaish(engine::Node* node);
    void callbackKaish1(engine::Node* node);
    void callbackKaish2(engine::Node* node);
    void callbackKaish3(engine::Node* node);

private:
    // The race-start form, begun by the set-up.
    void startCountdown();
    // One countdown step: show the picture, scale in, hold, scale out, next.
    void runCountdownStep(const char* picture, float wait, float in, float hold, float out,
                          void (GameScene::*next)(engine::Node*));
    void copyScoreIntoSpawnScores();
    void raceStartEnd();
    void resumeEnd();
    void openFirstTutorialPrompt();

    // [SECTION] Pause
public:
    // The Back key: a pause with overlay, only while the pause menu is enabled.
    void keyBackClicked() override;
    // A pause with overlay also switches the item button and the lane
    // controls off (the HUD's menus are served before the overlay); the
    // countdown's resume end gives them back. The tutorial pause leaves them.
    // The form without arguments: the music paused first (the return to the
    // foreground, an achievement's or a revive's own pause).
    void callbackPause();
    // The pause button: a pause with overlay, the music paused after the click.
    void callbackPause(engine::Node* sender);
    // The Back key's pause: with overlay, the music left playing.
    void pauseByBackKey();
    // The tutorial's pause (no overlay, touch stays on) and its resume.
    void callPause();
    void callPlay();
    // The app's return to the foreground: a race running past its tutorial
    // opens its pause overlay (the music paused first); nothing otherwise.
    static void pauseOnReturn();

private:
    enum class PauseMusic { First, AfterTilt, Untouched };
    // The body the three overlay pauses share.
    void pauseWithOverlay(PauseMusic music);
    // Pauses or resumes the race layer, its children, the boat's, every
    // enemy boat's and every flag pole's children.
    void setRaceNodesPaused(bool paused);
    // The HUD effect nodes the pauses hold still (not the countdown).
    void setHudEffectsPaused(bool paused);
    // What every pause and resume does first (the goal score kept, the
    // click, the tilt off or on, the special-move button off or on) and
    // last (the race nodes and HUD effects paused or resumed, a countdown
    // abandoned).
    void beginFreezeChange(bool frozen);
    void endFreezeChange(bool frozen);

    // [SECTION] Controls
public:
    // Lane buttons, the left button's hit box, swipe-up jump, tilt, special
    // move and item button. The left button answers exactly while the right
    // button is enabled; touch points are taken in HUD (screen) space.
    void callbackleft(engine::Node* sender);
    void callbackright(engine::Node* sender);
    void callbackjineng0(engine::Node* sender);
    void callbackSkill(engine::Node* sender);
    // End of a lane change to the right (0) and to the left (1).
    void callClearAction0(engine::Node* node);
    void callClearAction1(engine::Node* node);
    // Off while the race is frozen (pause, death): the item button and the
    // lane controls refuse; the countdown's resume end turns them back on.
    void setControlsEnabled(bool enabled);
    bool areControlsEnabled() const { return controlsEnabled_; }
    // The left button's hit box in HUD space.
    engine::Rect leftHitBox() const;
    static constexpr double kTiltBand = 0.3;
    static constexpr float kSwipeThreshold = 8;
    static constexpr float kLaneShiftSeconds = 0.1f;
    double tiltSample = 0;  // the last accelerometer x stored
    double tiltMark = 0;    // the accepted tilt the next sample is compared with

    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    void didAccelerate(const engine::Acceleration& a) override;

private:
    void laneChangeRight();
    void laneChangeLeft();
    void tryJump(engine::Vec2 release);
    engine::Vec2 hudPoint(const engine::Touch* touch) const;
    bool leftButtonEnabled() const;
    bool controlsEnabled_ = true;

    // [SECTION] Per-frame update
public:
    // One race frame, the steps in a fixed order (GameScene_Frame.cpp);
    // scheduled by the set-up, stopped only by pausing. The race-world calls
    // it makes are declared with their own sections below.
    void step(float dt);
    static constexpr int kStageDistance = 39999;  // score past the stage start
    static constexpr int kStageEndFrames = 240;   // the countdown ends past this
    static constexpr int kTutorialStageStart = 30000;
    static constexpr float kEnergyPerFrame = 0.1f;
    static constexpr float kEnergyBoostPerFrame = 5;

    // Scrolling: the water tiles (and the frame's mapSpeed), then the plain
    // movers, which change only each object's y.
    void mapPos(float distance);
    void moneyPos(float distance);
    void daojuPos(float distance);
    void dropPos(float distance);
    void crowPos(float distance);
    void qiziPos(float distance);

    // Told the name of every race-world call of a frame, in order (tests).
    std::function<void(const char*)> worldCallProbe;

private:
    void honourPauseRequest();
    void updateSpeed();
    void enemyLoop();
    void judgeRam(Platform* enemy);
    void knockAway(Platform* enemy, bool fromAhead);
    void updateRestHeight();
    void scrollCourse();
    void spawnByDistance();
    void spawnByScore();
    void stageEnd();
    // A boss, bonus-coin or stage-change phase runs or is scheduled.
    bool stagePhaseRunning() const;
    // The tutorial holds the stage start of its first stage only.
    bool tutorialHoldsStageStart_ = true;
    void updateEnergy();
    void checkPopup();
    void rollHudCounters();
    void traceCall(const char* name) {
        if (worldCallProbe) worldCallProbe(name);
    }

    // [SECTION] Revive and game over
public:
    // The revive offer on the HUD after the boat's explosion (10 s ring,
    // paid revive replaying the resume countdown), the activity's two
    // revive reports, and the race's end under the result overlay.
    static constexpr float kReviveSeconds = 10;
    static constexpr int kReviveShieldFrames = 300;
    static constexpr float kCurtainSeconds = 1;
    static constexpr float kCurtainHold = 0.5f;
    // The price of the next revive by revives bought (0, 1, 2); 0 for any
    // other count, which buys nothing.
    static int revivePrice(int count);
    // Opens the offer (the boat's explosion end); an offer already open is
    // closed first, so only one ring can time out.
    void gamefuhuo();
    void buyZuanshi(engine::Node* sender);
    void fuhuox(engine::Node* sender);
    void callgameover(engine::Node* node);
    // The activity's reports (frame thread, through NativeEntry); the int is
    // ignored. Both act on the running race and do nothing without one or
    // once it is over.
    static void sendSuccessLogic0(int value);
    static void sendMessageCancel0(int value);
    // Ends the race: freeze, curtains, then zantingOver fills the overlay
    // and writes the record. Runs once per race.
    void gameOver();
    void zantingOver(engine::Node* node);
    bool isReviveOpen() const { return reviveMenu != nullptr && reviveDim != nullptr; }
    bool isRaceEnded() const { return raceEnded_; }

    engine::LayerColor* reviveDim = nullptr;
    engine::Sprite* reviveBoard = nullptr;
    engine::Sprite* reviveFuel = nullptr;
    engine::Sprite* reviveRingBoard = nullptr;
    engine::ProgressTimer* reviveRing = nullptr;
    engine::Menu* reviveMenu = nullptr;
    engine::MenuItem* reviveBuyButton = nullptr;
    engine::MenuItem* reviveDeclineButton = nullptr;
    engine::Sprite* revivePriceIcon = nullptr;
    engine::LabelBMFont* revivePriceLabel = nullptr;
    engine::Sprite* reviveHeldIcon = nullptr;
    engine::LabelBMFont* reviveHeldLabel = nullptr;
    // The result overlay's three labels (made by GameOverLayer::initMoney).
    engine::LabelBMFont* resultPointsLabel = nullptr;
    engine::LabelBMFont* resultTimeLabel = nullptr;
    engine::LabelBMFont* resultCoinsLabel = nullptr;

private:
    // Removes every node of the offer from the HUD, with its actions.
    void removeReviveNodes();
    bool raceEnded_ = false;

    // [SECTION] Coins and items
public:
    // Coin formations (createMoney) and their pickup (moneyLogic), item
    // pickups (daojuLogic). A landed gold brick becomes an item in the lane
    // of its x (nearest lane centre when off every centre).
    void createMoney();
    void moneyLogic();
    void daojuLogic();
    void createDaojujinbi(Daoju* brick);
    static constexpr int kBonusGridCount = 17;

    // [SECTION] Gates and scenery
public:
    // The course rows (updateQi), the gate check (qiziLogic) and the bank
    // scenery (initCrow, updateCrow, crowLogic, the seagull's flights).
    void updateQi();
    void qiziLogic();
    void initCrow();
    void updateCrow();
    void crowLogic();
    static constexpr int kCourseSegments = 63;  // hand-made grids; then the default one
    static constexpr int kComboMax = 20;
    static constexpr int kGateShieldFrames = 240;
    // Grid cell codes of a course segment: row 0 nearest, cell = lane.
    enum CourseCell { kCellEmpty = 0, kCellObstacle = 1, kCellGate = 2, kCellItem = 3 };
    using CourseGrid = int[4][5];
    // Segment n of the course (n past the hand-made ones: the default grid).
    static const CourseGrid& courseGrid(int segment);
    // End of the seagull's flight: starts the next one.
    void callhaier(engine::Node* node);

private:
    void judgeGatePassed(Qizi* left);
    void judgeGateMissed(Qizi* left);
    void layObstacle(int lane, int row, bool& cut);
    void layGate(int lane, int row);
    void layItem(int lane, int row);
    // One scenery piece on the race layer and in crowArray, or nullptr when
    // its frame is missing (the caller then skips what stands on it).
    Crow* placeCrow(const char* frame, int anchorSide, bool flipped, int z, float x, float y);
    // Makes the piece a looping water flow; without the animation the piece
    // is removed (logged) and nullptr returned, so no still flow is left.
    Crow* makeWaterFlow(Crow* piece);
    void mountainTrees(Crow* m, bool rightBank, bool band);
    void beachExtras(Crow* m, bool rightBank, bool band);
    void canalProps(bool band);

    // [SECTION] Course and obstacles
public:
    // The obstacle check against the boat; the rows that lay the obstacles
    // are updateQi's (Gates and scenery).
    void dropLogic(bool);

private:
    // An obstacle of a course row or a lesson: kind 1 a water mine, 2 a
    // rock pile (its picture drawn here); on the race layer, tag 500 + kind.
    DropGood* addCourseObstacle(int kind, int lane);
    // Then placed, a mine set bobbing, and kept in dropArray.
    void placeCourseObstacle(DropGood* obstacle, int kind, engine::Vec2 at);

    // [SECTION] Enemy boats
public:
    // The spawner (intCar), the movement (platformPos) and the fire
    // (platformBulletLogic, handed to Platform::bulletLogic).
    void intCar(int);
    void platformPos(float dt);
    void platformBulletLogic(Platform* enemy);  // an overtaking enemy's fire
    // An enemy boat's box: the boats' box size centred on its position.
    static engine::Rect enemyRect(const Platform* enemy);
    static constexpr int kOncomingSlideRight = 25, kOncomingSlideLeft = 20;
    static constexpr int kJumpCardSlideRight = 30, kJumpCardSlideLeft = 25;
    static constexpr double kLaneSlideStep = 3.2;
    static constexpr float kPushStepX = 2.5f, kPushStepY = 3;

private:
    // An oncoming boat's one lane change: decided once, then slid.
    void enemyLaneChange(Platform* enemy, engine::Vec2& p);
    void showEnemyWarnings(float laneX, bool overtaking);

    // [SECTION] Stage cycle
public:
    // The boss phase (newBosss), the bonus-coin phase (newBlend) and the
    // stage change (chijingbi): each runs every frame on the race layer once
    // the stage-end countdown has scheduled it, unschedules itself at its
    // end and schedules the next, sharing the white stage overlay and its
    // three counters.
    void newBosss(float dt);
    void newBlend(float dt);
    void chijingbi(float dt);
    static constexpr float kBossBarWidth = 128;
    static constexpr int kBonusTicks = 800;
    static constexpr int kBonusTicksJumpCard = 200;
    static constexpr int kBossDropDistance = 1199;  // a wave once the score passes this mark
    void updateBoss();
    void setBlood(float delta);
    void callClearBoss(engine::Node* node);
    // Scenery theme of a stage: 0 mountain river, 1 beach, 2 walled canal.
    static int themeOf(int stage) { return ((stage % 3) + 3) % 3; }
    // The boss's animation for a stage: "feiji", "feiji1" or "feiji2".
    static const char* bossAnimationOf(int stage);
    engine::Sprite* bossSprite = nullptr;  // on the race layer while the boss is on
    bool isBossLeaving = false;            // the exit has been started for this boss

private:
    void clearWaterForBoss();
    void clearWaterForBonus();
    void bossEnters();
    void dropWave();
    void dropObstacleRow(float y);
    void bonusEnds();
    void changeStage();
    void showBossBar(engine::Sprite* bar, float value) const;

    // [SECTION] Tutorial
public:
    // The guided first race: one step machine over teachStep, driven by the
    // hooks below (called by the other sections only while teacheIsOver is
    // 0) and by taps.
    // The controls' gates answer whether the press goes ahead.
    bool teachRightGate();
    bool teachLeftGate();
    bool teachSwipeGate();
    bool teachSkillGate();
    void teachItemPress();
    void teachTap();
    void teachLaneChangeEnded();
    void teachJumpStarted();
    // The frame: the lane-prompt timer at its start, and the movers' height
    // prompts for each object they move.
    void teachLanePrompts();
    void teachMoverPrompt(engine::Node* object);
    // What a course-row call lays while the tutorial runs.
    void teachCourseRow();
    // The coin spawner's branch (the coin block of the lane lesson).
    void teachCoinBlock();
    // The ends of the boat's timers (Hero::updateEffect; they check the step).
    void teachShieldEnded();
    void teachBoostEnded();
    void teachVolleyEnded();

    engine::Sprite* handSprite = nullptr;  // made by the left-button prompt
    bool isLaneLesson = false;             // the lane-button lesson has begun
    int lanePromptMode = 0;                // 1: left prompt due, 2: right prompt due
    int teachPhase = -240;                 // step 2's frame and phase counter
    int teachEnemyState = 0;               // 4: an enemy was removed during the tutorial
    bool teachShieldEndSeen = false;       // a shield ended at step 19, before the step that waits for it

private:
    void teachSlideIn(const char* text);
    void teachSlideOut(engine::Vec2 to = engine::Vec2(540, 500));
    // A tap's confirmation: next step, the course mark moved, race resumed.
    void teachConfirm();
    // A shield is on, or picked up and about to come on.
    bool isShieldRunning() const;
    void teachHideHand();
    void teachShowHand(engine::Vec2 at);
    void teachEnd();
    void teachWarn();
    // Lesson objects, each on the race layer and in its array.
    void teachObstacle(int lane, float y, int kind);  // kind 0: drawn like the course's
    void teachItem(int lane, float y, const char* frame, int tag, const char* animation);
    void teachGate(int lane, float y);
    void teachEnemy();
    // Full rows of course-drawn obstacles; false when the half-obstacles
    // item's coin flip cut the laying short.
    bool teachObstacleRows(int rows, float firstY, bool mayCut);

    // [SECTION] Achievement popup
public:
    // The popup's three phases (the per-frame update starts the first on
    // popupBoard): name and reward, folding, end. popupShines[0] is the bar
    // held while the name shows, popupShines[1] the one folding.
    static constexpr int kAchievements = 19;
    static const int achievementReward[kAchievements];
    // End of the popup board's first animation.
    void callchengjiu0(engine::Node* node);
    void callchengjiu1(engine::Node* node);
    void callchengjiu2(engine::Node* node);

private:
    // Runs the named popup animation on the node, then the callback (at
    // once when no set holds the animation, so the popup cannot hang).
    void runPopupPhase(engine::Sprite* node, const char* animation, void (GameScene::*next)(engine::Node*));
    // The running popup's achievement, or -1 (logged) when the index is
    // not one; the popup then ends without paying or marking anything.
    int popupAchievement(const char* phase);
    void endPopup();

    // [SECTION] Progress
public:
    // Saved in good_rms (Shop's slot table fixes their order).
    static int maxScore;
    static int moneys;
    static int passLevel;
    static int buyCar[8];
    static int FireTime;
    static int defendTime;
    static int bulletNum;
    static int fireNum;
    static int DefenceNun;
    static int isDouble;
    static int payLevel;
    static int overLevel0;
    static int baoshi;
    static int daoju0Count;
    static int daoju1Connt;
    static int daoju2Count;
    static int daoju3Count;
    static int daoju4Count;
    static int daoju5Count;
    static int daoju6Count;
    static int daoju7Count;
    static int daoju8Count;
    static int daoju9Count;
    static int mubiaoScore;
    static int isxianshiChenjiu[19];
    static int teacheIsOver;
};
