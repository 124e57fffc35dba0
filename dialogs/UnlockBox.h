#pragma once

#include <functional>
#include <memory>

#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {
class LayerColor;
class Node;
class Sprite;
}  // namespace engine
class LayerShield;
class MyButton;

// The offer to unlock the rest of copy or double mode for coins. Opened from level selection
// on the level waiting behind the unlock, or by a level set up past the free levels (GameData's
// in-game-unlock flag set): then it also shows the balance, and closing it leaves the level for
// level selection. The unlock takes effect on the screen beneath, after the lock has sprung
// open, so it does not depend on the dialog still being there. sharedLayer() names the most
// recent one.
class UnlockBox : public engine::Layer {
public:
    // The positions place the balance over the level's own coin counter; level selection
    // passes (0, 0) twice.
    static std::shared_ptr<UnlockBox> create(engine::Vec2 coinPos, engine::Vec2 coinLabelPos);
    static UnlockBox* sharedLayer() { return unlock_layer; }
    // What a paid unlock does on level selection, given the mode and the delay from the press
    // (the lock opens first): level selection takes the coins and opens the mode. Level
    // selection lies above the dialogs, so installMenuExits fills this in; while it is empty a
    // press in level selection pays and opens nothing.
    static inline std::function<void(int mode, float delay)> levelSelectionUnlock;

    ~UnlockBox() override;

    void onCloseTouch();
    void onCoinUnlockTouch();
    void inAction();
    void unlockAction();
    // Scales the box away, fades the dimming out and removes the dialog; once only.
    void closeBox();

    // Shake, pause, rise and close delay add up to this.
    float closeTime() const { return shakeTime() + pauseTime + shackleRiseTime + closeDelay; }
    // When the unlock takes effect on the screen beneath, counted from the press.
    float unlockDelay() const { return closeTime() + 0.3f; }

    // ---- for tests and screenshots ----------------------------------------------------------
    engine::Sprite* getBox() const { return box; }
    MyButton* getCloseButton() const { return closeButton; }
    MyButton* getUnlockButton() const { return unlockButton; }
    engine::Node* getLock() const { return lock; }
    engine::Sprite* getLockShackle() const { return lockShackle; }
    // The balance shown inside a level; null in level selection.
    engine::Node* getBalance() const { return balance; }

private:
    bool init(engine::Vec2 coinPos, engine::Vec2 coinLabelPos);
    float shakeTime() const { return static_cast<float>(shakeCount) * 4.0f * shakeStep; }

    static UnlockBox* unlock_layer;  // the most recently created dialog

    LayerShield* shield = nullptr;          // nothing under the dialog can be touched
    engine::LayerColor* dim = nullptr;      // black, fades to 153
    engine::Sprite* box = nullptr;          // the dialog's picture
    engine::Node* lock = nullptr;           // holds the two lock sprites
    engine::Sprite* lockBody = nullptr;     // in front
    engine::Sprite* lockShackle = nullptr;  // behind, springs up on unlock
    const float shakeStep = 0.02f;          // one eighth of a shake, s
    const int shakeCount = 8;               // shakes of the lock
    const float shackleRiseTime = 0.2f;     // the shackle springs up, s
    const float pauseTime = 0.4f;           // between shaking and springing open, s
    const float closeDelay = 0.5f;          // open lock shown before closing, s
    MyButton* closeButton = nullptr;        // closes without unlocking
    MyButton* unlockButton = nullptr;       // pays and unlocks; disabled when short of coins
    engine::Node* balance = nullptr;        // the balance label inside a level, else null
    bool inGame = false;                    // opened from inside a level
    bool answered = false;                  // close or unlock was pressed
    bool closing = false;                   // closeBox has run
};
