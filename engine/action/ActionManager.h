// ActionManager: steps every running action once a frame.
//
// Owns: one reference to each running action (not to targets: a node's
// destructor removes its actions; during a step the target is held).
// Decisions: actions run in the order they were started; an action started
// during a pass first runs in the next pass; actions of a paused target or
// of one outside the running scene wait. A callback may remove any node,
// including the one whose action is running: removed entries are only
// marked during a pass and dropped after it.
#pragma once
#include <vector>

#include "base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    static ActionManager& shared();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int numberOfRunningActions(const Node* target) const;
    void clear();

    // One frame.
    void update();

private:
    struct Entry {
        Node* target;
        RefPtr<Action> action;
        bool removed = false;
        bool started = false;
    };
    void markRemoved(Entry& e);
    void purge();

    std::vector<Entry> entries_;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
