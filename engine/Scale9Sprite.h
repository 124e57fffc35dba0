#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/render/Quad.h"

namespace engine {

// A picture cut into nine parts by its cap insets so that it stretches to any content size
// while its corners keep their pixels: corners unscaled, edges stretched along their length,
// the centre both ways. Cap insets are the centre rectangle in the picture's pixels, origin
// top-left (x 75, y 75, width 362, height 362 leaves 75-pixel caps on a 512-pixel image). A
// content size smaller than the two caps shrinks the caps in proportion.
class Scale9Sprite : public Node {
public:
    // Null when the image (or frame) cannot be found.
    static std::shared_ptr<Scale9Sprite> create(std::string_view imagePath, Rect capInsets);
    static std::shared_ptr<Scale9Sprite> createWithSpriteFrameName(std::string_view frameName,
                                                                   Rect capInsets);
    static std::shared_ptr<Scale9Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame,
                                                               Rect capInsets);

    Scale9Sprite();

    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }
    void setCapInsets(Rect capInsets);
    Rect getCapInsets() const { return capInsets_; }
    // The picture's own size (the frame's untrimmed size).
    Size getOriginalSize() const;
    void setPreferredSize(Size size) { setContentSize(size); }
    void setContentSize(Size size) override;

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

private:
    void rebuild() const;

    std::shared_ptr<SpriteFrame> frame_;   // the picture
    Rect capInsets_;                       // centre rectangle, picture pixels, top-left origin
    mutable std::array<Quad, 9> quads_{};  // the nine parts in own space
    mutable int quadCount_ = 0;            // parts with any area
    mutable bool dirty_ = true;            // quads_ must be rebuilt
};

}  // namespace engine
