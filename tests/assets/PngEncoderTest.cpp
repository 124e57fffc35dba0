// The packer writes every picture of the tree with its own PNG encoder: whatever form it picks
// (palette, RGB, RGBA), the game's decoder must read back exactly the pixels it was given.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Image.h"
#include "PngEncoder.h"
#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;

// The colour type byte of a PNG's header.
int colourTypeOf(const std::vector<std::uint8_t>& png) {
    return png.size() > 25 ? png[25] : -1;
}

struct PictureCase {
    const char* what;                                           // the kind of picture
    int width, height;                                          // its size
    std::function<void(int x, int y, std::uint8_t* px)> paint;  // its pixel at (x, y)
    int colourType;                                             // the form it should be stored in
};

const PictureCase kPictures[] = {
    {"opaque gradient", 300, 200,
     [](int x, int y, std::uint8_t* p) {
         p[0] = std::uint8_t(x), p[1] = std::uint8_t(y), p[2] = std::uint8_t(x ^ y), p[3] = 255;
     },
     2},
    {"translucent soft edge", 120, 90,
     [](int x, int y, std::uint8_t* p) {
         p[0] = std::uint8_t(x * 2), p[1] = 40, p[2] = std::uint8_t(y), p[3] = std::uint8_t(x + y);
     },
     6},
    {"few colours, some clear, some half clear", 256, 64,
     [](int x, int y, std::uint8_t* p) {
         const int band = (x / 16 + y / 16) % 7;
         p[0] = std::uint8_t(band * 30), p[1] = std::uint8_t(255 - band * 20), p[2] = 9;
         p[3] = band == 3 ? 0 : band == 5 ? 128 : 255;
     },
     3},
    {"exactly 256 colours, opaque", 256, 256,
     [](int x, int y, std::uint8_t* p) {
         p[0] = std::uint8_t((x + y) % 256), p[1] = std::uint8_t(((x + y) % 256) / 2), p[2] = 7,
         p[3] = 255;
     },
     3},
    {"257 colours, opaque", 257, 64,
     [](int x, int, std::uint8_t* p) {
         p[0] = std::uint8_t(x % 256), p[1] = x == 256 ? 1 : 0, p[2] = 0, p[3] = 255;
     },
     2},
    // These two store so little that a palette's own chunks outweigh what it saves.
    {"wholly clear", 40, 40, [](int, int, std::uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 0; }, 6},
    {"one pixel", 1, 1, [](int, int, std::uint8_t* p) { p[0] = 1, p[1] = 2, p[2] = 3, p[3] = 4; },
     6},
};

TEST(PngEncoder, EveryFormReadsBackAsTheSamePixels) {
    const fs::path folder =
        fs::temp_directory_path() / ("tl_png_encoder_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const PictureCase& c : kPictures) {
        Image picture(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) c.paint(x, y, picture.at(x, y));
        const std::vector<std::uint8_t> png = encodePng(picture);
        EXPECT_EQ(colourTypeOf(png), c.colourType) << c.what;
        const fs::path file = folder / "picture.png";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        std::string error;
        auto back = engine::Image::loadFile(file.string(), &error);
        ASSERT_TRUE(back) << c.what << ": " << error;
        ASSERT_EQ(back->width(), c.width) << c.what;
        ASSERT_EQ(back->height(), c.height) << c.what;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* want = picture.at(x, y);
                const std::uint8_t* got = back->pixel(x, y);
                ASSERT_TRUE(want[0] == got[0] && want[1] == got[1] && want[2] == got[2] &&
                            want[3] == got[3])
                    << c.what << ": pixel " << x << "," << y << " changed";
            }
        }
        // Saving checks the same itself and writes the same bytes.
        ASSERT_TRUE(picture.save(file.string())) << c.what;
        EXPECT_EQ(fs::file_size(file), png.size()) << c.what;
    }
    fs::remove_all(folder);
}

}  // namespace
