// Looks: the table of every look kind (what the manifest reader is given
// as the vocabulary), reading a look's modifiers and handing it to the
// drawing of its kind (each kind's drawing is in a Looks_*.cpp file; Looks.h
// has the decisions).
#include "Looks.h"

#include <cstdlib>

#include "Sounds.h"

namespace standins {
namespace looks {

// Goes through the modifiers in order. A later colour or direction replaces an earlier one, while
// numbers pile up in the order written: "left", "3", "up", "7" gives direction "up" and numbers
// {3, 7}.
Mods readMods(const engine::StandInLook& look) {
    Mods m;
    for (const auto& s : look.modifiers) {
        Rgba c;
        // The palette is tried first, so a colour that shared its name with one of the words below
        // would hide that word.
        if (namedColour(s, c)) {
            m.hasColour = true;
            m.colour = c;
        } else if (s == "pressed") {
            m.pressed = true;
        } else if (s == "off") {
            m.off = true;
        } else if (s == "enemy") {
            m.enemy = true;
        } else if (s == "left" || s == "right" || s == "up" || s == "down") {
            m.direction = s;
        } else if (s != "player") {
            // "player" is accepted but sets nothing. Whatever else gets this far is taken as a
            // number, and atoi turns a word without leading digits into 0 rather than reporting
            // it.
            m.numbers.push_back(std::atoi(s.c_str()));
        }
    }
    return m;
}

}  // namespace looks

using namespace looks;

namespace {

// Every look kind, with its drawing: one that carries a text draws with it;
// "outline" draws the frame's name.
using TextDraw = void (*)(Painter&, const std::string&, const Mods&);
using PlainDraw = void (*)(Painter&, const Mods&);
// A row fills at most one of the two pointers. Which one is filled decides both how drawLook calls
// the drawing and whether the vocabulary says the kind carries a text.
struct Kind {
    const char* name;
    TextDraw withText;
    PlainDraw plain;
};
// Both the vocabulary check and drawLook search this table, so one new row makes a kind known and
// drawable. With two rows of the same name, only the first would be found.
const Kind kKinds[] = {
    {"button", button, nullptr},     {"icon", icon, nullptr},         {"label", label, nullptr},
    {"panel", panel, nullptr},       {"tag", tag, nullptr},           {"chain", chain, nullptr},
    {"sign", sign, nullptr},         {"backdrop", backdrop, nullptr}, {"charmap", charmap, nullptr},
    {"gauge", gauge, nullptr},
    {"outline", nullptr, nullptr},   {"bar", nullptr, bar},           {"water", nullptr, water},
    {"bank", nullptr, bank},         {"tree", nullptr, tree},         {"rock", nullptr, rock},
    {"house", nullptr, house},       {"flower", nullptr, flower},     {"star", nullptr, seaStar},
    {"mine", nullptr, mine},         {"flag", nullptr, flag},         {"coin", nullptr, coin},
    {"diamond", nullptr, diamond},   {"dimmer", nullptr, dimmer},     {"mask", nullptr, mask},
    {"ring", nullptr, ring},         {"burst", nullptr, burst},       {"splash", nullptr, splash},
    {"hand", nullptr, hand},         {"arrow", nullptr, arrow},       {"lock", nullptr, lock},
    {"gull", nullptr, gull},         {"people", nullptr, people},     {"ladder", nullptr, ladder},
    {"vine", nullptr, vine},         {"bunting", nullptr, bunting},   {"light", nullptr, light},
    {"bottle", nullptr, bottle},     {"fire", nullptr, fire},         {"shield", nullptr, shield},
    {"heart", nullptr, heart},       {"bullet", nullptr, bullet},     {"deck", nullptr, deck},
    {"dial", nullptr, dial},         {"slash", nullptr, slash},       {"sparkle", nullptr, sparkle},
    {"sweep", nullptr, sweep},       {"spray", nullptr, spray},
    {"boat", nullptr, [](Painter& p, const Mods& m) { boatHull(p, m, 1.0f); }},
    // the runner's
    {"pad", pad, nullptr},           {"foe", foe, nullptr},           {"digits", digits, nullptr},
    {"stagemap", stageMap, nullptr}, {"signdays", signDays, nullptr}, {"track", track, nullptr},
    {"rays", nullptr, rays},         {"tick", nullptr, tick},         {"chest", nullptr, chest},
    {"jewels", nullptr, jewels},
};

const Kind* findKind(const std::string& name) {
    for (const Kind& k : kKinds)
        if (name == k.name) return &k;
    return nullptr;
}

// Modifiers besides the palette's colours and whole numbers (readMods reads them).
constexpr const char* kModifierWords[] = {"pressed", "off", "player", "enemy", "left", "right", "up", "down"};

// hasText is written only for a known kind, so a caller must check the result before relying on
// it. "outline" is known but reports no text.
bool lookKindKnown(const std::string& kind, bool& hasText) {
    const Kind* k = findKind(kind);
    if (k) hasText = k->withText != nullptr;
    return k != nullptr;
}

// Whole numbers get false here. A word added to kModifierWords also needs its own branch in
// readMods, or it would end up there as the number 0.
bool lookModifierKnown(const std::string& modifier) {
    Rgba unused;
    if (namedColour(modifier, unused)) return true;
    for (const char* w : kModifierWords)
        if (modifier == w) return true;
    return false;
}
}  // namespace

// The match is exact, including case, and out keeps its old value when nothing matches.
bool namedColour(const std::string& name, Rgba& out) {
    for (const auto& c : looks::kPalette)
        if (name == c.name) {
            out = c.colour;
            return true;
        }
    return false;
}

void drawLook(Painter& p, const engine::StandInLook& look, const std::string& name) {
    if (p.width() <= 0 || p.height() <= 0) return;
    const Kind* k = findKind(look.kind);
    const Mods m = readMods(look);
    if (k && k->withText) return k->withText(p, look.text, m);
    if (k && k->plain) return k->plain(p, m);
    // Reached by "outline", whose row has no drawing, and by any kind the table lacks, so an
    // unknown kind still leaves a picture showing its name.
    outline(p, name);
}

const engine::StandInVocabulary& vocabulary() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const engine::StandInVocabulary words{lookKindKnown, lookModifierKnown, soundKindKnown};
    return words;
}

}  // namespace standins
