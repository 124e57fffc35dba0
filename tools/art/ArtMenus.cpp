// Menus: mode backgrounds, logos, illustrations, level buttons, the title bar, coins, progress
// bars, the studio's marks and the two other-game buttons.

#include <cmath>

#include "Art.h"
#include "StrokeFont.h"

namespace {

using namespace palette;

Colour deep(int mode) {
    return kMode[mode].darker(0.22);
}

// A full-screen mode background (1536 x 2048, opaque): a calm gradient, soft light blobs and a
// few faint figures of lines and points floating far behind.
Svg background(const Colour& top, const Colour& bottom, const Colour& accent, unsigned seed) {
    Svg s(1536, 2048);
    s.add(rrect(0, 0, 1536, 2048, 0, s.linear(0, 0, 0, 2048, {{0, top}, {1, bottom}})));
    unsigned r = seed;
    auto rnd = [&r]() {
        r = r * 1103515245u + 12345u;
        return static_cast<double>((r >> 8) & 0xFFFF) / 65535.0;
    };
    const double blobs[][3] = {
        {260, 380, 360}, {1290, 620, 430}, {420, 1500, 470}, {1240, 1780, 380}, {780, 1050, 300}};
    for (const auto& b : blobs) {
        s.add(circle(
            b[0], b[1], b[2],
            s.radial(b[0], b[1], b[2], {{0, Colour{1, 1, 1}}, {1, Colour{1, 1, 1}}}, {0.42, 0})));
    }
    const double tints[][3] = {{1180, 240, 260}, {200, 1020, 300}, {1000, 1420, 340}};
    for (const auto& b : tints) {
        s.add(circle(b[0], b[1], b[2],
                     s.radial(b[0], b[1], b[2], {{0, accent}, {1, accent}}, {0.16, 0})));
    }
    // Faint constellations: a few lines between the points of a loose grid.
    std::string fig;
    for (int k = 0; k < 7; ++k) {
        const double cx = 150 + rnd() * 1236, cy = 150 + rnd() * 1748, step = 70 + rnd() * 40;
        double px = cx, py = cy;
        for (int n = 0; n < 3; ++n) {
            const double nx = px + (std::floor(rnd() * 3) - 1) * step;
            const double ny = py + (std::floor(rnd() * 3) - 1) * step + step * 0.5;
            fig += stroke("M" + num(px) + " " + num(py) + " L" + num(nx) + " " + num(ny), accent, 9,
                          "stroke-opacity=\"0.16\"");
            fig += circle(px, py, 12, accent.str(), "fill-opacity=\"0.2\"");
            px = nx;
            py = ny;
        }
        fig += circle(px, py, 12, accent.str(), "fill-opacity=\"0.2\"");
    }
    s.add(fig);
    // A fine dot texture that keeps large flat areas from looking empty.
    std::string dots;
    for (int y = 40; y < 2048; y += 64) {
        for (int x = 40 + (y / 64 % 2) * 32; x < 1536; x += 64) {
            dots += circle(x, y, 3, "#ffffff", "fill-opacity=\"0.28\"");
        }
    }
    s.add(dots);
    return s;
}

// The word mark, the two O's drawn as joined beads of two line themes.
void logo(Svg& s, const Colour& outline, const Colour& beadA, const Colour& beadB) {
    const double h = 112, gap = 34, sc = h / 100;
    const double total = strokefont::width("TANGLOOM", gap) * sc;
    const double x0 = (s.width() - total) / 2, y0 = 70;
    std::string word;
    word += strokefont::draw("TANGLOOM", x0, y0, h, outline, 40, gap);
    word += strokefont::draw("TANGLOOM", x0, y0, h, kCream, 20, gap);
    // Bead centres of the two O's.
    const double o1 = x0 + (strokefont::width("TANGL", gap) + gap + 33) * sc;
    const double o2 = o1 + (66 + gap) * sc;
    const double cy = y0 + h / 2;
    word += stroke("M" + num(o1) + " " + num(cy) + " L" + num(o2) + " " + num(cy), beadA, 12);
    word += circle(o1, cy, 17, beadA.str(), "stroke=\"#ffffff\" stroke-width=\"5\"");
    word += circle(o2, cy, 17, beadB.str(), "stroke=\"#ffffff\" stroke-width=\"5\"");
    // Underneath, a short line of points: the board in miniature.
    const double ly = y0 + h + 78;
    word += stroke("M" + num(s.width() / 2.0 - 150) + " " + num(ly) + " L" +
                       num(s.width() / 2.0 + 150) + " " + num(ly),
                   outline, 10, "stroke-opacity=\"0.65\"");
    for (int i = -2; i <= 2; ++i) {
        word += circle(s.width() / 2.0 + i * 75, ly, i == 0 ? 15 : 11, kCream.str(),
                       "stroke=\"" + outline.str() + "\" stroke-width=\"6\"");
    }
    const std::string sh = s.shadow(8, 8, 0.28, kBrownDeep);
    s.add(group(word, "filter=\"" + sh + "\""));
}

// Grid point (row, column) of the illustration's board.
struct P {
    double x;  // canvas x
    double y;  // canvas y
};
P gp(int r, int c) {
    return {320.0 + (c - 2) * 96.0, 350.0 + (r - 2) * 96.0};
}

std::string figure(const std::vector<std::pair<P, P>>& lines, const Colour& c) {
    std::string m;
    for (const auto& [a, b] : lines) {
        m += stroke("M" + num(a.x) + " " + num(a.y) + " L" + num(b.x) + " " + num(b.y), c, 18);
    }
    for (const auto& [a, b] : lines) {
        m += circle(a.x, a.y, 17, c.str(), "stroke=\"#ffffff\" stroke-width=\"5\"");
        m += circle(b.x, b.y, 17, c.str(), "stroke=\"#ffffff\" stroke-width=\"5\"");
    }
    return m + "\n";
}

void illustration(ArtSet& set, int mode) {
    Svg s(640, 700);
    const Colour top = kModeSkyTop[mode], bottom = kModeSkyBottom[mode].mix(kCream, 0.35);
    s.add(card(s, 40, 26, 560, 620, 64, kCream, 0.26));
    s.add(rrect(58, 44, 524, 584, 50, s.linear(0, 44, 0, 628, {{0, top}, {1, bottom}})));
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            // In the mirror picture the middle row is the dashed mirror itself.
            if (mode == 1 && r == 2) continue;
            s.add(circle(gp(r, c).x, gp(r, c).y, 9, kMode[mode].darker(0.1).str(),
                         "fill-opacity=\"0.25\""));
        }
    }
    const Colour c = kMode[mode];
    if (mode == 0) {
        s.add(figure({{gp(0, 2), gp(2, 4)},
                      {gp(2, 4), gp(4, 2)},
                      {gp(4, 2), gp(2, 0)},
                      {gp(2, 0), gp(0, 2)},
                      {gp(2, 0), gp(2, 4)}},
                     c));
    } else if (mode == 1) {
        std::string dash;
        for (int i = 0; i < 11; ++i) {
            dash += rrect(96 + i * 42, 344, 24, 12, 6, c.str(), "fill-opacity=\"0.45\"");
        }
        s.add(dash);
        s.add(figure({{gp(0, 0), gp(1, 2)}, {gp(1, 2), gp(0, 4)}, {gp(0, 0), gp(0, 4)}}, c));
        s.add(figure({{gp(4, 0), gp(3, 2)}, {gp(3, 2), gp(4, 4)}, {gp(4, 0), gp(4, 4)}},
                     c.lighter(kLightMix)));
    } else {
        s.add(figure({{gp(0, 2), gp(2, 4)},
                      {gp(2, 4), gp(4, 2)},
                      {gp(4, 2), gp(2, 0)},
                      {gp(2, 0), gp(0, 2)}},
                     kTheme[3].lighter(kLightMix)));
        s.add(figure({{gp(1, 1), gp(1, 3)},
                      {gp(1, 3), gp(3, 3)},
                      {gp(3, 3), gp(3, 1)},
                      {gp(3, 1), gp(1, 1)}},
                     c));
    }
    set.frame("illustration_" + std::to_string(mode + 1) + ".png", s);
}

// Level buttons: 200 wide, so the level grid steps 280.
void levelButton(ArtSet& set, const std::string& name, int mode, int look, bool pressed) {
    // look: 0 cleared, 1 playing now, 2 locked, 3 not reachable.
    // 220 high with the face centred, so the level number the game centres sits on the face.
    Svg s(200, 220);
    const Colour mc = mode >= 0 ? kMode[mode] : kGrey;
    Colour face = kCream;
    if (look == 1) face = mc.lighter(0.62);
    if (look == 2) face = Colour::hex(0xEFE8E1);
    if (look == 3) face = Colour::hex(0xE5DED7);
    if (look == 1) {
        s.add(rrect(4, 14, 192, 204, 50, s.radial(100, 114, 110, {{0.7, mc}, {1, mc}}, {0.5, 0})));
    }
    s.add(raised(s, 10, 20, 180, 180, 44, face, pressed, 10));
    const double top = faceTop(20, pressed, 10);
    if (look <= 2) {
        s.add(rrect(16, top + 6, 168, 168, 38, "none",
                    "stroke=\"" + mc.str() + "\" stroke-width=\"6\" stroke-opacity=\"" +
                        (look == 2 ? std::string("0.45") : std::string("0.9")) + "\""));
    }
    // A dark well behind the level number: the number's grey is fixed, and only a ground this
    // dark gives it 4.5 : 1.
    s.add(rrect(46, top + 52, 108, 76, 30, kNumberWell.str()));
    const double by = top + 150;
    if (look == 0) {
        s.add(
            stroke("M86 " + num(by - 4) + " L97 " + num(by + 6) + " L116 " + num(by - 12), mc, 8));
    } else if (look == 1) {
        s.add(path("M92 " + num(by - 14) + " L114 " + num(by) + " L92 " + num(by + 14) + " Z",
                   mc.str(),
                   "stroke=\"" + mc.str() + "\" stroke-width=\"4\" stroke-linejoin=\"round\""));
    } else if (look == 2) {
        s.add(stroke("M91 " + num(by - 6) + " V" + num(by - 13) + " A9 9 0 0 1 109 " +
                         num(by - 13) + " V" + num(by - 6),
                     kInk, 5));
        s.add(rrect(85, by - 7, 30, 22, 6, kInk.str()));
    }
    set.frame(name, s);
}

void studioMarks(ArtSet& set) {
    {
        Svg s(640, 230);
        const std::string sh = s.shadow(5, 5, 0.25, kBrownDeep);
        std::string m;
        m += rrect(20, 30, 170, 170, 46, kBrown.str()) + "\n";
        m += stroke("M60 80 L105 158 L150 80", kCream, 14) + "\n";
        m += circle(60, 80, 15, kMode[0].str(), "stroke=\"#fff\" stroke-width=\"5\"");
        m += circle(105, 158, 15, kMode[1].str(), "stroke=\"#fff\" stroke-width=\"5\"");
        m += circle(150, 80, 15, kMode[2].str(), "stroke=\"#fff\" stroke-width=\"5\"");
        m += strokefont::draw("VORLANTI", 222, 83, 64, kBrown, 15, 30);
        s.add(group(m, "filter=\"" + sh + "\""));
        set.frame("studio_logo.png", s);
    }
    {
        Svg s(480, 56);
        s.add(strokefont::drawCentred("@ 2026 VORLANTI", 240, 28, 34, kInk, 5, 30));
        set.frame("copy_right.png", s);
    }
    {  // FERNIXA, an invented game of ours: a feather of leaves on a sunset tile.
        Svg s(236, 236);
        s.add(raised(s, 14, 12, 208, 200, 50, Colour::hex(0xF59A5B), false, 10));
        std::string f;
        f += stroke("M80 176 C96 130 128 86 170 56", kCream, 10);
        for (int i = 0; i < 4; ++i) {
            const double t = 0.2 + i * 0.2;
            const double x = 80 + (170 - 80) * t, y = 176 + (56 - 176) * t;
            f += path("M" + num(x) + " " + num(y) + " q-40 -6 -52 -34 q34 -6 52 34 Z",
                      Colour::hex(0xFFE3B8).str());
            f += path("M" + num(x) + " " + num(y) + " q10 38 40 44 q0 -36 -40 -44 Z",
                      Colour::hex(0xFFF3DE).str());
        }
        f += circle(170, 56, 11, Colour::hex(0xFFD35A).str());
        s.add(f);
        set.frame("fernixa_button.png", s);
    }
    {  // SWAPPLIN, an invented game of ours: two round tiles trading places.
        Svg s(236, 236);
        s.add(raised(s, 14, 12, 208, 200, 50, Colour::hex(0x4FA6C9), false, 10));
        std::string f;
        f += circle(82, 118, 34, Colour::hex(0xFFD35A).str(), "stroke=\"#fff\" stroke-width=\"6\"");
        f +=
            circle(154, 104, 34, Colour::hex(0xF07C6A).str(), "stroke=\"#fff\" stroke-width=\"6\"");
        f += stroke("M70 66 C96 38 140 40 158 58", kCream, 9);
        f += stroke("M146 48 L160 60 L144 70", kCream, 9);
        f += stroke("M166 160 C140 188 96 186 78 168", kCream, 9);
        f += stroke("M90 178 L76 166 L92 156", kCream, 9);
        s.add(f);
        set.frame("swapplin_button.png", s);
    }
}

}  // namespace

void addMenuArt(ArtSet& set) {
    for (int m = 0; m < 3; ++m) {
        const std::string n = std::to_string(m + 1);
        set.texture("textures/background_" + n + ".png",
                    background(kModeSkyTop[m], kModeSkyBottom[m], kMode[m], 17u + 31u * m));
        set.blurs.push_back(
            {"textures/blur_background_" + n + ".png", "textures/background_" + n + ".png", 26});
        Svg lg(920, 340);
        logo(lg, deep(m), kTheme[0], kTheme[1]);
        set.frame("logo_" + n + ".png", lg);
        illustration(set, m);
        levelButton(set, "level_button_" + n + "_a.png", m, 0, false);
        levelButton(set, "level_button_" + n + "_b.png", m, 0, true);
        levelButton(set, "level_button_gaming_" + n + "_a.png", m, 1, false);
        levelButton(set, "level_button_gaming_" + n + "_b.png", m, 1, true);
        levelButton(set, "level_button_lock_" + n + "_a.png", m, 2, false);
        levelButton(set, "level_button_lock_" + n + "_b.png", m, 2, true);
    }
    levelButton(set, "level_button_unable.png", -1, 3, false);
    set.texture("textures/launch_background.png",
                background(Colour::hex(0xFFF5E8), Colour::hex(0xF6D3B6), kTheme[3], 5u));
    {
        Svg lg(920, 340);
        logo(lg, kBrown, kTheme[0], kTheme[1]);
        set.texture("textures/launch_logo.png", lg);
    }
    {  // The title bar across the top of a level: level label, coins and the settings button.
        // The game centres it at 0.94 H: its body runs on up past the top of the screen (which
        // also keeps the buttons clear of a phone's status bar) and its lowest 62 pixels stay
        // clear, so the labels and buttons at 0.5 and 0.67 of its height fall on the body.
        // The body alone, `width` pixels across: its shadow, its gradient and its lit rim.
        auto body = [](Svg& s, double width) {
            s.add(rrect(0, 156, width, 14, 0,
                        s.linear(0, 156, 0, 170, {{0, kBrownDeep}, {1, kBrownDeep}}, {0.35, 0})));
            s.add(rrect(0, 0, width, 156, 0,
                        s.linear(0, 0, 0, 156, {{0, kBrown.lighter(0.04)}, {1, kBrownDeep}})));
            s.add(rrect(0, 152, width, 4, 0, kBrown.lighter(0.25).str()));
        };
        // The coin pocket (centred at half the height) and a soft plate behind the level label.
        auto pocket = [](Svg& s, double x, double y) {
            s.add(rrect(x, y, 240, 68, 34, kBrownDeep.darker(0.18).str(), "fill-opacity=\"0.55\""));
        };
        auto plate = [](Svg& s, double x, double y) {
            s.add(rrect(x, y, 340, 52, 26, kBrown.lighter(0.1).str(), "fill-opacity=\"0.7\""));
        };
        Svg s(1080, 232);
        body(s, 1080);
        pocket(s, 30, 82);
        plate(s, 370, 51);
        set.frame("title.png", s);
        // A screen wider than the bar stretches a slice of the body edge to edge and lays the
        // pocket at its left edge and the plate at its middle as pictures of their own.
        Svg band(16, 232);
        body(band, 16);
        set.frame("title_band.png", band);
        Svg p(240, 68);
        pocket(p, 0, 0);
        set.frame("title_pocket.png", p);
        Svg l(340, 52);
        plate(l, 0, 0);
        set.frame("title_plate.png", l);
    }
    {
        Svg s(72, 72);
        s.add(coin(s, 36, 34, 30));
        set.frame("coin.png", s);
    }
    {  // Coin counter of the level selection.
        Svg s(300, 100);
        const std::string sh = s.shadow(3, 4, 0.25, kBrownDeep);
        s.add(rrect(6, 8, 288, 80, 40, kBrown.str(), "fill-opacity=\"0.9\" filter=\"" + sh + "\""));
        s.add(rrect(14, 14, 272, 30, 15, "#ffffff", "fill-opacity=\"0.08\""));
        set.frame("coin_board.png", s);
    }
    {  // Progress bar: the groove and the fill (the fill is cropped from the left).
        Svg s(640, 48);
        s.add(rrect(2, 4, 636, 42, 21, kBrownDeep.str(), "fill-opacity=\"0.18\""));
        s.add(rrect(6, 8, 628, 34, 17, "#ffffff", "fill-opacity=\"0.7\""));
        set.frame("progress_bar_1.png", s);
        Svg f(640, 48);
        f.add(rrect(6, 8, 628, 34, 17,
                    f.linear(0, 8, 0, 42, {{0, kGold.lighter(0.2)}, {1, kOrange}})));
        f.add(rrect(20, 12, 600, 9, 4.5, "#ffffff", "fill-opacity=\"0.45\""));
        set.frame("progress_bar_2.png", f);
    }
    {
        // A black core in a white halo: the game shows the other pages' dots at a 100 / 255
        // of opacity, where no colour alone keeps 3 : 1 on the pale skies, so the halo gives
        // the core a ground of its own; the current page's dot, shown whole, stands out.
        Svg s(30, 30);
        s.add(circle(15, 15, 14, "#ffffff"));
        s.add(circle(15, 15, 8.5, "#000000"));
        set.frame("page_num_dot.png", s);
    }
    studioMarks(set);
}
