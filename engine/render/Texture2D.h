#pragma once

#include <cstddef>
#include <memory>

#include "engine/render/Image.h"
#include "engine/render/PixelFormat.h"

namespace engine {

class GLContextToken;

// A texture as the scene sees it: a size, a pixel format and premultiplied pixels. The GL
// upload is deferred to the first draw, so textures (and the sprites and labels built on them)
// can be made and measured with no GL context at all, as in logic-only runs.
class Texture2D : public std::enable_shared_from_this<Texture2D> {
public:
    // From a decoded picture: premultiplies and packs it into the format.
    static std::shared_ptr<Texture2D> create(const Image& image, PixelFormat format);
    // From pixels already packed (the loader thread's work).
    static std::shared_ptr<Texture2D> create(TexturePixels pixels);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat pixelFormat() const { return format_; }
    // Render targets store their rows bottom-up; sprites flip their texture coordinates for them.
    bool isFlippedY() const { return flippedY_; }
    bool isUploaded() const { return name_ != 0 && !context_.expired(); }
    // True while some rows of the pixels are not on the GPU yet (none, or only a top part).
    bool hasPendingPixels() const { return pending_; }
    // Rows already on the GPU of the pending pixels, from the top.
    int uploadedRows() const { return uploadedRows_; }

    // Replaces the contents (size and format may change); the next draw uploads them.
    void setPixels(TexturePixels pixels);
    // The buffer of the CPU copy, emptied but with its storage, for the caller to fill and
    // give back to setPixels. From the first call on the texture keeps that storage after an
    // upload instead of freeing it, so a texture drawn anew again and again (a label's, a
    // sheet's) reuses one buffer, and one GPU storage while its size stays, instead of
    // allocating for every change.
    TexturePixels takePixelStorage();

    // The GL name, uploading whatever pending rows are left first. Only the renderer calls
    // this, with the current context's token.
    unsigned glName(const std::shared_ptr<const GLContextToken>& context);
    // Sends the next band of pending rows, as many as fit in byteBudget (at least one), so a big
    // picture can go up across frames; the CPU copy goes once the last row is in. Returns the
    // bytes sent. Leaves the texture bound to GL_TEXTURE_2D.
    std::size_t uploadRows(const std::shared_ptr<const GLContextToken>& context,
                           std::size_t byteBudget);

    // Wraps a texture that GL code made itself (a render target's colour buffer).
    static std::shared_ptr<Texture2D> adoptGLTexture(
        unsigned name, int width, int height, const std::shared_ptr<const GLContextToken>& context,
        bool flippedY);

private:
    Texture2D() = default;
    void release();
    // Makes the GL name in this context when there is none (or it belongs to a lost context).
    void ensureName(const std::shared_ptr<const GLContextToken>& context);

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool flippedY_ = false;
    bool pending_ = false;
    int uploadedRows_ = 0;  // of pixels_, from the top; storage is allocated once this is > 0
    bool allocatedSize_ = false;
    int allocatedWidth_ = 0;
    int allocatedHeight_ = 0;
    PixelFormat allocatedFormat_ = PixelFormat::RGBA8888;
    bool keepsStorage_ = false;  // an upload empties pixels_ but keeps its storage
    TexturePixels pixels_;
    unsigned name_ = 0;
    std::weak_ptr<const GLContextToken> context_;
};

}  // namespace engine
