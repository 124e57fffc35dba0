#include "support/SceneBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TransitionScene.h"
#include "engine/ui/Button.h"

namespace scenebounds {
namespace {

const char* kindOf(const engine::Node& node) {
    if (dynamic_cast<const engine::Button*>(&node)) return "button";
    if (dynamic_cast<const engine::Label*>(&node)) return "label";
    if (dynamic_cast<const engine::Sprite*>(&node) ||
        dynamic_cast<const engine::Scale9Sprite*>(&node))
        return "picture";
    return nullptr;
}

// What the node paints in its own space: a sprite only its frame's trimmed rectangle (sheets
// cut away transparent borders, which a player does not see), anything else its content.
engine::Rect paintedBox(const engine::Node& node) {
    const engine::Size s = node.getContentSize();
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    if (!sprite || !sprite->getSpriteFrame() || dynamic_cast<const engine::Button*>(&node))
        return {0, 0, s.width, s.height};
    const engine::SpriteFrame& frame = *sprite->getSpriteFrame();
    const engine::Size original = frame.getOriginalSize();
    const engine::Size trimmed = frame.getRect().size;
    if (original.width <= 0 || original.height <= 0) return {0, 0, s.width, s.height};
    // The content may be the frame's size scaled (a stretched frame): scale the trim along.
    const float sx = s.width / original.width, sy = s.height / original.height;
    const engine::Vec2 centre{s.width / 2 + frame.getOffset().x * sx,
                              s.height / 2 + frame.getOffset().y * sy};
    return {centre.x - trimmed.width * sx / 2, centre.y - trimmed.height * sy / 2,
            trimmed.width * sx, trimmed.height * sy};
}

engine::Rect worldBox(const engine::Node& node) {
    return node.getNodeToWorldTransform().applyRect(paintedBox(node));
}

bool outside(const engine::Rect& box, const engine::Rect& visible) {
    return box.getMaxX() <= visible.getMinX() || box.getMinX() >= visible.getMaxX() ||
           box.getMaxY() <= visible.getMinY() || box.getMinY() >= visible.getMaxY();
}

bool coversScreen(const engine::Rect& box, const engine::Rect& visible) {
    return box.getMinX() <= visible.getMinX() && box.getMaxX() >= visible.getMaxX() &&
           box.getMinY() <= visible.getMinY() && box.getMaxY() >= visible.getMaxY();
}

void visit(const engine::Node& node, const std::string& path, const engine::Rect& visible,
           bool insideLayer, std::vector<Element>& out) {
    if (!node.isVisible()) return;
    // A transparent node hides its subtree only when it passes its opacity on.
    if (node.getDisplayedOpacity() == 0 && node.isCascadeOpacityEnabled()) return;
    const bool layer = dynamic_cast<const engine::Layer*>(&node) != nullptr;
    if (layer && insideLayer &&
        coversScreen(node.getNodeToWorldTransform().applyRect(
                         {0, 0, node.getContentSize().width, node.getContentSize().height}),
                     visible)) {
        // A dialog, an overlay or a shield: touches reach it before what was drawn earlier.
        for (Element& e : out) e.touchable = false;
    }
    // Drawing order, which is also the order touches see things in (reversed): children
    // below zero, the node, the rest; equal orders keep the order they were added in.
    const auto& children = node.getChildren();
    std::vector<std::size_t> order(children.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return children[a]->getLocalZOrder() < children[b]->getLocalZOrder();
    });
    // A child is named by its drawing order and its place among the siblings of that order,
    // so that art added at another order on some shapes leaves the other names alone.
    auto visitChild = [&](std::size_t i) {
        const int z = children[i]->getLocalZOrder();
        int place = 0;
        for (std::size_t j = 0; j < i; ++j) place += children[j]->getLocalZOrder() == z;
        visit(*children[i], path + "/" + std::to_string(z) + "." + std::to_string(place), visible,
              insideLayer || layer, out);
    };
    std::size_t next = 0;
    for (; next < order.size() && children[order[next]]->getLocalZOrder() < 0; ++next)
        visitChild(order[next]);
    const char* kind = kindOf(node);
    if (kind && node.getDisplayedOpacity() > 0) {
        Element e;
        e.path = path + ":" + kind;
        e.kind = kind;
        e.box = worldBox(node);
        e.placed = node.getNodeToWorldTransform().applyRect(
            {0, 0, node.getContentSize().width, node.getContentSize().height});
        if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
            e.text = label->getString();
            const engine::Node* parent = node.getParent();
            if (parent && kindOf(*parent) && !dynamic_cast<const engine::Label*>(parent)) {
                e.framed = true;
                e.frame = worldBox(*parent);
            }
        }
        const auto* button = dynamic_cast<const engine::Button*>(&node);
        const bool band = e.kind == "picture" && (e.box.size.width >= visible.size.width ||
                                                  e.box.size.height >= visible.size.height);
        // A node running actions of its own is animated (a pointing hand, a pulse).
        const bool animated = node.getNumberOfRunningActions() > 0;
        e.held = !band && !animated && !outside(e.box, visible) && e.box.size.width > 0 &&
                 e.box.size.height > 0;
        e.touchable = e.held && button && button->isEnabled() && button->isTouchEnabled();
        out.push_back(std::move(e));
    }
    for (; next < order.size(); ++next) visitChild(order[next]);
}

std::string describe(const Element& e) {
    char box[96];
    std::snprintf(box, sizeof box, " [%.1f %.1f %.1f x %.1f]", e.box.origin.x, e.box.origin.y,
                  e.box.size.width, e.box.size.height);
    return e.path + (e.text.empty() ? "" : " \"" + e.text + "\"") + box;
}

}  // namespace

std::vector<Element> walk(const engine::Node& root, const engine::Rect& visible) {
    std::vector<Element> out;
    visit(root, "", visible, false, out);
    return out;
}

std::vector<std::string> problems(const std::vector<Element>& elements, const engine::Rect& visible,
                                  float margin) {
    std::vector<std::string> out;
    const float tolerance = 0.01f;  // float noise of the transforms
    for (const Element& e : elements) {
        if (!e.held) continue;
        // What paints keeps the margin; a button's touch area only has to be on the screen.
        const float m = e.kind == "button" ? 0.0f : margin;
        // A side lying exactly on an edge is a tab fixed to that edge.
        auto keeps = [&](float gap) { return gap >= m - tolerance || std::abs(gap) <= tolerance; };
        const bool inside = keeps(e.box.getMinX() - visible.getMinX()) &&
                            keeps(visible.getMaxX() - e.box.getMaxX()) &&
                            keeps(e.box.getMinY() - visible.getMinY()) &&
                            keeps(visible.getMaxY() - e.box.getMaxY());
        if (!inside) out.push_back("off the edge: " + describe(e));
        if (e.framed && (e.box.getMinX() < e.frame.getMinX() - tolerance ||
                         e.box.getMaxX() > e.frame.getMaxX() + tolerance))
            out.push_back("wider than what it sits on: " + describe(e));
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i].touchable) continue;
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            if (!elements[j].touchable) continue;
            const engine::Rect& a = elements[i].box;
            const engine::Rect& b = elements[j].box;
            const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
            const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
            if (w > tolerance && h > tolerance)
                out.push_back("buttons overlap: " + describe(elements[i]) + " and " +
                              describe(elements[j]));
        }
    }
    return out;
}

void dropMoving(std::vector<Element>& now, const std::vector<Element>& later) {
    std::map<std::string, engine::Rect> placed;
    for (const Element& e : later) placed[e.path] = e.placed;
    for (Element& e : now) {
        const auto it = placed.find(e.path);
        if (it == placed.end()) continue;
        const engine::Rect& r = it->second;
        const bool moved = std::abs(r.origin.x - e.placed.origin.x) > 0.01f ||
                           std::abs(r.origin.y - e.placed.origin.y) > 0.01f ||
                           std::abs(r.size.width - e.placed.size.width) > 0.01f ||
                           std::abs(r.size.height - e.placed.size.height) > 0.01f;
        if (moved) e.held = e.touchable = false;
    }
}

std::vector<Element> walkRunningScene(const std::function<void()>& stepFrame) {
    auto read = [] {
        const engine::Director& director = engine::Director::getInstance();
        const engine::Scene* scene = director.getRunningScene();
        if (scene && scene->isTransition())
            scene = static_cast<const engine::TransitionScene*>(scene)->getInScene();
        const engine::Rect visible{director.getVisibleOrigin(), director.getVisibleSize()};
        return scene ? walk(*scene, visible) : std::vector<Element>{};
    };
    std::vector<Element> now = read();
    stepFrame();
    dropMoving(now, read());
    return now;
}

std::vector<std::string> runningSceneProblems(const std::function<void()>& stepFrame,
                                              float margin) {
    const engine::Director& director = engine::Director::getInstance();
    const engine::Rect visible{director.getVisibleOrigin(), director.getVisibleSize()};
    return problems(walkRunningScene(stepFrame), visible, margin);
}

}  // namespace scenebounds
