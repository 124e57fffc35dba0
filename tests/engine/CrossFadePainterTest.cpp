#include <gtest/gtest.h>

#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/TransitionCrossFade.h"
#include "engine/render/CrossFadePainter.h"
#include "support/HeadlessGL.h"

namespace {

using testsupport::pixelAt;

std::shared_ptr<engine::Scene> flatScene(engine::Color4B color) {
    auto scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(color, testsupport::HeadlessGL::kWidth,
                                               testsupport::HeadlessGL::kHeight));
    return scene;
}

TEST(CrossFadePainter, BlendsTheOutgoingSceneOverTheIncomingOneByProgress) {
    TL_REQUIRE_GL(gl);
    struct Case {
        float elapsed;  // of a 1 s fade
        int red;        // outgoing share
        int green;      // incoming share
        int drawCalls;  // at full opacity both go straight onto the screen (merged); blended,
                        // the outgoing scene into a target, the incoming one, the target over it
    };
    for (const Case c : {Case{0.0f, 255, 0, 1}, Case{0.25f, 191, 64, 3}, Case{0.5f, 128, 128, 3}}) {
        auto fade = engine::TransitionCrossFade::create(1.0f, flatScene({0, 255, 0, 255}));
        fade->setOutScene(flatScene({255, 0, 0, 255}));
        fade->onEnter();
        fade->update(c.elapsed);
        const auto p = pixelAt(gl->drawFrame(*fade), 32, 32);
        EXPECT_NEAR(p.r, c.red, 2) << c.elapsed;
        EXPECT_NEAR(p.g, c.green, 2) << c.elapsed;
        EXPECT_EQ(gl->renderer().lastFrameStats().drawCalls, c.drawCalls) << c.elapsed;
        fade->complete();
    }
}

TEST(CrossFadePainter, FadesTheOutgoingSceneOutAsOnePicture) {
    TL_REQUIRE_GL(gl);
    // Blue covers red in the outgoing scene: halfway through, red must not show through blue,
    // as it would if each of the scene's layers faded on its own.
    auto out = flatScene({255, 0, 0, 255});
    out->addChild(engine::LayerColor::create({0, 0, 255, 255}, testsupport::HeadlessGL::kWidth,
                                             testsupport::HeadlessGL::kHeight));
    auto fade = engine::TransitionCrossFade::create(1.0f, flatScene({0, 255, 0, 255}));
    fade->setOutScene(out);
    fade->onEnter();
    fade->update(0.5f);
    const auto p = pixelAt(gl->drawFrame(*fade), 32, 32);
    EXPECT_NEAR(p.r, 0, 1);
    EXPECT_NEAR(p.g, 128, 2);
    EXPECT_NEAR(p.b, 128, 2);
    fade->complete();
}

}  // namespace
