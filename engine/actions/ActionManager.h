#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once a frame. Each action gets the time since it last stepped
// (or since it was started), so an action started in the middle of a frame is not charged for
// the part of the frame before it existed. While an action steps, its target is kept alive.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target at once; paused actions wait for resumeTarget.
    void addAction(std::shared_ptr<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    // Moves the manager's time to the new frame. Called at the very start of a frame, so that
    // actions started later in the frame (by callbacks) count from the frame's time.
    void beginFrame(float dt) { time_ += dt; }
    // Steps every action by the time since its previous step.
    void update();

private:
    struct Slot {
        std::shared_ptr<Action> action;  // null once removed during an update
        double lastStep = 0.0;           // manager time of the previous step
    };
    struct Entry {
        Node* target = nullptr;     // node the actions run on
        std::weak_ptr<Node> guard;  // locked while its actions step
        std::vector<Slot> slots;    // in the order they were run
        bool paused = false;        // held with the node
        bool removed = false;       // dropped during an update
    };

    Entry* find(const Node* target) const;
    // Takes the entry's actions out so that they are destroyed after the bookkeeping is done.
    void clearEntry(Entry& entry, std::vector<std::shared_ptr<Action>>& doomed);
    void compact();
    // Drops a target from the look-up table, keeping its node for the next target.
    void forgetTarget(const Node* target);
    // Takes the entries marked removed out of the stepping order, keeping them for reuse.
    void dropRemovedEntries();

    std::vector<std::unique_ptr<Entry>> entries_;         // stepping order
    std::unordered_map<const Node*, Entry*> byTarget_;    // live entries only
    std::vector<std::shared_ptr<Action>> doomed_;         // removed mid-update, freed after it
    std::vector<std::shared_ptr<Action>> doomedFreeing_;  // the last update's doomed, freeing
    // Entries and look-up nodes of targets whose actions all ended, reused by the next targets,
    // so that a node starting actions again and again allocates no bookkeeping.
    std::vector<std::unique_ptr<Entry>> spareEntries_;
    std::vector<std::unordered_map<const Node*, Entry*>::node_type> spareKeys_;
    bool freeingDoomed_ = false;  // doomedFreeing_ is being emptied
    bool needsCompact_ = false;   // a slot or entry was dropped
    double time_ = 0.0;           // sum of frame deltas
    bool updating_ = false;       // inside update()
};

}  // namespace engine
