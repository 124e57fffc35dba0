/*
 * Checks how nodes place, order, draw, tint and notify one another, and when their change counters
 * move. The placement cases sit in a table run through one parameterised test, while the counter
 * tests walk a local array of small changes in order, each step starting from the state the
 * earlier ones left. Tests that draw use a headless GL renderer, and those about running scenes
 * build a driven director first. The raw pointers that addChild returns own nothing: they hold
 * good only while the parent, or a shared pointer kept elsewhere, keeps the child alive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/DrivenDirector.h"
#include "support/HeadlessGL.h"

namespace {

using engine::AffineTransform;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// Quarter turns go through sine and cosine in floats, so a result that should be 0 comes out
// slightly off; comparisons allow a thousandth of a unit.
constexpr float kTol = 1e-3f;

// One row of the placement table: the settings given to a node, and one point seen both from
// inside the node and from its parent.
struct TransformCase {
    const char* name;   // what the case shows
    Vec2 position;      // node position in the parent
    Vec2 anchor;        // anchor point fraction
    Size size;          // content size
    float scaleX;       // horizontal scale
    float scaleY;       // vertical scale
    float rotation;     // degrees, clockwise
    // With this set the anchor no longer shifts the node, but it stays the pivot for scale and
    // rotation.
    bool ignoreAnchor;  // position places the corner
    Vec2 local;         // a point in node space
    Vec2 expected;      // the same point in parent space
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeTransform : public ::testing::TestWithParam<TransformCase> {};

// The expected points follow from taking the local point relative to the anchor, scaling, turning
// clockwise and adding the position. For the scaled and turned case, (10, 5) less the anchor (5,
// 5) is (5, 0), doubled in x is (10, 0), and a clockwise quarter turn makes it (0, -10). With an
// ignored anchor the pivot is offset from the position by the anchor: in the half turn it lies at
// (50, 50), so the corner (0, 0) lands on (100, 100).
TEST_P(NodeTransform, MapsNodePointIntoParent) {
    const TransformCase& c = GetParam();
    auto node = Node::create();
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    const Vec2 p = node->getNodeToParentTransform().apply(c.local);
    EXPECT_NEAR(p.x, c.expected.x, kTol) << c.name;
    EXPECT_NEAR(p.y, c.expected.y, kTol) << c.name;
}

// The generator at the end names cases by index, since GoogleTest allows only letters, digits and
// underscores in test names and the descriptions hold spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(TransformCase{"anchor centre puts the origin half a size down-left",
                                    {100, 200},
                                    {0.5f, 0.5f},
                                    {40, 20},
                                    1,
                                    1,
                                    0,
                                    false,
                                    {0, 0},
                                    {80, 190}},
                      TransformCase{"clockwise quarter turn sends +x to -y",
                                    {100, 200},
                                    {0.5f, 0.5f},
                                    {40, 20},
                                    1,
                                    1,
                                    90,
                                    false,
                                    {40, 10},
                                    {100, 180}},
                      TransformCase{"clockwise quarter turn sends +y to +x",
                                    {0, 0},
                                    {0, 0},
                                    {10, 10},
                                    1,
                                    1,
                                    90,
                                    false,
                                    {0, 10},
                                    {10, 0}},
                      TransformCase{"scale about a corner anchor",
                                    {10, 10},
                                    {0, 0},
                                    {10, 10},
                                    2,
                                    3,
                                    0,
                                    false,
                                    {5, 5},
                                    {20, 25}},
                      TransformCase{"scale then rotate about the centre",
                                    {0, 0},
                                    {0.5f, 0.5f},
                                    {10, 10},
                                    2,
                                    1,
                                    90,
                                    false,
                                    {10, 5},
                                    {0, -10}},
                      TransformCase{"ignored anchor: position is the corner",
                                    {30, 40},
                                    {0.5f, 0.5f},
                                    {100, 100},
                                    1,
                                    1,
                                    0,
                                    true,
                                    {0, 0},
                                    {30, 40}},
                      TransformCase{"ignored anchor still turns about the centre",
                                    {0, 0},
                                    {0.5f, 0.5f},
                                    {100, 100},
                                    1,
                                    1,
                                    180,
                                    true,
                                    {0, 0},
                                    {100, 100}}),
    [](const auto& info) { return std::to_string(info.index); });

// The quarter turn swaps the sides: a 40 by 20 node centred on (100, 200) covers 20 by 40, so its
// lower left corner is (100 - 10, 200 - 20) = (90, 180).
TEST(Node, BoundingBoxOfTurnedNodeIsAxisAligned) {
    auto node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 200);
    node->setRotation(90);
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 90, kTol);
    EXPECT_NEAR(box.origin.y, 180, kTol);
    EXPECT_NEAR(box.size.width, 20, kTol);
    EXPECT_NEAR(box.size.height, 40, kTol);
}

// Uses a parent that moves and scales and a child that turns, so that a conversion which skips a
// level or applies the two in the wrong order gives a different point.
TEST(Node, WorldAndNodeSpaceRoundTripThroughParents) {
    auto root = Node::create();
    root->setPosition(50, 60);
    root->setScale(2);
    auto* child = root->addChild(Node::create());
    child->setPosition(10, 0);
    child->setRotation(90);
    child->setContentSize({8, 4});
    child->setAnchorPoint({0.5f, 0.5f});

    // Child's anchor sits at (10, 0) in the root, i.e. (70, 60) in the world.
    const Vec2 world = child->convertToWorldSpaceAR({0, 0});
    EXPECT_NEAR(world.x, 70, kTol);
    EXPECT_NEAR(world.y, 60, kTol);
    // One unit along the child's x goes clockwise: down in the world, doubled by the root.
    const Vec2 along = child->convertToWorldSpaceAR({1, 0});
    EXPECT_NEAR(along.x, 70, kTol);
    EXPECT_NEAR(along.y, 58, kTol);

    // These two conversions measure from the node's lower left corner, not its anchor. Going out
    // and back must return the starting point whatever the transforms between are.
    const Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace({3, 1}));
    EXPECT_NEAR(back.x, 3, kTol);
    EXPECT_NEAR(back.y, 1, kTol);
    // The AR form measures from the anchor, so the world point where the anchor sits, (70, 60),
    // must come back as zero; measured from the corner it would be (4, 2).
    const Vec2 ar = child->convertToNodeSpaceAR({70, 60});
    EXPECT_NEAR(ar.x, 0, kTol);
    EXPECT_NEAR(ar.y, 0, kTol);
}

// A scale of zero gives a matrix with determinant zero, which has no inverse, and dividing by it
// would yield infinities or NaN. Only finiteness is asked for here; no particular point is
// promised.
TEST(Node, InvertOfCollapsedNodeStaysFinite) {
    auto node = Node::create();
    node->setScale(0);
    const Vec2 p = node->convertToNodeSpace({5, 5});
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_TRUE(std::isfinite(p.y));
}

TEST(Node, ChildrenSortByZThenArrival) {
    auto parent = Node::create();
    // Three z values with ties at 0 and 1: the ties are what show whether the sort keeps the order
    // of arrival.
    const std::vector<std::pair<int, const char*>> adds = {
        {1, "a"}, {0, "b"}, {1, "c"}, {-1, "d"}, {0, "e"}};
    for (const auto& [z, name] : adds) {
        parent->addChild(Node::create(), z, std::string(name));
    }
    // Sorted by hand because the test reads the child list directly, without a visit. By z the
    // groups are d, then b and e, then a and c, which spells dbeac.
    parent->sortAllChildren();
    std::string order;
    for (const auto& c : parent->getChildren()) {
        order += c->getName();
    }
    EXPECT_EQ(order, "dbeac");

    // Re-ordering counts as arriving anew among the equals of the new z.
    parent->getChildByName("a")->setLocalZOrder(0);
    // The round trip through 0 ends at the z it started from, yet a now counts as later than c, so
    // the last two letters swap.
    parent->getChildByName("a")->setLocalZOrder(1);
    parent->sortAllChildren();
    order.clear();
    for (const auto& c : parent->getChildren()) {
        order += c->getName();
    }
    EXPECT_EQ(order, "dbeca");

    // Arriving again does the same without leaving the z-order.
    parent->getChildByName("b")->arriveAgain();
    parent->sortAllChildren();
    order.clear();
    for (const auto& c : parent->getChildren()) {
        order += c->getName();
    }
    // Only b moves, behind e within z 0; the groups at -1 and 1 keep their order.
    EXPECT_EQ(order, "debca");
}

// Records the order in which nodes draw.
class RecordingNode : public Node {
public:
    // The log is borrowed, not owned, so the string must outlive the nodes' last draw. Several
    // nodes share one string, which is what turns separate draws into a single sequence.
    RecordingNode(std::string label, std::string* log) : label_(std::move(label)), log_(log) {}
    void draw(engine::Renderer&, const AffineTransform&) override { *log_ += label_; }

private:
    std::string label_;
    std::string* log_;
};

// Nothing sorts the children beforehand, so visit has to put them in order itself. The result is b
// at -1, then the parent, then c at 0 and a at 2; h is skipped at z 1, and its child x goes with
// it although x itself was never hidden.
TEST(Node, VisitDrawsNegativeZBeforeParentAndSkipsHidden) {
    TL_REQUIRE_GL(gl);
    std::string log;
    auto parent = std::make_shared<RecordingNode>("P", &log);
    parent->addChild(std::make_shared<RecordingNode>("a", &log), 2);
    parent->addChild(std::make_shared<RecordingNode>("b", &log), -1);
    parent->addChild(std::make_shared<RecordingNode>("c", &log), 0);
    auto* hidden = parent->addChild(std::make_shared<RecordingNode>("h", &log), 1);
    hidden->addChild(std::make_shared<RecordingNode>("x", &log));
    hidden->setVisible(false);
    parent->visit(gl->renderer(), AffineTransform::identity(), true);
    EXPECT_EQ(log, "bPca");
}

// The child is not touched between the visits, so its stored world transform can only become right
// if the parent's move reaches it: 100 + 5 = 105. getWorldTransform is read after a visit, since
// that is what refreshes it here.
TEST(Node, VisitRecomputesWorldTransformAfterMove) {
    TL_REQUIRE_GL(gl);
    auto parent = Node::create();
    auto* child = parent->addChild(Node::create());
    child->setPosition(5, 5);
    parent->visit(gl->renderer(), AffineTransform::identity(), false);
    EXPECT_NEAR(child->getWorldTransform().tx, 5, kTol);
    // Reading the local transform in between must not hide the change from the next visit.
    parent->setPosition(100, 0);
    (void)parent->getNodeToParentTransform();
    parent->visit(gl->renderer(), AffineTransform::identity(), false);
    EXPECT_NEAR(child->getWorldTransform().tx, 105, kTol);
}

// Displayed opacity is the node's own times the parent's displayed one over 255, but only where
// the parent cascades: 128 * 128 / 255 is about 64. Each level passes it on by its own switch, so
// the grandchild stays at 255 until the child cascades too, then gets 255 * 64 / 255 = 64.
TEST(Node, CascadingOpacityAndColour) {
    auto parent = Node::create();
    auto* child = parent->addChild(Node::create());
    auto* grandChild = child->addChild(Node::create());
    child->setOpacity(128);
    parent->setOpacity(128);
    // Opacities are set before cascading is enabled, so the next step also proves that turning the
    // switch on updates existing children without a new setOpacity.
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascade by default";

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 255) << "child does not pass it on";
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 0);

    // A child added under a cascading parent takes the parent's opacity at once.
    auto* late = parent->addChild(Node::create());
    EXPECT_EQ(late->getDisplayedOpacity(), 0);
    // The parent held the only reference, so late dangles from here on and must not be used again.
    late->removeFromParent();

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    // Colours multiply per channel: 128 * 255 / 255 = 128 for red, 255 * 0 / 255 = 0 for green and
    // 255 * 128 / 255 = 128 for blue.
    EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{128, 0, 128}));
}

TEST(Node, TagsNamesAndRemoval) {
    auto parent = Node::create();
    auto* a = parent->addChild(Node::create(), 0, 13);
    auto* b = parent->addChild(Node::create(), 0, std::string("marker"));
    EXPECT_EQ(parent->getChildByTag(13), a);
    EXPECT_EQ(parent->getChildByName("marker"), b);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    EXPECT_EQ(a->getParent(), parent.get());

    // The handle watches without owning. Since removal destroys the child, it is the one thing
    // that may still be asked about it; the raw pointer a may not.
    engine::Handle<Node> handle(a);
    parent->removeChildByTag(13);
    EXPECT_FALSE(handle) << "the parent held the last reference";
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // A null child is refused and returned as null, so the result of a factory that failed can be
    // passed straight to addChild and checked once afterwards.
    EXPECT_EQ(parent->addChild(std::shared_ptr<Node>()), nullptr) << "failed factory";
}

// Writes every notification it gets into a shared log.
class LifeNode : public Node {
public:
    // The log belongs to the test and is shared by the nodes, so their entries form one timeline;
    // it must live as long as a notification can still arrive.
    LifeNode(std::string label, std::vector<std::string>* log)
        : label_(std::move(label)), log_(log) {}
    // Each override calls the base first, which does the node's own bookkeeping and passes the
    // notice on, and logs afterwards.
    void onEnter() override {
        Node::onEnter();
        log_->push_back(label_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back(label_ + ":entered");
    }
    // Because the base runs before the log line, children that it notifies write their entry ahead
    // of the parent's; moving the push above the call would turn the expected order round.
    void onExitTransitionDidStart() override {
        Node::onExitTransitionDidStart();
        log_->push_back(label_ + ":leaving");
    }
    void onExit() override {
        Node::onExit();
        log_->push_back(label_ + ":exit");
    }

private:
    std::string label_;
    std::vector<std::string>* log_;
};

// A walk over the children that found something is only skipped while the version stands:
// each of these can change what it would find.
TEST(Node, ChildListVersionMovesWithEveryChangeAWalkCouldSee) {
    // The child at z 2 is alone at the top, while z 1 has two children. A newcomer at z 1 is
    // therefore out of place until the next sort.
    auto parent = Node::create();
    Node* a = parent->addChild(Node::create(), 1, 5);
    Node* b = parent->addChild(Node::create(), 1);
    Node* last = parent->addChild(Node::create(), 2);
    parent->sortAllChildren();
    // The order of the cases matters. The newcomer gives the first sort something to move;
    // arriving again needs a sort before the next one can find nothing to do; and the second
    // setTag(7) is a no-op only because the first came before it. The removals come late, since a
    // and b are not to be used once they have left.
    const struct {
        const char* what;
        std::function<void()> change;
        bool moves;
    } cases[] = {
        {"a child arrives", [&] { parent->addChild(Node::create(), 1); }, true},
        {"the children are sorted", [&] { parent->sortAllChildren(); }, true},
        {"the last child arrives again", [&] { last->arriveAgain(); }, true},
        {"the children, in that order already, are sorted", [&] { parent->sortAllChildren(); },
         false},
        {"a child is re-tagged", [&] { b->setTag(7); }, true},
        {"a child is given the tag it has", [&] { b->setTag(7); }, false},
        {"a child changes z-order", [&] { a->setLocalZOrder(3); }, true},
        {"a child moves", [&] { a->setPosition(4.0f, 5.0f); }, false},
        {"a child leaves", [&] { parent->removeChild(a); }, true},
        {"its grandchildren change", [&] { b->addChild(Node::create()); }, false},
        {"all children leave", [&] { parent->removeAllChildren(); }, true},
    };
    for (const auto& c : cases) {
        const std::uint64_t before = parent->getChildListVersion();
        c.change();
        // Only a difference is checked, not its size, so an operation is free to move the version
        // by more than one.
        EXPECT_EQ(parent->getChildListVersion() != before, c.moves) << c.what;
    }
}

// What a frame derived from nodes alone is only reused while their revisions and child list
// versions stand: each change that could alter a drawn picture moves one of them, and drawing or
// reading them, or setting what they already hold, does not (or nothing could ever be reused).
TEST(Node, RevisionsMoveWithEveryChangeADrawingCouldShow) {
    // Fetched directly and tested for null where it is needed, so that the cases without drawing
    // still run when there is no GL.
    testsupport::HeadlessGL* gl = testsupport::HeadlessGL::get();
    auto root = Node::create();
    Node* a = root->addChild(Node::create(), 1);
    auto* sprite = root->addChild(engine::Sprite::create(), 2);
    // The cases share two nodes and run in sequence, so one that expects no movement relies on the
    // values set before it. Setting the same tag twice, or the same position, is a no-op only on
    // the second call.
    const struct {
        const char* what;
        std::function<void()> change;
        bool moves;
    } cases[] = {
        {"a node moves", [&] { a->setPosition(4.0f, 5.0f); }, true},
        {"a node is put where it is", [&] { a->setPosition(4.0f, 5.0f); }, false},
        {"it is scaled, turned, shown, faded and tinted as it is",
         [&] {
             // These are the values a new node and sprite already hold. A setter that bumped the
             // revision without comparing first would fail here.
             a->setScale(1.0f);
             a->setRotation(0.0f);
             a->setVisible(true);
             a->setOpacity(255);
             a->setColor(engine::Color3B::white());
             sprite->setBlendMode(engine::BlendMode::Normal);
             sprite->setGrayscale(false);
         },
         false},
        {"its anchor changes",
         [&] {
             a->setAnchorPoint({0.0f, 1.0f});
         },
         true},
        {"it grows",
         [&] {
             a->setContentSize({3.0f, 2.0f});
         },
         true},
        {"it scales", [&] { a->setScaleX(2.0f); }, true},
        {"it turns", [&] { a->setRotation(30.0f); }, true},
        {"it hides", [&] { a->setVisible(false); }, true},
        {"it fades", [&] { a->setOpacity(100); }, true},
        {"it is tinted",
         [&] {
             a->setColor({10, 20, 30});
         },
         true},
        {"its opacity starts to cascade", [&] { a->setCascadeOpacityEnabled(true); }, true},
        {"it is re-tagged", [&] { a->setTag(9); }, true},
        {"it is given the tag it has", [&] { a->setTag(9); }, false},
        {"it changes z-order", [&] { a->setLocalZOrder(5); }, true},
        {"a child arrives", [&] { a->addChild(Node::create()); }, true},
        {"a sprite is flipped", [&] { sprite->setFlippedX(true); }, true},
        {"a sprite is given a picture",
         [&] { sprite->setSpriteFrame(std::shared_ptr<engine::SpriteFrame>()); }, true},
        {"a sprite blends otherwise", [&] { sprite->setBlendMode(engine::BlendMode::Additive); },
         true},
        {"the children are sorted into drawing order",
         [&] {
             // By now a has gone from z 1 to 5, past the sprite at 2, so root's list really
             // changes order. Sorting it here also leaves the later drawing cases nothing to sort,
             // which would otherwise move a version during the draw.
             root->sortAllChildren();
             a->sortAllChildren();
         },
         true},
        {"the last of a z-order arrives again, and the children are sorted",
         [&] {
             // a is already last, so its place stays the same; the counters must move all the
             // same.
             a->arriveAgain();
             root->sortAllChildren();
         },
         true},
        {"the nodes are read", [&] { (void)a->getNodeToWorldTransform(); }, false},
        {"the nodes are drawn",
         [&] {
             // Without GL this does nothing and the case passes trivially. Drawing may fill caches
             // inside the nodes, but that must not count as a change.
             if (gl != nullptr) (void)gl->drawFrame(*root);
         },
         false},
        {"the nodes are drawn again",
         [&] {
             if (gl != nullptr) (void)gl->drawFrame(*root);
         },
         false},
        {"a child leaves", [&] { a->removeAllChildren(); }, true},
    };
    // Collects six numbers, a revision and a child list version for each of the three nodes. A
    // case counts as moving if one of them differs, whichever node it belongs to.
    auto stamps = [&] {
        std::vector<std::uint64_t> all;
        // The casts give the braced list a single element type, which the range-for needs to
        // deduce it.
        for (const Node* n : {static_cast<const Node*>(root.get()), static_cast<const Node*>(a),
                              static_cast<const Node*>(sprite)}) {
            all.push_back(n->getRevision());
            all.push_back(n->getChildListVersion());
        }
        return all;
    };
    for (const auto& c : cases) {
        const std::vector<std::uint64_t> before = stamps();
        c.change();
        EXPECT_EQ(stamps() != before, c.moves) << c.what;
    }
}

// A parent learns that one of its children changed its look without visiting them: a change of
// a child moves the parent's children revision, a change of the parent itself or of a
// grandchild does not.
TEST(Node, ChildrenRevisionMovesWithTheChildrensLooks) {
    // Three levels are needed to show that the counter looks exactly one level down.
    auto parent = Node::create();
    Node* child = parent->addChild(Node::create(), 1);
    Node* grandchild = child->addChild(Node::create(), 1);
    const struct {
        const char* what;
        std::function<void()> change;
        bool moves;
    } cases[] = {
        {"a child moves", [&] { child->setPosition(1.0f, 2.0f); }, true},
        {"a child is put where it is", [&] { child->setPosition(1.0f, 2.0f); }, false},
        {"a child fades", [&] { child->setOpacity(10); }, true},
        {"a child is re-tagged", [&] { child->setTag(3); }, true},
        {"the parent moves", [&] { parent->setPosition(7.0f, 8.0f); }, false},
        {"a grandchild moves", [&] { grandchild->setPosition(3.0f, 4.0f); }, false},
        {"a child that left moves",
         [&] {
             // The parent holds the last reference, so without this copy the child would be
             // destroyed by the removal and the move after it would touch freed memory. The child
             // dies when the lambda ends, which is why this case has to stay last.
             auto kept = child->getShared();
             parent->removeChild(child);
             child->setPosition(9.0f, 9.0f);
         },
         false},
    };
    for (const auto& c : cases) {
        const std::uint64_t parentBefore = parent->getRevision();
        const std::uint64_t before = parent->getChildrenRevision();
        c.change();
        // The last case covers the removal as well as the later move: neither touches this
        // counter. A child leaving shows in the child list version instead.
        EXPECT_EQ(parent->getChildrenRevision() != before, c.moves) << c.what;
        // The parent's own revision has to stand still in the other cases, or a change in a child
        // could not be told from one in the parent. The string_view makes this a comparison of
        // text rather than of pointers.
        if (std::string_view(c.what) != "the parent moves") {
            EXPECT_EQ(parent->getRevision(), parentBefore) << c.what;
        }
    }
}

// The handle does not keep the node alive: resetting the one shared pointer destroys it, and the
// handle then reads as null instead of dangling. One built from a null pointer is empty from the
// start.
TEST(Node, HandleEmptiesWhenTheNodeGoes) {
    auto node = Node::create();
    engine::Handle<Node> handle(node.get());
    EXPECT_EQ(handle.get(), node.get());
    node.reset();
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_FALSE(engine::Handle<Node>(static_cast<Node*>(nullptr)));
}

// The scene is already running, so addChild itself delivers both entering notices, to the parent
// and later to the child. On removal each leaving step reaches the child before the parent logs
// it, and both nodes are told they are leaving before either exits.
TEST(Node, NotificationsReachChildrenAddedToARunningParent) {
    testsupport::DrivenDirector env;
    std::vector<std::string> log;
    auto* parent = env.scene().addChild(std::make_shared<LifeNode>("p", &log));
    EXPECT_TRUE(parent->isRunning());
    auto* child = parent->addChild(std::make_shared<LifeNode>("c", &log));
    EXPECT_TRUE(child->isRunning());
    // This drops the last reference to the parent and with it the child, so only the log may be
    // looked at afterwards.
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"p:enter", "p:entered", "c:enter", "c:entered",
                                             "c:leaving", "p:leaving", "c:exit", "p:exit"}));
}

// A node made but never added has no scene and gets no notices; belonging to one comes from the
// chain of parents.
TEST(Node, NodeOutsideTheSceneIsNotRunning) {
    testsupport::DrivenDirector env;
    auto loose = Node::create();
    EXPECT_FALSE(loose->isRunning());
    EXPECT_EQ(loose->getScene(), nullptr);
    auto* inScene = env.scene().addChild(Node::create());
    EXPECT_EQ(inScene->getScene(), &env.scene());
}

}  // namespace
