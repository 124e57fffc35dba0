/*
 * Rasterises text looks ahead of use and hands out copies of the pictures by look. prepare() holds
 * the mutex only to check for a look and to store its picture, never while rasterising, so find()
 * on another thread is not kept waiting by the slow part. A stored picture stays until clear(),
 * which also restarts the hit count.
 */
#include "engine/render/TextRasterCache.h"

#include <SDL_ttf.h>

#include <string>
#include <tuple>

#include "engine/render/FontCache.h"

namespace engine {

TextRasterCache& TextRasterCache::getInstance() {
    static TextRasterCache instance;
    return instance;
}

void TextRasterCache::prepare(const std::vector<TextLook>& looks) {
    FontCache& fonts = FontCache::getInstance();
    // Fonts of this call's own, by (file, size, outline): a TTF_Font is not to be used by two
    // threads at once.
    std::map<std::tuple<std::string, int, int>, TTF_Font*> own;
    auto font = [&](const TextLook& look, int outline) -> TTF_Font* {
        auto [at, added] = own.try_emplace({look.fontFile, look.fontSize, outline}, nullptr);
        // Each font is opened once per call. A failed open stays in the map as null, so later
        // looks with the same key skip it without another try.
        if (added) at->second = fonts.openPrivate(look.fontFile, look.fontSize, outline);
        return at->second;
    };
    for (const TextLook& look : looks) {
        {
            std::lock_guard lock(mutex_);
            if (prepared_.count(look) != 0) continue;
        }
        TTF_Font* fill = font(look, 0);
        if (fill == nullptr) continue;
        TTF_Font* outline = look.outline > 0 ? font(look, look.outline) : nullptr;
        TexturePixels pixels = rasteriseText(look, layoutText(look, fill), fill, outline);
        std::lock_guard lock(mutex_);
        // If another prepare() stored this look since the check above, emplace keeps that picture
        // and drops this one.
        prepared_.emplace(look, std::move(pixels));
    }
    for (auto& [key, opened] : own) fonts.closePrivate(opened);
}

bool TextRasterCache::find(const TextLook& look, TexturePixels& pixels) const {
    std::lock_guard lock(mutex_);
    const auto found = prepared_.find(look);
    if (found == prepared_.end()) return false;
    pixels = found->second;
    ++hits_;
    return true;
}

std::size_t TextRasterCache::preparedCount() const {
    std::lock_guard lock(mutex_);
    return prepared_.size();
}

std::size_t TextRasterCache::hitCount() const {
    std::lock_guard lock(mutex_);
    return hits_;
}

void TextRasterCache::clear() {
    std::lock_guard lock(mutex_);
    prepared_.clear();
    hits_ = 0;
}

}  // namespace engine
