#pragma once

#include <memory>
#include <string_view>

#include "core/BoardRecords.h"
#include "engine/Sprite.h"

// The sprite of one board line: the horizontal line art, placed and stretched between two
// points by GameFunction::makeLine, remembering which two points it joins and where they are
// (board-box space). The numbers and positions stay zero until initLine.
class MyLine : public engine::Sprite {
public:
    // Null when no loaded sheet holds the frame.
    static std::shared_ptr<MyLine> createWithSpriteFrameName(std::string_view frameName);
    static std::shared_ptr<MyLine> createWithSpriteFrame(
        std::shared_ptr<engine::SpriteFrame> frame);
    // From an image file; null when it cannot be loaded.
    static std::shared_ptr<MyLine> create(std::string_view imagePath);

    MyLine() = default;
    ~MyLine() override = default;

    // Stores the ends; changes nothing visible.
    void initLine(int num1, int num2, engine::Vec2 pos1, engine::Vec2 pos2);

    int getNum1() const { return num1_; }
    int getNum2() const { return num2_; }
    engine::Vec2 getV1() const { return pos1_; }
    engine::Vec2 getV2() const { return pos2_; }
    LineNumber getLineNumber() const { return {num1_, num2_}; }
    // The segment in the rules' terms.
    LinePoint getSegment() const;

private:
    int num1_ = 0;       // point number at one end
    int num2_ = 0;       // point number at the other end
    engine::Vec2 pos1_;  // position of the num1 end
    engine::Vec2 pos2_;  // position of the num2 end
};
