#include "PngEncoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "Image.h"

namespace {

constexpr int kStrongestLevel = 12;
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// IHDR colour types.
constexpr std::uint8_t kTruecolour = 2, kIndexed = 3, kTruecolourAlpha = 6;

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    putU32(out, libdeflate_crc32(0, out.data() + start, out.size() - start));
}

// The zlib stream of `rows` (each already led by its filter byte).
std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& rows) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(kStrongestLevel);
    std::vector<std::uint8_t> out(libdeflate_zlib_compress_bound(compressor, rows.size()));
    out.resize(
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), out.data(), out.size()));
    libdeflate_free_compressor(compressor);
    return out;
}

// A picture as PNG stores it: the colour type, the palette with its alpha when indexed, and the
// unfiltered rows, compressed.
struct Encoding {
    std::uint8_t colourType = kTruecolourAlpha;
    std::vector<std::uint8_t> palette;  // RGB triples (indexed only)
    std::vector<std::uint8_t> alpha;    // tRNS: alpha of the first palette entries (indexed only)
    std::vector<std::uint8_t> data;     // the IDAT stream

    // The bytes it adds to the file, chunk headers and checksums (12 bytes a chunk) included.
    std::size_t size() const {
        return (palette.empty() ? 0 : 12 + palette.size()) +
               (alpha.empty() ? 0 : 12 + alpha.size()) + data.size();
    }
};

Encoding direct(const Image& image, bool opaque) {
    Encoding e;
    e.colourType = opaque ? kTruecolour : kTruecolourAlpha;
    const int channels = opaque ? 3 : 4;
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(image.height) * (1 + image.width * channels));
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);  // no filter
        const std::uint8_t* p = image.at(0, y);
        for (int x = 0; x < image.width; ++x, p += 4) rows.insert(rows.end(), p, p + channels);
    }
    e.data = deflated(rows);
    return e;
}

// The picture through a palette, or nothing when it has more than 256 colours. Translucent
// colours come first, so the alpha table ends at the last of them.
bool indexed(const Image& image, Encoding& e) {
    auto key = [](const std::uint8_t* p) {
        std::uint32_t k;
        std::memcpy(&k, p, 4);
        return k;
    };
    std::vector<std::uint32_t> colours;  // in order of first use
    std::unordered_map<std::uint32_t, int> seen;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        if (seen.emplace(key(&image.rgba[i]), 0).second) {
            if (colours.size() == 256) return false;
            colours.push_back(key(&image.rgba[i]));
        }
    }
    std::stable_partition(colours.begin(), colours.end(),
                          [](std::uint32_t k) { return (k >> 24) != 255; });
    int translucent = 0;
    for (std::size_t n = 0; n < colours.size(); ++n) {
        seen[colours[n]] = static_cast<int>(n);
        std::uint8_t c[4];
        std::memcpy(c, &colours[n], 4);
        e.palette.insert(e.palette.end(), c, c + 3);
        e.alpha.push_back(c[3]);
        if (c[3] != 255) translucent = static_cast<int>(n) + 1;
    }
    e.alpha.resize(translucent);
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(image.height) * (1 + image.width));
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < image.width; ++x) {
            rows.push_back(static_cast<std::uint8_t>(seen[key(image.at(x, y))]));
        }
    }
    e.colourType = kIndexed;
    e.data = deflated(rows);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Image& image) {
    bool opaque = true;
    for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    Encoding best = direct(image, opaque);
    if (Encoding viaPalette; indexed(image, viaPalette) && viaPalette.size() < best.size()) {
        best = std::move(viaPalette);
    }

    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(image.width));
    putU32(header, static_cast<std::uint32_t>(image.height));
    // Bit depth 8, the colour type, deflate, the standard filters, not interlaced.
    header.insert(header.end(), {8, best.colourType, 0, 0, 0});
    putChunk(out, "IHDR", header);
    if (best.colourType == kIndexed) {
        putChunk(out, "PLTE", best.palette);
        if (!best.alpha.empty()) putChunk(out, "tRNS", best.alpha);
    }
    putChunk(out, "IDAT", best.data);
    putChunk(out, "IEND", {});
    return out;
}
