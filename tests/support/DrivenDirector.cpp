/*
 * Resets the shared director, puts it on the driven clock and runs an empty scene, whose frames a
 * test advances with step().
 */
#include "support/DrivenDirector.h"

namespace testsupport {

DrivenDirector::DrivenDirector() {
    engine::Director& d = engine::Director::getInstance();
    d.reset();
    d.getClock().setMode(engine::Clock::Mode::Driven);
    scene_ = engine::Scene::create();
    d.runWithScene(scene_);
}

DrivenDirector::~DrivenDirector() {
    // Gives up its own reference first, so it does not keep the scene alive through the reset.
    scene_.reset();
    engine::Director::getInstance().reset();
}

void DrivenDirector::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Director::getInstance().mainLoopStep();
    }
}

}  // namespace testsupport
