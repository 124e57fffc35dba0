// The buttons that carry a white label (Play, Continue, Share, Quit level, the dialogs' choices),
// measured on the built sheets' own pixels where the label lies: a band across the middle of
// the face, as tall as the label's letters and a little over half the face wide. The labels are
// large text on a phone, so every pixel under them keeps 3 : 1 against white and the band as a
// whole 4.5 : 1. The page dots of level selection, on each mode's sky where the dots stand: the
// current page's dot keeps 3 : 1 against the sky, the others (shown at 100 / 255) keep 3 : 1
// between their core and its halo, and the current core differs from the others' by 3 : 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/AssetCatalog.h"
#include "assets/AssetRoot.h"
#include "engine/PlistReader.h"
#include "engine/render/Image.h"
#include "support/ColourVision.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> out;
    std::string digits;
    for (char c : text + ",") {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (!digits.empty()) {
            out.push_back(std::stoi(digits));
            digits.clear();
        }
    }
    return out;
}

// One frame of a built sheet: its texture and where it lies in it (unrotated).
struct Frame {
    std::shared_ptr<engine::Image> texture;
    int x = 0, y = 0, w = 0, h = 0;
    const std::uint8_t* pixel(int px, int py) const { return texture->pixel(x + px, y + py); }
};

std::map<std::string, Frame> loadFrames() {
    std::map<std::string, Frame> out;
    for (std::string_view sheet : AssetCatalog::kSheets) {
        const fs::path plist = assetRoot() / std::string(sheet);
        const auto root = engine::PlistReader::readMap(plist);
        if (!root) continue;
        const auto m = root->find("metadata");
        const engine::Value* meta = m != root->end() ? m->second.find("textureFileName") : nullptr;
        if (meta == nullptr) continue;
        auto loaded = engine::Image::loadFile((plist.parent_path() / meta->asString()).string());
        const auto frames = root->find("frames");
        if (!loaded || frames == root->end() || !frames->second.getMap()) continue;
        auto texture = std::make_shared<engine::Image>(std::move(*loaded));
        for (const auto& [name, entry] : *frames->second.getMap()) {
            const engine::Value* rect = entry.find("frame");
            const std::vector<int> r = rect ? numbersIn(rect->asString()) : std::vector<int>{};
            if (r.size() == 4) out[name] = {texture, r[0], r[1], r[2], r[3]};
        }
    }
    return out;
}

struct Contrast {
    double worst = 99;  // the lightest pixel's ratio to white
    double mean = 0;    // the band's mean colour's ratio to white
    int pixels = 0;
};

// White against the opaque pixels of the label band of a button frame. The face is the
// frame's opaque part less the lip beneath it; the band is centred on the face.
Contrast labelBand(const Frame& f, double lipShare) {
    int top = f.h, bottom = -1, left = f.w, right = -1;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            if (f.pixel(x, y)[3] == 255) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    Contrast c;
    if (bottom < 0) return c;
    const double height = bottom - top + 1;
    const double faceHeight = height * (1.0 - lipShare);
    const double middleY = top + 0.5 * faceHeight;
    const double middleX = 0.5 * (left + right);
    const double bandW = 0.55 * (right - left + 1), bandH = 48.0;
    const LinearRgb white = fromSrgb(255, 255, 255);
    double r = 0, g = 0, b = 0;
    for (int y = static_cast<int>(middleY - bandH / 2); y < middleY + bandH / 2; ++y) {
        for (int x = static_cast<int>(middleX - bandW / 2); x < middleX + bandW / 2; ++x) {
            const std::uint8_t* p = f.pixel(x, y);
            if (p[3] != 255) continue;
            const LinearRgb colour = fromSrgb(p[0], p[1], p[2]);
            c.worst = std::min(c.worst, contrastRatio(white, colour));
            r += colour.r;
            g += colour.g;
            b += colour.b;
            ++c.pixels;
        }
    }
    if (c.pixels > 0) c.mean = contrastRatio(white, {r / c.pixels, g / c.pixels, b / c.pixels});
    return c;
}

TEST(ButtonLabelContrast, WhiteLabelsStandOutFromTheirButtons) {
    const auto frames = loadFrames();
    ASSERT_FALSE(frames.empty()) << "no sheets under " << assetRoot();
    const struct {
        const char* frame;  // a button that carries a white label
        double lipShare;    // the lip's share of its opaque height
    } buttons[] = {
        {"green_button_a.png", 9.0 / 133},       {"green_button_b.png", 9.0 / 133},
        {"red_button_a.png", 9.0 / 133},         {"red_button_b.png", 9.0 / 133},
        {"green_small_button_a.png", 9.0 / 113}, {"green_small_button_b.png", 9.0 / 113},
        {"blue_small_button_a.png", 9.0 / 113},  {"blue_small_button_b.png", 9.0 / 113},
    };
    for (const auto& button : buttons) {
        const auto it = frames.find(button.frame);
        ASSERT_NE(it, frames.end()) << button.frame;
        const Contrast c = labelBand(it->second, button.lipShare);
        ASSERT_GT(c.pixels, 1000) << button.frame;
        std::printf("%-26s white label: lightest pixel %.2f : 1, band %.2f : 1\n", button.frame,
                    c.worst, c.mean);
        EXPECT_GE(c.worst, 3.0) << button.frame;
        EXPECT_GE(c.mean, 4.5) << button.frame;
    }
}

// sRGB `top` at `alpha` over `ground`, as the renderer blends.
LinearRgb over(const std::uint8_t* top, double alpha, const std::uint8_t* ground) {
    auto mix = [&](int i) {
        return static_cast<std::uint8_t>(top[i] * alpha + ground[i] * (1.0 - alpha) + 0.5);
    };
    return fromSrgb(mix(0), mix(1), mix(2));
}

TEST(ButtonLabelContrast, PageDotsStandOutFromTheSky) {
    const auto frames = loadFrames();
    const auto dot = frames.find("page_num_dot.png");
    ASSERT_NE(dot, frames.end());
    const Frame& f = dot->second;
    const std::uint8_t* core = f.pixel(f.w / 2, f.h / 2);
    const std::uint8_t* halo = f.pixel(f.w / 2, 1);  // near the top of the halo
    ASSERT_EQ(core[3], 255);
    ASSERT_EQ(halo[3], 255);
    constexpr double kOther = 100.0 / 255.0;  // the other pages' dots
    for (std::string_view background : AssetCatalog::kBackgrounds) {
        const auto image =
            engine::Image::loadFile((assetRoot() / std::string(background)).string());
        ASSERT_TRUE(image) << background;
        // The dots stand 0.085 of the height above the bottom, in the middle.
        const std::uint8_t* sky =
            image->pixel(image->width() / 2, static_cast<int>(0.915 * image->height()));
        const LinearRgb current = over(core, 1.0, sky);
        const LinearRgb otherCore = over(core, kOther, sky);
        const LinearRgb otherHalo = over(halo, kOther, sky);
        const LinearRgb ground = fromSrgb(sky[0], sky[1], sky[2]);
        std::printf(
            "%s: current dot %.2f : 1 on the sky, other dots %.2f : 1 in their halo, "
            "current against other %.2f : 1\n",
            std::string(background).c_str(), contrastRatio(current, ground),
            contrastRatio(otherCore, otherHalo), contrastRatio(current, otherCore));
        EXPECT_GE(contrastRatio(current, ground), 3.0) << background;
        EXPECT_GE(contrastRatio(otherCore, otherHalo), 3.0) << background;
        EXPECT_GE(contrastRatio(current, otherCore), 3.0) << background;
    }
}

}  // namespace
