/*
 * Creates board line sprites and stores the ends they join: the factories give null rather than a
 * line without its picture, and initLine must supply the ends before getSegment returns anything
 * but zeros.
 */
#include "core/board/MyLine.h"

#include "engine/SpriteFrameCache.h"

std::shared_ptr<MyLine> MyLine::createWithSpriteFrameName(std::string_view frameName) {
    auto line = std::make_shared<MyLine>();
    if (!line->setSpriteFrame(frameName)) {
        return nullptr;
    }
    return line;
}

std::shared_ptr<MyLine> MyLine::createWithSpriteFrame(std::shared_ptr<engine::SpriteFrame> frame) {
    // Tested before the line is made, so a missing frame ends like a failed lookup by name.
    if (!frame) {
        return nullptr;
    }
    auto line = std::make_shared<MyLine>();
    line->setSpriteFrame(std::move(frame));
    return line;
}

std::shared_ptr<MyLine> MyLine::create(std::string_view imagePath) {
    auto line = std::make_shared<MyLine>();
    if (!line->setTexture(imagePath)) {
        return nullptr;
    }
    return line;
}

void MyLine::initLine(int num1, int num2, engine::Vec2 pos1, engine::Vec2 pos2) {
    num1_ = num1;
    num2_ = num2;
    pos1_ = pos1;
    pos2_ = pos2;
}

LinePoint MyLine::getSegment() const {
    return {{pos1_.x, pos1_.y}, {pos2_.x, pos2_.y}};
}
