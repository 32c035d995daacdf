/*
 * Keeps a list of actions paired with their targets and steps the live ones once a frame, in list
 * order. Removal has two stages: markRemoved cancels and stops the action at once, while purge
 * erases marked entries and does nothing during a pass. A callback that removes actions through
 * them therefore leaves the indexes of the running loop in place.
 */
#include "action/ActionManager.h"

#include <algorithm>

#include "action/Action.h"
#include "scene/Node.h"

namespace engine {

ActionManager& ActionManager::shared() {
    static ActionManager m;
    return m;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    entries_.push_back(Entry{target, RefPtr<Action>(action)});
}

void ActionManager::markRemoved(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    e.action->cancel();
    // An action that never had its first step has no target and nothing to undo, so it is only
    // cancelled.
    if (e.started) e.action->stop();
    dirty_ = true;
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_)
        if (e.action.get() == action) markRemoved(e);
    purge();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    // Only the first match in start order goes; others with the same tag keep running.
    for (Entry& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            markRemoved(e);
            break;
        }
    purge();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (Entry& e : entries_)
        if (e.target == target) markRemoved(e);
    purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

int ActionManager::numberOfRunningActions(const Node* target) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return !e.removed && e.target == target; }));
}

void ActionManager::clear() {
    for (Entry& e : entries_) e.action->cancel();
    entries_.clear();
    dirty_ = false;
}

void ActionManager::purge() {
    if (updating_ || !dirty_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
    dirty_ = false;
}

void ActionManager::update() {
    updating_ = true;
    size_t count = entries_.size();  // actions added during the pass wait
    for (size_t i = 0; i < count; ++i) {
        // The removed flag is tested first because the target of a removed entry may already be
        // destroyed.
        if (entries_[i].removed || !entries_[i].target->isActive()) continue;
        // The step can run a callback that drops the last other reference to the node or the
        // action; both must live until the step and the checks after it are over.
        RefPtr<Node> holdTarget(entries_[i].target);
        RefPtr<Action> action = entries_[i].action;
        if (!entries_[i].started) {
            entries_[i].started = true;
            action->startWithTarget(entries_[i].target);
        }
        action->step();
        // entries_ may have grown (reallocated) during the step.
        Entry& e = entries_[i];
        // An entry removed during its own step was already stopped by markRemoved, so it must not
        // be stopped again here.
        if (!e.removed && action->isDone()) {
            e.removed = true;
            dirty_ = true;
            action->stop();
        }
    }
    updating_ = false;
    purge();
}

}  // namespace engine
