#pragma once

#include <memory>
#include <string_view>

#include "widgets/MyButton.h"

// A MyButton that shrinks to 0.94 while pressed: its pressed image and title, and the whole
// button when the caller has added children of its own (labels, icons), so they shrink with it.
class ScaleButton : public MyButton {
public:
    static std::shared_ptr<ScaleButton> create(std::string_view normal, std::string_view pressed,
                                               std::string_view disabled,
                                               TextureResType type = TextureResType::Plist);

    float getPressScale() const { return pressScale_; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    bool hasOwnChildren() const { return getOwnChildrenCount() > 0; }

    const float pressScale_ = 0.94f;  // the scale while pressed
};
