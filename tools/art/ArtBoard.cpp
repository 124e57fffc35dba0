// The board: themed points, lines and rings, the card and goal box, the hint arrow, the hand,
// the light sweep and the crossing flag.

#include <cmath>

#include "Art.h"
#include "StrokeFont.h"
#include "app/AssetCatalog.h"

namespace {

using namespace palette;

// The bead radii are shared with the board's drawing code, which stops the lines drawn above
// the beads at their rims.
constexpr double kBeadRadius = AssetCatalog::kBeadRadius;
constexpr double kHollowRadius = AssetCatalog::kHollowBeadRadius;
constexpr double kHollowWidth = 7.5;    // its rim
constexpr double kLineWidth = 20;       // an active line's body
constexpr double kLightLineWidth = 10;  // an inactive line's body

// The active set is solid and thick; the inactive set (the other set in double mode, the
// mirror in copy mode) is drawn hollow and thin in a paler colour of the same hue, so that it
// reads as secondary in grayscale too. Every themed frame keeps a transparent margin around
// its shape: rotated, the sprite's quad edge then falls in clear texels, and the filtering
// gives the shape's own soft edge instead of a stair-step.
void themed(ArtSet& set, int theme, bool light) {
    const Colour base = light ? kThemeLight[theme] : kTheme[theme];
    const std::string suffix = std::to_string(theme + 1) + (light ? "_light" : "");

    {  // Point: a solid bead, or a hollow one for the inactive set.
        Svg s(60, 60);
        if (!light) {
            s.add(circle(30, 30, kBeadRadius, base.darker(0.2).str()));
            s.add(circle(30, 30, kBeadRadius - 2.5, base.str()));
            s.add(ellipse(22, 21, 6, 3.5, "#ffffff",
                          "fill-opacity=\"0.55\" transform=\"rotate(-40 22 21)\""));
        } else {
            // The hollow is filled with the card's face so that the line under it stays hidden.
            s.add(
                circle(30, 30, kHollowRadius - kHollowWidth / 2, kCardFace.str(),
                       "stroke=\"" + base.str() + "\" stroke-width=\"" + num(kHollowWidth) + "\""));
        }
        set.softFrame("point_" + suffix + ".png", s);
    }
    {  // Line: a flat bar 172 long, with hard ends (the beads cover them).
        Svg s(172, 26);
        const double w = light ? kLightLineWidth : kLineWidth, top = 13 - w / 2;
        s.add(rrect(-4, top, 180, w, 0, base.str()));
        if (!light) s.add(rrect(-4, top + 3, 180, 2.5, 0, "#ffffff", "fill-opacity=\"0.2\""));
        set.softFrame("line_" + suffix + ".png", s);
    }
    {  // Ring: marks the ends of a grabbed line; dashed for the inactive set.
        Svg s(108, 108);
        s.add(circle(54, 54, 44, base.str(), "fill-opacity=\"0.12\""));
        const std::string dash = light ? " stroke-dasharray=\"14 9\"" : "";
        s.add(circle(
            54, 54, 44, "none",
            "stroke=\"" + base.str() + "\" stroke-width=\"" + (light ? "6" : "8") + "\"" + dash));
        set.softFrame("ring_" + suffix + ".png", s);
    }
}

}  // namespace

void addBoardArt(ArtSet& set) {
    for (int t = 0; t < 5; ++t) {
        themed(set, t, false);
        themed(set, t, true);
    }
    {  // A free point: a quiet dimple in the card.
        Svg s(36, 36);
        s.add(circle(18, 19, 13, Colour::hex(0xD9CCBF).str()));
        s.add(circle(18, 18, 12, Colour::hex(0xE8DED3).str()));
        s.add(circle(18, 18, 5, kCream.str()));
        set.frame("point_init.png", s);
    }
    {  // Goal lines: thin ink strokes, dark enough to read on the goal box's paper.
        Svg s(172, 14);
        s.add(rrect(-4, 2, 180, 10, 0, kBrown.str()));
        set.softFrame("line_black.png", s);
    }
    {  // Hint arrow shaft, 172 long, pointing up; stretched lengthwise only.
        Svg s(32, 172);
        s.add(rrect(2, -4, 28, 180, 0, "#ffffff"));
        const std::string g =
            s.linear(6, 0, 26, 0, {{0, kOrange.lighter(0.2)}, {1, kOrange.darker(0.1)}});
        s.add(rrect(7, -4, 18, 180, 0, g));
        set.softFrame("arrows_tail.png", s);
    }
    {  // Hint arrow head, 34 long, flat base at the bottom.
        Svg s(68, 34);
        s.add(path("M34 0 L68 34 H0 Z", "#ffffff"));
        const std::string g = s.linear(0, 0, 0, 34, {{0, kOrange.lighter(0.2)}, {1, kOrange}});
        s.add(path("M34 7 L59 31 H9 Z", g, "stroke=\"" + kOrange.str() + "\" stroke-width=\"1\""));
        set.softFrame("arrows_head.png", s);
    }
    {  // The crossing flag.
        Svg s(68, 68);
        const std::string sh = s.shadow(2, 2.5, 0.3);
        s.add(circle(34, 34, 27, "#ffffff", "filter=\"" + sh + "\""));
        s.add(circle(34, 34, 23, kRed.str()));
        s.add(stroke("M25 25 L43 43 M43 25 L25 43", {1, 1, 1}, 7));
        set.frame("wrong_flag.png", s);
    }
    {  // The light sweep: a soft vertical band, clipped to the figure by the board.
        Svg s(150, 1000);
        const std::string g = s.linear(
            0, 0, 150, 0, {{0, Colour{1, 1, 1}}, {0.5, Colour{1, 1, 1}}, {1, Colour{1, 1, 1}}},
            {0, 0.95, 0});
        s.add(rrect(0, 0, 150, 1000, 0, g));
        set.frame("light.png", s);
    }
    {  // The tutorial hand. Its fingertip is 122.5 left of and 90 above the picture's centre.
        Svg s(300, 300);
        const Colour skin = Colour::hex(0xFFF6EC), line = kBrown;
        std::string h;
        const std::string ln =
            "stroke=\"" + line.str() + "\" stroke-width=\"7\" stroke-linejoin=\"round\"";
        h += rrect(-19, -6, 38, 150, 19, skin.str(), ln) + "\n";  // index finger
        h +=
            ellipse(-34, 150, 22, 44, skin.str(), ln + " transform=\"rotate(-28 -34 150)\"") + "\n";
        h += rrect(-28, 92, 134, 128, 46, skin.str(), ln) + "\n";  // palm
        h += circle(36, 104, 21, skin.str(), ln) + "\n";           // curled fingers
        h += circle(70, 110, 20, skin.str(), ln) + "\n";
        h += circle(98, 124, 17, skin.str(), ln) + "\n";
        h += rrect(-12, 80, 24, 60, 12, skin.str()) + "\n";  // joint cover
        h += stroke("M-10 40 H10", line.lighter(0.4), 4) + "\n";
        h += rrect(-30, 206, 136, 40, 18, kMode[0].str(), ln) + "\n";  // cuff
        const std::string sh = s.shadow(6, 6, 0.3, kBrownDeep);
        // The finger is drawn pointing up with its tip at the origin, then turned up-left.
        s.add(group(h, "filter=\"" + sh +
                           "\" transform=\"translate(27.5,60) rotate(-32) translate(0,3)\""));
        set.frame("hand.png", s);
    }
    {  // The two game boxes share this card. 956 wide so that a grid step is one line length.
        Svg s(956, 980);
        s.add(card(s, 24, 16, 908, 928, 52, kCream, 0.2));
        s.add(rrect(40, 32, 876, 896, 40, "none",
                    "stroke=\"" + kPaper.darker(0.03).str() + "\" stroke-width=\"3\""));
        set.texture("textures/card.png", s);
    }
    {  // The goal box hangs from the title bar; its grid is drawn in (75-unit steps).
        const double w = 430, h = 430;
        Svg s(430, 430);
        s.add(card(s, 10, 4, 410, 412, 40, kCream, 0.25));
        s.add(rrect(26, 20, 378, 380, 30, kPaper.str()));
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
                const double x = 0.15 * w + 75 * j, y = h - (0.85 * h - 75 * i);
                s.add(circle(x, y, 6, Colour::hex(0xDCCFC2).str()));
            }
        }
        set.texture("textures/box.png", s);
    }
    {  // The tutorial spotlight window: only its opaque pixels count, so a crisp rounded square.
        Svg s(512, 512);
        s.add(rrect(6, 6, 500, 500, 64, "#ffffff"));
        set.texture("textures/help_box.png", s);
    }
}
