// Push buttons: every look (_a normal, _b pressed, _unable) of the HUD, menu and dialog buttons.

#include "Art.h"
#include "StrokeFont.h"

namespace {

using namespace palette;

// Faces of the pill buttons that carry a white label: the palette's green, blue and red taken
// deep enough that the label keeps 4.5 : 1 across its band and 3 : 1 on the face's lightest
// pixel under it, gloss included (the asset tests measure the built sheets).
const Colour kLabelGreen = Colour::hex(0x2A752F);
const Colour kLabelBlue = Colour::hex(0x2169A8);
const Colour kLabelRed = Colour::hex(0xB83A30);

// The greyed look shared by the "_unable" frames: kDisabled colours the tile's face and, made
// lighter, the bulb's glass; kDisabledInk draws the outline and the price on it.
const Colour kDisabled = Colour::hex(0xCFC7BF);
const Colour kDisabledInk = Colour::hex(0xA59B92);

// The bulb is laid out on a 100-unit design around (cx, cy), and k brings coordinates and stroke
// widths down together, so it keeps its proportions: at size 84 the 7-unit outline becomes 5.88.
// It returns markup and touches no Svg, so the icon callbacks can hand it straight back.
std::string bulb(double cx, double cy, double size, const Colour& glass, const Colour& ink) {
    const double k = size / 100.0;
    // Maps a design point to picture coordinates as an "x y" pair, ready to follow a path command
    // letter.
    auto p = [&](double x, double y) { return num(cx + x * k) + " " + num(cy + y * k); };
    std::string m;
    m += path("M" + p(-22, 18) + " C" + p(-22, 4) + " " + p(-36, -4) + " " + p(-36, -22) + " C" +
                  p(-36, -44) + " " + p(-19, -58) + " " + p(0, -58) + " C" + p(19, -58) + " " +
                  p(36, -44) + " " + p(36, -22) + " C" + p(36, -4) + " " + p(22, 4) + " " +
                  p(22, 18) + " Z",
              glass.str(),
              "stroke=\"" + ink.str() + "\" stroke-width=\"" + num(7 * k) +
                  "\" stroke-linejoin=\"round\"");
    // Two shrinking bars, 34 and 24 units wide, stand for the screw base. They reach y = 45 while
    // the glass reaches y = -58, so the drawing's middle lies about 6 units above cy; callers pass
    // a slightly larger y to make up for it.
    m += "\n" + stroke("M" + p(-17, 32) + " L" + p(17, 32) + " M" + p(-12, 45) + " L" + p(12, 45),
                       ink, 8 * k);
    m += "\n" + stroke("M" + p(-10, -30) + " Q" + p(-16, -42) + " " + p(-4, -46), {1, 1, 1}, 6 * k,
                       "stroke-opacity=\"0.8\"");
    return m + "\n";
}

// A round raised button with an icon drawn by `icon` around the face centre.
template <typename Icon>
void roundButton(ArtSet& set, const std::string& name, double d, const Colour& face, bool pressed,
                 Icon icon) {
    // The face is centred in the picture (room for the lip above as well as below), so that
    // whatever the game centres on the button sits on the face.
    const double lip = d * 0.06, m = 14;
    // For d = 140 the lip is 8.4 and the picture 168 x 184.8, cut to 184 by the cast. The face's
    // middle when up is 14 + 8.4 + 70 = 92.4, half of 184.8. The size does not depend on
    // `pressed`, so both looks can be swapped without the button shifting.
    Svg s(static_cast<int>(d + 2 * m), static_cast<int>(d + 2 * lip + 2 * m));
    s.add(raised(s, m, m + lip, d, d, d / 2, face, pressed, lip));
    // faceTop must get the same y, pressed and lip as raised above, or the icon would not sink
    // with the face.
    s.add(icon(m + d / 2, faceTop(m + lip, pressed, lip) + d / 2));
    set.frame(name, s);
}

// The same layout as roundButton with a fixed lip; a corner radius of h / 2 makes the ends half
// circles. A 420 x 124 pill gives a 448 x 170 picture.
template <typename Icon>
void pillButton(ArtSet& set, const std::string& name, double w, double h, const Colour& face,
                bool pressed, Icon icon) {
    const double lip = 9, m = 14;
    Svg s(static_cast<int>(w + 2 * m), static_cast<int>(h + 2 * lip + 2 * m));
    s.add(raised(s, m, m + lip, w, h, h / 2, face, pressed, lip));
    s.add(icon(m + w / 2, faceTop(m + lip, pressed, lip) + h / 2));
    set.frame(name, s);
}

// The icon for pills that have none: it has the signature pillButton calls and adds no markup.
std::string none(double, double) {
    return "";
}

void bottomButtons(ArtSet& set) {
    const double d = 140;
    for (bool pressed : {false, true}) {
        const std::string ab = pressed ? "_b.png" : "_a.png";
        roundButton(set, "back_button" + ab, d, kCream, pressed, [](double x, double y) {
            // Undo: an arrow curving back to the left.
            return stroke("M" + num(x + 26) + " " + num(y + 26) + " C" + num(x + 34) + " " +
                              num(y - 8) + " " + num(x + 6) + " " + num(y - 18) + " " +
                              num(x - 22) + " " + num(y - 14),
                          kBrown, 12) +
                   "\n" +
                   stroke("M" + num(x - 8) + " " + num(y - 32) + " L" + num(x - 26) + " " +
                              num(y - 14) + " L" + num(x - 8) + " " + num(y + 4),
                          kBrown, 12);
        });
        // The arc flags "1 0" take the long way round, anticlockwise over the top, which leaves
        // the opening on the right. The arrow head sits at the arc's start, not its end.
        roundButton(set, "retry_button" + ab, d, kCream, pressed, [](double x, double y) {
            // Restart: a circle of arrow.
            return stroke("M" + num(x + 24) + " " + num(y - 12) + " A28 28 0 1 0 " + num(x + 26) +
                              " " + num(y + 12),
                          kBrown, 12) +
                   "\n" +
                   stroke("M" + num(x + 8) + " " + num(y - 16) + " L" + num(x + 26) + " " +
                              num(y - 13) + " L" + num(x + 30) + " " + num(y - 32),
                          kBrown, 12);
        });
        roundButton(set, "hint_button" + ab, d, kCream, pressed,
                    [](double x, double y) { return bulb(x, y + 4, 84, kGold, kBrown); });
        roundButton(set, "side_left_button" + ab, 104, kCream, pressed, [](double x, double y) {
            return stroke("M" + num(x + 8) + " " + num(y - 22) + " L" + num(x - 14) + " " + num(y) +
                              " L" + num(x + 8) + " " + num(y + 22),
                          kBrown, 13);
        });
        // The left arrow mirrored: each x offset changes its sign, so the two must be edited
        // together.
        roundButton(set, "side_right_button" + ab, 104, kCream, pressed, [](double x, double y) {
            return stroke("M" + num(x - 8) + " " + num(y - 22) + " L" + num(x + 14) + " " + num(y) +
                              " L" + num(x - 8) + " " + num(y + 22),
                          kBrown, 13);
        });
        roundButton(set, "close_button" + ab, 84, kRed, pressed, [](double x, double y) {
            return stroke("M" + num(x - 14) + " " + num(y - 14) + " L" + num(x + 14) + " " +
                              num(y + 14) + " M" + num(x + 14) + " " + num(y - 14) + " L" +
                              num(x - 14) + " " + num(y + 14),
                          {1, 1, 1}, 10);
        });
        pillButton(set, "green_button" + ab, 420, 124, kLabelGreen, pressed, none);
        pillButton(set, "red_button" + ab, 420, 124, kLabelRed, pressed, none);
        pillButton(set, "green_small_button" + ab, 290, 104, kLabelGreen, pressed, none);
        pillButton(set, "blue_small_button" + ab, 290, 104, kLabelBlue, pressed, none);
    }
    // Same diameter, bulb size and offset as the normal hint button, so only the colours change
    // when it is disabled.
    roundButton(set, "hint_button_unable.png", d, kDisabled, false, [](double x, double y) {
        return bulb(x, y + 4, 84, kDisabled.lighter(0.4), kDisabledInk);
    });
    pillButton(set, "green_small_button_unable.png", 290, 104, kDisabled, false, none);
}

void titleButtons(ArtSet& set) {
    {  // The settings button: a flat disc on the title bar; its three bars are separate frames.
        Svg s(120, 120);
        // A dark disc two units lower than the main one shows only as a thin crescent below it,
        // which serves as the shadow.
        s.add(circle(60, 62, 46, kBrownDeep.darker(0.2).str(), "fill-opacity=\"0.6\""));
        // The gradient runs from 14 to 106, the top and bottom of the disc (60 - 46 and 60 + 46).
        const std::string g =
            s.linear(0, 14, 0, 106, {{0, kBrown.lighter(0.22)}, {1, kBrown.lighter(0.08)}});
        s.add(
            circle(60, 60, 46, g, "stroke=\"#ffffff\" stroke-opacity=\"0.25\" stroke-width=\"3\""));
        set.frame("set_button.png", s);
    }
    {  // One bar of the settings icon; turned to +-48 degrees two of them form a cross.
        Svg s(50, 12);
        s.add(rrect(1, 1, 48, 10, 5, kCream.str()));
        set.frame("set_btn_bar.png", s);
    }
}

void tabButtons(ArtSet& set) {
    // Tabs sticking out of the left screen edge (anchored at their left side).
    for (bool pressed : {false, true}) {
        const std::string ab = pressed ? "_b.png" : "_a.png";
        {
            Svg s(156, 134);
            // Starting at x = -60 puts the left corners, of radius 44, outside the picture, so the
            // tab is cut straight at the screen edge. Of its 200 units 140 show, and 16 stay free
            // on the right for the shadow.
            s.add(raised(s, -60, 12, 200, 100, 44, kCream, pressed, 8));
            // faceTop falls back on its default lip of 8 here, which has to match the 8 given to
            // raised.
            const double cy = faceTop(12, pressed) + 50;
            s.add(circle(84, cy, 30, kBrown.str()));
            s.add(circle(84, cy - 14, 5.5, kCream.str()));
            s.add(stroke("M84 " + num(cy - 2) + " V" + num(cy + 16), kCream, 9));
            set.frame("about_button" + ab, s);
        }
        for (int m = 0; m < 3; ++m) {
            Svg s(216, 134);
            s.add(raised(s, -60, 12, 260, 100, 44, kMode[m], pressed, 8));
            const double cy = faceTop(12, pressed) + 50;
            s.add(stroke("M56 " + num(cy - 18) + " L38 " + num(cy) + " L56 " + num(cy + 18),
                         {1, 1, 1}, 10));
            // Four 26-unit squares at a step of 34 leave gaps of 8 and span 60 units, from cy - 30
            // to cy + 30, so the grid is centred on the face's height.
            for (int i = 0; i < 2; ++i) {
                for (int j = 0; j < 2; ++j) {
                    s.add(rrect(92 + j * 34, cy - 30 + i * 34, 26, 26, 7, "#ffffff"));
                }
            }
            set.frame("mode_button_" + std::to_string(m + 1) + ab, s);
        }
    }
}

void hintChoices(ArtSet& set) {
    // The two big choices of the hint overlay: pay coins or watch a video.
    auto tile = [&](const std::string& name, const Colour& face, bool pressed, bool video,
                    const std::string& price, bool dim) {
        // Room for the lip is added below only, unlike in the round and pill buttons: the picture
        // is 362 x 334 and the raised face's middle is at 161, 6 above the picture's.
        const double w = 330, h = 290, lip = 12, m = 16;
        Svg s(static_cast<int>(w + 2 * m), static_cast<int>(h + lip + 2 * m));
        s.add(raised(s, m, m, w, h, 48, face, pressed, lip));
        const double top = faceTop(m, pressed, lip);
        const Colour ink = dim ? kDisabledInk : kBrown;
        s.add(circle(m + w / 2, top + 110, 74, "#ffffff", "fill-opacity=\"0.35\""));
        // Drawn 8 units below the halo's centre, since the bulb's own middle lies above the point
        // it is given.
        s.add(bulb(m + w / 2, top + 118, 118, dim ? kDisabled.lighter(0.5) : kGold.lighter(0.2),
                   ink));
        if (video) {
            // The play triangle runs from top + 214 to top + 248, centred on this plate at top +
            // 231. The price is not used in this branch.
            s.add(rrect(m + w / 2 - 62, top + 200, 124, 62, 16, "#ffffff"));
            s.add(path("M" + num(m + w / 2 - 12) + " " + num(top + 214) + " L" +
                           num(m + w / 2 + 20) + " " + num(top + 231) + " L" + num(m + w / 2 - 12) +
                           " " + num(top + 248) + " Z",
                       face.darker(0.15).str()));
        } else {
            // The factor 0.44 belongs to the height 44 passed to draw below; change both together.
            const double tw = strokefont::width(price) * 0.44;
            // Centres coin and price as one row. With tw = 80 the row is 136 wide and x0 = 181 -
            // 68 = 113; the coin's centre is at 135 and the text runs from 169 to 249.
            const double x0 = m + w / 2 - (tw + 56) / 2;
            s.add(coin(s, x0 + 22, top + 232, 24));
            // The wide white strokes must come first: the ink, half as wide, then covers their
            // middle and leaves a white rim of 4 units on each side.
            s.add(strokefont::draw(price, x0 + 56, top + 210, 44, {1, 1, 1}, 16));
            s.add(strokefont::draw(price, x0 + 56, top + 210, 44, ink, 8));
        }
        set.frame(name, s);
    };
    for (bool pressed : {false, true}) {
        const std::string ab = pressed ? "_b.png" : "_a.png";
        tile("hint_coin_button" + ab, kGold.mix(kOrange, 0.25), pressed, false, "100", false);
        tile("hint_coin_free_button" + ab, kGreen, pressed, false, "0", false);
        tile("hint_video_button" + ab, kBlue, pressed, true, "", false);
    }
    // Dimming changes the bulb and the price's ink; the coin takes no colour and looks as it does
    // on the enabled button.
    tile("hint_coin_button_unable.png", kDisabled, false, false, "100", true);
}

}  // namespace

// Frames are appended to the set in this order; the groups share nothing but the set and the
// colours above.
void addButtonArt(ArtSet& set) {
    bottomButtons(set);
    titleButtons(set);
    tabButtons(set);
    hintChoices(set);
}
