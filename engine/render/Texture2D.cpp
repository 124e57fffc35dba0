#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>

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
            // Leaves the switch for the shared return below, which also serves a value outside the
            // enum.
            break;
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::create(const Image& image, PixelFormat format) {
    return create(packForUpload(image, format));
}

std::shared_ptr<Texture2D> Texture2D::create(TexturePixels pixels) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Texture2D> texture(new Texture2D());
    texture->setPixels(std::move(pixels));
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::adoptGLTexture(
    unsigned name, int width, int height, const std::shared_ptr<const GLContextToken>& context,
    bool flippedY) {
    std::shared_ptr<Texture2D> texture(new Texture2D());
    // The wrapper owns the name from here on and deletes it in release(). Nothing is pending, so
    // glName() returns the name without uploading.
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
    // A name can only be deleted in its own context. Once the token has expired there is nothing
    // left to delete, and the name is just forgotten.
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
    // A picture that was only partly sent is given up, and the new one starts at its top row. The
    // allocated size is left alone so that uploadRows() can tell whether the storage still fits.
    uploadedRows_ = 0;
}

TexturePixels Texture2D::takePixelStorage() {
    keepsStorage_ = true;
    TexturePixels storage = std::move(pixels_);
    storage.bytes.clear();
    pixels_ = TexturePixels{};
    return storage;
}

void Texture2D::ensureName(const std::shared_ptr<const GLContextToken>& context) {
    if (name_ != 0 && context_.lock() != context) {
        // Made in a context that is gone: its name means nothing in this one, and rows sent
        // there are not here.
        name_ = 0;
        allocatedSize_ = false;
        uploadedRows_ = 0;
    }
    if (name_ != 0) {
        return;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    name_ = name;
    context_ = context;
    glBindTexture(GL_TEXTURE_2D, name_);
    // GL's default minifying filter expects mipmaps, and none are made here: without this line the
    // texture would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

unsigned Texture2D::glName(const std::shared_ptr<const GLContextToken>& context) {
    ensureName(context);
    if (pending_) {
        // Drawn before its last row is in: the rest goes now, since a frame must show the
        // whole picture.
        uploadRows(context, SIZE_MAX);
    }
    return name_;
}

std::size_t Texture2D::uploadRows(const std::shared_ptr<const GLContextToken>& context,
                                  std::size_t byteBudget) {
    ensureName(context);
    if (!pending_) {
        return 0;
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLFormat gl = glFormatFor(format_);
    const std::size_t rowBytes =
        static_cast<std::size_t>(width_) * static_cast<std::size_t>(bytesPerPixel(format_));
    const bool hasBytes = !pixels_.bytes.empty() && rowBytes > 0 && height_ > 0;
    const int rowsLeft = hasBytes ? height_ - uploadedRows_ : 0;
    const int rows = hasBytes ? static_cast<int>(std::clamp<std::size_t>(
                                    byteBudget / rowBytes, 1, static_cast<std::size_t>(rowsLeft)))
                              : 0;
    const std::uint8_t* band =
        hasBytes ? pixels_.bytes.data() + static_cast<std::size_t>(uploadedRows_) * rowBytes
                 : nullptr;
    // A label whose text changes keeps its size most of the time: reuse the storage.
    const bool storageFits = allocatedSize_ && allocatedWidth_ == width_ &&
                             allocatedHeight_ == height_ && allocatedFormat_ == format_;
    if (!storageFits && rows == rowsLeft) {
        // All of it in one go: allocation and pixels in one call, as the driver likes best.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.internalFormat), width_, height_, 0,
                     gl.format, gl.type, band);
    } else {
        if (!storageFits) {
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.internalFormat), width_, height_,
                         0, gl.format, gl.type, nullptr);
        }
        if (rows > 0) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, uploadedRows_, width_, rows, gl.format, gl.type,
                            band);
        }
    }
    if (!storageFits) {
        allocatedSize_ = true;
        allocatedWidth_ = width_;
        allocatedHeight_ = height_;
        allocatedFormat_ = format_;
    }
    uploadedRows_ += rows;
    if (uploadedRows_ >= height_ || !hasBytes) {
        // The GPU holds the only copy from here on; big sheets would otherwise live twice. A
        // texture that is rewritten keeps the storage for its next picture.
        if (keepsStorage_) {
            pixels_.bytes.clear();
        } else {
            pixels_ = TexturePixels{};
        }
        pending_ = false;
        uploadedRows_ = 0;
    }
    return static_cast<std::size_t>(rows) * rowBytes;
}

}  // namespace engine
