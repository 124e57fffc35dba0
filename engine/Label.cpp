/*
 * Setters store what they are given in one look, then either remeasure through relayout() or just
 * mark the picture stale through markDirty(); they render nothing. draw() calls getTexture(),
 * which brings a stale picture up to date, and sends one quad spanning the content size. Without a
 * sheet, rasterise() fills the label's own texture; with one, the sheet calls makePicture() on its
 * members while packing, and draw() reads the place it assigned. The font must be set before the
 * text, because measuring uses it.
 */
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
    // Written directly rather than through setDimensions(), so that setString() below measures
    // once with the box already in place.
    label->look_.dimensions = dimensions;
    label->look_.alignment = alignment;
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
    // A negative line height means the font's own line skip, so it is left alone; 0 is a real
    // value and is passed on.
    if (look.lineHeight >= 0) {
        label->setLineHeight(look.lineHeight);
    }
    return label;
}

Label::Label() {
    setAnchorPoint(Vec2{0.5f, 0.5f});
}

bool Label::setFont(std::string_view fontFile, int size) {
    TTF_Font* fill = FontCache::getInstance().font(fontFile, size, 0);
    if (fill == nullptr) {
        return false;
    }
    look_.fontFile.assign(fontFile);
    look_.fontSize = size;
    fill_ = fill;
    // Only the fill font decides the result; with no outline this pointer stays null.
    outlineFont_ = look_.outline > 0
                       ? FontCache::getInstance().font(look_.fontFile, size, look_.outline)
                       : nullptr;
    return true;
}

void Label::setString(std::string_view text) {
    // The check for lines lets the first call through even for an empty text, which equals the
    // initial one but has not been measured yet.
    if (text == look_.text && !layout_.lines.empty()) {
        return;
    }
    look_.text.assign(text);
    relayout();
}

void Label::setTextColor(Color4B color) {
    if (color == look_.textColor) {
        return;
    }
    look_.textColor = color;
    markDirty();
}

void Label::enableOutline(Color4B color, int width) {
    // Clamped before comparing, so -3 on a label without an outline counts as no change.
    width = std::max(0, width);
    if (color == look_.outlineColor && width == look_.outline) {
        return;
    }
    look_.outlineColor = color;
    // A new width needs another font and a new measurement; a new colour alone only needs a new
    // picture.
    if (width != look_.outline) {
        look_.outline = width;
        outlineFont_ = width > 0 && fill_ != nullptr
                           ? FontCache::getInstance().font(look_.fontFile, look_.fontSize, width)
                           : nullptr;
        relayout();
    }
    markDirty();
}

void Label::setLineHeight(float height) {
    look_.lineHeight = height;
    relayout();
}

float Label::getLineHeight() const {
    if (look_.lineHeight >= 0) {
        return look_.lineHeight;
    }
    return fill_ != nullptr ? static_cast<float>(TTF_FontLineSkip(fill_)) : 0.0f;
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment != look_.alignment) {
        look_.alignment = alignment;
        // Alignment moves lines inside the box without changing its size, so no relayout is
        // needed.
        markDirty();
    }
}

void Label::setDimensions(float width, float height) {
    look_.dimensions = Size{width, height};
    relayout();
}

void Label::relayout() {
    layoutText(look_, fill_, layout_);
    setContentSize(layout_.size);
    markDirty();
}

Label::~Label() {
    // The sheet keeps a plain pointer to each member and may outlive this label, so the label must
    // take itself off the list.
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
    // A member draws from the sheet, so its own texture is dropped; after leaving, the next
    // getTexture() makes a new one.
    texture_.reset();
    rasterDirty_ = true;
    if (sheet_) sheet_->join(*this);
}

void Label::makePicture(TexturePixels& pixels) {
    rasterDirty_ = false;
    ++rasterCount_;
    // The picture is as big as the content size says; room for two more characters on top,
    // so that a counter gaining a digit, or a text changing to a slightly longer one, fits.
    const Size size = getContentSize();
    const auto width = static_cast<std::size_t>(std::max(1.0f, std::ceil(size.width)));
    const auto height = static_cast<std::size_t>(std::max(1.0f, std::ceil(size.height)));
    // For a 100 by 20 picture at font size 16, a capacity below 8000 bytes is raised to (100 + 32)
    // * 20 * 4 = 10560.
    if (pixels.bytes.capacity() < width * height * 4) {
        pixels.bytes.reserve((width + 2 * static_cast<std::size_t>(look_.fontSize)) * height * 4);
    }
    if (!TextRasterCache::getInstance().find(look_, pixels)) {
        // Measured as the label is now: its line height and content size as they stand.
        layout_.lineHeight = getLineHeight();
        layout_.size = size;
        rasteriseText(look_, layout_, fill_, outlineFont_, pixels);
    }
}

void Label::rasterise() {
    if (texture_ == nullptr) {
        texture_ = Texture2D::create(TexturePixels{});
    }
    // Drawn into the texture's own buffer and handed back: one buffer for the label's life.
    TexturePixels pixels = texture_->takePixelStorage();
    makePicture(pixels);
    texture_->setPixels(std::move(pixels));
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
    if (look_.text.empty()) {
        return;
    }
    if (opacity == 0 && !renderer.isDrawingStencil()) {
        // A label that fades in (a dialog's) makes its first picture while still transparent,
        // in the frame that built it, rather than in the first frame that shows it.
        if (texture_ == nullptr && !sheet_) {
            getTexture();
        }
        return;
    }
    // Fetched before the place is read, because a stale sheet packs here and that is what assigns
    // the places.
    Texture2D* texture = getTexture();
    // A member of a sheet draws its part of the sheet's texture.
    const LabelSheet::Place* place = sheet_ ? sheet_->placeOf(*this) : nullptr;
    if (texture == nullptr || (sheet_ && place == nullptr)) return;
    const LabelSheet::Place whole;
    const LabelSheet::Place& p = place ? *place : whole;
    const Size size = getContentSize();
    Quad local;
    // Rows run downwards in the picture while y runs upwards here, so the bottom corners take v1.
    // A 62 pixel wide picture at x = 1 in a 128 wide sheet spans u from 1/128 to 63/128.
    local.bl = {0, 0, 255, 255, 255, 255, p.u0, p.v1};
    local.br = {size.width, 0, 255, 255, 255, 255, p.u1, p.v1};
    local.tl = {0, size.height, 255, 255, 255, 255, p.u0, p.v0};
    local.tr = {size.width, size.height, 255, 255, 255, 255, p.u1, p.v0};
    Quad world;
    transformQuad(local, worldTransform, getDisplayedColor(), opacity, world);
    renderer.drawQuad(*texture, world);
}

}  // namespace engine
