#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

// Exists exactly as long as one GL context. GL objects remember the token of the context they
// were made in and release their names only while it is still alive, so a texture that outlives
// the window (held by a cache, say) is destroyed without touching a dead context.
class GLContextToken {};

// Size of a drawable surface in physical pixels.
struct PixelSize {
    int width = 0;   // pixels across
    int height = 0;  // pixels down
};

// What the host asks of the window and its context.
struct GLViewOptions {
    std::string title = "Tangloom";  // window title
    int width = 540;                 // window width in screen pixels
    int height = 960;                // window height in screen pixels
    bool visible = true;    // false: a hidden window, also used headless (offscreen driver)
    bool resizable = true;  // whether the user may resize a visible window
    bool vsync = true;      // wait for the display's refresh on swap
};

// An SDL window with an OpenGL ES 3.0 context (RGBA8, depth 24, stencil 8). The same code runs
// in a desktop window and headless under the offscreen video driver with Mesa's EGL.
class GLView {
public:
    // Null (with the reason logged) when the video subsystem or the context cannot be made.
    static std::unique_ptr<GLView> create(const GLViewOptions& options);
    ~GLView();
    GLView(const GLView&) = delete;
    GLView& operator=(const GLView&) = delete;

    SDL_Window* window() const { return window_; }
    PixelSize drawableSize() const;
    void makeCurrent();
    void swapBuffers();
    int stencilBits() const { return stencilBits_; }
    const std::string& glVersion() const { return glVersion_; }
    const std::shared_ptr<const GLContextToken>& contextToken() const { return token_; }

private:
    GLView() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInitialised_ = false;
    int stencilBits_ = 0;
    bool visible_ = true;  // a window on a display, not an offscreen surface
    std::string glVersion_;
    std::shared_ptr<const GLContextToken> token_;
};

}  // namespace engine
