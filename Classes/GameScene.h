// GameScene: the race layer and the race's shared state.
//
// Owns: the progress statics kept in the record "good_rms" (written and read
// by Shop, whose slot table fixes their order) and the race state shared
// with the rest of the game.
// Depends on: the engine's layer; the activity bridge for vibration.
// Decisions: progress values are plain ints and are not range-checked when
// read; every use of one as an index must bound it there.
#pragma once
#include "scene/Layer.h"

class GameScene : public engine::Layer {
public:
    // ---- Race state ----
    static int isDIanhua;            // a race is actively running
    static int intoGame;             // set by the main menu's set-up
    static GameScene* gameLayer;     // the running race layer, or nullptr

    // Opens the pause overlay (the form without arguments).
    void callbackPause();
    // Vibrates the phone through the activity; nothing when it cannot.
    static void Vibarate();
    // ---- end Race state ----

    // ---- Progress (saved in good_rms) ----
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
    // ---- end Progress ----
};
