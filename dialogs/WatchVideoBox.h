#pragma once

#include <memory>

#include "engine/Layer.h"

namespace engine {
class Sprite;
}
class LayerShield;

// The offer of a rewarded video for extra coins after a level, shown instead of the finish box
// when the ad schedule decided on it. Either answer ends in the finish box; a video watched to
// the end adds the video coins to its award. sharedBox() names the most recent one.
class WatchVideoBox : public engine::Layer {
public:
    static std::shared_ptr<WatchVideoBox> create();
    static WatchVideoBox* sharedBox() { return watch_box; }

    ~WatchVideoBox() override;

    void onWatchTouch();
    void onNotWatchTouch();
    // Slides the box out and opens the finish box 0.5 s later. Closing twice closes once.
    void closeBox();

    engine::Sprite* getBox() const { return box; }

private:
    bool init();
    // The host reported the video watched to the end.
    void videoFinished();

    static WatchVideoBox* watch_box;  // the most recently created dialog

    LayerShield* shield = nullptr;  // covers the screen
    engine::Sprite* box = nullptr;  // the dialog's picture
    bool closing = false;           // closeBox has run
};
