// LayoutCheck: whether a player can read every word of a frame as drawn.
//
// For: the gallery. It reads what a recording canvas saw while the real
// renderer drew one frame (Screenshot's FrameWatcher): every word, picture
// and fill in the order drawn, with the node that drew it and the clips it
// was drawn under, transitions included. Its words are text labels,
// bitmap-font and character-map labels (numbers), and the words a picture
// carries by the caller's word table (a button's "Play", a panel's title, a
// stage map's spot numbers). It reports a word
// - lying outside the design area,
// - overlapping another word,
// - covered for much of its box by the opaque pixels of a picture (or an
//   opaque fill) drawn after it: the picture's own alpha where it is drawn,
//   times the node's opacity,
// - too faint to read over much of its ink: its own colour against what is
//   drawn beneath it (a white name on a white burst). A table word carries a
//   dark outline (the stand-in generator draws one) and a number whose own
//   glyphs hold both light and dark carries its own; both read on anything
//   and are not checked.
// Owns: a picture store of its own for the process (the pictures' pixels,
// each decoded once).
// Depends on: RecordingCanvas (the frame's calls), the engine's label
// classes, render/PictureStore (the one reader of picture files; its
// premultiplied pixels are read back to colour and alpha here).
// Decisions:
// - The word table is the caller's (the gallery reads the stand-in
//   generator's): words in picture pixels, under a frame's name or a picture
//   file's name. A call drawing a named frame shows that frame whole; one
//   drawing a piece of a picture file (a map tile, cut from its tileset)
//   shows the words, or the parts of words, inside its source rectangle, so
//   a word across two tiles is two parts, each checked where it is drawn.
// - The colour under everything is the one the frame was drawn over, as the
//   capture reports it.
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
//   (tinted, at their alpha) drawn before the word, over the clear colour;
//   other words are left out (they are overlaps). Contrast is the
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
//   the caller's: see the gallery's table of intended covers, which names
//   the covering node a finding carries.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "RecordingCanvas.h"
#include "base/Geometry.h"

namespace engine {
class Node;
}

// A word a picture carries, in that picture's pixels (origin top left).
struct PictureWord {
    float pictureW = 0, pictureH = 0;
    engine::Rect ink;
    std::string text;
};
// By a frame's name or a picture file's name.
using WordTable = std::map<std::string, std::vector<PictureWord>>;

// "NAME\tW H\tX Y W H\tTEXT" a line, '#' starting a comment line. A bad line
// is logged and skipped; a file not there is logged and gives no words.
WordTable readWordTable(const std::string& path);

// One frame as a recording canvas saw it drawn.
struct DrawnFrame {
    const std::vector<DrawCall>& calls;
    engine::Affine designToOutput;  // where the calls' world transforms start
    engine::Color4 clear;           // what the frame was drawn over
    engine::Size design;            // the screen, in design points
};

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
    // Covered, Illegible: the node that drew `other` (it lives as long as
    // the frame's scene); nullptr for the bare screen.
    const engine::Node* otherNode = nullptr;
};

std::vector<LayoutFinding> checkLayout(const DrawnFrame& frame, const WordTable& words, const std::string& moment);
std::string describe(const LayoutFinding& finding);
