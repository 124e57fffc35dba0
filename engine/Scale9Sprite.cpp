/*
 * Cuts one sprite frame into up to nine textured quads and draws them in a single call. The
 * setters only mark the geometry stale; draw() has rebuild() remake it when needed, then
 * transforms the cached local quads to world space with the current colour and opacity. Moving or
 * fading the node therefore costs no rebuild, while a new frame, new insets or a new size does.
 * The factories all end in createWithSpriteFrame(), which answers a null frame with null.
 */
#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

struct UV {
    float u = 0;  // across
    float v = 0;  // down
};

// Texture coordinate of a point of the frame's picture (pixels, origin top-left, unrotated).
UV frameUV(const SpriteFrame& frame, float px, float py) {
    const Rect& r = frame.getRect();
    const Texture2D& texture = *frame.getTexture();
    // At least 1, so that an empty texture does not cause a division by zero.
    const float tw = std::max(1, texture.width());
    const float th = std::max(1, texture.height());
    UV uv;
    // A 30 by 40 picture stored turned at (10, 20) covers 40 by 30 texels: its top-left corner (0,
    // 0) is found at (50, 20) and its bottom-right corner (30, 40) at (10, 50).
    if (frame.isRotated()) {
        // Stored turned clockwise: picture (px, py) lies at (x + h - py, y + px).
        uv = {(r.origin.x + r.size.height - py) / tw, (r.origin.y + px) / th};
    } else {
        uv = {(r.origin.x + px) / tw, (r.origin.y + py) / th};
    }
    if (texture.isFlippedY()) {
        uv.v = 1.0f - uv.v;
    }
    return uv;
}

}  // namespace

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(std::string_view imagePath, Rect capInsets) {
    auto texture = TextureCache::getInstance().addImage(imagePath);
    if (texture == nullptr) {
        return nullptr;
    }
    // The size must be read before the texture is moved into the frame below.
    const Rect whole{0, 0, static_cast<float>(texture->width()),
                     static_cast<float>(texture->height())};
    return createWithSpriteFrame(SpriteFrame::create(std::move(texture), whole), capInsets);
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(std::string_view frameName,
                                                                      Rect capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName),
                                 capInsets);
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(
    std::shared_ptr<SpriteFrame> frame, Rect capInsets) {
    if (frame == nullptr) {
        return nullptr;
    }
    auto sprite = std::make_shared<Scale9Sprite>();
    sprite->capInsets_ = capInsets;
    sprite->setSpriteFrame(std::move(frame));
    return sprite;
}

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2{0.5f, 0.5f});
}

void Scale9Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    frame_ = std::move(frame);
    dirty_ = true;
    // A new frame resets the size to the picture's own, so a stretched size has to be set again
    // afterwards.
    Node::setContentSize(getOriginalSize());
}

Size Scale9Sprite::getOriginalSize() const {
    // A trimmed frame stretches its trimmed picture; the caps are measured on it.
    return frame_ != nullptr ? frame_->getRect().size : Size{};
}

void Scale9Sprite::setCapInsets(Rect capInsets) {
    capInsets_ = capInsets;
    dirty_ = true;
}

void Scale9Sprite::setContentSize(Size size) {
    Node::setContentSize(size);
    dirty_ = true;
}

void Scale9Sprite::rebuild() const {
    dirty_ = false;
    // Reset before the null check, so that a sprite without a frame keeps no old quads.
    quadCount_ = 0;
    if (frame_ == nullptr) {
        return;
    }
    const Size picture = getOriginalSize();
    const Size content = getContentSize();
    // No insets given: the middle third stretches, as is usual for nine-slice pictures.
    const Rect insets = capInsets_ == Rect{} ? Rect{picture.width / 3, picture.height / 3,
                                                    picture.width / 3, picture.height / 3}
                                             : capInsets_;
    // Source columns and rows in picture pixels (top-left origin) ...
    const float left = std::clamp(insets.origin.x, 0.0f, picture.width);
    // The right cap is what the insets leave over: 512 - (75 + 362) = 75. It is limited to the
    // width the left cap has not taken, so the columns cannot overlap, and insets that overrun the
    // picture give a right cap of 0.
    const float right = std::clamp(picture.width - (insets.origin.x + insets.size.width), 0.0f,
                                   picture.width - left);
    const float top = std::clamp(insets.origin.y, 0.0f, picture.height);
    const float bottom = std::clamp(picture.height - (insets.origin.y + insets.size.height), 0.0f,
                                    picture.height - top);
    const float sx[4] = {0, left, picture.width - right, picture.width};
    const float sy[4] = {0, top, picture.height - bottom, picture.height};
    // ... and where they land in the content (x right, y UP from the bottom).
    const float capsW = left + right;
    const float capsH = top + bottom;
    // Two 75-pixel caps in a content 100 wide shrink by 100 / 150, so both end at 50 and the
    // middle column closes up. The test for a positive sum keeps zero-width caps from being
    // divided by.
    const float shrinkX = capsW > content.width && capsW > 0 ? content.width / capsW : 1.0f;
    const float shrinkY = capsH > content.height && capsH > 0 ? content.height / capsH : 1.0f;
    const float dx[4] = {0, left * shrinkX, content.width - right * shrinkX, content.width};
    // Runs from the top down, because row 0 is the picture's top row while content y grows upward.
    const float dyTop[4] = {content.height, content.height - top * shrinkY, bottom * shrinkY, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Parts with no area in the picture or in the content are left out, and the rest are
            // packed at the front of quads_.
            if (sx[col + 1] - sx[col] <= 0 || sy[row + 1] - sy[row] <= 0 ||
                dx[col + 1] - dx[col] <= 0 || dyTop[row] - dyTop[row + 1] <= 0) {
                continue;
            }
            Quad& q = quads_[static_cast<std::size_t>(quadCount_++)];
            const UV tl = frameUV(*frame_, sx[col], sy[row]);
            const UV tr = frameUV(*frame_, sx[col + 1], sy[row]);
            const UV bl = frameUV(*frame_, sx[col], sy[row + 1]);
            const UV br = frameUV(*frame_, sx[col + 1], sy[row + 1]);
            // White and opaque for now: transformQuad() puts in the node's colour and opacity at
            // each draw.
            q.tl = {dx[col], dyTop[row], 255, 255, 255, 255, tl.u, tl.v};
            q.tr = {dx[col + 1], dyTop[row], 255, 255, 255, 255, tr.u, tr.v};
            q.bl = {dx[col], dyTop[row + 1], 255, 255, 255, 255, bl.u, bl.v};
            q.br = {dx[col + 1], dyTop[row + 1], 255, 255, 255, 255, br.u, br.v};
        }
    }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (frame_ == nullptr) {
        return;
    }
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0 && !renderer.isDrawingStencil()) {
        return;
    }
    if (dirty_) {
        rebuild();
    }
    // Only the first quadCount_ elements are filled, and the span passed on covers just those.
    std::array<Quad, 9> world;
    for (int i = 0; i < quadCount_; ++i) {
        transformQuad(quads_[static_cast<std::size_t>(i)], worldTransform, getDisplayedColor(),
                      opacity, world[static_cast<std::size_t>(i)]);
    }
    renderer.drawQuads(*frame_->getTexture(), std::span<const Quad>(world.data(), quadCount_));
}

}  // namespace engine
