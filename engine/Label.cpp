#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/render/FontCache.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Paints a glyph coverage surface in one premultiplied colour over the canvas ("over").
void compositeCoverage(SDL_Surface* coverage, Color4B color, int left, int top, int canvasWidth,
                       int canvasHeight, std::vector<std::uint8_t>& canvas) {
    SDL_Surface* argb = coverage;
    if (coverage->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(coverage, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb == nullptr) {
            return;
        }
    }
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const int cy = top + y;
        if (cy < 0 || cy >= canvasHeight) {
            continue;
        }
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const int cx = left + x;
            if (cx < 0 || cx >= canvasWidth) {
                continue;
            }
            const std::uint32_t cover = row[x] >> 24;
            if (cover == 0) {
                continue;
            }
            const std::uint32_t a = (cover * color.a + 127) / 255;
            std::uint8_t* dst = &canvas[(static_cast<std::size_t>(cy) * canvasWidth + cx) * 4];
            const std::uint32_t keep = 255 - a;
            dst[0] = static_cast<std::uint8_t>((color.r * a + dst[0] * keep + 127) / 255);
            dst[1] = static_cast<std::uint8_t>((color.g * a + dst[1] * keep + 127) / 255);
            dst[2] = static_cast<std::uint8_t>((color.b * a + dst[2] * keep + 127) / 255);
            dst[3] = static_cast<std::uint8_t>(a + (dst[3] * keep + 127) / 255);
        }
    }
    SDL_UnlockSurface(argb);
    if (argb != coverage) {
        SDL_FreeSurface(argb);
    }
}

}  // namespace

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
    rasterDirty_ = true;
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
    rasterDirty_ = true;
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
        rasterDirty_ = true;
    }
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size{width, height};
    relayout();
}

void Label::relayout() {
    lines_.clear();
    lineWidths_.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text_.find('\n', start);
        lines_.push_back(
            text_.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    int widest = 0;
    for (const std::string& line : lines_) {
        int w = 0;
        int h = 0;
        if (fill_ != nullptr && !line.empty() && TTF_SizeUTF8(fill_, line.c_str(), &w, &h) != 0) {
            w = 0;
        }
        lineWidths_.push_back(w);
        widest = std::max(widest, w);
    }
    const float fontHeight = fill_ != nullptr ? static_cast<float>(TTF_FontHeight(fill_)) : 0.0f;
    const float pad = 2.0f * static_cast<float>(outline_);
    Size size{static_cast<float>(widest) + pad,
              getLineHeight() * static_cast<float>(lines_.size() - 1) + fontHeight + pad};
    if (dimensions_.width > 0) {
        size.width = dimensions_.width;
    }
    if (dimensions_.height > 0) {
        size.height = dimensions_.height;
    }
    setContentSize(size);
    rasterDirty_ = true;
}

void Label::rasterise() {
    rasterDirty_ = false;
    ++rasterCount_;
    const Size size = getContentSize();
    const int width = std::max(1, static_cast<int>(std::ceil(size.width)));
    const int height = std::max(1, static_cast<int>(std::ceil(size.height)));
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(width) * height * 4, 0);
    const SDL_Color white{255, 255, 255, 255};
    const float lineHeight = getLineHeight();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        if (line.empty() || fill_ == nullptr) {
            continue;
        }
        const int lineWidth = lineWidths_[i] + 2 * outline_;
        int left = 0;
        if (alignment_ == TextHAlignment::Center) {
            left = (width - lineWidth) / 2;
        } else if (alignment_ == TextHAlignment::Right) {
            left = width - lineWidth;
        }
        const int top = static_cast<int>(std::lround(lineHeight * static_cast<float>(i)));
        if (outlineFont_ != nullptr) {
            if (SDL_Surface* outline = TTF_RenderUTF8_Blended(outlineFont_, line.c_str(), white)) {
                compositeCoverage(outline, outlineColor_, left, top, width, height, canvas);
                SDL_FreeSurface(outline);
            }
        }
        if (SDL_Surface* fill = TTF_RenderUTF8_Blended(fill_, line.c_str(), white)) {
            compositeCoverage(fill, textColor_, left + outline_, top + outline_, width, height,
                              canvas);
            SDL_FreeSurface(fill);
        }
    }
    TexturePixels pixels =
        packForUpload(Image(width, height, std::move(canvas), true), PixelFormat::RGBA8888);
    if (texture_ == nullptr) {
        texture_ = Texture2D::create(std::move(pixels));
    } else {
        texture_->setPixels(std::move(pixels));
    }
}

Texture2D* Label::getTexture() {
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
    const Size size = getContentSize();
    Quad local;
    local.bl = {0, 0, 255, 255, 255, 255, 0, 1};
    local.br = {size.width, 0, 255, 255, 255, 255, 1, 1};
    local.tl = {0, size.height, 255, 255, 255, 255, 0, 0};
    local.tr = {size.width, size.height, 255, 255, 255, 255, 1, 0};
    Quad world;
    transformQuad(local, worldTransform, getDisplayedColor(), opacity, world);
    renderer.drawQuad(*texture, world);
}

}  // namespace engine
