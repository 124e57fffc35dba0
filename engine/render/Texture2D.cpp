#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include "engine/render/GLView.h"

namespace engine {

namespace {

struct GLFormat {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

GLFormat glFormatFor(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGB565:
            return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case PixelFormat::RGBA4444:
            return {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case PixelFormat::RGBA8888:
            break;
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::create(const Image& image, PixelFormat format) {
    return create(packForUpload(image, format));
}

std::shared_ptr<Texture2D> Texture2D::create(TexturePixels pixels) {
    std::shared_ptr<Texture2D> texture(new Texture2D());
    texture->setPixels(std::move(pixels));
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::adoptGLTexture(
    unsigned name, int width, int height, const std::shared_ptr<const GLContextToken>& context,
    bool flippedY) {
    std::shared_ptr<Texture2D> texture(new Texture2D());
    texture->name_ = name;
    texture->width_ = width;
    texture->height_ = height;
    texture->flippedY_ = flippedY;
    texture->context_ = context;
    return texture;
}

Texture2D::~Texture2D() {
    release();
}

void Texture2D::release() {
    if (name_ != 0 && !context_.expired()) {
        const GLuint name = name_;
        glDeleteTextures(1, &name);
    }
    name_ = 0;
    allocatedSize_ = false;
}

void Texture2D::setPixels(TexturePixels pixels) {
    width_ = pixels.width;
    height_ = pixels.height;
    format_ = pixels.format;
    pixels_ = std::move(pixels);
    pending_ = true;
}

unsigned Texture2D::glName(const std::shared_ptr<const GLContextToken>& context) {
    if (name_ != 0 && context_.lock() != context) {
        // Made in a context that is gone: its name means nothing in this one.
        name_ = 0;
        allocatedSize_ = false;
    }
    if (name_ == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        name_ = name;
        context_ = context;
        glBindTexture(GL_TEXTURE_2D, name_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (pending_) {
        glBindTexture(GL_TEXTURE_2D, name_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLFormat gl = glFormatFor(format_);
        const void* data = pixels_.bytes.empty() ? nullptr : pixels_.bytes.data();
        // A label whose text changes keeps its size most of the time: reuse the storage.
        if (allocatedSize_ && allocatedWidth_ == width_ && allocatedHeight_ == height_ &&
            allocatedFormat_ == format_) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, gl.format, gl.type, data);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.internalFormat), width_, height_,
                         0, gl.format, gl.type, data);
            allocatedSize_ = true;
            allocatedWidth_ = width_;
            allocatedHeight_ = height_;
            allocatedFormat_ = format_;
        }
        // The GPU holds the only copy from here on; big sheets would otherwise live twice.
        pixels_ = TexturePixels{};
        pending_ = false;
    }
    return name_;
}

}  // namespace engine
