/*
 * Turns fractions of the reference screen into positions on the current one. The host's insets are
 * kept in window pixels and converted to design units on each call, so every position follows the
 * latest insets, viewport and C::getSize(). Horizontal and vertical helpers add or subtract those
 * insets from the edge they measure from, and the fit functions only ever shrink a text.
 */
#include "app/ScreenLayout.h"

#include <algorithm>

#include "app/C.h"
#include "engine/Director.h"
#include "engine/Node.h"

namespace ScreenLayout {

namespace {

Insets window_insets;  // as the host reported them, window pixels

}  // namespace

void setWindowInsets(const Insets& pixels) {
    // NaN fails both comparisons, so it becomes 0 just as negative and huge values do.
    auto clean = [](float v) { return v > 0.0f && v < 1e6f ? v : 0.0f; };
    window_insets = {clean(pixels.top), clean(pixels.bottom), clean(pixels.left),
                     clean(pixels.right)};
}

Insets windowInsets() {
    return window_insets;
}

Insets insets() {
    const Insets& p = window_insets;
    if (p.top == 0 && p.bottom == 0 && p.left == 0 && p.right == 0) return {};
    // Design units per window pixel, as the picture is fitted into the window.
    const engine::Rect shown = engine::Director::getInstance().getViewportInFrame();
    const engine::Size size = C::getSize();
    // Guards the division below: without a shown picture or a screen height there is no scale, and
    // the insets count as none.
    if (shown.size.height <= 0 || size.height <= 0) return {};
    // A 1920-unit screen shown 960 pixels high gives 2, so a 40-pixel notch takes 80 units.
    const float scale = size.height / shown.size.height;
    // Never more than a third of the screen on a side, whatever the host says.
    const float most = size.height / 3.0f, mostX = size.width / 3.0f;
    return {std::min(p.top * scale, most), std::min(p.bottom * scale, most),
            std::min(p.left * scale, mostX), std::min(p.right * scale, mostX)};
}

engine::Rect safeArea() {
    const Insets i = insets();
    const engine::Size size = C::getSize();
    return {i.left, i.bottom, size.width - i.left - i.right, size.height - i.top - i.bottom};
}

float fromLeft(float fraction) {
    return insets().left + fraction * kReference.width;
}

float fromRight(float fraction) {
    return rightOf(C::getSize().width, fraction);
}

float rightOf(float width, float fraction) {
    // With no right inset, fraction 0.9 in a width of 1200 gives 1200 - 108 = 1092, still 108 from
    // the end.
    return width - insets().right - (1.0f - fraction) * kReference.width;
}

float fromTop(float fraction) {
    return C::getSize().height - insets().top - (1.0f - fraction) * kReference.height;
}

float fromBottom(float fraction) {
    return insets().bottom + fraction * kReference.height;
}

float fromCentre(float fraction) {
    return safeArea().getMidX() + (fraction - 0.5f) * kReference.width;
}

float inBlock(float fraction) {
    // Half the spare height goes below the block: a safe area 2340 high has 420 to spare and lifts
    // it by 210.
    return fromBottom(fraction) + 0.5f * spareHeight();
}

float spareHeight() {
    return std::max(0.0f, safeArea().size.height - kReference.height);
}

void fitWidth(engine::Node* text, float room) {
    if (!text || room <= 0) return;
    const float width = text->getContentSize().width;
    // A text 600 wide in a room of 480 gets scale 0.8. The scale is set outright, replacing one
    // given earlier.
    if (width > room) text->setScale(room / width);
}

void fitOn(engine::Node* text, const engine::Node* base) {
    // A base no wider than both paddings leaves no room, and fitWidth then leaves the text alone.
    if (base) fitWidth(text, base->getContentSize().width - 2.0f * kTextPadding);
}

}  // namespace ScreenLayout
