/*
 * Ties a picture frame to a node's size and drawing. Setting a frame copies its rectangle and
 * untrimmed size into the node, and draw pairs that rectangle with the frame's texture, placed by
 * drawnQuad. setTextureRect overrides both copies until another frame is set.
 */
#include "scene/Sprite.h"

#include "scene/Canvas.h"

namespace engine {

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Sprite* Sprite::create() {
    Sprite* s = new Sprite();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& pictureFile) {
    Sprite* s = create();
    s->setDisplayFrame(SpriteFrameCache::shared().frameForPicture(pictureFile));
    // With no frame found, the node's name still tells which picture was asked for.
    if (!s->frame_) s->setName(pictureFile);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    s->setDisplayFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* s = create();
    s->setDisplayFrameName(frameName);
    if (!s->frame_) s->setName(frameName);
    return s;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    frame_ = frame;
    // Clearing the frame leaves the old rectangle and content size in place; draw stops on the
    // null frame.
    if (!frame) return;
    textureRect_ = frame->rect();
    setContentSize(frame->originalSize());
}

void Sprite::setDisplayFrameName(const std::string& frameName) {
    // An unknown name keeps the frame shown so far.
    if (SpriteFrame* f = SpriteFrameCache::shared().frameNamed(frameName)) setDisplayFrame(f);
}

std::string Sprite::frameName() const { return frame_ ? frame_->name() : std::string(); }

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

Rect Sprite::drawnQuad() const {
    // A trimmed frame covers only its part of the untrimmed size, placed by
    // its offset; a rectangle set by hand covers the whole content.
    if (!frame_ || !(textureRect_ == frame_->rect())) return Rect(0, 0, size_.width, size_.height);
    Size piece = frame_->rect().size;
    // A 60 x 40 piece of a 100 x 80 content with offset (5, -10) starts at (25, 10).
    Vec2 origin((size_.width - piece.width) / 2 + frame_->offset().x,
                (size_.height - piece.height) / 2 + frame_->offset().y);
    return Rect(origin.x, origin.y, piece.width, piece.height);
}

void Sprite::draw(Canvas& canvas, const Affine& world) {
    if (!frame_ || size_.width <= 0 || size_.height <= 0) return;
    ImagePiece piece{frame_->textureFile(), textureRect_, frame_->rotated(), frame_->name()};
    canvas.drawImage(piece, drawnQuad(), world,
                     Color4{color_.r, color_.g, color_.b, opacity_}, flipX_, flipY_);
}

}  // namespace engine
