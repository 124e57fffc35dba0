#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Action;
class Renderer;
class Scene;

// Tag of a node or action that carries none.
constexpr int kInvalidTag = -1;
// Repeat count of a scheduled callback that runs until it is unscheduled.
constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

// The element of the scene tree. Held by std::shared_ptr; a parent owns its children.
// Positions are in the parent's space, y up; the node's own origin is the bottom-left corner
// of its content; rotation is in degrees, clockwise positive.
class Node : public std::enable_shared_from_this<Node> {
public:
    static std::shared_ptr<Node> create();

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- geometry -----------------------------------------------------------------------
    virtual void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // The depth coordinate is kept for code that moves nodes in 3D terms; drawing ignores it.
    void setPosition3D(Vec3 position);
    Vec3 getPosition3D() const { return {position_, positionZ_}; }
    void setPositionZ(float z) { positionZ_ = z; }
    float getPositionZ() const { return positionZ_; }

    // Anchor point as a fraction of the content size: (0.5, 0.5) is the centre.
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    // When set, the position places the bottom-left corner rather than the anchor (layers,
    // scenes); rotation and scale still turn about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The X scale; meaningful as "the" scale when both axes agree.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Visible itself and through every ancestor.
    bool isVisibleInHierarchy() const;

    // --- colour and opacity -------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // The opacity drawn: the own opacity times the displayed opacity of a cascading parent.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // Called by the parent when its displayed opacity changes; overridable for subclasses that
    // cache derived colours.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    virtual void setColor(Color3B color);
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const { return displayedColor_; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedColor(Color3B parentColor);

    // --- identity -----------------------------------------------------------------------
    void setTag(int tag) {
        if (tag_ == tag) return;
        tag_ = tag;
        noteChange();
        if (parent_ != nullptr) parent_->noteChildListChange();
    }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

    // --- tree ---------------------------------------------------------------------------
    // Adds a child and returns it as a plain pointer for the caller to keep. A null child
    // (a factory that failed) is logged and ignored; the result is then null.
    template <class T>
    T* addChild(std::shared_ptr<T> child, int localZOrder = 0, int tag = kInvalidTag) {
        T* raw = child.get();
        return addChildNode(std::move(child), localZOrder, tag) ? raw : nullptr;
    }
    template <class T>
    T* addChild(std::shared_ptr<T> child, int localZOrder, std::string name) {
        T* raw = child.get();
        if (!addChildNode(std::move(child), localZOrder, kInvalidTag)) return nullptr;
        raw->setName(std::move(name));
        return raw;
    }
    // Removal stops the child's actions, callbacks and listeners when cleanup is set.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);

    Node* getParent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    // The scene this node is in, or null.
    Scene* getScene();

    // Drawing order among siblings: lower first; equal z keep the order they arrived in.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Rank among the siblings that share the z-order: later arrivals draw later.
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }
    // Sorts the children into drawing order (done lazily by visit).
    void sortAllChildren();
    // Changes whenever a child arrives or leaves, the children are sorted into another order, or
    // a child's tag, z-order or order of arrival changes: what a walk over the children derived
    // from those is still right while this stays the same.
    std::uint64_t getChildListVersion() const { return childListVersion_; }
    // Makes the node draw after every sibling of its z-order, as if it had just been added.
    void arriveAgain();
    // Changes whenever the node's own look does: its place, anchor, size, scale, rotation,
    // visibility, opacity, colour, cascading, tag or z-order, and a sprite's picture, flips,
    // blending or shader. Setting a value the node already holds changes nothing. Whatever was
    // made from those alone is still right while this stays the same.
    std::uint64_t getRevision() const { return revision_; }
    // Changes whenever the revision of one of the children does: with the child list version,
    // whatever was made from the children's looks is still right while both stay the same, and
    // a frame in which neither moved can leave it be without visiting a child.
    std::uint64_t getChildrenRevision() const { return childrenRevision_; }

    std::shared_ptr<Node> getShared() { return shared_from_this(); }

    // --- transforms ---------------------------------------------------------------------
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return invert(getNodeToParentTransform()); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return invert(getNodeToWorldTransform()); }
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same, with node coordinates measured from the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;

    // --- drawing ------------------------------------------------------------------------
    // Draws the subtree: children with negative z, then the node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       bool parentDirty);
    virtual void draw(Renderer& renderer, const AffineTransform& worldTransform);
    // The world transform from the last visit.
    const AffineTransform& getWorldTransform() const { return worldTransform_; }
    // Makes the next visit compute the world transform afresh: for a node that is also drawn
    // elsewhere (a clip's stencil), whose cached one then describes that other place.
    void markWorldTransformStale() { worldDirty_ = true; }

    // --- life cycle ---------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, scheduled callbacks and listeners of the whole subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions ------------------------------------------------------------------------
    Action* runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduling ---------------------------------------------------------------------
    // Per-frame update(dt) while the node runs and is not paused.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // fn(dt) every interval seconds (0: every frame), repeat + 1 times (kRepeatForever: until
    // unscheduled), the first time after delay.
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  std::string key);
    void schedule(std::function<void(float)> fn, float interval, std::string key) {
        schedule(std::move(fn), interval, kRepeatForever, 0.0f, std::move(key));
    }
    void scheduleOnce(std::function<void(float)> fn, float delay, std::string key) {
        schedule(std::move(fn), 0.0f, 0, delay, std::move(key));
    }
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    // Cancels every callback, the per-frame update included.
    void unscheduleAllCallbacks();

    // Pauses and resumes the node's actions, callbacks and listeners (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

protected:
    // The local transform must be rebuilt and the next visit must recompute the world one.
    void markTransformDirty() {
        transformDirty_ = true;
        worldDirty_ = true;
        noteChange();
    }
    // A change of the node's own look (see getRevision), made by a subclass.
    void noteChange() {
        ++revision_;
        if (parent_ != nullptr) ++parent_->childrenRevision_;
    }
    bool isTransitionFinished() const { return transitionFinished_; }
    // Visits children[from, to) of the sorted child list, those drawsChild() lets through.
    void visitChildren(Renderer& renderer, std::size_t from, std::size_t to, bool dirty);
    // Whether a visit draws `child` this frame; a container whose children lie partly out of
    // sight (pages off the screen) leaves those out. Everything is drawn unless overridden.
    virtual bool drawsChild(const Node& /*child*/) const { return true; }
    // Index of the first child with non-negative z (children must be sorted).
    std::size_t firstNonNegativeChild() const;

private:
    bool addChildNode(std::shared_ptr<Node> child, int localZOrder, int tag);
    void detachChild(std::size_t index, bool cleanup);
    std::weak_ptr<const void> guard() const;
    void noteChildListChange() { ++childListVersion_; }

    // What a frame's logic reads and writes (the look, the identity, the place among the
    // siblings) comes first, packed, and the rest after it: a board walks and restyles some
    // hundred nodes a frame, and after the driver's drawing has gone through the caches each
    // line of a node costs a trip to memory.
    Vec2 position_;                              // in parent space
    Vec2 anchorPoint_;                           // fraction of the content size
    Size contentSize_;                           // untransformed extent
    float scaleX_ = 1.0f;                        // horizontal scale
    float scaleY_ = 1.0f;                        // vertical scale
    float rotation_ = 0.0f;                      // degrees, clockwise positive
    int tag_ = kInvalidTag;                      // caller's marker
    std::uint64_t revision_ = 0;                 // see getRevision
    int localZOrder_ = 0;                        // drawing order among siblings
    uint8_t opacity_ = 255;                      // own opacity
    uint8_t displayedOpacity_ = 255;             // own times a cascading parent's
    bool visible_ = true;                        // drawn and touchable
    bool cascadeOpacity_ = false;                // children inherit the displayed opacity
    Color3B color_;                              // own tint
    Color3B displayedColor_;                     // own times a cascading parent's
    bool cascadeColor_ = false;                  // children inherit the displayed colour
    bool ignoreAnchorPointForPosition_ = false;  // position places the bottom-left corner
    mutable bool transformDirty_ = true;         // localTransform_ must be rebuilt
    bool worldDirty_ = true;                     // the next visit recomputes worldTransform_
    bool childrenNeedSort_ = false;              // a child was added or re-ordered
    bool running_ = false;                       // between onEnter and onExit
    bool transitionFinished_ = false;            // onEnterTransitionDidFinish arrived
    bool paused_ = true;                         // actions and callbacks held (until onEnter)
    std::uint64_t orderOfArrival_ = 0;           // tie-break among equal z, set by the parent
    Node* parent_ = nullptr;                     // owner in the tree, null at the root
    std::uint64_t childListVersion_ = 0;         // see getChildListVersion
    std::uint64_t childrenRevision_ = 0;         // see getChildrenRevision

    float positionZ_ = 0.0f;                       // depth kept for 3D-style moves
    std::uint64_t nextArrival_ = 1;                // counter for this node's children
    std::vector<std::shared_ptr<Node>> children_;  // owned children
    std::string name_;                             // caller's marker
    mutable AffineTransform localTransform_;       // node to parent, cached
    AffineTransform worldTransform_;               // node to world from the last visit
};

}  // namespace engine
