#pragma once

#include <functional>

#include "engine/Node.h"

namespace engine {
class Label;
}  // namespace engine

// Makes a text label a coin counter that shows the balance whenever it is on screen. Every
// frame it compares the number it shows with the balance: one that grew (a reward, also one
// that came back after the screen that asked for it had gone) counts up over half a second,
// one that shrank (a charge) shows at once. It lives on the label as an invisible child, so it
// follows only while the label is in the running scene and goes with it.
class CoinCounter : public engine::Node {
public:
    // The balance a counter shows.
    using Balance = std::function<int()>;

    // Turns `label` into a counter of `balance` (the stored balance when empty) and shows it
    // at once. With `sounded` a count it starts by itself plays the coins' sound: one counter
    // on a screen has it, a copy over it in a dialog keeps quiet. Null for a null label.
    static CoinCounter* attach(engine::Label* label, Balance balance = {}, bool sounded = true);

    // Shows the balance at once, without counting (a new level, a charge).
    void showNow();
    // Counts from the number shown to the balance over half a second, without a sound (the
    // caller has played its own).
    void countToBalance();
    // The number the label shows, or counts to.
    int shown() const { return shown_; }

private:
    int balance() const;
    void follow();

    engine::Label* label_ = nullptr;  // the label it drives: its parent
    Balance balance_;                 // what to show; empty: the stored balance
    int shown_ = 0;                   // the number shown or counted to
    bool sounded_ = true;             // a count it starts itself plays the coins' sound
};
