#pragma once

#include <memory>

#include "engine/Node.h"

namespace engine {

// Shows its children only where its stencil node draws (or, inverted, only where it does not).
// Stencil texels with alpha <= the alpha threshold do not count; the default threshold of 1
// counts every texel the stencil draws, transparent ones included. The stencil is drawn with
// the clipping node's transform and is never seen itself. It may also sit elsewhere in the
// tree (a box used as its own clip shape) or be one of the clipping node's children.
class ClippingNode : public Node {
public:
    static std::shared_ptr<ClippingNode> create();
    static std::shared_ptr<ClippingNode> create(std::shared_ptr<Node> stencil);

    void setStencil(std::shared_ptr<Node> stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               bool parentDirty) override;

    // A stencil with no parent of its own runs (its actions play) while the clip runs.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

private:
    bool ownsStencilLifecycle() const;

    std::shared_ptr<Node> stencil_;  // the clip's shape
    bool inverted_ = false;          // show outside the shape instead
    float alphaThreshold_ = 1.0f;    // texels at or below it do not shape the clip (1: all do)
};

}  // namespace engine
