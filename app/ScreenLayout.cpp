/*
 * Turns fractions of the reference screen into positions that keep their distance to one edge, and
 * shrinks texts that are too wide; fromRight and fromTop read C::getSize(), so C::initC has to run
 * first.
 */
#include "app/ScreenLayout.h"

#include "app/C.h"
#include "engine/Node.h"

namespace ScreenLayout {

float fromLeft(float fraction) {
    return fraction * kReference.width;
}

float fromRight(float fraction) {
    return rightOf(C::getSize().width, fraction);
}

// At fraction 0.9 the gap is 108 units, so a node 1200 wide gives 1092.
float rightOf(float width, float fraction) {
    return width - (1.0f - fraction) * kReference.width;
}

float fromTop(float fraction) {
    return C::getSize().height - (1.0f - fraction) * kReference.height;
}

void fitWidth(engine::Node* text, float room) {
    if (!text || room <= 0) return;
    const float width = text->getContentSize().width;
    if (width > room) text->setScale(room / width);
}

void fitOn(engine::Node* text, const engine::Node* base) {
    if (base) fitWidth(text, base->getContentSize().width - 2.0f * kTextPadding);
}

}  // namespace ScreenLayout
