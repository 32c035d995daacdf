/*
 * Implements menu buttons: hit testing, running the callback, and choosing which of up to three
 * child pictures is visible. The sprite and image create functions pass through init, which stores
 * the callback and puts each picture in place through replaceImage. From then on a change of the
 * selected or enabled state sets the base flag first and then calls updateImages, which reads the
 * flags through shownImage. The picture pointers hold no reference of their own, so both removal
 * methods clear them before the children go.
 */
#include "scene/MenuItem.h"

#include <cmath>

#include "base/Log.h"
#include "scene/Sprite.h"

namespace engine {

// [SECTION] MenuItem

MenuItem::MenuItem() { anchor_ = {0.5f, 0.5f}; }

MenuItem* MenuItem::create(Callback callback) {
    MenuItem* item = new MenuItem();
    item->autorelease();
    item->callback_ = std::move(callback);
    return item;
}

// The count goes up before the callback runs, so a callback that reads it finds its own run
// included.
void MenuItem::activate() {
    if (!enabled_) return;
    ++activations_;
    RefPtr<MenuItem> hold(this);
    // A copy: the callback may replace itself.
    Callback run = callback_;
    if (run) run(this);
}

bool MenuItem::containsWorldPoint(Vec2 world) const {
    Affine t = nodeToWorldTransform();
    // This determinant is the transform's area scale, and near zero there is no usable inverse. A
    // scale of 0 on one axis gives 0 and a miss; 0.001 on both axes gives 1e-6 and is still
    // tested.
    if (std::fabs(t.a * t.d - t.b * t.c) < 1e-12f) return false;
    // Brings the point into the item's own space, where the hit area is an upright rectangle from
    // (0, 0) even when the item is rotated.
    Vec2 local = t.inverse().apply(world);
    return Rect(0, 0, size_.width, size_.height).containsPoint(local);
}

// [SECTION] MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    item->autorelease();
    item->init(normal, selected, disabled, std::move(callback));
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::createWithFrameNames(const std::string& normal, const std::string& selected,
                                                     const std::string& disabled, Callback callback) {
    auto frame = [](const std::string& name) -> Node* {
        return name.empty() ? nullptr : Sprite::createWithSpriteFrameName(name);
    };
    return create(frame(normal), frame(selected), frame(disabled), std::move(callback));
}

void MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    callback_ = std::move(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
}

// The slot is a reference to one of the three picture pointers, so the same steps serve each. A
// refused picture leaves the slot as it was; null empties it.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // The picture already in the slot has this item as its parent, so without this test it would
    // be logged and refused below.
    if (image == slot) return;
    if (image && image->getParent()) {
        logLine("menu item picture '%s' already has a parent; not used", image->getName().c_str());
        return;
    }
    // Names the Node version to bypass this class's override, which would refresh the pictures
    // halfway through the swap.
    if (slot) Node::removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        Node::addChild(image);
    }
    // The new picture still carries its own visible flag; this hides it unless the current state
    // calls for it.
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // The size is copied at this moment, so a later change of the picture's size does not reach
    // the item by itself.
    setContentSize(normal_ ? normal_->getContentSize() : Size());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

// Disabled is tested first and so wins over selected: a disabled item that is still selected and
// has no disabled picture shows the normal one. The result can be null.
Node* MenuItemSprite::shownImage() const {
    if (!enabled_) return disabled_ ? disabled_ : normal_;
    if (selected_ && selectedImage_) return selectedImage_;
    return normal_;
}

void MenuItemSprite::updateImages() {
    Node* shown = shownImage();
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setOpacity(opacity);
}

void MenuItemSprite::setColor(Color3 color) {
    MenuItem::setColor(color);
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setColor(color);
}

void MenuItemSprite::removeChild(Node* child, bool cleanup) {
    // The pointer is cleared before the removal because that may free the child, and updateImages
    // must not find it afterwards.
    for (Node** slot : {&normal_, &selectedImage_, &disabled_})
        if (*slot == child && child) *slot = nullptr;
    MenuItem::removeChild(child, cleanup);
    updateImages();
}

void MenuItemSprite::removeAllChildren(bool cleanup) {
    // The base method detaches children without calling removeChild, so the pointers have to be
    // cleared here as well.
    normal_ = selectedImage_ = disabled_ = nullptr;
    MenuItem::removeAllChildren(cleanup);
}

// [SECTION] MenuItemImage

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    auto picture = [](const std::string& file) -> Node* { return file.empty() ? nullptr : Sprite::create(file); };
    auto* item = new MenuItemImage();
    item->autorelease();
    item->init(picture(normalFile), picture(selectedFile), picture(disabledFile), std::move(callback));
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

}  // namespace engine
