/*
 * Passes the menu's requests on to the host: a Pay method writes its log line, then calls the
 * plain function of the same purpose. That function asks HostSdk::current() anew on each call, so
 * no host is remembered between calls.
 */
#include "runner/Pay.h"

#include "base/Log.h"
#include "runner/HostSdk.h"

void exitGame() {
    if (HostSdk::current().exitGame()) engine::logLine("exitGame");
}

void moreGame() {
    if (HostSdk::current().moreGame()) engine::logLine("moreGame");
}

void about() {
    if (HostSdk::current().about()) engine::logLine("about");
}

bool isOpenMusic() { return HostSdk::current().isJniMusicOpen().value_or(false); }

Pay* Pay::mPay = nullptr;

Pay* Pay::getInstance() {
    if (!mPay) mPay = new Pay();
    return mPay;
}

void Pay::cMoreGame() {
    engine::logLine("pay---->click cMoreGame");
    moreGame();
}

bool Pay::getMusicOn() {
    engine::logLine("pay---->getMusicOn");
    return isOpenMusic();
}

void Pay::cExitGame() {
    engine::logLine("pay---->click cExitGame");
    exitGame();
}

void Pay::cAbout() {
    engine::logLine("pay---->click about");
    about();
}
