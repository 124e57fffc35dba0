/*
 * Deletes the framebuffer and renderbuffer only while the context token lives, since their names
 * mean nothing in another context.
 */
#include "engine/render/RenderTarget.h"

#include <epoxy/gl.h>

namespace engine {

RenderTarget::~RenderTarget() {
    if (context_.expired()) {
        return;
    }
    if (framebuffer_ != 0) {
        const GLuint name = framebuffer_;
        glDeleteFramebuffers(1, &name);
    }
    if (depthStencil_ != 0) {
        const GLuint name = depthStencil_;
        glDeleteRenderbuffers(1, &name);
    }
}

}  // namespace engine
