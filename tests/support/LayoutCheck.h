// LayoutCheck: whether a player can read every word on the running screen.
//
// For: the gallery and screen tests. It walks the scene as the renderer does
// (same order, transforms, visibility, opacity and clips) and collects every
// word drawn: text labels, bitmap-font and character-map labels (numbers),
// and the words a stand-in picture carries (a button's "Play", a panel's
// title; stand-in pictures list their words in the generated wordboxes.txt).
// It reports a word
// - lying outside the design area,
// - overlapping another word,
// - covered for much of its box by the opaque pixels of a picture (or an
//   opaque fill) drawn after it: the picture's own alpha where it is drawn,
//   times the node's opacity,
// - too faint to read over much of its ink: its own colour against what is
//   drawn beneath it (a white name on a white burst). A stand-in picture's
//   word carries a dark outline (the generator draws one) and a number whose
//   own glyphs hold both light and dark carries its own; both read on
//   anything and are not checked.
// Owns: a cache of the pictures' pixels and the loaded word table.
// Depends on: the engine scene classes, core/FileUtils (picture paths),
// render/PictureFile (reading pixels as the picture store does), the
// stand-in directory (BOATRACE_STANDIN_DIR).
// Decisions:
// - A text label's box is its estimated text block (LabelTTF::estimateSize)
//   placed in its dimensions by its alignment, less the line spacing above
//   and below: the ink, not the box it was given.
// - Thresholds: a pixel is opaque at 75% alpha; a word is covered when 30%
//   of its box, or as much as one character takes (half its line height by
//   its line height), is under one picture; two words overlap when they
//   share that much, and at least 30% of a line height across and down (so
//   lines that merely touch pass); outside means more than 2 points past an
//   edge. Words fainter than a quarter opacity are not read and not checked.
// - Legibility: what lies beneath is composed from the pictures' own pixels
//   (tinted, at their alpha) drawn before the word, over the renderer's
//   black; other words are left out (they are overlaps). Contrast is the
//   luminance ratio (lighter + 0.05) / (darker + 0.05) of the word's ink,
//   at its opacity, over that; a word is too faint where it falls below 2:1
//   (white on white is 1:1; the faintest pair the eye reads as text is
//   about 3:1) over as much of its box as counts as covered (above), so a
//   burst that blanks one character is found; a number carries its own outline
//   when its glyphs' darkest and lightest differ by 3:1. The picture named is
//   the one most often uppermost (25% alpha or more) beneath the faint part.
// - The same word drawn twice in the same box reads as one (counters
//   stacked on one spot); it is no overlap.
// - A word wholly off the screen is not seen (a board waiting to slide in)
//   and not checked; a word 90% covered is reported as covered only, not
//   as overlapping what lies over it nor as faint on what lies beneath.
// - It reports; deciding what is intended (a dimmer, a board sliding in) is
//   the caller's: see the gallery's table of intended covers.
#pragma once
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {
class Node;
}

struct LayoutFinding {
    enum class Kind { Outside, Overlap, Covered, Illegible };
    Kind kind = Kind::Outside;
    std::string moment;
    std::string word;    // the word's node: a label by its text, a picture by its name and word
    std::string other;   // the other word (Overlap), the covering picture (Covered) or the picture
                         // beneath (Illegible); "" for Outside
    float share = 0;     // of the word's box outside, shared, covered or too faint (0..1)
    engine::Rect wordBox, otherBox;  // design points
    float contrast = 0;  // Illegible: the faint part's mean luminance ratio to what lies beneath
};

std::vector<LayoutFinding> checkLayout(engine::Node* root, const std::string& moment);
std::string describe(const LayoutFinding& finding);
