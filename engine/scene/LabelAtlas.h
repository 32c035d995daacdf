// LabelAtlas: text from a character-map picture of fixed-size cells; the
// HUD's digit counters.
//
// Owns: its text and cell list. Depends on SpriteFrameCache (for the
// picture's size), Canvas, FaultLog, LogOnce, Log.
// Decisions:
// - Character c shows cell (c - startChar), counted left to right, then top
//   to bottom, in cells of itemWidth x itemHeight pixels (one pixel = one
//   point). The content size is (characters x itemWidth) by itemHeight;
//   anchor (0, 0).
// - A character outside the map keeps its cell's room but draws nothing; it
//   is logged once per map and character, through a FaultLog: one text with
//   many logs the first ones, then their count. When the picture's size is not
//   known (the picture is missing: reported by the frame cache) the map is
//   taken as one row, and the canvas shows the stand-in.
// - A cell size that is not positive gives an empty label, logged.
#pragma once
#include <string>
#include <vector>

#include "scene/Node.h"

namespace engine {

class LabelAtlas : public Node {
public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // One character's cell: its box in node space and its piece of the map;
    // `drawn` is false for a character outside the map.
    struct Cell {
        char32_t code = 0;
        Rect quad;
        Rect source;
        bool drawn = false;
    };
    const std::vector<Cell>& cells() const { return cells_; }

    void draw(Canvas& canvas, const Affine& world) override;

protected:
    LabelAtlas() = default;
    void layout();

    std::string text_, mapFile_, texture_;
    int itemWidth_ = 0, itemHeight_ = 0, startChar_ = 0;
    int columns_ = 0, capacity_ = 0;  // 0: not known, one unbounded row
    std::vector<Cell> cells_;
};

}  // namespace engine
