#pragma once

#include <memory>

#include "engine/Director.h"
#include "engine/Scene.h"

namespace testsupport {

// Puts the director on the driven clock with a fresh running scene, and clears it all again
// afterwards, so every test starts from nothing. Frames are exactly 1/60 s.
class DrivenDirector {
public:
    DrivenDirector();
    ~DrivenDirector();
    DrivenDirector(const DrivenDirector&) = delete;
    DrivenDirector& operator=(const DrivenDirector&) = delete;

    engine::Director& director() { return engine::Director::getInstance(); }
    engine::Scene& scene() { return *scene_; }
    // Steps whole frames of the frame loop.
    void step(int frames = 1);

private:
    std::shared_ptr<engine::Scene> scene_;  // the running scene
};

}  // namespace testsupport
