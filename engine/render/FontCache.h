#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>

struct _TTF_Font;

namespace engine {

// Open TrueType fonts, by (file, size, outline width): every label of the same style shares
// one. Opening initialises SDL_ttf on first use; no GL is involved.
class FontCache {
public:
    static FontCache& getInstance();

    // The font, or null (logged once per style) when the file cannot be opened.
    _TTF_Font* font(std::string_view file, int size, int outline);
    std::size_t fontCount() const { return fonts_.size(); }

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

private:
    FontCache() = default;
    ~FontCache();

    using Key = std::tuple<std::string, int, int>;
    std::map<Key, _TTF_Font*> fonts_;  // null entries remember a failure
    bool initialised_ = false;         // TTF_Init succeeded
};

}  // namespace engine
