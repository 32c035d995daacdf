/*
 * Turns a string into a row of cells ahead of drawing, so that a draw only walks a finished list.
 * The factory fixes the cell size and the map's grid once; after that, each change of text
 * rebuilds the whole list and the content size. Colour and opacity stay out of the list and are
 * read at draw time, so changing them needs no new layout.
 */
#include "scene/LabelAtlas.h"

#include <utility>

#include "assets/SpriteFrame.h"
#include "base/FaultLog.h"
#include "base/Log.h"
#include "base/LogOnce.h"
#include "scene/Canvas.h"
#include "scene/Utf8.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startChar) {
    auto* l = new LabelAtlas();
    l->autorelease();
    l->mapFile_ = charMapFile;
    l->texture_ = charMapFile;
    l->startChar_ = startChar;
    // On this path itemWidth_ stays 0, which layout() takes as the sign of an empty label.
    if (itemWidth <= 0 || itemHeight <= 0) {
        logLine("character map %s: cell size %d x %d is not positive; the label stays empty", charMapFile.c_str(),
                itemWidth, itemHeight);
    } else {
        l->itemWidth_ = itemWidth;
        l->itemHeight_ = itemHeight;
        if (SpriteFrame* f = SpriteFrameCache::shared().frameForPicture(charMapFile)) {
            l->texture_ = f->textureFile();
            // Whole cells only: a picture 105 wide with cells of 10 gives 10 columns.
            int cols = static_cast<int>(f->rect().size.width) / itemWidth;
            int rows = static_cast<int>(f->rect().size.height) / itemHeight;
            // A picture smaller than one cell still counts as one cell.
            l->columns_ = cols > 0 ? cols : 1;
            l->capacity_ = l->columns_ * (rows > 0 ? rows : 1);
        }
    }
    // Set directly, since setString("") would equal the initial text and return before any layout.
    l->text_ = text;
    l->layout();
    return l;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelAtlas::layout() {
    cells_.clear();
    if (itemWidth_ <= 0) {
        setContentSize(Size(0, 0));
        return;
    }
    std::vector<char32_t> codes = utf8::decode(text_);
    FaultLog missing("character map " + mapFile_);
    float w = static_cast<float>(itemWidth_), h = static_cast<float>(itemHeight_);
    for (size_t i = 0; i < codes.size(); ++i) {
        Cell c;
        c.code = codes[i];
        c.quad = Rect(w * static_cast<float>(i), 0, w, h);
        // Widened to signed first: code 47 with startChar 48 must give -1, not wrap to a huge
        // unsigned index.
        long long index = static_cast<long long>(codes[i]) - startChar_;
        c.drawn = index >= 0 && (capacity_ == 0 || index < capacity_);
        if (c.drawn) {
            // With 10 columns, index 23 is column 3, row 2.
            long long col = columns_ ? index % columns_ : index;
            long long row = columns_ ? index / columns_ : 0;
            c.source = Rect(w * static_cast<float>(col), h * static_cast<float>(row), w, h);
        } else if (firstTimeSaid("character map\n" + mapFile_ + "\n" + std::to_string(codes[i]))) {
            missing.fault(0, "no cell for U+%04X; left blank", static_cast<unsigned>(codes[i]));
        }
        cells_.push_back(c);
    }
    setContentSize(Size(w * static_cast<float>(codes.size()), h));
}

void LabelAtlas::draw(Canvas& canvas, const Affine& world) {
    Color4 tint{color_.r, color_.g, color_.b, opacity_};
    for (const Cell& c : cells_) {
        if (!c.drawn) continue;
        canvas.drawImage(ImagePiece{texture_, c.source, false, mapFile_}, c.quad, world, tint, false, false);
    }
}

}  // namespace engine
