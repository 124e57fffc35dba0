#include "engine/render/GLView.h"

#include <SDL.h>
#include <epoxy/gl.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <string_view>

#include "engine/Log.h"

namespace engine {

namespace {

// libepoxy unloads the GL libraries it opened when the process exits, which unmaps Mesa's
// driver while its allocations are still referenced from the driver's own data: the leak
// checker of the sanitizer builds then reports them. Pinning the loaded libraries keeps them
// mapped until the very end; it changes nothing else.
void pinLoadedGLLibraries() {
#ifndef __EMSCRIPTEN__  // the browser's WebGL is no library of the process
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (path.find("/dri/") != std::string_view::npos ||
                path.find("libEGL") != std::string_view::npos ||
                path.find("libGL") != std::string_view::npos) {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

// libepoxy, resolving each GL function on its first call, first asks whether a GLX context is
// current, and looks for the GLX library to ask without loading it. Where no GLX library is
// loaded (an EGL context, as headless) it finds none and looks again for the next function:
// some 140 failed library lookups before the first frame, several milliseconds. With the
// library loaded once it is found at once, and it answers that no GLX context is current.
void loadGlxLibraryForEpoxy() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    static void* const library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    (void)library;
#endif
}

void requestContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

std::unique_ptr<GLView> GLView::create(const GLViewOptions& options) {
    std::unique_ptr<GLView> view(new GLView());
    loadGlxLibraryForEpoxy();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("GLView: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    view->videoInitialised_ = true;
    requestContextAttributes();

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.resizable && options.visible) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    view->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (view->window_ == nullptr) {
        logError(std::string("GLView: cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    view->context_ = SDL_GL_CreateContext(view->window_);
    if (view->context_ == nullptr) {
        logError(std::string("GLView: cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(view->window_, static_cast<SDL_GLContext>(view->context_));
    // A vsync refusal (common headless) is not an error: frames are then paced by the clock.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &view->stencilBits_);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    view->glVersion_ = version != nullptr ? version : "";
    if (view->stencilBits_ < 8) {
        logWarning("GLView: fewer than 8 stencil bits; nested clipping is limited");
    }
    pinLoadedGLLibraries();
    view->visible_ = options.visible;
    view->token_ = std::make_shared<const GLContextToken>();
    return view;
}

GLView::~GLView() {
    // Drop the token first so that nothing released during teardown reaches for this context.
    token_.reset();
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

PixelSize GLView::drawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

void GLView::makeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GLView::swapBuffers() {
    SDL_GL_SwapWindow(window_);
    // An offscreen surface has no display to throttle it: the software rasteriser would queue
    // frame after frame and hold their buffers (hundreds of megabytes over a long run).
    if (!visible_) glFinish();
}

}  // namespace engine
