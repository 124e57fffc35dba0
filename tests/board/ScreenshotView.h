#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"

namespace testsupport {

// One hidden 540 x 960 window for a test executable's screenshots: the cached textures live
// in its context, so every test of the executable draws through the same one.
struct ScreenshotView {
    std::unique_ptr<engine::GLView> view;        // null when no GL ES 3 context can be made
    std::unique_ptr<engine::Renderer> renderer;  // draws into view

    static ScreenshotView& get() {
        static ScreenshotView shared;
        if (!shared.view) {
            engine::GLViewOptions options;
            options.visible = false;
            options.vsync = false;
            options.width = 540;
            options.height = 960;
            shared.view = engine::GLView::create(options);
            if (shared.view) shared.renderer = engine::Renderer::create(*shared.view);
        }
        return shared;
    }

    // <build>/screenshots/<name>, made if missing: where a person looks at the pictures.
    static std::filesystem::path folder(const char* name) {
        const char* binary = std::getenv("TANGLOOM_BINARY_DIR");
        const auto dir = std::filesystem::path(binary ? binary : ".") / "screenshots" / name;
        std::filesystem::create_directories(dir);
        return dir;
    }
};

}  // namespace testsupport
