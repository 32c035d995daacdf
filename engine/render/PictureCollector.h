// PictureCollector: a Canvas that draws nothing and notes the picture files
// drawn with any opacity, for the renderer's preload pass (a new root's
// pictures are decoded together before its first frame is drawn).
//
// Owns: the file names noted, each once, in the order first drawn.
// Depends on: scene/Canvas.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "scene/Canvas.h"

namespace engine {

class PictureCollector : public Canvas {
public:
    void drawImage(const ImagePiece& image, const Rect&, const Affine&, Color4 tint, bool, bool) override {
        note(image, tint);
    }
    void drawImageTriangles(const ImagePiece& image, const std::vector<TexVertex>&, const Affine&,
                            Color4 tint) override {
        note(image, tint);
    }
    void fillRect(const Rect&, const Affine&, Color4) override {}
    void drawText(const std::string&, const TextStyle&, const Rect&, const Affine&, Color4) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}

    const std::vector<std::string>& files() const { return files_; }

private:
    void note(const ImagePiece& image, Color4 tint) {
        if (tint.a > 0 && seen_.insert(image.file).second) files_.push_back(image.file);
    }
    std::vector<std::string> files_;
    std::set<std::string> seen_;
};

}  // namespace engine
