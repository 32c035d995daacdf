// Menu: a layer that holds menu items and turns touches into their
// callbacks.
//
// Owns: its items (as children) and a hold on the item being pressed.
// Depends on Layer, MenuItem, TouchDispatcher.
// Decisions:
// - A menu sits at (0, 0) by default, placed by its lower-left corner like
//   any layer; its items' positions are in its space. alignItems...() lines
//   the items up centred on the menu's origin, so a menu that is aligned is
//   then given the position of the centre it wants.
// - It registers as a targeted, swallowing delegate at kMenuTouchPriority
//   (so it is served before layers), with touch on from creation. Enabled
//   (setEnabled) and touch registration (setTouchEnabled) are separate
//   switches: a disabled menu stays registered but claims no touch, so the
//   touch goes on to the delegates below it.
// - The item is found on touch-down: the topmost (last drawn) enabled,
//   visible item whose hit area holds the point; a touch-down on no item is
//   not claimed. One touch at a time: a second finger is not claimed.
// - While the finger is down the pressed item shows its pressed picture
//   when the finger is on it and its normal one when off; other items are
//   never taken over by sliding onto them. Release on the item fires it;
//   release off it, a cancel, or the menu or the item being disabled,
//   hidden or removed meanwhile, fires nothing.
#pragma once
#include <vector>

#include "scene/Layer.h"
#include "scene/MenuItem.h"

namespace engine {

class Menu : public Layer {
public:
    static Menu* create() { return createWithArray({}); }
    // Menu::create(a, b, c): null items are skipped.
    template <class... Items>
    static Menu* create(Items... items) {
        return createWithArray(std::vector<MenuItem*>{items...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item being pressed (held by a finger), or nullptr.
    MenuItem* pressedItem() const { return pressed_.get(); }

    static constexpr float kDefaultPadding = 5;
    void alignItemsVertically(float padding = kDefaultPadding);
    void alignItemsHorizontally(float padding = kDefaultPadding);

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    Menu();
    MenuItem* itemAt(Vec2 world) const;
    std::vector<MenuItem*> items() const;
    // True when the pressed item may still fire at this point.
    bool pressedItemTakes(Vec2 world) const;
    void releasePressed();

    bool enabled_ = true;
    RefPtr<MenuItem> pressed_;
    int pressedTouch_ = -1;
};

}  // namespace engine
