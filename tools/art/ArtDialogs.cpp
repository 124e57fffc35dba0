// Dialogs: the finish, small and about panels, the level shield, the settings switch, the dialog
// pictures (three modes, video, cleared-all tick, lock) and the sparkle textures.

#include <cmath>

#include "Art.h"
#include "StrokeFont.h"

namespace {

using namespace palette;

// Builds the dialog art as SVG pictures and registers them in the ArtSet that addDialogArt passes
// to four builders in turn. A picture starts as an Svg of fixed size, takes its shapes from back
// to front, since later ones cover earlier ones, and is handed over once complete. Gradients and
// shadows are requested from the same Svg that receives the shape. Panels, switches and particles
// are stored as textures with a folder in the name, the pictures as frames with a bare file name.
std::string sparkle(double cx, double cy, double a, double b, const std::string& fill,
                    std::string_view extra = "") {
    // b sets how pinched the star is: the middle of a side lies (a + 2b) / 4 from the centre on
    // both axes, so a = 18 and b = 4 give 6.5. At b = a / 2 the sides would be straight, so b must
    // stay below that for them to curve inward.
    return path("M" + num(cx) + " " + num(cy - a) + " Q" + num(cx + b) + " " + num(cy - b) + " " +
                    num(cx + a) + " " + num(cy) + " Q" + num(cx + b) + " " + num(cy + b) + " " +
                    num(cx) + " " + num(cy + a) + " Q" + num(cx - b) + " " + num(cy + b) + " " +
                    num(cx - a) + " " + num(cy) + " Q" + num(cx - b) + " " + num(cy - b) + " " +
                    num(cx) + " " + num(cy - a) + " Z",
                fill, extra);
}

void panels(ArtSet& set) {
    {  // Finish box: a warm panel with a glow where the level shield stands.
        Svg s(880, 1020);
        s.add(card(s, 24, 18, 832, 966, 60, kCream, 0.28));
        const double gx = 440, gy = 1020 * 0.3;
        // Both stops are the same gold and only the opacity falls, from 0.42 to 0 at the rim, so
        // the glow ends without an edge.
        s.add(circle(gx, gy, 250, s.radial(gx, gy, 250, {{0, kGold}, {1, kGold}}, {0.42, 0})));
        std::string rays;
        for (int i = 0; i < 12; ++i) {
            // The rays are 30 degrees apart and 0.18 radians, about 10 degrees, wide. For i = 0
            // the outer corners are near (689, 283.5) and (689, 328.5), 45 pixels from each other.
            const double a = i * M_PI / 6;
            const double x1 = gx + std::cos(a - 0.09) * 250, y1 = gy + std::sin(a - 0.09) * 250;
            const double x2 = gx + std::cos(a + 0.09) * 250, y2 = gy + std::sin(a + 0.09) * 250;
            rays += path("M" + num(gx) + " " + num(gy) + " L" + num(x1) + " " + num(y1) + " L" +
                             num(x2) + " " + num(y2) + " Z",
                         kGold.lighter(0.3).str(), "fill-opacity=\"0.35\"");
        }
        s.add(group(rays, ""));
        set.texture("textures/big_box.png", s);
    }
    {  // Small dialog box.
        Svg s(860, 760);
        s.add(card(s, 24, 18, 812, 706, 56, kCream, 0.28));
        // The line runs 20 pixels inside the card on all four sides (44 - 24, 38 - 18, 812 - 40,
        // 706 - 40), so resizing the card means changing these numbers too.
        s.add(rrect(44, 38, 772, 666, 44, "none",
                    "stroke=\"" + kPaper.darker(0.03).str() + "\" stroke-width=\"3\""));
        set.texture("textures/small_box.png", s);
    }
    {  // The level shield of the finish box (the number is written on it in pale gold).
        Svg s(300, 340);
        const std::string sh = s.shadow(8, 7, 0.3, kBrownDeep);
        // One outline serves the rim, the face and the inner line. SVG applies the scale before
        // the shift, and the shifts bring the middle back to x = 150: 150 * 0.9 + 15 and 150 *
        // 0.78 + 33. Another scale therefore needs another shift.
        const std::string d =
            "M150 18 C200 40 240 44 272 40 C276 170 250 262 150 318 C50 262 24 170 28 40 "
            "C60 44 100 40 150 18 Z";
        s.add(path(d, kGoldDeep.darker(0.2).str(), "filter=\"" + sh + "\""));
        s.add(path(
            d, s.linear(0, 18, 0, 318, {{0, kOrange.lighter(0.1)}, {1, kGoldDeep.darker(0.12)}}),
            "transform=\"translate(15 15) scale(0.9)\""));
        s.add(path(d, "none",
                   "stroke=\"" + kCream.str() +
                       "\" stroke-opacity=\"0.6\" stroke-width=\"5\" transform=\"translate(33 35) "
                       "scale(0.78)\""));
        s.add(sparkle(82, 86, 18, 4, "#ffffff", "fill-opacity=\"0.8\""));
        s.add(sparkle(226, 238, 12, 3, "#ffffff", "fill-opacity=\"0.6\""));
        set.texture("textures/shield.png", s);
    }
    {  // About panel: full width; its middle stretches when the screen is wider than 1080.
        Svg s(1080, 1840);
        s.add(card(s, 36, 30, 1008, 1780, 64, kCream, 0.3));
        s.add(rrect(60, 54, 960, 1732, 48, "none",
                    "stroke=\"" + kPaper.darker(0.04).str() + "\" stroke-width=\"3\""));
        set.texture("textures/aboutlayer_panel.png", s);
    }
}

void switches(ArtSet& set) {
    {
        Svg s(180, 76);
        // The size and the corner radius, half of 76, equal those of both tracks, so the mask has
        // their exact silhouette.
        s.add(rrect(0, 0, 180, 76, 38, "#ffffff"));
        set.texture("textures/switch_mask.png", s);
    }
    {
        Svg s(180, 76);
        s.add(rrect(0, 0, 180, 76, 38,
                    s.linear(0, 0, 0, 76, {{0, kGreen.darker(0.1)}, {1, kGreen.lighter(0.1)}})));
        s.add(stroke("M48 26 V50", {1, 1, 1}, 8));
        set.texture("textures/switch_on.png", s);
    }
    {
        Svg s(180, 76);
        s.add(rrect(0, 0, 180, 76, 38,
                    s.linear(0, 0, 0, 76, {{0, kGrey.darker(0.1)}, {1, kGrey.lighter(0.1)}})));
        // The ring is centred 48 from the right end as the bar is 48 from the left, so either mark
        // leaves the opposite half of its track free.
        s.add(circle(132, 38, 12, "none", "stroke=\"#ffffff\" stroke-width=\"7\""));
        set.texture("textures/switch_off.png", s);
    }
    {
        Svg s(76, 76);
        s.add(circle(38, 40, 33, kBrownDeep.str(), "fill-opacity=\"0.25\""));
        s.add(circle(38, 38, 32, s.linear(0, 6, 0, 70, {{0, Colour{1, 1, 1}}, {1, kPaper}})));
        set.texture("textures/switch_thumb.png", s);
    }
}

void pictures(ArtSet& set) {
    {  // Three modes fanned out: the mode help box points to the other two.
        Svg s(560, 300);
        const double xs[3] = {150, 280, 410}, rot[3] = {-12, 0, 12}, ys[3] = {160, 140, 160};
        // The middle card comes last because it has to lie over both neighbours: the cards are 160
        // wide but their centres only 130 apart.
        for (int m : {0, 2, 1}) {
            std::string c;
            const std::string sh = s.shadow(6, 6, 0.25, kBrownDeep);
            // The card is drawn around (0, 0) so that the group's rotation turns it about its own
            // middle before the shift puts it in place.
            c += rrect(-80, -100, 160, 200, 30, kCream.str(), "filter=\"" + sh + "\"");
            c += rrect(-68, -88, 136, 176, 22, kModeSkyTop[m].mix(kModeSkyBottom[m], 0.5).str());
            const Colour mc = kMode[m];
            if (m == 0) {
                c += stroke("M0 -50 L45 0 L0 50 L-45 0 Z", mc, 10);
            } else if (m == 1) {
                c += stroke("M-45 -50 L0 -20 L45 -50 Z", mc, 10);
                // This is the upper triangle with the sign of y turned, so the two must be changed
                // together to stay mirrored.
                c += stroke("M-45 50 L0 20 L45 50 Z", mc.lighter(kLightMix), 10);
            } else {
                c += stroke("M0 -50 L45 0 L0 50 L-45 0 Z", kTheme[3].lighter(kLightMix), 10);
                c += stroke("M-28 -28 H28 V28 H-28 Z", mc, 10);
            }
            s.add(group(c, "transform=\"translate(" + num(xs[m]) + " " + num(ys[m]) + ") rotate(" +
                               num(rot[m]) + ")\""));
        }
        set.frame("three_mode.png", s);
    }
    {  // Video offer: a screen with a play sign and a few coins.
        Svg s(320, 260);
        const std::string sh = s.shadow(6, 6, 0.28, kBrownDeep);
        std::string m;
        m += rrect(30, 30, 230, 160, 34, kBlue.str()) + "\n";
        m += rrect(46, 46, 198, 128, 22, kBlue.lighter(0.3).str()) + "\n";
        m += path("M126 78 L180 110 L126 142 Z", "#ffffff",
                  "stroke=\"#ffffff\" stroke-width=\"10\" stroke-linejoin=\"round\"");
        m += rrect(120, 190, 50, 22, 8, kBlue.darker(0.15).str());
        // The filter sits on the whole group, so the parts cast one joint shadow and none onto
        // each other. The coins stay outside the group.
        s.add(group(m, "filter=\"" + sh + "\""));
        s.add(coin(s, 246, 206, 34));
        s.add(coin(s, 274, 172, 28));
        set.frame("video.png", s);
    }
    {  // Cleared every level: a big tick.
        Svg s(260, 260);
        const std::string sh = s.shadow(7, 7, 0.28, kBrownDeep);
        s.add(circle(130, 126, 100, kGreen.str(),
                     "filter=\"" + sh + "\" stroke=\"#ffffff\" stroke-width=\"10\""));
        s.add(stroke("M82 128 L118 164 L182 94", {1, 1, 1}, 24));
        s.add(sparkle(40, 44, 20, 5, kGold.str()));
        s.add(sparkle(222, 214, 16, 4, kGold.str()));
        set.frame("drag_hook.png", s);
    }
    {  // Messenger share icon: two plain chat bubbles.
        Svg s(64, 56);
        s.add(
            path("M8 6 H40 A8 8 0 0 1 48 14 V30 A8 8 0 0 1 40 38 H20 L10 46 V38 H8 A8 8 0 0 1 0 30 "
                 "V14 A8 8 0 0 1 8 6 Z",
                 "#ffffff", "transform=\"translate(2 0)\""));
        // Both bubbles are white and overlap, so this one must be painted second: its blue line is
        // what separates them.
        s.add(
            path("M30 22 H56 A6 6 0 0 1 62 28 V42 A6 6 0 0 1 56 48 H54 V55 L46 48 H30 A6 6 0 0 1 "
                 "24 42 V28 A6 6 0 0 1 30 22 Z",
                 "#ffffff", "stroke=\"" + kBlue.str() + "\" stroke-width=\"3\""));
        s.add(circle(17, 22, 3, kBlue.str()));
        s.add(circle(31, 22, 3, kBlue.str()));
        set.frame("weixin.png", s);
    }
    {  // First-share badge: +200.
        Svg s(156, 76);
        const std::string sh = s.shadow(3, 3, 0.3, kBrownDeep);
        s.add(rrect(6, 6, 144, 60, 30, kRed.str(),
                    "filter=\"" + sh + "\" stroke=\"#ffffff\" stroke-width=\"4\""));
        // Shares its centre with the badge's round left end, 6 + 30 = 36 on both axes.
        s.add(coin(s, 36, 36, 20));
        s.add(strokefont::draw("+200", 62, 24, 26, {1, 1, 1}, 6, 22));
        set.frame("extra_coin.png", s);
    }
    {  // The lock: body in front, shackle behind; both share one canvas so they line up.
        Svg body(160, 200);
        const std::string sh = body.shadow(6, 6, 0.3, kBrownDeep);
        body.add(rrect(16, 88, 128, 100, 26,
                       body.linear(0, 88, 0, 188, {{0, kGold.lighter(0.1)}, {1, kGoldDeep}}),
                       "filter=\"" + sh + "\""));
        body.add(rrect(26, 96, 108, 18, 9, "#ffffff", "fill-opacity=\"0.35\""));
        body.add(circle(80, 130, 13, kBrownDeep.str()));
        body.add(rrect(74, 134, 12, 28, 6, kBrownDeep.str()));
        set.frame("lock_1.png", body);
        Svg shackle(160, 200);
        // The legs run down to 160 while the body starts at 88, so with the frames aligned 72
        // pixels of them are hidden and the shackle can rise by about that much before its ends
        // show. The arc radius 42 is half the distance between the legs, which makes the top a
        // true half circle.
        shackle.add(stroke("M38 160 V64 A42 42 0 0 1 122 64 V160", Colour::hex(0xB9AEA6), 20));
        // Same path at less than half the width, leaving a darker rim of 5.5 on both sides; the
        // two paths must stay identical.
        shackle.add(stroke("M38 160 V64 A42 42 0 0 1 122 64 V160", Colour::hex(0xDDD4CD), 9));
        set.frame("lock_2.png", shackle);
    }
}

void particles(ArtSet& set) {
    {
        Svg s(64, 64);
        s.add(circle(32, 32, 30,
                     s.radial(32, 32, 30, {{0, Colour{1, 1, 1}}, {1, Colour{1, 1, 1}}}, {1, 0})));
        s.add(sparkle(32, 32, 30, 4, "#ffffff"));
        set.texture("particle/spark.png", s);
    }
    {
        Svg s(48, 48);
        s.add(sparkle(24, 24, 22, 7, "#ffffff"));
        set.texture("particle/star.png", s);
    }
    {
        Svg s(48, 48);
        // The middle stop holds 0.7 at 40 percent of the radius, where an even fade would already
        // be at 0.6, so the core looks fuller.
        s.add(circle(24, 24, 22,
                     s.radial(24, 24, 22,
                              {{0, Colour{1, 1, 1}}, {0.4, Colour{1, 1, 1}}, {1, Colour{1, 1, 1}}},
                              {1, 0.7, 0})));
        set.texture("particle/glow.png", s);
    }
}

}  // namespace

void addDialogArt(ArtSet& set) {
    panels(set);
    switches(set);
    pictures(set);
    particles(set);
}
