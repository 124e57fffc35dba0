#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/BoardSession.h"
#include "board/ScreenshotView.h"
#include "engine/Director.h"
#include "engine/render/Renderer.h"
#include "support/SceneBounds.h"

// A board session drawn into the shared hidden view, with pictures written under
// <build>/screenshots/<folder> for a person to look at. Skips when no GL ES 3 context exists.
class BoardScreenshotFixture : public ::testing::Test {
protected:
    explicit BoardScreenshotFixture(const char* folderName) : folderName_(folderName) {}

    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        renderer = testsupport::ScreenshotView::get().renderer.get();
        if (!renderer) GTEST_SKIP() << "no OpenGL ES 3 context";
        engine::Director::getInstance().setFrameSize(540, 960);
        engine::Director::getInstance().setRenderer(renderer);
        folder = testsupport::ScreenshotView::folder(folderName_);
    }
    void TearDown() override { engine::Director::getInstance().setRenderer(nullptr); }

    // Draws one more frame and writes it; checks the frame is not blank and the screen laid out.
    void shoot(const std::string& name) {
        session.step();
        const std::string path = (folder / (name + ".png")).string();
        ASSERT_TRUE(renderer->saveScreenshot(path)) << path;
        EXPECT_GT(renderer->lastFrameStats().quads, 20) << name;
        // What has come to rest stands inside the screen, and no two buttons share a spot.
        for (const std::string& problem :
             scenebounds::runningSceneProblems([&] { session.step(); }))
            ADD_FAILURE() << name << ": " << problem;
    }

    BoardSession session;
    engine::Renderer* renderer = nullptr;  // the shared view's
    std::filesystem::path folder;          // where the pictures go

private:
    const char* folderName_;  // the folder under <build>/screenshots
};
