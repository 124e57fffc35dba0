#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace engine {

// Open TrueType fonts, by (file, size, outline width): every label of the same style shares
// one (main thread). Opening initialises SDL_ttf on first use; no GL is involved.
class FontCache {
public:
    static FontCache& getInstance();

    // The font, or null (logged once per style) when the file cannot be opened.
    _TTF_Font* font(std::string_view file, int size, int outline);
    std::size_t fontCount() const { return fonts_.size(); }

    // A font of the caller's own (any thread), to be given back to closePrivate; null, logged,
    // when it cannot be opened. Opening and closing faces are serialised with the shared
    // fonts', since they share one FreeType library.
    _TTF_Font* openPrivate(std::string_view file, int size, int outline);
    void closePrivate(_TTF_Font* font);

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

private:
    FontCache() = default;
    ~FontCache();
    // Opens a face; the caller holds libraryMutex_.
    _TTF_Font* open(std::string_view file, int size, int outline);

    // The whole font file, read at its first use and kept for the faces opened on it (they
    // read their glyphs from it as they need them); null when it cannot be read. The caller
    // holds libraryMutex_.
    const std::vector<std::uint8_t>* fileBytes(const std::string& path);

    using Key = std::tuple<std::string, int, int>;           // file, size, outline
    using KeyView = std::tuple<std::string_view, int, int>;  // the same, found without a copy
    // Orders keys and views of keys alike, so that asking for a font builds no string.
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return view(a) < view(b);
        }
        template <class K>
        static KeyView view(const K& k) {
            return {std::get<0>(k), std::get<1>(k), std::get<2>(k)};
        }
    };
    std::map<Key, _TTF_Font*, KeyLess> fonts_;                // null entries remember a failure
    std::map<std::string, std::vector<std::uint8_t>> files_;  // font files by path (guarded)
    std::mutex libraryMutex_;   // guards SDL_ttf's start and every face opened or closed
    bool initialised_ = false;  // TTF_Init succeeded (guarded)
};

}  // namespace engine
