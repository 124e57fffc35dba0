/*
 * Paints fixed mock-ups of the game's screens, plus a contact sheet of all frames, and saves them
 * as image files. Each picture starts on a fresh Canvas and is painted back to front, so the order
 * of the draw calls decides what covers what. Art and the font come from the SheetSet. Positions
 * are fractions of the screen or of a parent picture, which Box turns into canvas positions with y
 * up. The functions return whether saving succeeded.
 */
#include "Mockups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Design size of a screen. A canvas unit is one pixel, so this is also the size of the saved
// images.
constexpr double W = 1080, H = 1920;
constexpr std::uint32_t kGold = 0xE6B64C, kGreyText = 0x8C8C8C, kWhite = 0xFFFFFF;

// The anchor stays at its default of 0.5, so x and y give the centre of the picture unless the
// caller changes it.
Placement at(double x, double y, double scale = 1) {
    Placement p;
    p.x = x;
    p.y = y;
    p.scaleX = p.scaleY = scale;
    return p;
}

// A child's world position from its parent's centre, content size and the child's local spot.
struct Box {
    // Local positions count from the parent's bottom-left corner. With cx 540 and w 200, a local x
    // of 20 is 540 - 100 + 20 = 460.
    double cx, cy, w, h;  // centre and content size
    double x(double lx) const { return cx - w / 2 + lx; }
    double y(double ly) const { return cy - h / 2 + ly; }
};
// Uses the untrimmed size, so fractions of the box do not shift when the sheet trims transparent
// borders. The result fits a parent drawn centred, unrotated and at scale 1.
Box boxOf(const Picture& p, double cx, double cy) {
    return {cx, cy, double(p.sourceW), double(p.sourceH)};
}

// The game's line: at the midpoint, turned onto the segment, stretched from 172 units.
void line(Canvas& c, const Picture& art, double x1, double y1, double x2, double y2, bool shadow) {
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    Placement p = at((x1 + x2) / 2, (y1 + y2) / 2);
    // atan2 counts anticlockwise but Placement turns clockwise, hence the minus. A segment
    // straight up gives 90, so the rotation is -90.
    p.rotation = -std::atan2(dy, dx) * 180 / M_PI;
    // Only the length is stretched, so the line keeps its thickness: 86 units long gives scaleX
    // 0.5. Two equal ends give 0, and draw() then paints nothing.
    p.scaleX = len / 172.0;
    // The shadow is the same art tinted to black, faint and 10 units lower. It goes first so that
    // the line covers it.
    if (shadow) {
        Placement s = p;
        s.y -= 10;
        s.opacity = 50 / 255.0;
        s.tintR = s.tintG = s.tintB = 0;
        c.draw(art, s);
    }
    c.draw(art, p);
}

void point(Canvas& c, const Picture& art, double x, double y, bool shadow) {
    if (shadow) {
        // The shadow is dropped by 12 and enlarged by 2 percent, so it shows as a rim below the
        // point.
        Placement s = at(x, y - 12, 1.02);
        s.opacity = 50 / 255.0;
        s.tintR = s.tintG = s.tintB = 0;
        c.draw(art, s);
    }
    c.draw(art, at(x, y));
}

void background(Canvas& c, SheetSet& s, const std::string& file) {
    // Scales by 1920 / 2048 = 0.9375, so a picture 2048 high fills the height exactly. It must be
    // at least 1152 wide to reach both sides; anything beyond is clipped.
    c.draw(s.file(file), at(W / 2, H / 2, H / 2048.0));
}

void buttonWithText(Canvas& c, SheetSet& s, const std::string& frame, double x, double y,
                    const std::string& text) {
    c.draw(s.frame(frame), at(x, y));
    c.text(s.font(), text, x, y, 40, kWhite, 1);
}

}  // namespace

bool contactSheet(SheetSet& s, const std::string& out) {
    const int cols = 10, cellW = 200, cellH = 230;
    // Rounds up so a partly filled last row still gets its space: 23 frames give (23 + 9) / 10 = 3
    // rows.
    const int rows = int((s.frames().size() + cols - 1) / cols);
    Canvas c(cols * cellW, rows * cellH, 0xFFFFFF);
    int k = 0;
    for (const auto& [name, pic] : s.frames()) {
        // Top-left corner of the cell with y down, as fill() wants it. The draw and text calls
        // below subtract from the canvas height to get y up.
        const int cx = (k % cols) * cellW, cy = (k / cols) * cellH;
        for (int ty = 0; ty < 190; ty += 10) {
            for (int tx = 0; tx < 190; tx += 10) {
                // A chequerboard behind the picture makes its transparent parts visible. It covers
                // 190 by 190 pixels, set in 5 from the cell's corner.
                c.fill(cx + 5 + tx, cy + 5 + ty, 10, 10,
                       ((tx + ty) / 10) % 2 ? 0xD8D8D8 : 0xEFEFEF);
            }
        }
        // Fits the picture into 180 by 180 but never enlarges it: 360 by 90 gets 0.5, and 50 by 50
        // stays at 1.
        const double scale = std::min({1.0, 180.0 / pic.sourceW, 180.0 / pic.sourceH});
        c.draw(pic, at(cx + 100, c.height() - (cy + 100), scale));
        // Cuts four characters, the length of an extension such as ".png".
        std::string label = name.substr(0, name.size() - 4);
        // Lengths are counted in bytes. A longer label becomes 23 bytes plus the tilde, 24 in all.
        if (label.size() > 24) label = label.substr(0, 23) + "~";
        c.text(s.font(), label, cx + 100, c.height() - (cy + 212), 15, 0x303030);
        ++k;
    }
    return c.save(out);
}

// The mode number picks the background file and, for 2 and 3, a second set of lines on the card.
// With finish set, the result dialog is painted over the completed level, so nothing of the level
// may be drawn after that block.
bool levelScreen(SheetSet& s, int mode, bool finish, const std::string& out) {
    Canvas c(int(W), int(H), 0);
    const std::string m = std::to_string(mode);
    background(c, s, "textures/background_" + m + ".png");

    // Bottom buttons (undo, retry, hint) at 0.08 H.
    c.draw(s.frame("back_button_a.png"), at(0.3 * W, 0.08 * H));
    c.draw(s.frame("retry_button_a.png"), at(0.5 * W, 0.08 * H));
    c.draw(s.frame("hint_button_a.png"), at(0.7 * W, 0.08 * H));

    // Goal box with the goal figure of the first tutorial (an eight-pointed star).
    const Picture& goal = s.file("textures/box.png");
    c.draw(goal, at(0.5 * W, 0.825 * H));
    const Box g = boxOf(goal, 0.5 * W, 0.825 * H);
    // Points are numbered 0 to 24 from the top left, five to a row. Number 8 is column 3, row 1:
    // 225 units right of point 0 and 75 below it. Both / and % must stay integer operations.
    auto gp = [&](int n, double& x, double& y) {
        x = g.x(0.15 * g.w + 75 * (n % 5));
        y = g.y(0.85 * g.h - 75 * (n / 5));
    };
    const int goalLines[][2] = {{6, 2},   {2, 8},   {8, 14},  {14, 18},
                                {18, 22}, {22, 16}, {16, 10}, {10, 6}};
    // Each line starts where the previous one ended and the last returns to point 6, so the figure
    // closes.
    for (const auto& l : goalLines) {
        double x1, y1, x2, y2;
        gp(l[0], x1, y1);
        gp(l[1], x2, y2);
        line(c, s.frame("line_black.png"), x1, y1, x2, y2, false);
    }

    // Title bar over the goal box's top.
    const Picture& title = s.frame("title.png");
    c.draw(title, at(0.5 * W, 0.94 * H));
    const Box t = boxOf(title, 0.5 * W, 0.94 * H);
    const Picture& set = s.frame("set_button.png");
    c.draw(set, at(t.x(0.9 * t.w), t.y(0.5 * t.h)));
    // Boxes nest: the button is placed inside the title bar and its three bars inside the button,
    // so moving the bar in one place means changing the y of both its draw call and its box.
    const Box sb = boxOf(set, t.x(0.9 * t.w), t.y(0.5 * t.h));
    for (double f : {0.635, 0.5, 0.365})
        c.draw(s.frame("set_btn_bar.png"), at(sb.x(0.5 * sb.w), sb.y(f * sb.h)));
    c.draw(s.frame("coin.png"), at(t.x(0.07 * t.w), t.y(0.5 * t.h)));
    c.text(s.font(), "100", t.x(0.165 * t.w), t.y(0.5 * t.h), 40, kGold, 2);
    c.text(s.font(), "Level 2", t.x(0.5 * t.w), t.y(0.67 * t.h), 38, kWhite, 1);

    // The card with its grid.
    const Picture& card = s.file("textures/card.png");
    c.draw(card, at(0.5 * W, 0.43 * H));
    const Box b = boxOf(card, 0.5 * W, 0.43 * H);
    // The columns sit at 0.14, 0.32, 0.5, 0.68 and 0.86 of the card's width, a step of 0.18. The
    // first row lies 0.14 of the width below the top edge, so top and side margins match and the
    // extra height of a tall card stays at the bottom.
    const double mg = 0.14 * b.w, step = (0.5 * b.w - 0.14 * b.w) * 0.5,
                 y0 = 0.86 * b.w + (b.h - b.w);
    // Same numbering as the goal's points, spread over the card instead.
    auto bp = [&](int n, double& x, double& y) {
        x = b.x(mg + step * (n % 5));
        y = b.y(y0 - step * (n / 5));
    };
    // First set: the tutorial's square after its first move; in copy mode the mirror, in double
    // mode a second set, drawn in the paler art of another theme.
    const int first[][2] = {{6, 2}, {2, 8}, {8, 18}, {18, 16}, {16, 6}};
    std::vector<std::array<int, 2>> second;
    // The first set flipped top to bottom: column c of row r goes to row 4 - r, so 6 becomes 16
    // and 2 becomes 22.
    if (mode == 2) second = {{16, 22}, {22, 18}, {18, 8}, {8, 6}, {6, 16}};
    // A separate triangle from the two top corners to the centre, sharing no point with the first
    // set.
    if (mode == 3) second = {{0, 12}, {12, 4}, {4, 0}};
    const std::string a = "1", bTheme = mode == 3 ? "2" : "1";
    // Indexed by point number; the line ends mark which points belong to each set.
    bool used[25] = {}, used2[25] = {};
    for (const auto& l : second) {
        double x1, y1, x2, y2;
        bp(l[0], x1, y1);
        bp(l[1], x2, y2);
        line(c, s.frame("line_" + bTheme + "_light.png"), x1, y1, x2, y2, false);
        used2[l[0]] = used2[l[1]] = true;
    }
    // Must be complete before the next loop, which leaves these points out. They are painted after
    // their own lines so that the dots cover the line ends.
    for (const auto& l : first) used[l[0]] = used[l[1]] = true;
    for (int n = 0; n < 25; ++n) {
        double x, y;
        bp(n, x, y);
        if (used[n]) continue;
        // A point in both sets counts as the first set's. In mode 2 only 22 is left for the pale
        // art; in mode 3 it is 0, 4 and 12.
        if (used2[n])
            point(c, s.frame("point_" + bTheme + "_light.png"), x, y, false);
        else
            c.draw(s.frame("point_init.png"), at(x, y));
    }
    for (const auto& l : first) {
        double x1, y1, x2, y2;
        bp(l[0], x1, y1);
        bp(l[1], x2, y2);
        line(c, s.frame("line_" + a + ".png"), x1, y1, x2, y2, true);
    }
    for (int n = 0; n < 25; ++n) {
        double x, y;
        bp(n, x, y);
        if (used[n]) point(c, s.frame("point_" + a + ".png"), x, y, true);
    }
    // Rings at the ends of the next line to move, and the hint arrow from its middle to 14.
    double ax, ay, bx, by, px, py;
    // Points 8 and 18 are two rows apart in one column, so the line's middle falls on point 13 and
    // the arrow to 14 runs one step to the right.
    bp(8, ax, ay);
    bp(18, bx, by);
    bp(14, px, py);
    c.draw(s.frame("ring_" + a + ".png"), at(ax, ay));
    c.draw(s.frame("ring_" + a + ".png"), at(bx, by));
    {
        const double sx = (ax + bx) / 2, sy = (ay + by) / 2, dx = px - sx, dy = py - sy;
        // The arrow art points up, so the arguments of atan2 are swapped: the angle is 0 for up
        // and grows clockwise, as Placement expects. Here dx is one step and dy is 0, giving 90.
        const double len = std::hypot(dx, dy), rot = std::atan2(dx, dy) * 180 / M_PI;
        Placement shaft = at(sx, sy);
        // Anchored at its bottom end, the shaft stays on the line's middle while the stretch and
        // the turn carry its other end towards the target.
        shaft.anchorY = 0;
        shaft.rotation = rot;
        // The shaft stops 34 units short of the target to leave room for the head. A distance of
        // 206 gives a scale of exactly 1.
        shaft.scaleY = (len - 34) / 172.0;
        c.draw(s.frame("arrows_tail.png"), shaft);
        Placement head = at(px, py);
        // Anchored at its top, so the tip rather than the middle touches the target point.
        head.anchorY = 1;
        head.rotation = rot;
        c.draw(s.frame("arrows_head.png"), head);
    }
    // A crossing flag and the tutorial hand, to see them in place.
    double fx, fy;
    bp(12, fx, fy);
    c.draw(s.frame("wrong_flag.png"), at(fx, fy));
    double hx, hy;
    bp(17, hx, hy);
    c.draw(s.frame("hand.png"), at(hx + 122.5, hy - 90));

    if (finish) {
        const Picture& big = s.file("textures/big_box.png");
        // The dimming layer (black at 153 of 255), made from any opaque picture stretched.
        const Picture& black = s.file("textures/help_box.png");
        Placement dl = at(W / 2, H / 2);
        // The scales are 3.024 across and 5.376 up, so any picture of at least 358 by 358 covers
        // the whole screen. Zero tint turns its colours black, leaving only its alpha to matter.
        dl.scaleX = W / 500.0 * 1.4;
        dl.scaleY = H / 500.0 * 1.4;
        dl.tintR = dl.tintG = dl.tintB = 0;
        dl.opacity = 153 / 255.0;
        c.draw(black, dl);
        c.draw(big, at(W / 2, H / 2));
        // Everything in the dialog is placed by fractions of this box, with 0 at its bottom edge.
        const Box bb = boxOf(big, W / 2, H / 2);
        c.text(s.font(), "Well done!", bb.x(0.5 * bb.w), bb.y(0.47 * bb.h), 62, kGreyText, 1);
        c.text(s.font(), "First clear reward", bb.x(0.5 * bb.w), bb.y(0.38 * bb.h), 38, kGreyText);
        const Picture& share = s.frame("blue_small_button_a.png");
        buttonWithText(c, s, "blue_small_button_a.png", bb.x(0.28 * bb.w), bb.y(0.12 * bb.h),
                       "Share");
        const Box sh = boxOf(share, bb.x(0.28 * bb.w), bb.y(0.12 * bb.h));
        // A local y of the full height puts the coin's centre on the button's top edge, so half of
        // it stands out. It has to follow the button to lie on top.
        c.draw(s.frame("extra_coin.png"), at(sh.x(0.86 * sh.w), sh.y(sh.h)));
        buttonWithText(c, s, "green_small_button_a.png", bb.x(0.72 * bb.w), bb.y(0.12 * bb.h),
                       "Continue");
        c.draw(s.frame("coin.png"), at(bb.x(0.455 * bb.w), bb.y(0.3 * bb.h)));
        c.text(s.font(), "10", bb.x(0.54 * bb.w), bb.y(0.3 * bb.h), 40, kGold, 2);
        // A frozen moment of the two sparkle emitters.
        std::mt19937 rng(7);
        // The fixed seed repeats the same pattern on each run with the same standard library.
        // Every sparkle takes four numbers in order: radius, angle, size and rotation. Adding or
        // removing one changes all the sparkles after it.
        std::uniform_real_distribution<double> u(-1, 1);
        const Picture& spark = s.file("particle/spark.png");
        const Picture& star = s.file("particle/star.png");
        for (int i = 0; i < 40; ++i) {
            // Radii run from 60 to 280 around the shield's centre, and angles cover the full
            // circle.
            const double r = 60 + 220 * std::fabs(u(rng)), ang = u(rng) * M_PI;
            Placement p = at(bb.x(0.5 * bb.w) + r * std::cos(ang),
                             bb.y(0.7 * bb.h) + r * std::sin(ang), 0.3 + 0.4 * std::fabs(u(rng)));
            p.tintR = 0.9;
            p.tintG = 0.81;
            p.tintB = 0.16;
            p.rotation = u(rng) * 90;
            c.draw(i % 2 ? spark : star, p);
        }
        // Painted after the sparkles so that they appear to come from behind it.
        c.draw(s.file("textures/shield.png"), at(bb.x(0.5 * bb.w), bb.y(0.7 * bb.h)));
        const Box sd = boxOf(s.file("textures/shield.png"), bb.x(0.5 * bb.w), bb.y(0.7 * bb.h));
        c.text(s.font(), "2", sd.x(0.5 * sd.w), sd.y(0.52 * sd.h), 140, 0xF7E3B6, 1);
    }
    return c.save(out);
}

// The mode must be 1 to 3, since it indexes the three names below as mode - 1 and also forms the
// file names.
bool startScreen(SheetSet& s, int mode, const std::string& out) {
    Canvas c(int(W), int(H), 0);
    const std::string m = std::to_string(mode);
    background(c, s, "textures/blur_background_" + m + ".png");
    const Picture& about = s.frame("about_button_a.png");
    Placement ab = at(0, 0.91 * H);
    // With the anchor on the left edge, the button sits flush against the side of the screen
    // whatever its width.
    ab.anchorX = 0;
    c.draw(about, ab);
    const Picture& ill = s.frame("illustration_" + m + ".png");
    c.draw(ill, at(0.5 * W, 0.56 * H));
    // A quarter of the free width is the middle of the gap on each side. An illustration 800 wide
    // leaves 140 per side, so the arrows' centres lie 70 from the screen's edges.
    const double lx = (W - ill.sourceW) * 0.25;
    c.draw(s.frame("side_left_button_a.png"), at(lx, 0.56 * H));
    c.draw(s.frame("side_right_button_a.png"), at(W - lx, 0.56 * H));
    const char* names[] = {"Classic", "Mirror", "Double"};
    // text() uses one colour for outline and letters, so a grey title with a thick white edge
    // takes two calls, the white one first.
    c.text(s.font(), names[mode - 1], 0.5 * W, 0.84 * H, 100, 0xFFFFFF, 15);
    c.text(s.font(), names[mode - 1], 0.5 * W, 0.84 * H, 100, kGreyText, 0);
    const Picture& back = s.frame("progress_bar_1.png");
    c.draw(back, at(0.5 * W, 0.3 * H));
    // A copy, because the lines below cut it down and the frame in the sheet must stay whole.
    Picture fill = s.frame("progress_bar_2.png");
    const int full = fill.w;
    // Keeps the left 30 percent by shrinking the width while x stays. The untrimmed width and
    // offset have to follow, or draw() would place the piece off centre.
    fill.w = int(full * 0.3);
    fill.sourceW = fill.w;
    fill.offsetX = 0;
    // Moves the centre left by half of what was cut, so the left ends still line up: 600 cut to
    // 180 shifts by 210.
    c.draw(fill, at(0.5 * W - (full - fill.w) / 2.0, 0.3 * H));
    // The text and the 0.3 above are set separately; 24 / 82 is about 0.29, so change both
    // together.
    c.text(s.font(), "Solved 24 / 82", 0.5 * W, 0.3 * H - 56, 48, 0x646464);
    buttonWithText(c, s, "green_button_a.png", 0.5 * W, 0.12 * H, "Play");
    return c.save(out);
}

bool levelSelection(SheetSet& s, int mode, const std::string& out) {
    Canvas c(int(W), int(H), 0);
    const std::string m = std::to_string(mode);
    background(c, s, "textures/background_" + m + ".png");
    Placement mb = at(0, 0.91 * H);
    mb.anchorX = 0;
    c.draw(s.frame("mode_button_" + m + "_a.png"), mb);
    const Picture& board = s.frame("coin_board.png");
    c.draw(board, at(0.83 * W, 0.91 * H));
    const Box cb = boxOf(board, 0.83 * W, 0.91 * H);
    c.draw(s.frame("coin.png"), at(cb.x(0.18 * cb.w), cb.y(0.5 * cb.h)));
    c.text(s.font(), "1250", cb.x(0.55 * cb.w), cb.y(0.5 * cb.h), 40, kGold, 2);
    // One step serves both directions: the button's width plus a gap of 40 percent.
    const double step = s.frame("level_button_unable.png").sourceW * 1.4;
    // Centres three columns and four rows on the screen. A button 200 wide gives a step of 280,
    // columns at 260, 540 and 820, and rows from 1380 down to 540.
    const double left = 0.5 * W - step, top = 0.5 * H + step * 1.5;
    for (int k = 0; k < 12; ++k) {
        const int level = k + 1;
        // Shows the button states side by side: 1 to 7 use the mode's normal look, 8 the gaming
        // look in mode 1 and the lock in the others, and 9 to 12 the look shared by all modes.
        std::string look = level < 8    ? "level_button_" + m + "_a.png"
                           : level == 8 ? (mode == 1 ? "level_button_gaming_" + m + "_a.png"
                                                     : "level_button_lock_" + m + "_a.png")
                                        : "level_button_unable.png";
        const double x = left + step * (k % 3), y = top - step * (k / 3);
        c.draw(s.frame(look), at(x, y));
        c.text(s.font(), std::to_string(level), x, y, 55, kGreyText, 2);
    }
    c.draw(s.frame("side_left_button_a.png"), at(left / 3, 0.5 * H));
    c.draw(s.frame("side_right_button_a.png"), at(W - left / 3, 0.5 * H));
    const double dot = W * 0.04;
    for (int i = 0; i < 7; ++i) {
        // Seven dots, with i - 3 running from -3 to 3, so the fourth stands in the middle. The
        // first is fully opaque and marks the current page.
        Placement p = at(0.5 * W + (i - 3) * dot, 0.085 * H);
        p.opacity = i == 0 ? 1 : 100 / 255.0;
        c.draw(s.frame("page_num_dot.png"), p);
    }
    return c.save(out);
}

namespace {

// Darkens all that has been painted so far, so whatever should stay bright must be drawn after it.
// At 153 / 255 a white pixel drops to 102.
void dim(Canvas& c, SheetSet& s, double opacity) {
    Placement p = at(W / 2, H / 2);
    p.scaleX = W / 500.0 * 1.4;
    p.scaleY = H / 500.0 * 1.4;
    p.tintR = p.tintG = p.tintB = 0;
    p.opacity = opacity;
    c.draw(s.file("textures/help_box.png"), p);
}

// The close button that replaces the settings button, its bars turned into a cross.
void closeCross(Canvas& c, SheetSet& s) {
    // Fetched only for its size; the title bar is not painted here. The button lands where
    // levelScreen() puts the settings button.
    const Picture& title = s.frame("title.png");
    const Box t = boxOf(title, 0.5 * W, 0.94 * H);
    const Picture& set = s.frame("set_button.png");
    const double x = t.x(0.9 * t.w), y = t.y(0.5 * t.h);
    c.draw(set, at(x, y));
    const Box sb = boxOf(set, x, y);
    Placement top = at(sb.x(0.5 * sb.w), sb.y(0.5 * sb.h));
    top.rotation = 48;
    // Copies the position, then turns the other way, so the bars cross at the button's centre.
    Placement bottom = top;
    bottom.rotation = -48;
    c.draw(s.frame("set_btn_bar.png"), top);
    c.draw(s.frame("set_btn_bar.png"), bottom);
}

}  // namespace

// Writes six images into dir, each on its own canvas in its own block, so nothing carries over
// from one to the next except the result flag.
bool overlays(SheetSet& s, const std::string& dir) {
    bool ok = true;
    {  // Hint overlay over a level.
        Canvas c(int(W), int(H), 0);
        background(c, s, "textures/background_1.png");
        c.draw(s.file("textures/card.png"), at(0.5 * W, 0.43 * H));
        dim(c, s, 153 / 255.0);
        closeCross(c, s);
        const Box t = boxOf(s.frame("title.png"), 0.5 * W, 0.94 * H);
        c.draw(s.frame("coin.png"), at(t.x(0.07 * t.w), t.y(0.5 * t.h)));
        c.text(s.font(), "100", t.x(0.165 * t.w), t.y(0.5 * t.h), 40, kGold, 2);
        c.text(s.font(), "Need a hint?", 0.5 * W, 0.67 * H, 85, kWhite);
        c.draw(s.frame("hint_coin_button_a.png"), at(0.28 * W, 0.5 * H));
        c.draw(s.frame("hint_video_button_a.png"), at(0.72 * W, 0.5 * H));
        // The save stands left of && so that it runs even after an earlier failure; one failed
        // image does not stop the others, but the result stays false.
        ok = c.save(dir + "/hint_overlay.png") && ok;
    }
    {  // Settings overlay.
        Canvas c(int(W), int(H), 0);
        background(c, s, "textures/background_2.png");
        c.draw(s.file("textures/card.png"), at(0.5 * W, 0.43 * H));
        dim(c, s, 153 / 255.0);
        closeCross(c, s);
        // The sound row reuses the music row's positions, lowered by the gap of about 211 units.
        const double sx = 0.35 * W, sy = 0.6 * H, gap = 0.11 * H;
        c.draw(s.file("textures/switch_on.png"), at(sx, sy));
        // The thumb sits 52 right of the switch's centre for on and 52 left for off, and is drawn
        // second to lie on the track.
        c.draw(s.file("textures/switch_thumb.png"), at(sx + 52, sy));
        c.draw(s.file("textures/switch_off.png"), at(sx, sy - gap));
        c.draw(s.file("textures/switch_thumb.png"), at(sx - 52, sy - gap));
        c.text(s.font(), "Music", 0.57 * W + 90, sy, 70, kWhite);
        // text() centres its string, so the longer word gets a larger offset to start near the
        // same left edge as the one above.
        c.text(s.font(), "Sounds", 0.57 * W + 105, sy - gap, 70, kWhite);
        buttonWithText(c, s, "red_button_a.png", 0.5 * W, 0.38 * H, "Quit level");
        ok = c.save(dir + "/settings_overlay.png") && ok;
    }
    {  // Unlock dialog, then the mode help box, on the level selection.
        // Both dialogs share background, dimming and box; only the contents and the file name
        // differ.
        for (int which = 0; which < 2; ++which) {
            Canvas c(int(W), int(H), 0);
            background(c, s, "textures/background_3.png");
            dim(c, s, 153 / 255.0);
            const Picture& box = s.file("textures/small_box.png");
            c.draw(box, at(W / 2, H / 2));
            const Box b = boxOf(box, W / 2, H / 2);
            if (which == 0) {
                c.draw(s.frame("lock_2.png"), at(b.x(0.5 * b.w), b.y(0.68 * b.h)));
                // Both parts of the lock share one centre, and this one has to come second to lie
                // on top.
                c.draw(s.frame("lock_1.png"), at(b.x(0.5 * b.w), b.y(0.68 * b.h)));
                c.text(s.font(), "Unlock every level of this mode", b.x(0.5 * b.w), b.y(0.4 * b.h),
                       38, kGreyText);
                // 68 units in from the left edge and down from the top edge, whatever the size of
                // the box.
                c.draw(s.frame("close_button_a.png"), at(b.x(68), b.y(b.h - 68)));
                const Picture& btn = s.frame("green_small_button_a.png");
                c.draw(btn, at(b.x(0.5 * b.w), b.y(0.19 * b.h)));
                // Coin and price stand on either side of the button's centre, both raised by 4.
                c.draw(s.frame("coin.png"), at(b.x(0.5 * b.w) - 40, b.y(0.19 * b.h) + 4));
                c.text(s.font(), "500", b.x(0.5 * b.w) + 30, b.y(0.19 * b.h) + 4, 40, kWhite, 1);
                ok = c.save(dir + "/unlock_box.png") && ok;
            } else {
                c.draw(s.frame("three_mode.png"), at(b.x(0.5 * b.w), b.y(0.68 * b.h)));
                c.text(s.font(), "Try the Mirror and Double modes too!", b.x(0.5 * b.w),
                       b.y(0.4 * b.h), 38, kGreyText);
                buttonWithText(c, s, "blue_small_button_a.png", b.x(0.28 * b.w), b.y(0.19 * b.h),
                               "Let's go");
                buttonWithText(c, s, "green_small_button_a.png", b.x(0.72 * b.w), b.y(0.19 * b.h),
                               "Later");
                ok = c.save(dir + "/mode_help_box.png") && ok;
            }
        }
    }
    {  // About panel over the start scene.
        Canvas c(int(W), int(H), 0);
        background(c, s, "textures/blur_background_1.png");
        c.draw(s.frame("illustration_1.png"), at(0.5 * W, 0.56 * H));
        // Darker than the other overlays: at 200 / 255 a white pixel drops to 55.
        dim(c, s, 200 / 255.0);
        c.draw(s.file("textures/aboutlayer_panel.png"), at(W / 2, H / 2));
        c.draw(s.frame("studio_logo.png"), at(0.5 * W, 0.83 * H));
        buttonWithText(c, s, "green_small_button_a.png", 0.33 * W, 0.72 * H, "Follow us");
        buttonWithText(c, s, "green_small_button_a.png", 0.67 * W, 0.72 * H, "Rate us");
        const std::uint32_t ink = 0x646464;
        c.text(s.font(), "Made by", 0.5 * W, 0.61 * H, 40, ink);
        c.text(s.font(), "The Tangloom team", 0.5 * W, 0.61 * H - 85, 44, ink, 2);
        // The escape is a middle dot. text() reads UTF-8, so the compiler's execution character
        // set has to be UTF-8 for it to show. The lines of this block are spaced by fixed
        // distances below the first heading.
        c.text(s.font(), "Design \u00b7 Code \u00b7 Art", 0.5 * W, 0.61 * H - 145, 44, ink, 2);
        c.text(s.font(), "Music", 0.5 * W, 0.61 * H - 245, 40, ink);
        c.text(s.font(), "Original music by the Tangloom team", 0.5 * W, 0.61 * H - 330, 44, ink,
               2);
        c.text(s.font(), "Soft Threads \u00b7 Loom Light \u00b7 Evening Knots", 0.5 * W,
               0.61 * H - 390, 44, ink, 2);
        c.text(s.font(), "More games", 0.5 * W, 0.3 * H, 46, ink);
        // Puts the icons' centres at 576 - 198 = 378; their captions follow 168 below, at 210.
        const double by = 0.3 * H - 118 - 80;
        c.draw(s.frame("fernixa_button.png"), at(0.33 * W, by));
        c.draw(s.frame("swapplin_button.png"), at(0.67 * W, by));
        c.text(s.font(), "FERNIXA", 0.33 * W, by - 118 - 50, 30, ink);
        c.text(s.font(), "SWAPPLIN", 0.67 * W, by - 118 - 50, 30, ink);
        Placement cr = at(0.5 * W, 0.05 * H);
        cr.opacity = 150 / 255.0;
        c.draw(s.frame("copy_right.png"), cr);
        ok = c.save(dir + "/about.png") && ok;
    }
    {  // Launch splash.
        Canvas c(int(W), int(H), 0);
        background(c, s, "textures/launch_background.png");
        c.draw(s.file("textures/launch_logo.png"), at(0.5 * W, 0.56 * H));
        ok = c.save(dir + "/launch.png") && ok;
    }
    // True only if all six images were saved.
    return ok;
}
