/*
 * Opens each font style once and hands the same face to later requests for it. A miss in the
 * shared lookup goes through the locked opener, which starts SDL_ttf if needed, resolves the path
 * and builds the face over file bytes held in memory. Private faces take the same route but bypass
 * the shared map. The mutex covers the library and the byte store, not the shared map, so shared
 * lookups must stay on one thread.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "engine/render/MediaPath.h"

namespace engine {

FontCache& FontCache::getInstance() {
    static FontCache instance;
    return instance;
}

FontCache::~FontCache() {
    // Faces must close before TTF_Quit, and their bytes outlast both because members are destroyed
    // after this body.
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
    if (auto found = fonts_.find(KeyView{file, size, outline}); found != fonts_.end()) {
        return found->second;
    }
    TTF_Font* opened = nullptr;
    {
        std::lock_guard lock(libraryMutex_);
        opened = open(file, size, outline);
        if (!initialised_) {
            return nullptr;  // SDL_ttf did not start: try again next time
        }
    }
    // A null from a bad path or size is stored too, so that style is not tried again.
    fonts_.emplace(Key{std::string(file), size, outline}, opened);
    return opened;
}

// Two calls with one style give two separate faces, and the destructor closes neither.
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

const std::vector<std::uint8_t>* FontCache::fileBytes(const std::string& path) {
    if (const auto found = files_.find(path); found != files_.end()) return &found->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    if (in.bad() || bytes.empty()) return nullptr;
    // Map nodes do not move, so this pointer stays valid as more files are added.
    return &files_.emplace(path, std::move(bytes)).first->second;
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
        const std::vector<std::uint8_t>* bytes = fileBytes(*path);
        // Every style reads the one copy in memory: the file is opened once a run, however
        // many sizes and outlines the labels ask for.
        SDL_RWops* stream = bytes != nullptr
                                ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))
                                : nullptr;
        // The 1 makes SDL_ttf close the stream, even on failure; the bytes stay in files_.
        opened = stream != nullptr ? TTF_OpenFontRW(stream, 1, size) : nullptr;
        if (bytes == nullptr) {
            logError("FontCache: cannot read '" + *path + "'");
        } else if (opened == nullptr) {
            logError("FontCache: cannot open '" + *path + "': " + TTF_GetError());
        } else if (outline > 0) {
            // The outline is state of the face itself, so widths 0 and 2 at one size need two
            // faces.
            TTF_SetFontOutline(opened, outline);
        }
    }
    return opened;
}

}  // namespace engine
