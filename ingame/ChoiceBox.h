#pragma once

#include <functional>
#include <string_view>

#include "widgets/MyButton.h"

namespace engine {
class Node;
}

// The two buttons a choice box puts under its question.
struct ChoiceButtons {
    MyButton* left = nullptr;   // the blue one: the offer taken
    MyButton* right = nullptr;  // the green one: the offer declined
};

// Fills a small box that asks the player one thing: a picture (sheet frame) at 0.68 of its
// height, the question in grey at 0.4, and two labelled buttons at 0.19, blue on the left and
// green on the right, each acting when a touch on it is released on it. The texts are
// dictionary keys.
ChoiceButtons fillChoiceBox(engine::Node* box, std::string_view pictureFrame,
                            std::string_view questionKey, std::string_view leftKey,
                            std::string_view rightKey, std::function<void()> onLeft,
                            std::function<void()> onRight);
