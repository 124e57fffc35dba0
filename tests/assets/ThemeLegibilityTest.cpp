// The line themes measured on the built sheets' own pixels: the active art stands out from the
// board card, the inactive art is readable and looks secondary also without colour, and any two
// themes that can share a board stay apart for normal vision and the three colour-vision
// deficiencies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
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

// WCAG: text-like marks want 4.5 : 1, large marks and parts of graphics 3 : 1.
constexpr double kActiveContrast = 4.5;    // active point, line and ring against the card
constexpr double kInactiveContrast = 3.0;  // inactive art against the card
constexpr double kGoalContrast = 4.5;      // the goal figure's line against the goal box
// CIEDE2000 floors. About 10 is a difference seen at a glance between two swatches; the
// themes must keep it for every pairing under every simulated vision, and two active colours
// (one set's before and another's after a switch) must keep half as much again.
constexpr double kBetweenActive = 15.0;
constexpr double kActiveAgainstOtherInactive = 10.0;
// The inactive set's shape: its bead shows at most this share of the active bead's ink, its
// line at most this share of the active line's thickness.
constexpr double kHollowBeadInk = 0.6;
constexpr double kThinLine = 0.6;

using testsupport::assetRoot;

std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> out;
    std::string digits;
    for (char c : text + ",") {
        if ((c >= '0' && c <= '9') || c == '-') {
            digits += c;
        } else if (!digits.empty()) {
            out.push_back(std::stoi(digits));
            digits.clear();
        }
    }
    return out;
}

engine::Image crop(const engine::Image& from, int x, int y, int w, int h) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(w) * h * 4);
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            const std::uint8_t* p = from.pixel(col, row);
            rgba.insert(rgba.end(), p, p + 4);
        }
    }
    return engine::Image(w, h, std::move(rgba), from.premultiplied());
}

// Every frame of the three built sheets, as the pixels the game uploads.
class Sheets {
public:
    static const Sheets& get() {
        static const Sheets sheets;
        return sheets;
    }
    const engine::Image* frame(std::string_view name) const {
        const auto it = frames_.find(name);
        return it == frames_.end() ? nullptr : &it->second;
    }

private:
    Sheets() {
        for (std::string_view sheet : AssetCatalog::kSheets) {
            const fs::path plist = assetRoot() / std::string(sheet);
            const auto root = engine::PlistReader::readMap(plist);
            if (!root) continue;
            const engine::Value* meta = nullptr;
            const auto m = root->find("metadata");
            if (m != root->end()) meta = m->second.find("textureFileName");
            if (meta == nullptr) continue;
            const auto texture =
                engine::Image::loadFile((plist.parent_path() / meta->asString()).string());
            const auto frames = root->find("frames");
            if (!texture || frames == root->end() || !frames->second.getMap()) continue;
            for (const auto& [name, entry] : *frames->second.getMap()) {
                const engine::Value* rect = entry.find("frame");
                const std::vector<int> r = rect ? numbersIn(rect->asString()) : std::vector<int>{};
                if (r.size() == 4) frames_.emplace(name, crop(*texture, r[0], r[1], r[2], r[3]));
            }
        }
    }
    std::map<std::string, engine::Image, std::less<>> frames_;
};

// The colour that lies at picture (x, y) of a standalone texture.
std::optional<LinearRgb> texturePixel(std::string_view path, int x, int y) {
    const auto image = engine::Image::loadFile((assetRoot() / std::string(path)).string());
    if (!image || x >= image->width() || y >= image->height()) return std::nullopt;
    const std::uint8_t* p = image->pixel(x, y);
    return fromSrgb(p[0], p[1], p[2]);
}

LinearRgb cardFace() {
    const auto image =
        engine::Image::loadFile((assetRoot() / std::string(AssetCatalog::kCard)).string());
    if (!image) return {1, 1, 1};
    const std::uint8_t* p = image->pixel(image->width() / 2, image->height() / 2);
    return fromSrgb(p[0], p[1], p[2]);
}

// What a frame shows of itself: the mean, in linear light, of its opaque pixels that differ
// from the card (a hollow bead's face is the card's own colour and does not count), and how
// many such pixels there are.
struct Ink {
    LinearRgb colour;
    int pixels = 0;
};
Ink inkOf(const engine::Image& frame, const LinearRgb& card) {
    const Lab cardLab = toLab(card);
    Ink ink;
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const std::uint8_t* p = frame.pixel(x, y);
            if (p[3] < 250) continue;
            const LinearRgb c = fromSrgb(p[0], p[1], p[2]);
            if (deltaE2000(toLab(c), cardLab) < 10.0) continue;
            r += c.r;
            g += c.g;
            b += c.b;
            ++ink.pixels;
        }
    }
    if (ink.pixels > 0) ink.colour = {r / ink.pixels, g / ink.pixels, b / ink.pixels};
    return ink;
}

// Rows of a horizontal line frame's middle column that are opaque: its body's thickness.
int bodyThickness(const engine::Image& line) {
    int rows = 0;
    for (int y = 0; y < line.height(); ++y) rows += line.pixel(line.width() / 2, y)[3] >= 128;
    return rows;
}

class ThemeLegibility : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Sheets::get().frame(AssetCatalog::kLineFrames[0]))
            GTEST_FAIL() << "the built sheets hold no line frames under " << assetRoot();
    }
    static Ink ink(std::string_view frame) {
        const engine::Image* f = Sheets::get().frame(frame);
        EXPECT_NE(f, nullptr) << frame;
        return f ? inkOf(*f, cardFace()) : Ink{};
    }
};

TEST_F(ThemeLegibility, ActiveArtReadsAt4_5And_InactiveArtAt3AgainstTheCard) {
    const LinearRgb card = cardFace();
    for (std::size_t t = 0; t < 5; ++t) {
        for (std::string_view f : {AssetCatalog::kPointFrames[t], AssetCatalog::kLineFrames[t],
                                   AssetCatalog::kRingFrames[t]}) {
            std::printf("%s %.2f : 1\n", std::string(f).c_str(),
                        contrastRatio(ink(f).colour, card));
            EXPECT_GE(contrastRatio(ink(f).colour, card), kActiveContrast) << f;
        }
        for (std::string_view f :
             {AssetCatalog::kPointLightFrames[t], AssetCatalog::kLineLightFrames[t],
              AssetCatalog::kRingLightFrames[t]}) {
            std::printf("%s %.2f : 1\n", std::string(f).c_str(),
                        contrastRatio(ink(f).colour, card));
            EXPECT_GE(contrastRatio(ink(f).colour, card), kInactiveContrast) << f;
        }
    }
}

TEST_F(ThemeLegibility, TheGoalFigureReadsAt4_5OnTheGoalBox) {
    // Between the goal grid's dots, on the box's paper.
    const auto paper = texturePixel(AssetCatalog::kGoalBox, 252, 252);
    ASSERT_TRUE(paper.has_value());
    EXPECT_GE(contrastRatio(ink(AssetCatalog::kLineBlack).colour, *paper), kGoalContrast);
}

TEST_F(ThemeLegibility, LevelNumbersReadAt4_5OnEveryLevelButton) {
    // The numbers' grey is fixed; the button art decides what lies behind them.
    const LinearRgb number = fromSrgb(140, 140, 140);
    std::vector<std::string_view> buttons = {AssetCatalog::kLevelUnable};
    for (const auto* list : {&AssetCatalog::kLevelClearedA, &AssetCatalog::kLevelClearedB,
                             &AssetCatalog::kLevelLockA, &AssetCatalog::kLevelLockB,
                             &AssetCatalog::kLevelPlayingA, &AssetCatalog::kLevelPlayingB}) {
        buttons.insert(buttons.end(), list->begin(), list->end());
    }
    for (std::string_view name : buttons) {
        const engine::Image* frame = Sheets::get().frame(name);
        ASSERT_NE(frame, nullptr) << name;
        // The number is centred on the button.
        const std::uint8_t* p = frame->pixel(frame->width() / 2, frame->height() / 2);
        EXPECT_GE(contrastRatio(number, fromSrgb(p[0], p[1], p[2])), kActiveContrast) << name;
    }
}

TEST_F(ThemeLegibility, TheInactiveSetDiffersInShapeNotOnlyInColour) {
    for (std::size_t t = 0; t < 5; ++t) {
        const Ink solid = ink(AssetCatalog::kPointFrames[t]);
        const Ink hollow = ink(AssetCatalog::kPointLightFrames[t]);
        EXPECT_LE(hollow.pixels, solid.pixels * kHollowBeadInk)
            << AssetCatalog::kPointLightFrames[t];
        const engine::Image* thick = Sheets::get().frame(AssetCatalog::kLineFrames[t]);
        const engine::Image* thin = Sheets::get().frame(AssetCatalog::kLineLightFrames[t]);
        ASSERT_TRUE(thick && thin);
        EXPECT_LE(bodyThickness(*thin), bodyThickness(*thick) * kThinLine)
            << AssetCatalog::kLineLightFrames[t];
    }
}

// Double mode draws any two different themes, one active and one inactive, and a switch swaps
// their roles; copy mode draws one theme with its own inactive art.
TEST_F(ThemeLegibility, AnyTwoThemesStayApartForEveryColourVision) {
    double closestActive = 1e9, closestInactive = 1e9;  // reported for the closing notes
    for (auto kind : {0, 1}) {                          // the beads, then the lines
        const auto& active = kind == 0 ? AssetCatalog::kPointFrames : AssetCatalog::kLineFrames;
        const auto& inactive =
            kind == 0 ? AssetCatalog::kPointLightFrames : AssetCatalog::kLineLightFrames;
        for (Vision v : kVisions) {
            std::vector<Lab> on, off;
            for (std::size_t t = 0; t < 5; ++t) {
                on.push_back(toLab(simulate(ink(active[t]).colour, v)));
                off.push_back(toLab(simulate(ink(inactive[t]).colour, v)));
            }
            for (std::size_t a = 0; a < 5; ++a) {
                for (std::size_t b = 0; b < 5; ++b) {
                    if (a == b) continue;
                    closestInactive = std::min(closestInactive, deltaE2000(on[a], off[b]));
                    if (a < b) {
                        closestActive = std::min(closestActive, deltaE2000(on[a], on[b]));
                        EXPECT_GE(deltaE2000(on[a], on[b]), kBetweenActive)
                            << active[a] << " and " << active[b] << ", " << visionName(v);
                    }
                    EXPECT_GE(deltaE2000(on[a], off[b]), kActiveAgainstOtherInactive)
                        << active[a] << " and " << inactive[b] << ", " << visionName(v);
                }
            }
        }
    }
    std::printf("closest themes: active/active dE00 %.1f, active/other inactive dE00 %.1f\n",
                closestActive, closestInactive);
}

}  // namespace
