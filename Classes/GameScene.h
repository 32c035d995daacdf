// GameScene: the race layer and the race's shared state.
//
// Owns: for now only the progress statics kept in the record "good_rms"
// (written and read by Shop, whose slot table fixes their order).
// Depends on: nothing yet.
// Decisions: progress values are plain ints and are not range-checked when
// read; every use of one as an index must bound it there.
#pragma once

class GameScene {
public:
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
