/*
 * Looks up shared faces in a map and opens missing ones through open, which also starts SDL_ttf
 * when needed. Private faces take the same path but stay out of the map, so their callers must
 * return them. The lock covers opening and closing, not the map, which is why font belongs to one
 * thread.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include "engine/Log.h"
#include "engine/render/MediaPath.h"

namespace engine {

FontCache& FontCache::getInstance() {
    static FontCache instance;
    return instance;
}

FontCache::~FontCache() {
    // Faces go before TTF_Quit, which shuts down the FreeType library they live in.
    for (auto& [key, font] : fonts_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    if (initialised_) {
        TTF_Quit();
    }
}

TTF_Font* FontCache::font(std::string_view file, int size, int outline) {
    Key key{std::string(file), size, outline};
    if (auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second;
    }
    TTF_Font* opened = nullptr;
    {
        std::lock_guard lock(libraryMutex_);
        opened = open(file, size, outline);
        // Read under the lock, since openPrivate may be setting it on another thread.
        if (!initialised_) {
            return nullptr;  // SDL_ttf did not start: try again next time
        }
    }
    // A null from a bad path or size is stored too, so asking again returns it without another
    // open or log line.
    fonts_.emplace(std::move(key), opened);
    return opened;
}

TTF_Font* FontCache::openPrivate(std::string_view file, int size, int outline) {
    std::lock_guard lock(libraryMutex_);
    return open(file, size, outline);
}

void FontCache::closePrivate(TTF_Font* font) {
    if (font == nullptr) {
        return;
    }
    std::lock_guard lock(libraryMutex_);
    TTF_CloseFont(font);
}

TTF_Font* FontCache::open(std::string_view file, int size, int outline) {
    if (!initialised_) {
        if (TTF_Init() != 0) {
            logError(std::string("FontCache: cannot start SDL_ttf: ") + TTF_GetError());
            return nullptr;
        }
        initialised_ = true;
    }
    std::string error;
    auto path = resolveMediaPath(file, &error);
    TTF_Font* opened = nullptr;
    if (!path) {
        logError("FontCache: " + error);
    } else if (size <= 0) {
        logError("FontCache: font size " + std::to_string(size) + " for " + std::string(file));
    } else {
        opened = TTF_OpenFont(path->c_str(), size);
        if (opened == nullptr) {
            logError("FontCache: cannot open '" + *path + "': " + TTF_GetError());
        } else if (outline > 0) {
            // The outline is state of the face itself, so widths 0 and 2 at one size need separate
            // faces and keys.
            TTF_SetFontOutline(opened, outline);
        }
    }
    return opened;
}

}  // namespace engine
