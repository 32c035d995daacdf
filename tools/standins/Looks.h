// Looks: draws one stand-in look into a painter the size of its frame or
// picture, and knows every look's words: the vocabulary the manifest reader
// (engine/assets/StandIns.h) reads looks against, so a new look is an edit
// here only.
//
// For: the stand-in generator. Depends on: Painter, Sounds (its kinds),
// assets/StandIns.
// Owns: the kinds, the palette and the modifiers every look reads. Each
// kind's drawing lives in the file of its family: Looks_Controls,
// Looks_Boats, Looks_Water, Looks_Scenery, Looks_Pickups, Looks_SeeThrough,
// Looks_Effects, Looks_Marks, Looks_Runner; Looks.cpp holds the table of
// kinds, reads the modifiers and picks one.
//
// A manifest's LOOK is KIND, then its text when the kind has one, then
// modifiers (the manifest format is in engine/assets/StandIns.h):
//   KIND (kKinds in Looks.cpp): with a text: button, icon, label,
//     panel (its text "Title|line|line@Y": body lines under the title, or
//     on row Y; "@Y:W[:H]" in a column W wide at its left edge, the row H
//     high; "@Y<X" ending at X; a number on a panel is a see-through margin
//     that tall above it), tag (a clear frame with a word on a banner, to tap), chain (a clear frame crossed by a
//     chain, its word on a plate at the right end), sign (a pictogram on a
//     disc, its text "PICTOGRAM [CAPTION]": pack, dash, jump, flags, rock,
//     star, smash, coin, clock, bullet; the caption only on large ones),
//     gauge (a bar naming what it measures at its left end),
//     backdrop, charmap (its text: "CELLW CELLH FIRSTCHAR"); the runner's
//     pad (a see-through touch pad with its word), foe (its letter), digits
//     (as charmap, each glyph filling its cell), stagemap, signdays and
//     track (their texts in tools/standins/Looks_Runner.cpp); without:
//     outline, boat, deck, water, bank, tree, rock, house, flower, star,
//     mine, flag, coin, diamond, dimmer, mask, ring, bar, burst, splash,
//     hand, arrow, lock, gull, people, ladder, vine, bunting, light, bottle,
//     fire, shield, heart, bullet, dial, slash (a thin off mark), sparkle
//     (glints along the edges, their places by the variant), sweep (a faint
//     gleam crossing, its place by the variant; up or down: speed streaks
//     at both sides), spray (drops at both ends, its middle clear), rays,
//     tick, chest, jewels (the runner's three jewels side by side, one
//     square cell each); a bank's numbers are its land's width, a stream's
//     width and its flow's frame, a dimmer's its opacity and the shade's
//     width from the left
//   A label's text may hold "|" between lines, stacked in its box; the
//   right modifier keeps its words to the picture's right part.
//   modifiers: a colour (red orange yellow gold green lime teal cyan blue
//     navy purple pink brown wood sand grey white black stone grass), a
//     state (pressed: darker; off: greyed), a side (player enemy), a
//     direction (left right up down), or a whole number (a variant: which
//     boat, which step of an effect).
// A manifest's SOUND (Sounds.h, a short WAV): click, chime, thud, noise,
// rise, or silent (the default; music stays silent).
//
// Decisions:
// - Colour families carry meaning: the player's boats are cool (blue to
//   green), enemies warm (red, orange) with a cross on the cabin;
//   coins gold, diamonds green or purple; buttons green unless told.
// - What stands for see-through art stays see-through: dimmers and masks
//   are translucent black, rings and outlines leave their middle clear,
//   splashes and bubbles are faint; the guide's pointing hand is see-through
//   inside its rim, so the word it points at still reads.
// - Water and banks tile top to bottom: whatever crosses the bottom edge is
//   drawn again one height up, so a scrolling pair shows no seam.
//
// Index of sections:
//   [SECTION] Drawing a look
//   [SECTION] Palette and modifiers (shared by the Looks_*.cpp files)
//   [SECTION] The looks, by file
#pragma once
#include <string>
#include <vector>

#include "Painter.h"
#include "assets/StandIns.h"

namespace standins {

// [SECTION] Drawing a look

// Draws `look` (an outline with `name` when it has no kind).
void drawLook(Painter& p, const engine::StandInLook& look, const std::string& name);
// The look kinds, modifiers and sound kinds, for StandInManifest::parse.
const engine::StandInVocabulary& vocabulary();

// A named colour of the modifiers' palette; false when the name is none.
bool namedColour(const std::string& name, Rgba& out);

namespace looks {

// [SECTION] Palette and modifiers (shared by the Looks_*.cpp files)

constexpr float kPi = 3.14159265f;

struct NamedRgba {
    const char* name;
    Rgba colour;
};
inline constexpr NamedRgba kPalette[] = {
    {"red", {0.86f, 0.18f, 0.16f, 1}},   {"orange", {0.95f, 0.52f, 0.10f, 1}}, {"yellow", {0.98f, 0.84f, 0.16f, 1}},
    {"gold", {0.96f, 0.74f, 0.12f, 1}},  {"green", {0.22f, 0.66f, 0.24f, 1}},  {"lime", {0.55f, 0.82f, 0.18f, 1}},
    {"teal", {0.10f, 0.60f, 0.58f, 1}},  {"cyan", {0.20f, 0.78f, 0.92f, 1}},   {"blue", {0.18f, 0.42f, 0.88f, 1}},
    {"navy", {0.10f, 0.16f, 0.38f, 1}},  {"purple", {0.56f, 0.28f, 0.80f, 1}}, {"pink", {0.94f, 0.45f, 0.68f, 1}},
    {"brown", {0.50f, 0.31f, 0.16f, 1}}, {"wood", {0.66f, 0.45f, 0.24f, 1}},   {"sand", {0.90f, 0.80f, 0.56f, 1}},
    {"grey", {0.55f, 0.57f, 0.60f, 1}},  {"white", {0.96f, 0.96f, 0.96f, 1}},  {"black", {0.08f, 0.08f, 0.10f, 1}},
    {"stone", {0.62f, 0.60f, 0.56f, 1}}, {"grass", {0.30f, 0.56f, 0.22f, 1}},
};

inline const Rgba kWhite{1, 1, 1, 1};
inline const Rgba kInk{0.06f, 0.06f, 0.10f, 0.9f};

struct Mods {
    bool hasColour = false;
    Rgba colour;
    bool pressed = false, off = false, enemy = false;
    std::string direction;
    std::vector<int> numbers;
    int number(size_t i, int absent) const { return i < numbers.size() ? numbers[i] : absent; }
    Rgba colourOr(Rgba absent) const {
        Rgba c = hasColour ? colour : absent;
        if (pressed) c = c.scaled(0.72f);
        if (off) {
            float g = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            c = {g * 0.8f, g * 0.8f, g * 0.8f, c.a};
        }
        return c;
    }
};

Mods readMods(const engine::StandInLook& look);

inline Rgba lighter(Rgba c, float t = 0.35f) { return c.mixed(kWhite.withAlpha(c.a), t); }
inline Rgba darker(Rgba c, float f = 0.55f) { return c.scaled(f); }

inline float W(const Painter& p) { return static_cast<float>(p.width()); }
inline float H(const Painter& p) { return static_cast<float>(p.height()); }

// [SECTION] The looks, by file

// Looks_Controls.cpp
void button(Painter& p, const std::string& text, const Mods& m);
void icon(Painter& p, const std::string& text, const Mods& m);
std::vector<std::string> splitLines(const std::string& text);
void label(Painter& p, const std::string& text, const Mods& m);
void panel(Painter& p, const std::string& text, const Mods& m);
void tag(Painter& p, const std::string& text, const Mods& m);
void backdrop(Painter& p, const std::string& text, const Mods& m);
void bar(Painter& p, const Mods& m);
void gauge(Painter& p, const std::string& text, const Mods& m);
void charmap(Painter& p, const std::string& text, const Mods& m);

// Looks_Boats.cpp
void boatHull(Painter& p, const Mods& m, float scale);
void deck(Painter& p, const Mods& m);

// Looks_Water.cpp
void water(Painter& p, const Mods& m);
void bank(Painter& p, const Mods& m);

// Looks_Scenery.cpp
void tree(Painter& p, const Mods& m);
void rock(Painter& p, const Mods& m);
void house(Painter& p, const Mods& m);
void flower(Painter& p, const Mods& m);
void seaStar(Painter& p, const Mods& m);
void gull(Painter& p, const Mods& m);
void people(Painter& p, const Mods& m);
void ladder(Painter& p, const Mods& m);
void vine(Painter& p, const Mods& m);
void bunting(Painter& p, const Mods& m);
void light(Painter& p, const Mods& m);
void bottle(Painter& p, const Mods& m);

// Looks_Pickups.cpp
void coin(Painter& p, const Mods& m);
// A coin of radius r centred at (cx, cy), narrowed to `squeeze` of its width
// (a spin's frame); what the coin look and a board's coin by a count draw.
void coinAt(Painter& p, float cx, float cy, float r, float squeeze = 1, Rgba c = kPalette[3].colour);
void diamond(Painter& p, const Mods& m);
// A diamond filling the box (x, y, w, h); what the diamond look and the
// runner's jewel strip draw.
void diamondIn(Painter& p, float x, float y, float w, float h, Rgba c);
void mine(Painter& p, const Mods& m);
void flag(Painter& p, const Mods& m);
void lock(Painter& p, const Mods& m);
void heart(Painter& p, const Mods& m);
void bullet(Painter& p, const Mods& m);

// Looks_SeeThrough.cpp
void outline(Painter& p, const std::string& name);
void dimmer(Painter& p, const Mods& m);
void mask(Painter& p, const Mods& m);
void ring(Painter& p, const Mods& m);
void dial(Painter& p, const Mods& m);

// Looks_Effects.cpp
void stepOf(const Mods& m, float& size, float& alpha);
void burst(Painter& p, const Mods& m);
void splash(Painter& p, const Mods& m);
void fire(Painter& p, const Mods& m);
void shield(Painter& p, const Mods& m);
void hand(Painter& p, const Mods& m);
void arrow(Painter& p, const Mods& m);

// Looks_Marks.cpp
void spray(Painter& p, const Mods& m);
void chain(Painter& p, const std::string& text, const Mods& m);
void sign(Painter& p, const std::string& text, const Mods& m);
void slash(Painter& p, const Mods& m);
void sparkle(Painter& p, const Mods& m);
void sweep(Painter& p, const Mods& m);

// Looks_Runner.cpp
void pad(Painter& p, const std::string& text, const Mods& m);
void foe(Painter& p, const std::string& letter, const Mods& m);
void rays(Painter& p, const Mods& m);
void digits(Painter& p, const std::string& text, const Mods& m);
void stageMap(Painter& p, const std::string& text, const Mods& m);
void signDays(Painter& p, const std::string& text, const Mods& m);
void chest(Painter& p, const Mods& m);
void jewels(Painter& p, const Mods& m);
void track(Painter& p, const std::string& text, const Mods& m);
void tick(Painter& p, const Mods& m);

}  // namespace looks
}  // namespace standins
