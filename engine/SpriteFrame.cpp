/*
 * Builds sprite frames through two factories, the short one passing through the full one, so a
 * null texture yields null for both.
 */
#include "engine/SpriteFrame.h"

namespace engine {

std::shared_ptr<SpriteFrame> SpriteFrame::create(std::shared_ptr<Texture2D> texture, Rect rect,
                                                 bool rotated, Vec2 offset, Size originalSize) {
    if (texture == nullptr) {
        return nullptr;
    }
    return std::make_shared<SpriteFrame>(std::move(texture), rect, rotated, offset, originalSize);
}

std::shared_ptr<SpriteFrame> SpriteFrame::create(std::shared_ptr<Texture2D> texture, Rect rect) {
    // An untrimmed picture shares its centre with its source, hence the zero offset and the
    // rectangle's own size as the original size.
    return create(std::move(texture), rect, false, Vec2{}, rect.size);
}

SpriteFrame::SpriteFrame(std::shared_ptr<Texture2D> texture, Rect rect, bool rotated, Vec2 offset,
                         Size originalSize)
    : texture_(std::move(texture)),
      rect_(rect),
      rotated_(rotated),
      offset_(offset),
      originalSize_(originalSize) {}

}  // namespace engine
