// Sprite: a node showing a sprite frame (a piece of a picture).
//
// Owns: a reference to its frame. Depends on SpriteFrameCache.
// Decisions:
// - The content size is the frame's unscaled size; collision boxes use it.
// - setTextureRect changes what is drawn and the content size; a width of 0
//   is valid and draws nothing. The rectangle is in the picture's pixels.
// - Flipping mirrors this sprite's own picture only, survives frame changes
//   and does not touch the children.
// - A trimmed frame draws its piece where it lay in the untrimmed picture
//   (centre plus the frame's offset); the content size stays untrimmed.
// - A frame name or picture that is missing gives an empty sprite (size 0,
//   reported missing once by the cache), never a null sprite.
#pragma once
#include <string>

#include "assets/SpriteFrame.h"
#include "scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& pictureFile);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    void setDisplayFrame(SpriteFrame* frame);
    void setDisplayFrameName(const std::string& frameName);
    SpriteFrame* displayFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }
    // The frame's name, or "" for an empty sprite.
    std::string frameName() const;

    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }

    void draw(Canvas& canvas, const Affine& world) override;
    // Where the picture lands in node space.
    Rect drawnQuad() const;

protected:
    Sprite();
    RefPtr<SpriteFrame> frame_;
    Rect textureRect_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
