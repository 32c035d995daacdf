// Pay: the runner's thin bridge to its host class (more games, about, exit,
// the music question), and the four plain bridge functions under it.
//
// Owns: the one Pay, made on first use and kept for the process.
// Depends on: HostSdk (the current host), base/Log.
// Decisions:
// - Each bridge function asks the current host; when the host has the
//   method, the call is made and then its name is logged ("exitGame",
//   "moreGame", "about"); when it has not, nothing more happens.
//   isOpenMusic answers false for a host without isJniMusicOpen.
#pragma once

// [SECTION] bridge functions to the host class
void exitGame();
void moreGame();
void about();
bool isOpenMusic();

class Pay {
public:
    static Pay* getInstance();

    // Each logs "pay---->click ..." (or "pay---->getMusicOn") first.
    void cMoreGame();
    bool getMusicOn();
    void cExitGame();
    void cAbout();

    static Pay* mPay;

private:
    Pay() = default;
};
