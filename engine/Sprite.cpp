/*
 * Turns a sprite frame into a textured quad and hands it to the renderer. Every change of picture,
 * whether by name, texture or rectangle, ends in a SpriteFrame passed to setSpriteFrame, whose
 * frameChanged call marks the cached quad stale and resizes the node. The quad is rebuilt only
 * when getLocalQuad is next asked for it. Each draw then carries a copy of it into world space,
 * with the node's displayed colour and opacity.
 */
#include "engine/Sprite.h"

#include <utility>

#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

Quad spriteFrameQuad(const SpriteFrame& frame, bool flippedX, bool flippedY) {
    const Rect& rect = frame.getRect();
    const Size original = frame.getOriginalSize();
    const float w = rect.size.width;
    const float h = rect.size.height;
    // The trimmed picture's bottom-left corner in the untrimmed source, y up.
    float x0 = (original.width - w) * 0.5f + frame.getOffset().x;
    float y0 = (original.height - h) * 0.5f + frame.getOffset().y;
    if (flippedX) {
        // Mirrors within the untrimmed width, not about the picture's own middle. With an original
        // width of 100, a trimmed width of 60 and an offset of 5, x0 is 20 + 5 = 25, and flipped
        // it becomes 100 - (25 + 60) = 15.
        x0 = original.width - (x0 + w);
    }
    if (flippedY) {
        y0 = original.height - (y0 + h);
    }
    Quad q;
    q.bl.x = q.tl.x = x0;
    q.br.x = q.tr.x = x0 + w;
    q.bl.y = q.br.y = y0;
    q.tl.y = q.tr.y = y0 + h;

    const Texture2D& texture = *frame.getTexture();
    // A texture with no size divides by 1, which keeps the coordinates finite.
    const float tw = texture.width() > 0 ? static_cast<float>(texture.width()) : 1.0f;
    const float th = texture.height() > 0 ? static_cast<float>(texture.height()) : 1.0f;
    const float left = rect.origin.x / tw;
    const float top = rect.origin.y / th;
    struct UV {
        float u, v;
    };
    UV bl{}, br{}, tl{}, tr{};
    // The rectangle keeps its unrotated size, so a rotated 60 by 20 picture covers 20 texels
    // across and 60 down. That is why h extends the x range and w the y range.
    if (frame.isRotated()) {
        // Stored turned clockwise: the frame's left edge runs along the stored top edge.
        const float right = (rect.origin.x + h) / tw;
        const float bottom = (rect.origin.y + w) / th;
        bl = {left, top};
        br = {left, bottom};
        tl = {right, top};
        tr = {right, bottom};
    } else {
        const float right = (rect.origin.x + w) / tw;
        const float bottom = (rect.origin.y + h) / th;
        // Positions run y up but texture rows run down from the top, so the bottom corners take
        // the larger v.
        bl = {left, bottom};
        br = {right, bottom};
        tl = {left, top};
        tr = {right, top};
    }
    // The positions above only moved the trimmed area; exchanging the corners' coordinates mirrors
    // the picture inside it. Working on corners keeps this right for rotated frames too.
    if (flippedX) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (flippedY) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    if (texture.isFlippedY()) {
        // Render targets store rows bottom-up.
        for (UV* uv : {&bl, &br, &tl, &tr}) {
            uv->v = 1.0f - uv->v;
        }
    }
    q.bl.u = bl.u;
    q.bl.v = bl.v;
    q.br.u = br.u;
    q.br.v = br.v;
    q.tl.u = tl.u;
    q.tl.v = tl.v;
    q.tr.u = tr.u;
    q.tr.v = tr.v;
    return q;
}

void transformQuad(const Quad& local, const AffineTransform& world, Color3B color, uint8_t opacity,
                   Quad& out) {
    out = local;
    for (Vertex* v : {&out.bl, &out.br, &out.tl, &out.tr}) {
        // Both inputs are read first, because the new y still needs the old x.
        const float x = v->x;
        const float y = v->y;
        v->x = world.a * x + world.c * y + world.tx;
        v->y = world.b * x + world.d * y + world.ty;
    }
    setQuadColor(out, color.r, color.g, color.b, opacity);
}

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(std::string_view imagePath) {
    auto texture = TextureCache::getInstance().addImage(imagePath);
    if (texture == nullptr) {
        return nullptr;
    }
    return createWithTexture(std::move(texture));
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(std::string_view frameName) {
    // An unknown name yields a null frame, which becomes a null sprite.
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    if (frame == nullptr) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->setSpriteFrame(std::move(frame));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture2D> texture) {
    if (texture == nullptr) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->setTexture(std::move(texture));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture2D> texture, Rect rect) {
    if (texture == nullptr) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->setSpriteFrame(SpriteFrame::create(std::move(texture), rect));
    return sprite;
}

Sprite::Sprite() {
    setAnchorPoint(Vec2{0.5f, 0.5f});
}

void Sprite::frameChanged() {
    // The flag stays set while there is no frame, so the next frame given always gets a fresh
    // quad.
    quadDirty_ = true;
    noteChange();
    setContentSize(frame_ != nullptr ? frame_->getOriginalSize() : Size{});
}

void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    frame_ = std::move(frame);
    frameChanged();
}

bool Sprite::setSpriteFrame(std::string_view frameName) {
    auto frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        return false;
    }
    setSpriteFrame(std::move(frame));
    return true;
}

void Sprite::setTexture(std::shared_ptr<Texture2D> texture) {
    if (texture == nullptr) {
        // The typed empty pointer selects the frame overload; a bare nullptr would also match the
        // string_view one.
        setSpriteFrame(std::shared_ptr<SpriteFrame>());
        return;
    }
    // Measured before the pointer is moved away below.
    const Rect whole{0, 0, static_cast<float>(texture->width()),
                     static_cast<float>(texture->height())};
    setSpriteFrame(SpriteFrame::create(std::move(texture), whole));
}

bool Sprite::setTexture(std::string_view imagePath) {
    auto texture = TextureCache::getInstance().addImage(imagePath);
    if (texture == nullptr) {
        return false;
    }
    setTexture(std::move(texture));
    return true;
}

Texture2D* Sprite::getTexture() const {
    return frame_ != nullptr ? frame_->getTexture().get() : nullptr;
}

void Sprite::setTextureRect(Rect rect) {
    if (frame_ == nullptr) {
        return;
    }
    // The rectangle counts from the texture's corner, not the current frame's, and the new frame
    // drops any rotation and trim offset.
    setSpriteFrame(SpriteFrame::create(frame_->getTexture(), rect));
}

Rect Sprite::getTextureRect() const {
    return frame_ != nullptr ? frame_->getRect() : Rect{};
}

void Sprite::setFlippedX(bool flipped) {
    // A flip leaves the content size alone, so only the quad is marked stale, and only on a real
    // change.
    if (flippedX_ != flipped) {
        flippedX_ = flipped;
        quadDirty_ = true;
        noteChange();
    }
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ != flipped) {
        flippedY_ = flipped;
        quadDirty_ = true;
        noteChange();
    }
}

const Quad& Sprite::getLocalQuad() const {
    // Without a frame the last built quad is returned as it stands.
    if (quadDirty_ && frame_ != nullptr) {
        localQuad_ = spriteFrameQuad(*frame_, flippedX_, flippedY_);
        quadDirty_ = false;
    }
    return localQuad_;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (frame_ == nullptr) {
        return;
    }
    const uint8_t opacity = getDisplayedOpacity();
    // A stencil counts shapes: a faded-out stencil sprite still clips.
    if (opacity == 0 && !renderer.isDrawingStencil()) {
        return;
    }
    // A separate quad, since the cached one must stay in the sprite's own space for later draws.
    Quad world;
    transformQuad(getLocalQuad(), worldTransform, getDisplayedColor(), opacity, world);
    renderer.drawQuad(*frame_->getTexture(), world, blend_, shader_);
}

}  // namespace engine
