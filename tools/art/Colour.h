#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

// A colour in 0..1 floats, written into SVG as #rrggbb.
struct Colour {
    double r = 0;  // red, 0..1
    double g = 0;  // green, 0..1
    double b = 0;  // blue, 0..1

    static constexpr Colour hex(unsigned v) {
        return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
    }
    // t = 0 gives this colour, t = 1 gives o.
    Colour mix(const Colour& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
    }
    Colour lighter(double t) const { return mix({1, 1, 1}, t); }
    Colour darker(double t) const { return mix({0, 0, 0}, t); }
    std::string str() const {
        char buf[8];
        auto c = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c(r), c(g), c(b));
        return buf;
    }
};

// The house palette: warm neutrals shared by every screen and one colour family per mode.
namespace palette {
inline constexpr Colour kCream = Colour::hex(0xFFFBF4);
inline constexpr Colour kPaper = Colour::hex(0xF6EEE4);
inline constexpr Colour kBrown = Colour::hex(0x6A5249);
inline constexpr Colour kBrownDeep = Colour::hex(0x533F38);
inline constexpr Colour kInk = Colour::hex(0x7A6358);
inline constexpr Colour kGrey = Colour::hex(0xC9BFB6);
inline constexpr Colour kGold = Colour::hex(0xF6C14E);
inline constexpr Colour kGoldDeep = Colour::hex(0xD8932B);
inline constexpr Colour kGreen = Colour::hex(0x79C270);
inline constexpr Colour kBlue = Colour::hex(0x5EADE2);
inline constexpr Colour kRed = Colour::hex(0xEE7367);
inline constexpr Colour kOrange = Colour::hex(0xFF9440);

// The ground of the level numbers on the level buttons.
inline constexpr Colour kNumberWell = Colour::hex(0x2A201C);
// Mode colours: index = mode - 1.
inline constexpr Colour kMode[3] = {Colour::hex(0xF0845C), Colour::hex(0x3FAE97),
                                    Colour::hex(0x8C72D6)};
// Pale grounds of the mode backgrounds, top and bottom of the gradient.
inline constexpr Colour kModeSkyTop[3] = {Colour::hex(0xFFF1E2), Colour::hex(0xE6F7F1),
                                          Colour::hex(0xF1ECFB)};
inline constexpr Colour kModeSkyBottom[3] = {Colour::hex(0xF9CFAE), Colour::hex(0xAADDCF),
                                             Colour::hex(0xCBBDEB)};
// The five line and point themes, active and inactive. Chosen together so that any active
// colour stays apart from every other active colour and from every other theme's inactive
// colour under normal vision and the three full colour-vision deficiencies, while the active
// colours keep 4.5 : 1 and the inactive ones 3 : 1 against the board card (the asset tests
// measure both on the built sheets). Each inactive colour keeps its active colour's hue, so a
// copy-mode mirror reads as the same line, paler.
inline constexpr Colour kTheme[5] = {Colour::hex(0x650020), Colour::hex(0x0A3A75),
                                     Colour::hex(0x00735A), Colour::hex(0x856403),
                                     Colour::hex(0x6E2DEA)};
inline constexpr Colour kThemeLight[5] = {Colour::hex(0x9F8283), Colour::hex(0x4B82E4),
                                          Colour::hex(0x299175), Colour::hex(0xA97F12),
                                          Colour::hex(0xB348FF)};
// How far the illustrations' pale lines are mixed towards white.
inline constexpr double kLightMix = 0.55;
// The board card's face, which the inactive beads' hollow shows.
inline constexpr Colour kCardFace = Colour::hex(0xFFFDF9);
}  // namespace palette
