#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/render/Quad.h"

namespace engine {

class Texture2D;

// A textured quad: a whole image or a sprite frame of a sheet. Its content size is the
// frame's untrimmed size; the anchor defaults to the centre.
class Sprite : public Node {
public:
    // An empty sprite (draws nothing until given a frame or texture).
    static std::shared_ptr<Sprite> create();
    // From an image file, through the texture cache. Null if the image cannot be loaded.
    static std::shared_ptr<Sprite> create(std::string_view imagePath);
    // From a frame of the loaded sheets. Null if no sheet holds the name.
    static std::shared_ptr<Sprite> createWithSpriteFrameName(std::string_view frameName);
    static std::shared_ptr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    // The whole texture, or a rectangle of it (texture pixels, origin top-left).
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture2D> texture);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture2D> texture, Rect rect);

    Sprite();

    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    // False (the sprite unchanged) when no sheet holds the name.
    bool setSpriteFrame(std::string_view frameName);
    // The frame shown; for a sprite made from a texture, a frame describing it.
    const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }
    // Shows the whole texture.
    void setTexture(std::shared_ptr<Texture2D> texture);
    bool setTexture(std::string_view imagePath);
    Texture2D* getTexture() const;
    // Shows a rectangle of the current texture (texture pixels, origin top-left); the content
    // size becomes the rectangle's size.
    void setTextureRect(Rect rect);
    Rect getTextureRect() const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode mode) {
        if (blend_ == mode) return;
        blend_ = mode;
        noteChange();
    }
    BlendMode getBlendMode() const { return blend_; }
    // Grey look (a disabled button without a disabled image).
    void setGrayscale(bool grey) {
        const ShaderKind shader = grey ? ShaderKind::Grayscale : ShaderKind::Textured;
        if (shader_ == shader) return;
        shader_ = shader;
        noteChange();
    }
    bool isGrayscale() const { return shader_ == ShaderKind::Grayscale; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    // The quad in the sprite's own space (positions) with its texture coordinates; colours
    // are left white. For nodes that draw a sprite's picture their own way.
    const Quad& getLocalQuad() const;

private:
    void frameChanged();

    std::shared_ptr<SpriteFrame> frame_;        // what is shown; null: nothing
    bool flippedX_ = false;                     // mirrored left-right
    bool flippedY_ = false;                     // mirrored top-bottom
    BlendMode blend_ = BlendMode::Normal;       // how it meets what is below
    ShaderKind shader_ = ShaderKind::Textured;  // normal or grey
    mutable Quad localQuad_;                    // geometry and texture coordinates, own space
    mutable bool quadDirty_ = true;             // localQuad_ must be rebuilt
};

// The four corners of a frame in the space of a node whose content size is the frame's
// untrimmed size (the trimmed picture sits at its offset), with their texture coordinates.
Quad spriteFrameQuad(const SpriteFrame& frame, bool flippedX, bool flippedY);

// The quad's corners carried into world space, tinted with a straight colour and an opacity.
void transformQuad(const Quad& local, const AffineTransform& world, Color3B color, uint8_t opacity,
                   Quad& out);

}  // namespace engine
