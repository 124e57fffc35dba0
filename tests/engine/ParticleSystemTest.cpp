/*
 * Checks reading particle settings from a map or file, and emission, colouring and removal of a
 * running system. Systems are built in code with a small texture, added to a driven scene and
 * stepped at 60 frames a second, so particle counts follow from rate and time. The file tests
 * write their own input to a temporary directory and raise the log threshold while they provoke
 * failures, putting it back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureCache.h"
#include "engine/render/Texture2D.h"
#include "support/DrivenDirector.h"
#include "support/HeadlessGL.h"
#include "support/TempDir.h"

namespace {

using engine::ParticleSystem;

// Plain white, so that a tint multiplied with it comes out unchanged and a drawn pixel shows the
// particle's own colour.
std::shared_ptr<engine::Texture2D> dot() {
    return engine::Texture2D::create(
        testsupport::makeImage(4, 4,
                               [](int, int) {
                                   return testsupport::Rgba{255, 255, 255, 255};
                               }),
        engine::PixelFormat::RGBA8888);
}

// Mixes integers, doubles, a flag and a string, as the values of such a file come in several
// types. Keys left out keep the defaults of the config, which the green channel stands for.
TEST(ParticleSystem, ReadsTheGravityKeysOfAParticleFile) {
    engine::ValueMap map;
    map["maxParticles"] = 50;
    map["duration"] = -1.0;
    map["particleLifespan"] = 0.8;
    map["angle"] = 90.0;
    map["gravityx"] = 1.5;
    map["gravityy"] = -20.0;
    map["startColorRed"] = 0.5;
    map["startColorVarianceAlpha"] = 0.25;
    map["finishParticleSize"] = -1.0;
    map["blendAdditive"] = true;
    map["textureFileName"] = std::string("particle/spark.png");
    const auto c = engine::ParticleConfig::fromValueMap(map);
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.lifespan, 0.8f);
    EXPECT_FLOAT_EQ(c.gravity.x, 1.5f);
    EXPECT_FLOAT_EQ(c.gravity.y, -20.0f);
    EXPECT_FLOAT_EQ(c.startColor.r, 0.5f);
    EXPECT_FLOAT_EQ(c.startColor.g, 1.0f);  // absent: default
    EXPECT_FLOAT_EQ(c.startColorVariance.a, 0.25f);
    EXPECT_TRUE(c.blendAdditive);
    EXPECT_EQ(c.textureFileName, "particle/spark.png");
}

TEST(ParticleSystem, EmitsOnTheDrivenClockStopsAfterItsDurationAndRemovesItself) {
    testsupport::DrivenDirector director;
    engine::ParticleConfig config;
    config.maxParticles = 100;
    config.emissionRate = 60;  // one a frame
    config.lifespan = 0.5f;
    config.duration = 0.25f;
    config.speed = 120;
    config.angle = 0;
    auto made = ParticleSystem::create(config, dot());
    // Must be set for the last check: the system takes itself out of the scene once it has stopped
    // and its particles are gone.
    made->setAutoRemoveOnFinish(true);
    made->setPosition(100, 100);
    ParticleSystem* system = director.scene().addChild(made);
    director.step(15);  // 0.25 s: emission ends
    EXPECT_FALSE(system->isActive());
    const int emitted = system->getParticleCount();
    // 15 steps at one particle a frame give 15 at most; the lower bound leaves room for rounding
    // in the summed frame times. None has died yet, since each lives for 30 steps.
    EXPECT_GE(emitted, 13);
    EXPECT_LE(emitted, 15);
    director.step(1);
    EXPECT_LE(system->getParticleCount(), emitted);
    director.step(30);  // every particle has lived its 0.5 s
    // Asks the scene rather than the system, because system dangles once it has removed itself.
    EXPECT_EQ(director.scene().getChildrenCount(), 0u);
}

TEST(ParticleSystem, ColoursSetByTheGameApplyToNewParticlesAndResetStartsAfresh) {
    testsupport::DrivenDirector director;
    TL_REQUIRE_GL(gl);
    engine::ParticleConfig config;
    config.maxParticles = 20;
    config.emissionRate = 60;
    // Far longer than the test runs, so no particle dies and the counts depend on emission alone.
    config.lifespan = 10;
    config.startSize = 8;
    auto made = ParticleSystem::create(config, dot());
    // Start and end colour are the same, so the age of a particle does not alter the pixel. They
    // are set before the first step because only particles emitted later take them.
    made->setStartColor({0.9f, 0.81f, 0.16f, 1.0f});
    made->setEndColor({0.9f, 0.81f, 0.16f, 1.0f});
    made->setPosition(32, 32);
    ParticleSystem* system = director.scene().addChild(made);
    director.step(3);
    // Two after three steps: the count trails the frames by one here.
    EXPECT_EQ(system->getParticleCount(), 2);
    const auto p = testsupport::pixelAt(gl->drawFrame(*system), 32, 32);
    // The channels times 255: 0.9 gives 229.5, 0.81 gives 206.6 and 0.16 gives 40.8, with a margin
    // of 2 for rounding on the way to the frame.
    EXPECT_NEAR(p.r, 230, 2);
    EXPECT_NEAR(p.g, 207, 2);
    EXPECT_NEAR(p.b, 41, 2);
    EXPECT_EQ(gl->renderer().lastFrameStats().drawCalls, 1);
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0);
    // Emission is stopped after the reset, so the zero that follows five more steps shows that
    // nothing new is born.
    system->stopSystem();
    director.step(5);
    EXPECT_EQ(system->getParticleCount(), 0);
}

// A particle file is read once a run: an emitter made after the file changed on disk still
// has what the first read found, while a file that could not be read is tried again.
TEST(ParticleSystem, AParticleFileIsReadOnce) {
    const auto path = testsupport::tempDir() / "read_once_particle.plist";
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before it is loaded.
    auto write = [&](int maxParticles) {
        std::ofstream(path) << R"(<?xml version="1.0"?><plist version="1.0"><dict>
            <key>maxParticles</key><integer>)"
                            << maxParticles << R"(</integer></dict></plist>)";
    };
    // A file left by an earlier run would let the first load succeed, and its content would then
    // be the one remembered.
    std::filesystem::remove(path);
    engine::setLogThreshold(engine::LogLevel::Error);
    EXPECT_FALSE(ParticleSystem::loadConfig(path.string()).has_value());
    engine::setLogThreshold(engine::LogLevel::Info);
    write(7);
    const auto first = ParticleSystem::loadConfig(path.string());
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->maxParticles, 7);
    write(9);
    const auto second = ParticleSystem::loadConfig(path.string());
    ASSERT_TRUE(second.has_value());
    // The file now says 9, but the config kept from the first successful read is returned. The
    // failed attempt before it was not kept, or the read of 7 would have failed as well.
    EXPECT_EQ(second->maxParticles, 7);
}

// Both ways of failing end in a null pointer: a readable file whose texture cannot be found, and a
// path with no file at all.
TEST(ParticleSystem, AFileWithoutItsTextureGivesNoSystem) {
    const auto path = testsupport::tempDir() / "broken_particle.plist";
    std::ofstream(path) << R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>textureFileName</key><string>particle/none.png</string></dict></plist>)";
    engine::setLogThreshold(engine::LogLevel::Error);
    EXPECT_EQ(ParticleSystem::create(path.string()), nullptr);
    EXPECT_EQ(ParticleSystem::create("/nonexistent/particle.plist"), nullptr);
    engine::setLogThreshold(engine::LogLevel::Info);
}

}  // namespace
