/*
 * Carries input from the platform into the frame and hands tilt samples and Back presses to their
 * delegates. Each post function wraps its values in a closure for the EventQueue; when the queue
 * runs it, the closure calls TouchDispatcher or InputDispatcher. Both InputDispatcher events pass
 * through deliver(), which walks a copy of one registration list. Entries are shared between list
 * and copy, so a mark set by remove() or reset() reaches a delivery already under way.
 */
#include "core/Input.h"

#include <algorithm>

#include "core/Director.h"
#include "core/EventQueue.h"
#include "core/TouchDispatcher.h"
#include "scene/Node.h"

namespace engine {

// Drops the delegate from each dispatcher, so no list keeps a pointer to a dead object; for tilt
// and the Back key, removing one that was never added does nothing.
InputDelegate::~InputDelegate() {
    TouchDispatcher::shared().removeDelegate(this);
    InputDispatcher::shared().removeAccelerometerDelegate(this);
    InputDispatcher::shared().removeKeypadDelegate(this);
}

// [SECTION] Posting

void postTouchBegan(int id, Vec2 p) {
    EventQueue::shared().post([id, p] { TouchDispatcher::shared().touchBegan(id, p); });
}
void postTouchMoved(int id, Vec2 p) {
    EventQueue::shared().post([id, p] { TouchDispatcher::shared().touchMoved(id, p); });
}
void postTouchEnded(int id, Vec2 p) {
    EventQueue::shared().post([id, p] { TouchDispatcher::shared().touchEnded(id, p); });
}
void postTouchCancelled(int id) {
    EventQueue::shared().post([id] { TouchDispatcher::shared().touchCancelled(id); });
}
void postWindowTouchBegan(int id, Vec2 px) {
    // The conversion sits inside the closure so that the Director is read when the queue runs the
    // work, not on the posting thread.
    EventQueue::shared().post(
        [id, px] { TouchDispatcher::shared().touchBegan(id, Director::shared().windowToDesign(px)); });
}
void postWindowTouchMoved(int id, Vec2 px) {
    EventQueue::shared().post(
        [id, px] { TouchDispatcher::shared().touchMoved(id, Director::shared().windowToDesign(px)); });
}
void postWindowTouchEnded(int id, Vec2 px) {
    EventQueue::shared().post(
        [id, px] { TouchDispatcher::shared().touchEnded(id, Director::shared().windowToDesign(px)); });
}
void postAcceleration(const Acceleration& sample) {
    EventQueue::shared().post([sample] { InputDispatcher::shared().dispatchAcceleration(sample); });
}
void postBackKey() {
    EventQueue::shared().post([] { InputDispatcher::shared().dispatchBackKey(); });
}

// [SECTION] Tilt and Back key

InputDispatcher& InputDispatcher::shared() {
    // Never destroyed: delegates may unregister from their destructors during
    // static destruction.
    static InputDispatcher* d = new InputDispatcher();
    return *d;
}

void InputDispatcher::add(List& list, InputDelegate* delegate) {
    if (!delegate || contains(list, delegate)) return;
    list.push_back(std::make_shared<Entry>(Entry{delegate, false}));
}

void InputDispatcher::remove(List& list, InputDelegate* delegate) {
    for (auto it = list.begin(); it != list.end();) {
        // Marked before it is erased: a snapshot in deliver() still shares the entry and learns of
        // the removal only from this mark.
        if ((*it)->delegate == delegate) {
            (*it)->removed = true;
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

bool InputDispatcher::contains(const List& list, const InputDelegate* delegate) {
    return std::any_of(list.begin(), list.end(), [delegate](const std::shared_ptr<Entry>& e) {
        return e->delegate == delegate;
    });
}

template <class Call>
void InputDispatcher::deliver(const List& list, Call call) {
    if (Director::shared().isInTransition()) return;
    List snapshot = list;
    for (const auto& e : snapshot) {
        // Tested before the delegate is used, since an earlier callback may have destroyed it.
        if (e->removed) continue;
        Node* n = e->delegate->inputNode();
        if (n && (!n->isRunning() || !n->isVisibleInTree())) continue;
        RefPtr<Node> hold(n);
        call(e->delegate);
    }
}

void InputDispatcher::dispatchAcceleration(const Acceleration& sample) {
    deliver(accelerometer_, [&sample](InputDelegate* d) { d->didAccelerate(sample); });
}

void InputDispatcher::dispatchBackKey() {
    deliver(keypad_, [](InputDelegate* d) { d->keyBackClicked(); });
}

void InputDispatcher::reset() {
    // The marks stop a delivery in progress; clearing the lists alone would leave its snapshot
    // unchanged.
    for (auto& e : accelerometer_) e->removed = true;
    for (auto& e : keypad_) e->removed = true;
    accelerometer_.clear();
    keypad_.clear();
}

}  // namespace engine
