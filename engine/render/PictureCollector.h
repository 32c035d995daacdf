// PictureCollector: a Canvas that draws nothing and notes the pieces drawn
// with any opacity, for the renderer's preload pass (a new root's pictures
// are decoded together before its first frame is drawn).
//
// Owns: the pieces noted, in the order drawn. Depends on: scene/Canvas.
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

    const std::vector<ImagePiece>& pieces() const { return pieces_; }
    // Each picture file once, in the order first drawn.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        std::set<std::string> seen;
        for (const ImagePiece& p : pieces_)
            if (seen.insert(p.file).second) out.push_back(p.file);
        return out;
    }

private:
    void note(const ImagePiece& image, Color4 tint) {
        if (tint.a > 0) pieces_.push_back(image);
    }
    std::vector<ImagePiece> pieces_;
};

}  // namespace engine
