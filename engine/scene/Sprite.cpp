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
    if (!frame) return;
    textureRect_ = frame->rect();
    setContentSize(frame->originalSize());
}

void Sprite::setDisplayFrameName(const std::string& frameName) {
    if (SpriteFrame* f = SpriteFrameCache::shared().frameNamed(frameName)) setDisplayFrame(f);
}

std::string Sprite::frameName() const { return frame_ ? frame_->name() : std::string(); }

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Canvas& canvas, const Affine& world) {
    if (!frame_ || size_.width <= 0 || size_.height <= 0) return;
    ImagePiece piece{frame_->textureFile(), textureRect_, frame_->rotated(), frame_->name()};
    canvas.drawImage(piece, Rect(0, 0, size_.width, size_.height), world,
                     Color4{color_.r, color_.g, color_.b, opacity_}, flipX_, flipY_);
}

}  // namespace engine
