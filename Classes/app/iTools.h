// iTools: the app-wide switches. No instance is ever made.
//
// Decisions: one byte each and not saved: every start takes the sound
// switches from the activity's answer again, and the language switch from
// the device language.
#pragma once

class iTools {
public:
    virtual ~iTools() = default;

    static unsigned char isSound0;   // sound effects on
    static unsigned char isMusic2;   // background music on
    static unsigned char isEnglish;  // English texts and pictures
};
