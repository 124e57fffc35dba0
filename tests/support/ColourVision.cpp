/*
 * Colour arithmetic for judging how readable a picture is, also for colour-blind viewers and in
 * grayscale print. Bytes in sRGB are first turned into linear light, where luminance, contrast,
 * the vision simulation and the step to Lab are computed; picture functions then encode the result
 * back to bytes in place. Colour differences are taken between two Lab values. Nothing is kept
 * between calls except two lookup tables, built when a picture is first simulated.
 */
#include "support/ColourVision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace testsupport {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0, for linear RGB.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
// Each row of the three matrices adds up to 1 within rounding, so grays stay gray. For white, red
// becomes 0.367322 + 0.860646 - 0.227968 = 1.
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

}  // namespace

double srgbToLinear(std::uint8_t value) {
    const double c = value / 255.0;
    // Near black the curve is a straight line. Byte 10 is 0.0392 and is divided by 12.92; byte 11
    // is 0.0431 and takes the power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t linearToSrgb(double value) {
    // Clamping keeps the rounded result within 0 to 255, so the cast to a byte cannot wrap.
    const double c = std::clamp(value, 0.0, 1.0);
    const double e = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(e * 255.0));
}

LinearRgb fromSrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {srgbToLinear(r), srgbToLinear(g), srgbToLinear(b)};
}

double relativeLuminance(const LinearRgb& c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

double contrastRatio(const LinearRgb& a, const LinearRgb& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // Taking the larger value on top makes the order of the arguments irrelevant. The 0.05 avoids
    // a division by zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string_view visionName(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "normal";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    // Reached only with a value outside the enumerators.
    return "?";
}

LinearRgb simulate(const LinearRgb& c, Vision v) {
    const Matrix* m = v == Vision::Protanopia     ? &kProtanopia
                      : v == Vision::Deuteranopia ? &kDeuteranopia
                      : v == Vision::Tritanopia   ? &kTritanopia
                                                  : nullptr;
    if (m == nullptr) return c;
    auto row = [&](int i) {
        // Negative factors and sums above 1 can leave the range. Pure blue under protanopia gives
        // red -0.204868, which becomes 0.
        return std::clamp((*m)[i][0] * c.r + (*m)[i][1] * c.g + (*m)[i][2] * c.b, 0.0, 1.0);
    };
    return {row(0), row(1), row(2)};
}

void simulate(engine::Image& picture, Vision v) {
    // Leaves the bytes exactly as they are, without a trip through the tables.
    if (v == Vision::Normal) return;
    // Tables instead of powers per pixel: a screenshot has half a million of them.
    static const auto toLinear = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = srgbToLinear(static_cast<std::uint8_t>(i));
        return t;
    }();
    // One step is 1/4096, and at the steepest part of the curve that is 12.92 * 255 / 4096 = 0.8
    // of a byte level, so no level is skipped. The extra table entry is for exactly 1.0.
    constexpr int kSteps = 4096;
    static const auto toSrgb = [] {
        std::array<std::uint8_t, kSteps + 1> t{};
        for (int i = 0; i <= kSteps; ++i) t[i] = linearToSrgb(static_cast<double>(i) / kSteps);
        return t;
    }();
    // Rounds to the nearest step. The index stays in the table because simulate() clamps to 0..1:
    // 1.0 gives 4096.5, cut to 4096, the last entry.
    auto encode = [](double c) { return toSrgb[static_cast<int>(c * kSteps + 0.5)]; };
    auto px = picture.pixels();
    // Four bytes make a pixel. The fourth, alpha, is left alone, and the condition stops before an
    // incomplete pixel.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        const LinearRgb s =
            simulate({toLinear[px[i]], toLinear[px[i + 1]], toLinear[px[i + 2]]}, v);
        px[i] = encode(s.r);
        px[i + 1] = encode(s.g);
        px[i + 2] = encode(s.b);
    }
}

void toGrayscale(engine::Image& picture) {
    auto px = picture.pixels();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        // The weights apply to linear light, so the sum is encoded again afterwards: pure red has
        // luminance 0.2126 and becomes gray 127.
        const std::uint8_t y =
            linearToSrgb(relativeLuminance(fromSrgb(px[i], px[i + 1], px[i + 2])));
        px[i] = px[i + 1] = px[i + 2] = y;
    }
}

Lab toLab(const LinearRgb& c) {
    // Dividing by the white point brings x, y and z of white to about 1, which gives l = 100 with
    // a and b close to 0.
    const double x = (0.4124 * c.r + 0.3576 * c.g + 0.1805 * c.b) / 0.95047;
    const double y = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    const double z = (0.0193 * c.r + 0.1192 * c.g + 0.9505 * c.b) / 1.08883;
    auto f = [](double t) {
        // Both branches meet at 6/29. The straight part gives 16/116 for 0, so black gets l = 0.
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double deltaE2000(const Lab& x, const Lab& y) {
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean = (c1 + c2) / 2.0;
    const double c7 = std::pow(cMean, 7.0);
    // Stretches the a axis for dull colours: g is 0.5 at zero chroma and nears 0 for vivid ones.
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * x.a, a2 = (1.0 + g) * y.a;
    const double c1p = std::hypot(a1, x.b), c2p = std::hypot(a2, y.b);
    auto hue = [](double b, double a) {
        // A gray has no hue and gets 0, which the mean hue below relies on.
        if (a == 0.0 && b == 0.0) return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
    const double dL = y.l - x.l, dC = c2p - c1p;
    double dh = 0.0;
    if (c1p * c2p != 0.0) {
        dh = h2 - h1;
        // Takes the short way round the circle: from 350 to 10 degrees is -340, corrected to 20.
        if (dh > 180.0) dh -= 360.0;
        if (dh < -180.0) dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2.0));
    const double lMean = (x.l + y.l) / 2.0, cpMean = (c1p + c2p) / 2.0;
    // If one colour is gray its hue is 0, so the plain sum is the other's hue. Otherwise the mean
    // lies on the shorter arc: 350 and 10 give (360 - 360) / 2 = 0, not 180.
    double hMean = h1 + h2;
    if (c1p * c2p != 0.0) {
        if (std::abs(h1 - h2) <= 180.0)
            hMean = (h1 + h2) / 2.0;
        else
            hMean = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
    const double t =
        1.0 - 0.17 * std::cos(radians(hMean - 30.0)) + 0.24 * std::cos(radians(2.0 * hMean)) +
        0.32 * std::cos(radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(radians(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cp7 = std::pow(cpMean, 7.0);
    const double rC = 2.0 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7.0)));
    const double sL =
        1.0 + 0.015 * std::pow(lMean - 50.0, 2.0) / std::sqrt(20.0 + std::pow(lMean - 50.0, 2.0));
    const double sC = 1.0 + 0.045 * cpMean;
    const double sH = 1.0 + 0.015 * cpMean * t;
    // Links chroma and hue differences, most strongly around hue 275, the blues.
    const double rT = -std::sin(radians(2.0 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

}  // namespace testsupport
