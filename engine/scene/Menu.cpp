/*
 * Follows one press at a time over the child items. touchBegan claims a finger and highlights the
 * item under it, touchMoved switches the highlight as the finger leaves and returns, and
 * touchEnded activates the item if the finger is still on it. pressed_ and pressedTouch_ are set
 * together and are cleared together in releasePressed, which every way out of a press uses. The
 * align methods are separate and spread the items around the menu's origin.
 */
#include "scene/Menu.h"

#include "core/TouchDispatcher.h"

namespace engine {

Menu::Menu() {
    // The fields are set directly because a new menu is not running; Layer::onEnter registers it
    // with these values.
    touchEnabled_ = true;
    touchMode_ = TouchMode::OneByOne;
    touchPriority_ = kMenuTouchPriority;
    swallowsTouches_ = true;
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& list) {
    Menu* m = new Menu();
    m->autorelease();
    for (MenuItem* item : list)
        if (item) m->addChild(item);
    return m;
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> out;
    for (Node* c : children_)
        if (auto* item = dynamic_cast<MenuItem*>(c)) out.push_back(item);
    return out;
}

MenuItem* Menu::itemAt(Vec2 world) const {
    // Last drawn is on top.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // A disabled or hidden item is passed over, so it does not block one beneath it.
        if (item && item->isEnabled() && item->isVisibleInTree() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

bool Menu::pressedItemTakes(Vec2 world) const {
    // The item may have been disabled, hidden or moved to another parent since the press began, so
    // the tests of itemAt are made again.
    MenuItem* item = pressed_.get();
    return item && enabled_ && item->getParent() == this && item->isEnabled() && item->isVisibleInTree() &&
           item->containsWorldPoint(world);
}

void Menu::releasePressed() {
    // The local reference keeps the item alive through unselected(), and the fields are cleared
    // first so that code called from there finds no press in progress.
    RefPtr<MenuItem> item = pressed_;
    pressed_ = RefPtr<MenuItem>();
    pressedTouch_ = -1;
    if (item && item->isSelected()) item->unselected();
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) releasePressed();
}

// [SECTION] Touches

bool Menu::touchBegan(Touch* touch) {
    // A second finger is refused while an item is held.
    if (!enabled_ || pressed_ || !isRunning() || !isVisibleInTree()) return false;
    MenuItem* item = itemAt(touch->location);
    if (!item) return false;
    pressed_ = item;
    pressedTouch_ = touch->id;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!pressed_ || touch->id != pressedTouch_) return;
    // This ends the press for good, whereas sliding off the item only removes the highlight.
    if (!enabled_ || pressed_->getParent() != this) {
        releasePressed();
        return;
    }
    bool on = pressedItemTakes(touch->location);
    if (on && !pressed_->isSelected()) pressed_->selected();
    if (!on && pressed_->isSelected()) pressed_->unselected();
}

void Menu::touchEnded(Touch* touch) {
    if (!pressed_ || touch->id != pressedTouch_) return;
    // activate() may run code that drops this menu or the item; the two references keep both alive
    // until it returns.
    RefPtr<Menu> holdSelf(this);
    RefPtr<MenuItem> item = pressed_;
    // Decided before releasePressed, which clears the pressed_ this test reads.
    bool fire = pressedItemTakes(touch->location);
    releasePressed();
    if (fire) item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    if (touch->id == pressedTouch_) releasePressed();
}

void Menu::onExit() {
    // Otherwise the item would still be highlighted when the menu enters again.
    releasePressed();
    Layer::onExit();
}

// [SECTION] Layout

namespace {
// Moves the item so that the centre of its scaled box lands on c.
void centreOn(MenuItem* item, Vec2 c) {
    Size s = item->getContentSize();
    Vec2 a = item->getAnchorPoint();
    // An anchor of 0.5 needs no shift; an anchor of 0 on an item 100 wide at scale 1 puts its
    // position 50 left of c.
    item->setPosition(Vec2(c.x + (a.x - 0.5f) * s.width * item->getScaleX(),
                           c.y + (a.y - 0.5f) * s.height * item->getScaleY()));
}
}  // namespace

void Menu::alignItemsVertically(float padding) {
    std::vector<MenuItem*> list = items();
    float total = 0;
    for (MenuItem* item : list) total += item->getContentSize().height * item->getScaleY();
    if (!list.empty()) total += padding * static_cast<float>(list.size() - 1);
    // First item at the top.
    float y = total / 2;
    for (MenuItem* item : list) {
        float h = item->getContentSize().height * item->getScaleY();
        // Two items 40 high with padding 10 total 90, so their centres land at 25 and -25.
        centreOn(item, Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    std::vector<MenuItem*> list = items();
    float total = 0;
    for (MenuItem* item : list) total += item->getContentSize().width * item->getScaleX();
    if (!list.empty()) total += padding * static_cast<float>(list.size() - 1);
    // First item on the left.
    float x = -total / 2;
    for (MenuItem* item : list) {
        float w = item->getContentSize().width * item->getScaleX();
        // Widths 60 and 20 with padding 10 start at -45, giving centres at -15 and 35.
        centreOn(item, Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace engine
