/*
 * Keeps a tree of nodes, where a parent owns its children through shared pointers and a child
 * points back with a raw pointer. Geometry setters only mark transforms as out of date; visit
 * later rebuilds what is needed, sorts the children and draws them around their parent. Displayed
 * opacity and colour work the other way and are pushed down the tree as soon as they change.
 * Entering and leaving the running state travels through the tree over copies of the child lists,
 * since handlers may change those lists. Actions and timed callbacks live in the Director's
 * managers, filed under the node's address.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <deque>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
namespace {

// Lower z-order draws first, and equal z-orders fall back on arrival. Siblings take their arrival
// numbers from one counter in the parent, so two of them do not tie.
bool drawsBefore(const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b,
                 std::uint64_t arrivalA, std::uint64_t arrivalB) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    }
    return arrivalA < arrivalB;
}

// Scales one byte by another, with 255 standing for one; adding 127 before the division rounds to
// the nearest value. For 150 and 200: 30000 + 127 = 30127, divided by 255 gives 118 (the exact
// value is 117.6). A factor of 255 returns the other value unchanged. The product is formed in
// unsigned, as it does not fit a byte.
uint8_t multiplyOpacity(uint8_t own, uint8_t parent) {
    return static_cast<uint8_t>((static_cast<unsigned>(own) * parent + 127u) / 255u);
}

// Works per channel, so a white parent leaves the child's own colour unchanged.
Color3B multiplyColor(Color3B own, Color3B parent) {
    return {multiplyOpacity(own.r, parent.r), multiplyOpacity(own.g, parent.g),
            multiplyOpacity(own.b, parent.b)};
}

}  // namespace

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing of ours, but they must not point back at a dead parent.
    for (const auto& child : children_) {
        child->parent_ = nullptr;
    }
    // The managers file their entries under this address. Anything left there would refer to a
    // dead node, or to a new node later allocated at the same place.
    Director& director = Director::getInstance();
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
}

// --- geometry ---------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    if (position_ == position) {
        return;
    }
    position_ = position;
    markTransformDirty();
}

void Node::setPosition3D(Vec3 position) {
    // setPosition may return early when x and y are unchanged, but the depth is stored either way.
    // Depth takes no part in the 2D transform, so it marks nothing dirty.
    setPosition(position.xy());
    positionZ_ = position.z;
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchorPoint_ == anchor) {
        return;
    }
    anchorPoint_ = anchor;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchorPointForPosition_ == ignore) {
        return;
    }
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    if (contentSize_ == size) {
        return;
    }
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    if (scaleX_ == scaleX) {
        return;
    }
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    if (scaleY_ == scaleY) {
        return;
    }
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (rotation_ == degrees) {
        return;
    }
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (visible_ == visible) {
        return;
    }
    visible_ = visible;
    noteChange();
}

bool Node::isVisibleInHierarchy() const {
    // Starts at the node itself and stops at the first hidden ancestor. It says nothing about
    // whether the tree is on screen: a detached visible node also gives true.
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->visible_) {
            return false;
        }
    }
    return true;
}

// --- colour and opacity -----------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    if (opacity_ != opacity) {
        opacity_ = opacity;
        noteChange();
    }
    // The parent's displayed value is used, not its own, because it already contains the
    // ancestors' share. Own 128 under a displayed 128 shows as 64. Without a cascading parent the
    // factor is 255, which leaves the own value.
    const bool inherit = parent_ != nullptr && parent_->cascadeOpacity_;
    updateDisplayedOpacity(inherit ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = multiplyOpacity(opacity_, parentOpacity);
    // The descent ends at a node that does not cascade: its children were computed with 255 and do
    // not depend on this value.
    if (cascadeOpacity_) {
        for (const auto& child : children_) {
            child->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) {
        return;
    }
    cascadeOpacity_ = enabled;
    noteChange();
    // Switching off hands the children 255, which takes this node's share out of their displayed
    // values again; switching on multiplies it back in. This node's own displayed opacity stays
    // the same.
    const uint8_t passed = enabled ? displayedOpacity_ : 255;
    for (const auto& child : children_) {
        child->updateDisplayedOpacity(passed);
    }
}

void Node::setColor(Color3B color) {
    if (!(color_ == color)) {
        color_ = color;
        noteChange();
    }
    // Same scheme as setOpacity, with white as the neutral factor.
    const bool inherit = parent_ != nullptr && parent_->cascadeColor_;
    updateDisplayedColor(inherit ? parent_->displayedColor_ : Color3B::white());
}

void Node::updateDisplayedColor(Color3B parentColor) {
    displayedColor_ = multiplyColor(color_, parentColor);
    if (cascadeColor_) {
        for (const auto& child : children_) {
            child->updateDisplayedColor(displayedColor_);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) {
        return;
    }
    cascadeColor_ = enabled;
    noteChange();
    // White removes this node's tint from the children when the cascade is switched off.
    const Color3B passed = enabled ? displayedColor_ : Color3B::white();
    for (const auto& child : children_) {
        child->updateDisplayedColor(passed);
    }
}

// --- tree -------------------------------------------------------------------------------

bool Node::addChildNode(std::shared_ptr<Node> child, int localZOrder, int tag) {
    if (child == nullptr) {
        logWarning("Node::addChild: null child ignored");
        return false;
    }
    // The child must be detached before it is added here. Asserts vanish in builds with NDEBUG, so
    // callers have to keep this rule themselves.
    assert(child->parent_ == nullptr && "a node has one parent");
    assert(child.get() != this);
    // The shared pointer is moved into children_ below, so the rest of the method works through
    // this raw pointer.
    Node* raw = child.get();
    raw->parent_ = this;
    raw->localZOrder_ = localZOrder;
    raw->orderOfArrival_ = nextArrival_++;
    // With kInvalidTag the child keeps the tag it already had.
    if (tag != kInvalidTag) {
        raw->tag_ = tag;
    }
    // The cached world transform was computed under another parent or none, so the next visit must
    // rebuild it even if this node has not moved.
    raw->worldDirty_ = true;
    children_.push_back(std::move(child));
    childrenNeedSort_ = true;
    noteChildListChange();
    // Done before onEnter, so that the child's handlers already see the inherited opacity and
    // colour.
    raw->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    raw->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    if (running_) {
        // The child's onEnter may remove it from this node, which could release the last reference
        // while the method is still using it.
        const std::shared_ptr<Node> keep = raw->shared_from_this();
        raw->onEnter();
        // A child added after the parent's transition ended has missed that notification and gets
        // it here. The other two tests skip a child that its own onEnter removed or stopped.
        if (transitionFinished_ && raw->parent_ == this && raw->running_) {
            raw->onEnterTransitionDidFinish();
        }
    }
    return true;
}

// The index must be valid. Exit handlers and clean-up run while parent_ is still set, and the link
// is cut only afterwards. Without cleanup, the node's actions and callbacks stay registered,
// paused by onExit, and resume when it enters again.
void Node::detachChild(std::size_t index, bool cleanup) {
    // Kept alive here so that exit handlers and clean-up run on a whole node.
    const std::shared_ptr<Node> child = children_[index];
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The exit handlers may have re-ordered or removed siblings; find the child again.
    const auto it = std::find(children_.begin(), children_.end(), child);
    // Not found means that a handler already removed the child; that inner call has done the
    // unlinking, so nothing is left to do.
    if (it != children_.end()) {
        child->parent_ = nullptr;
        // With no parent to inherit from, the displayed values fall back to the child's own.
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::white());
        children_.erase(it);
        noteChildListChange();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    // Only a direct child is accepted; a deeper descendant is ignored just like null.
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren(bool cleanup) {
    // Taken out first: exit handlers may add or remove children meanwhile.
    std::vector<std::shared_ptr<Node>> old = std::move(children_);
    children_.clear();
    noteChildListChange();
    for (const auto& child : old) {
        // The child still names this node as its parent here, though it is no longer in children_.
        // A handler that calls removeFromParent therefore finds nothing to remove and does no harm
        // to the loop.
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->parent_ = nullptr;
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::white());
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_ != nullptr) {
        // The parent may hold the last reference; it must not vanish while we unwind.
        const std::shared_ptr<Node> self = shared_from_this();
        parent_->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only. With duplicate tags the first in the current list order wins,
    // and sorting can change which one that is.
    for (const auto& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

Scene* Node::getScene() {
    Node* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    // Null when the topmost node is not a Scene, as in a tree not yet attached to one. A scene
    // asked for its own scene returns itself.
    return dynamic_cast<Scene*>(root);
}

void Node::setLocalZOrder(int z) {
    if (localZOrder_ == z) {
        return;
    }
    localZOrder_ = z;
    noteChange();
    // A re-ordered node goes last among its new equals, as if it had just arrived.
    arriveAgain();
}

void Node::arriveAgain() {
    if (parent_ == nullptr) {
        return;
    }
    // A fresh number from the parent's counter is higher than those its siblings hold. With
    // arrivals 0, 1, 2 and the counter at 3, the node numbered 0 becomes 3 and draws after the
    // other two if their z-orders are equal.
    orderOfArrival_ = parent_->nextArrival_++;
    parent_->childrenNeedSort_ = true;
    parent_->noteChildListChange();
}

// Sorting waits until visit needs the order, so many additions or z-order changes between two
// frames cost one sort.
void Node::sortAllChildren() {
    if (!childrenNeedSort_) {
        return;
    }
    childrenNeedSort_ = false;
    const auto inOrder = [](const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) {
        return drawsBefore(a, b, a->orderOfArrival_, b->orderOfArrival_);
    };
    // Children that arrived again where they already stood (the last of their z-order) leave
    // the order as it was: a walk over it finds what it found before.
    if (std::is_sorted(children_.begin(), children_.end(), inOrder)) {
        return;
    }
    // std::sort does not preserve the order of equal elements, but distinct arrival numbers leave
    // no equals, so the result is fully determined.
    std::sort(children_.begin(), children_.end(), inOrder);
    noteChildListChange();
}

// --- transforms -------------------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
    // The cached matrix is valid until a geometry setter marks it dirty, so a node at rest costs
    // no trigonometry.
    if (!transformDirty_) {
        return localTransform_;
    }
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    // Here the position means the unscaled, unrotated bottom-left corner. Adding the anchor
    // offsets its subtraction below: position 10 and anchor 50 give origin 60, and at scale 1 tx =
    // 60 - 50 = 10. Scaling and rotation still happen about the anchor.
    if (ignoreAnchorPointForPosition_) {
        origin += anchor;
    }
    // Scale, then rotate (clockwise), about the anchor; then move the anchor to the position.
    float cs = 1.0f;
    float sn = 0.0f;
    if (rotation_ != 0.0f) {
        const float r = degreesToRadians(rotation_);
        cs = std::cos(r);
        sn = std::sin(r);
    }
    // The signs make positive angles turn clockwise with y up: at 90 degrees the direction (1, 0)
    // maps to (0, -1), so right becomes down.
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    // Chosen so that the anchor lands exactly on origin. With scale 2, anchor (50, 25) and origin
    // (100, 100), the translation is (0, 50), and the anchor maps to (2·50 + 0, 2·25 + 50) = (100,
    // 100).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    localTransform_ = t;
    transformDirty_ = false;
    return localTransform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    // Multiplied up through the ancestors rather than read from worldTransform_, which is
    // refreshed only by visit and may be behind after a move. The order matters: the node's own
    // map applies first, then each parent's in turn.
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        t = concat(t, p->getNodeToParentTransform());
    }
    return t;
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's coordinates. For a rotated node it is the upright box around the
    // turned rectangle, hence larger than the content size, and children are not counted.
    return getNodeToParentTransform().applyRect(
        Rect{0.0f, 0.0f, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // The subtraction moves the zero point from the node's bottom-left corner to its anchor;
    // convertToWorldSpaceAR adds the anchor back before mapping.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- drawing ----------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!visible_) {
        return;
    }
    // A move of an ancestor changes this node's place as well, so either flag forces the world
    // transform to be rebuilt, and the result is passed on to the children.
    const bool dirty = parentDirty || worldDirty_;
    if (dirty) {
        worldTransform_ = concat(getNodeToParentTransform(), parentTransform);
        worldDirty_ = false;
    }
    // Must come before the split is taken, which relies on the children being in z-order.
    sortAllChildren();
    const std::size_t split = firstNonNegativeChild();
    // Children with a negative z-order are drawn before the node and so lie behind it; those from
    // zero upward are drawn on top.
    visitChildren(renderer, 0, split, dirty);
    draw(renderer, worldTransform_);
    visitChildren(renderer, split, children_.size(), dirty);
}

void Node::visitChildren(Renderer& renderer, std::size_t from, std::size_t to, bool dirty) {
    // The second bound is checked on each step, in case the list becomes shorter while children
    // are being visited.
    for (std::size_t i = from; i < to && i < children_.size(); ++i) {
        Node& child = *children_[i];
        if (!drawsChild(child)) {
            // Left out while this node moved: its world transform is recomputed when it is
            // drawn again.
            if (dirty) child.worldDirty_ = true;
            continue;
        }
        child.visit(renderer, worldTransform_, dirty);
    }
}

std::size_t Node::firstNonNegativeChild() const {
    // Correct only on a sorted list, as it stops at the first z-order that is not negative.
    // Z-orders -2, -1, 0, 3 give 2; an empty list gives 0.
    std::size_t i = 0;
    while (i < children_.size() && children_[i]->localZOrder_ < 0) {
        ++i;
    }
    return i;
}

// A plain node shows nothing itself and only groups its children; visible node types override
// this.
void Node::draw(Renderer&, const AffineTransform&) {}

// --- life cycle -------------------------------------------------------------------------

namespace {
// The copies of child lists that the notifications below are walking, one per depth of the
// walk. They keep their room, so that putting up or taking down a tree the game has put up and
// taken down before allocates nothing. A deque: a deeper walk adding a depth moves no list that
// a shallower walk holds.
struct ChildListCopies {
    std::deque<std::vector<std::shared_ptr<Node>>> byDepth;
    // Number of lists in use by the walks now under way; the next walk takes the list at this
    // index.
    std::size_t depth = 0;
};
thread_local ChildListCopies t_childListCopies;

// The notifications walk a copy of the child list: handlers may add or remove children, and the
// copy keeps every child it names alive until the walk is over.
template <class F>
void forEachChild(const std::vector<std::shared_ptr<Node>>& children, F&& f) {
    // Leaves return before taking a depth, so they need no list.
    if (children.empty()) return;
    ChildListCopies& copies = t_childListCopies;
    // Grows only when a walk goes deeper than any earlier one on this thread.
    if (copies.depth == copies.byDepth.size()) copies.byDepth.emplace_back();
    std::vector<std::shared_ptr<Node>>& copy = copies.byDepth[copies.depth];
    copy.assign(children.begin(), children.end());
    // Raised before the handlers run, so that a nested walk uses the next list and does not
    // overwrite the one being iterated.
    ++copies.depth;
    for (const std::shared_ptr<Node>& child : copy) {
        f(*child);
    }
    // Releasing the children may end some of them, and an ending may walk again: one depth
    // further down, since this depth stays taken until its list is empty.
    copy.clear();
    --copies.depth;
}
}  // namespace

void Node::onEnter() {
    // Reset first, so that a child added while entering is not told early that the transition has
    // finished; it hears so with the others later.
    transitionFinished_ = false;
    running_ = true;
    forEachChild(children_, [this](Node& child) {
        // An earlier handler may have moved this child elsewhere, or addChildNode may already have
        // entered it because running_ is set above. The test prevents entering it twice.
        if (child.parent_ == this && !child.running_) {
            child.onEnter();
        }
    });
    // The node's own actions and callbacks resume only after its children have entered.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk: a child added by a handler is not in the copy, and addChildNode
    // notifies it instead because of this flag.
    transitionFinished_ = true;
    forEachChild(children_, [this](Node& child) {
        if (child.parent_ == this && child.running_) {
            child.onEnterTransitionDidFinish();
        }
    });
}

void Node::onExitTransitionDidStart() {
    forEachChild(children_, [this](Node& child) {
        if (child.parent_ == this) {
            child.onExitTransitionDidStart();
        }
    });
}

void Node::onExit() {
    // Pausing keeps actions and callbacks registered, so a node removed without cleanup can carry
    // on from onEnter's resume.
    pause();
    running_ = false;
    forEachChild(children_, [this](Node& child) {
        if (child.parent_ == this && child.running_) {
            child.onExit();
        }
    });
}

// Drops the actions, callbacks and listeners of the whole subtree for good, unlike onExit, which
// only pauses. The tree itself and the running state stay as they are.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    forEachChild(children_, [](Node& child) { child.cleanup(); });
}

// --- actions ----------------------------------------------------------------------------

Action* Node::runAction(std::shared_ptr<Action> action) {
    if (action == nullptr) {
        logWarning("Node::runAction: null action ignored");
        return nullptr;
    }
    // Taken before the move hands over ownership. The caller gets a pointer that owns nothing and
    // must not be used once the action has been released.
    Action* raw = action.get();
    Director::getInstance().getActionManager().addAction(std::move(action), this, paused_);
    return raw;
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance().getActionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- scheduling -------------------------------------------------------------------------

std::weak_ptr<const void> Node::guard() const {
    // Lets a callback's holder check whether the node still exists without keeping it alive. It is
    // empty for a node not owned by a shared_ptr, which includes the time inside its constructor.
    return std::weak_ptr<const void>(weak_from_this());
}

void Node::scheduleUpdate() {
    // The lambda holds a bare this, so the guard travels with it. Passing paused_ hands over the
    // node's current state, for callbacks registered while it is paused.
    Director::getInstance().getScheduler().scheduleUpdate([this](float dt) { update(dt); }, this,
                                                          guard(), paused_);
}

void Node::unscheduleUpdate() {
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    std::string key) {
    Director::getInstance().getScheduler().schedule(std::move(fn), this, guard(), interval, repeat,
                                                    delay, paused_, std::move(key));
}

void Node::unschedule(std::string_view key) {
    Director::getInstance().getScheduler().unschedule(key, this);
}

bool Node::isScheduled(std::string_view key) const {
    return Director::getInstance().getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

void Node::pause() {
    // A flag, not a count: one resume undoes any number of pauses. Only this node is affected;
    // children are paused in onExit because each runs its own.
    paused_ = true;
    Director& director = Director::getInstance();
    director.getActionManager().pauseTarget(this);
    director.getScheduler().pauseTarget(this);
}

void Node::resume() {
    // onEnter also comes through here, so a pause made before the node enters does not outlast
    // entering.
    paused_ = false;
    Director& director = Director::getInstance();
    director.getActionManager().resumeTarget(this);
    director.getScheduler().resumeTarget(this);
}

}  // namespace engine
