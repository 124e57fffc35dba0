#include "app/ScreenLayout.h"

#include <algorithm>

#include "app/C.h"

namespace ScreenLayout {

float fromLeft(float fraction) {
    return fraction * kReference.width;
}

float fromRight(float fraction) {
    return rightOf(C::getSize().width, fraction);
}

float rightOf(float width, float fraction) {
    return width - (1.0f - fraction) * kReference.width;
}

float fromTop(float fraction) {
    return C::getSize().height - (1.0f - fraction) * kReference.height;
}

float fitScale(engine::Size size, engine::Size room) {
    if (size.width <= 0 || size.height <= 0) return 1.0f;
    return std::min({1.0f, room.width / size.width, room.height / size.height});
}

}  // namespace ScreenLayout
