/*
 * Draws a node's children through a clip shaped by a stencil node, bracketing the stencil pass and
 * the content pass between pushClip and popClip on the renderer. Enter, exit and cleanup calls are
 * forwarded to the stencil only while it has no parent, a test made afresh at each call.
 */
#include "engine/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<ClippingNode> ClippingNode::create() {
    return std::make_shared<ClippingNode>();
}

std::shared_ptr<ClippingNode> ClippingNode::create(std::shared_ptr<Node> stencil) {
    auto clip = std::make_shared<ClippingNode>();
    clip->setStencil(std::move(stencil));
    return clip;
}

bool ClippingNode::ownsStencilLifecycle() const {
    return stencil_ != nullptr && stencil_->getParent() == nullptr;
}

void ClippingNode::setStencil(std::shared_ptr<Node> stencil) {
    // Setting the same stencil again must not exit and re-enter it.
    if (stencil == stencil_) {
        return;
    }
    // Runs before the assignment below, because the ownership test and both exit calls read
    // stencil_.
    if (ownsStencilLifecycle() && stencil_->isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = std::move(stencil);
    // A clip already running has had its own onEnter, so the new stencil is entered here.
    if (ownsStencilLifecycle() && isRunning() && !stencil_->isRunning()) {
        stencil_->onEnter();
        // During a transition this call is left to onEnterTransitionDidFinish, which forwards it
        // later.
        if (isTransitionFinished()) {
            stencil_->onEnterTransitionDidFinish();
        }
    }
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform,
                         bool parentDirty) {
    if (!isVisible()) {
        return;
    }
    if (stencil_ == nullptr || !stencil_->isVisible()) {
        // Nothing marks the clip: an inverted clip shows everything, a plain one nothing.
        if (inverted_) {
            Node::visit(renderer, parentTransform, parentDirty);
        }
        return;
    }
    // On false the children draw unclipped, and popClip is not called.
    if (!renderer.pushClip(alphaThreshold_, inverted_)) {
        Node::visit(renderer, parentTransform, parentDirty);
        return;
    }
    // The stencil is placed like a child: with plain translations, a clip at x 100 under a parent
    // at x 20 gives it origin 120.
    const AffineTransform world = concat(getNodeToParentTransform(), parentTransform);
    // Always recomputed: the stencil may be placed elsewhere in the tree as well.
    stencil_->visit(renderer, world, true);
    if (stencil_->getParent() != nullptr && stencil_->getParent() != this) {
        // Its cached world transform now describes the clip's placement: its own parent's
        // next visit places it afresh.
        stencil_->markWorldTransformStale();
    }
    renderer.beginClipContent();
    Node::visit(renderer, parentTransform, parentDirty);
    renderer.popClip();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (ownsStencilLifecycle()) {
        stencil_->onEnter();
    }
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (ownsStencilLifecycle()) {
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExitTransitionDidStart() {
    // Exit calls reach the stencil before the node, the reverse of entering.
    if (ownsStencilLifecycle()) {
        stencil_->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (ownsStencilLifecycle() && stencil_->isRunning()) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (ownsStencilLifecycle()) {
        stencil_->cleanup();
    }
    Node::cleanup();
}

}  // namespace engine
