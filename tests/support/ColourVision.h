#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/render/Image.h"

namespace testsupport {

// A colour in linear light, each channel 0..1.
struct LinearRgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

// CIE L*a*b* (D65 white).
struct Lab {
    double l = 0;
    double a = 0;
    double b = 0;
};

double srgbToLinear(std::uint8_t value);
std::uint8_t linearToSrgb(double value);
LinearRgb fromSrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// WCAG 2 relative luminance and contrast ratio (1 to 21).
double relativeLuminance(const LinearRgb& c);
double contrastRatio(const LinearRgb& a, const LinearRgb& b);

// How a colour looks with each kind of colour vision: the full-severity simulations of Machado,
// Oliveira and Fernandes (2009), applied in linear light and clipped to the gamut.
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protanopia,
                                                   Vision::Deuteranopia, Vision::Tritanopia};
std::string_view visionName(Vision v);
LinearRgb simulate(const LinearRgb& c, Vision v);
// The same for every pixel of an opaque picture (a screenshot), in place.
void simulate(engine::Image& picture, Vision v);

// The picture as a grayscale print shows it: every pixel at its own relative luminance.
void toGrayscale(engine::Image& picture);

Lab toLab(const LinearRgb& c);
// The CIEDE2000 colour difference (kL = kC = kH = 1).
double deltaE2000(const Lab& x, const Lab& y);

}  // namespace testsupport
