#pragma once

#include <memory>

#include "engine/Scene.h"

namespace engine {

// A scene that hands over from the running scene to a new one over a duration. The outgoing
// scene gets onExitTransitionDidStart when it starts and onExit when it ends; the incoming one
// gets onEnter when it starts and onEnterTransitionDidFinish when it ends. Touches are not
// delivered meanwhile. The director fills in the outgoing scene when the transition starts.
class TransitionScene : public Scene {
public:
    TransitionScene(float duration, std::shared_ptr<Scene> incoming);

    bool isTransition() const override { return true; }
    void appendDrawnScenes(std::vector<Node*>& roots) override;

    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    // 0 at the start, 1 at the end.
    float getProgress() const;

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               bool parentDirty) override;

    // Director's side: the scene being left, set before onEnter (null: nothing was running).
    void setOutScene(std::shared_ptr<Scene> out);
    std::shared_ptr<Scene> takeInScene() { return in_; }
    // Ends the hand-over: the outgoing scene exits, the incoming one finishes entering.
    void complete();

protected:
    // Draws both scenes; the default shows the outgoing one, then the incoming one.
    virtual void drawTransition(Renderer& renderer, const AffineTransform& parentTransform,
                                bool parentDirty);

private:
    float duration_;                // seconds
    double elapsed_ = 0.0;          // seconds since the start
    std::shared_ptr<Scene> in_;     // scene being entered
    std::shared_ptr<Scene> out_;    // scene being left
    bool finishRequested_ = false;  // the director has been asked to switch to in_
    bool completed_ = false;        // complete() ran
};

}  // namespace engine
