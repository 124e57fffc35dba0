#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/LabelSheet.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/render/FontCache.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<Label> Label::createWithTTF(std::string_view text, std::string_view fontFile,
                                            float fontSize, Size dimensions,
                                            TextHAlignment alignment) {
    auto label = std::make_shared<Label>();
    if (!label->setFont(fontFile, static_cast<int>(std::lround(fontSize)))) {
        return nullptr;
    }
    label->dimensions_ = dimensions;
    label->alignment_ = alignment;
    label->setString(text);
    return label;
}

std::shared_ptr<Label> Label::createWithLook(const TextLook& look) {
    auto label = createWithTTF(look.text, look.fontFile, static_cast<float>(look.fontSize),
                               look.dimensions, look.alignment);
    if (!label) {
        return nullptr;
    }
    label->setTextColor(look.textColor);
    label->enableOutline(look.outlineColor, look.outline);
    if (look.lineHeight >= 0) {
        label->setLineHeight(look.lineHeight);
    }
    return label;
}

TextLook Label::look() const {
    TextLook look;
    look.text = text_;
    look.fontFile = fontFile_;
    look.fontSize = fontSize_;
    look.outline = outline_;
    look.textColor = textColor_;
    look.outlineColor = outlineColor_;
    look.alignment = alignment_;
    look.dimensions = dimensions_;
    look.lineHeight = lineHeight_;
    return look;
}

Label::Label() {
    setAnchorPoint(Vec2{0.5f, 0.5f});
}

bool Label::setFont(std::string_view fontFile, int size) {
    TTF_Font* fill = FontCache::getInstance().font(fontFile, size, 0);
    if (fill == nullptr) {
        return false;
    }
    fontFile_ = std::string(fontFile);
    fontSize_ = size;
    fill_ = fill;
    outlineFont_ =
        outline_ > 0 ? FontCache::getInstance().font(fontFile_, fontSize_, outline_) : nullptr;
    return true;
}

void Label::setString(std::string_view text) {
    if (text == text_ && !lines_.empty()) {
        return;
    }
    text_ = std::string(text);
    relayout();
}

void Label::setTextColor(Color4B color) {
    if (color == textColor_) {
        return;
    }
    textColor_ = color;
    markDirty();
}

void Label::enableOutline(Color4B color, int width) {
    width = std::max(0, width);
    if (color == outlineColor_ && width == outline_) {
        return;
    }
    outlineColor_ = color;
    if (width != outline_) {
        outline_ = width;
        outlineFont_ = outline_ > 0 && fill_ != nullptr
                           ? FontCache::getInstance().font(fontFile_, fontSize_, outline_)
                           : nullptr;
        relayout();
    }
    markDirty();
}

void Label::setLineHeight(float height) {
    lineHeight_ = height;
    relayout();
}

float Label::getLineHeight() const {
    if (lineHeight_ >= 0) {
        return lineHeight_;
    }
    return fill_ != nullptr ? static_cast<float>(TTF_FontLineSkip(fill_)) : 0.0f;
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        markDirty();
    }
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size{width, height};
    relayout();
}

void Label::relayout() {
    TextLayout layout = layoutText(look(), fill_);
    lines_ = std::move(layout.lines);
    lineWidths_ = std::move(layout.lineWidths);
    setContentSize(layout.size);
    markDirty();
}

Label::~Label() {
    if (sheet_) sheet_->leave(*this);
}

void Label::markDirty() {
    rasterDirty_ = true;
    if (sheet_) sheet_->invalidate();
}

void Label::setSheet(std::shared_ptr<LabelSheet> sheet) {
    if (sheet == sheet_) return;
    if (sheet_) sheet_->leave(*this);
    sheet_ = std::move(sheet);
    texture_.reset();
    rasterDirty_ = true;
    if (sheet_) sheet_->join(*this);
}

TexturePixels Label::makePicture() {
    rasterDirty_ = false;
    ++rasterCount_;
    const TextLook now = look();
    TexturePixels pixels;
    if (!TextRasterCache::getInstance().find(now, pixels)) {
        pixels =
            rasteriseText(now, TextLayout{lines_, lineWidths_, getLineHeight(), getContentSize()},
                          fill_, outlineFont_);
    }
    return pixels;
}

void Label::rasterise() {
    TexturePixels pixels = makePicture();
    if (texture_ == nullptr) {
        texture_ = Texture2D::create(std::move(pixels));
    } else {
        texture_->setPixels(std::move(pixels));
    }
}

Texture2D* Label::getTexture() {
    if (sheet_) return sheet_->texture();
    if (rasterDirty_ || texture_ == nullptr) {
        rasterise();
    }
    return texture_.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    const uint8_t opacity = getDisplayedOpacity();
    if ((opacity == 0 && !renderer.isDrawingStencil()) || text_.empty()) {
        return;
    }
    Texture2D* texture = getTexture();
    // A member of a sheet draws its part of the sheet's texture.
    const LabelSheet::Place* place = sheet_ ? sheet_->placeOf(*this) : nullptr;
    if (texture == nullptr || (sheet_ && place == nullptr)) return;
    const LabelSheet::Place whole;
    const LabelSheet::Place& p = place ? *place : whole;
    const Size size = getContentSize();
    Quad local;
    local.bl = {0, 0, 255, 255, 255, 255, p.u0, p.v1};
    local.br = {size.width, 0, 255, 255, 255, 255, p.u1, p.v1};
    local.tl = {0, size.height, 255, 255, 255, 255, p.u0, p.v0};
    local.tr = {size.width, size.height, 255, 255, 255, 255, p.u1, p.v0};
    Quad world;
    transformQuad(local, worldTransform, getDisplayedColor(), opacity, world);
    renderer.drawQuad(*texture, world);
}

}  // namespace engine
