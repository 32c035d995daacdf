// MenuItem: a button inside a Menu. MenuItemSprite shows one of three
// pictures (normal, pressed, disabled); MenuItemImage makes them from
// picture files.
//
// Owns: its callback and (MenuItemSprite) its pictures, as children.
// Depends on Node, Sprite, the sprite-frame cache.
// Decisions:
// - An item is centred on its position by default (anchor 0.5, 0.5).
// - Its hit area is its content rectangle under its current world
//   transform (parents' moves, its scale and rotation count); an item
//   scaled to nothing is never hit.
// - activate() runs the callback with the item as sender, only while the
//   item is enabled; the item is retained while the callback runs, and the
//   callback may remove the item, its menu, or replace the scene.
// - MenuItemSprite's content size is the normal picture's; the pictures are
//   placed by their lower-left corner at the item's origin. It shows the
//   pressed picture while selected (the normal one when there is none) and
//   the disabled picture while disabled (the normal one when there is none).
// - The item's opacity and colour are its pictures': setting them on the
//   item sets them on every picture.
// - An empty file or frame name means no picture; a missing one is logged
//   by the cache and gives an empty picture.
#pragma once
#include <functional>
#include <string>

#include "scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;
    static MenuItem* create(Callback callback = nullptr);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // True when the point (world space) falls inside the item's content.
    bool containsWorldPoint(Vec2 world) const;
    // How many times the callback was run (the harness reads it).
    unsigned activationCount() const { return activations_; }

protected:
    MenuItem();
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    unsigned activations_ = 0;
};

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    static MenuItemSprite* createWithFrameNames(const std::string& normal, const std::string& selected,
                                                const std::string& disabled, Callback callback);

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    // The picture being shown now.
    Node* shownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3 color) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

protected:
    MenuItemSprite() = default;
    void init(Node* normal, Node* selected, Node* disabled, Callback callback);
    void replaceImage(Node*& slot, Node* image);
    void updateImages();

    // Non-owning: each is a child while set (cleared if removed as a child).
    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
