/*
 * Keeps a strip of pictures moving left and extends it at its right end. init lays two pictures
 * side by side; update then shifts every child, drops those that have gone off the left and
 * appends when the last picture is far enough in. lastBackground links these steps:
 * createBackground places the new picture from it and then points it at that picture.
 */
#include "runner/VaskBackgroundScene.h"

#include "base/Random.h"
#include "runner/VaskPayer.h"

using namespace engine;

namespace {

struct BackgroundKind {
    const char* file;
    int width;
};
constexpr BackgroundKind kKinds[] = {
    {"background2.jpg", 720},
    {"background.jpg", 717},
    {"background3.jpg", 800},
};
constexpr int kFallbackKind = 1;
constexpr const char* kClouds[] = {"cloud1.png", "cloud2.png", "cloud3.png"};
constexpr float kCloudX = 800;
constexpr int kCloudBaseY = 100, kCloudSpreadY = 300;
constexpr float kAppendBelowX = 300;

}  // namespace

VaskBackgroundScene* VaskBackgroundScene::create(int kind) {
    VaskBackgroundScene* layer = new VaskBackgroundScene();
    layer->backgroundKind = kind;
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool VaskBackgroundScene::init() {
    int kind = (backgroundKind >= 0 && backgroundKind <= 2) ? backgroundKind : kFallbackKind;
    backgroundFile = kKinds[kind].file;
    backgroundWidth = kKinds[kind].width;
    lastBackground = nullptr;
    setTag(kTag);
    createBackground();
    createBackground();
    scheduleUpdate();
    return true;
}

void VaskBackgroundScene::createBackground() {
    Sprite* picture = Sprite::create(backgroundFile);
    picture->setAnchorPoint(Vec2(0, 0));
    // Without a last picture the strip starts at x 0; a 720-wide kind then puts the second at 720.
    picture->setPosition(lastBackground ? lastBackground->getPositionX() + backgroundWidth : 0, 0);
    lastBackground = picture;

    Sprite* cloud = Sprite::create(kClouds[randomBelow(3)]);
    cloud->setAnchorPoint(Vec2(0, 0));
    cloud->setPosition(kCloudX, static_cast<float>(kCloudBaseY + randomBelow(kCloudSpreadY)));
    addChild(cloud, 1);
    addChild(picture, 0);
}

void VaskBackgroundScene::update(float) {
    if (!gameLayer || !gameLayer->isScrolling || gameLayer->isOver) return;
    // The index advances only when nothing was removed, because a removal moves the next child
    // into slot i.
    for (size_t i = 0; i < children_.size();) {
        Node* child = children_[i];
        child->setPositionX(child->getPositionX() - 1);
        if (child->getPositionX() + backgroundWidth < 0) {
            // Cleared before the removal so the pointer cannot outlive the picture.
            if (child == lastBackground) lastBackground = nullptr;
            removeChild(child, true);
        } else {
            ++i;
        }
    }
    // At x 299 a 720-wide picture ends at 1019, which is where the next one joins.
    if (lastBackground && lastBackground->getPositionX() < kAppendBelowX) createBackground();
}

LineLayer1* LineLayer1::create() {
    LineLayer1* layer = new LineLayer1();
    layer->autorelease();
    return layer;
}
