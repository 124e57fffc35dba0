#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

#include "engine/render/TextRaster.h"

namespace engine {

// Label pictures made ahead: the texts a coming scene will show are rasterised while nothing
// waits for them (on the launch's worker), and a label whose look matches takes the picture
// instead of rasterising in the frame that first draws it. Only prepared looks are kept, so
// the cache holds what was asked for and never grows with play.
class TextRasterCache {
public:
    static TextRasterCache& getInstance();

    // Rasterises every look not prepared yet, on the calling thread, with fonts of its own
    // (so the main thread's labels can go on measuring meanwhile).
    void prepare(const std::vector<TextLook>& looks);
    // Copies the prepared picture of `look` into `pixels`; false when there is none.
    bool find(const TextLook& look, TexturePixels& pixels) const;

    std::size_t preparedCount() const;
    // Pictures handed to labels so far.
    std::size_t hitCount() const;
    void clear();

    TextRasterCache(const TextRasterCache&) = delete;
    TextRasterCache& operator=(const TextRasterCache&) = delete;

private:
    TextRasterCache() = default;

    mutable std::mutex mutex_;                    // guards everything below
    std::map<TextLook, TexturePixels> prepared_;  // by look
    mutable std::size_t hits_ = 0;                // successful finds
};

}  // namespace engine
