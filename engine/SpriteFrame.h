#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A picture inside a texture: the rectangle it occupies and how to put it back into its
// untrimmed source. Rectangles are in texture pixels with the origin at the TOP-left (as
// sheet files give them); size is the unrotated trimmed size.
class SpriteFrame {
public:
    // Null when texture is null.
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture2D> texture, Rect rect,
                                               bool rotated, Vec2 offset, Size originalSize);
    // The whole rectangle, untrimmed, unrotated.
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture2D> texture, Rect rect);

    SpriteFrame(std::shared_ptr<Texture2D> texture, Rect rect, bool rotated, Vec2 offset,
                Size originalSize);

    const std::shared_ptr<Texture2D>& getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    // Centre of the trimmed rectangle relative to the untrimmed source's centre, y up.
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

private:
    std::shared_ptr<Texture2D> texture_;  // the sheet or image
    Rect rect_;                           // trimmed area, texture pixels, origin top-left
    bool rotated_ = false;                // stored turned 90 degrees clockwise
    Vec2 offset_;                         // trimmed centre minus source centre, y up
    Size originalSize_;                   // untrimmed size: the sprite's content size
};

}  // namespace engine
