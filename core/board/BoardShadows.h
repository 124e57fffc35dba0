#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The drop shadows of the board box: one beneath every fully opaque sprite of the box at
// z-order 8 or 11 (the lines, the band, the drag previews), one z-order lower, and one beneath
// every lit point (z-order 9), two lower. Each shadow is a sprite of the box that lasts while
// its caster casts and follows the caster's look. The box draws exactly as if every shadow were
// put up anew each frame: after everything else of its z-order, the line shadows in their
// casters' order, then the point shadows. A frame in which nothing in the box changed leaves
// them be without visiting a node.
class BoardShadows {
public:
    BoardShadows();
    ~BoardShadows();
    BoardShadows(const BoardShadows&) = delete;
    BoardShadows& operator=(const BoardShadows&) = delete;

    // Brings the line shadows in line with the box's children. Called every frame step, then
    // followPoints.
    void followLines(engine::Node& box);
    // Brings the point shadows in line with the lit points among `points` (the box's children).
    // What the two passes changed in the box counts as seen from then on.
    void followPoints(engine::Node& box, std::span<engine::Sprite* const> points);
    // Makes at least `count` shadows ready that nothing casts, so that a move casting more
    // shadows than the board has cast before makes none.
    void keepSpare(std::size_t count);

private:
    // One shadow and what it follows.
    struct Cast {
        engine::Sprite* caster = nullptr;        // the sprite it lies beneath
        std::shared_ptr<engine::Sprite> shadow;  // a child of the box
        std::uint64_t followed = 0;              // the caster's revision the look was made from
    };

    // Turns to another box; the last one's shadows stay with it, as they were.
    void startOn(engine::Node& box);
    // After the box's children changed: the casters' candidates anew, strays taken down.
    void walkForLines(engine::Node& box);
    void castLines(engine::Node& box, std::size_t at, bool rearrange);
    // A shadow for the end of `z` in `parent`: one cast by nothing now, or a new one.
    std::shared_ptr<engine::Sprite> takeShadow(engine::Node& parent, int z);
    // Takes down the shadows of `list` from `from` on, for later casters.
    void dropFrom(std::vector<Cast>& list, std::size_t from);
    // Forgets the shadows that have left the box or lost their tag: they are shadows no more.
    void forgetLost(std::vector<Cast>& list, const engine::Node& box, int tag);
    // Takes down the box's children with `tag` that are not shadows of `lists`; true when there
    // were any.
    bool removeStrays(engine::Node& box, std::span<const std::vector<Cast>> lists, int tag);

    engine::Node* box_ = nullptr;  // whose shadows these are
    bool seen_ = false;            // the two records below are the box's
    bool walkDue_ = false;         // the point pass took children down: the line pass walks anew
    std::uint64_t orderSeen_ = 0;  // its child list version after the last pass
    std::uint64_t looksSeen_ = 0;  // its children revision then
    std::array<std::vector<Cast>, 2> lines_;   // shadows at z 7 (of z 8) and z 10 (of z 11)
    std::vector<Cast> points_;                 // the lit points' shadows, in point order
    std::vector<engine::Sprite*> lastPoints_;  // the points they were made for
    std::array<std::vector<engine::Sprite*>, 2> candidates_;  // sprites at z 8 and 11, in order
    std::vector<std::shared_ptr<engine::Sprite>> spare_;      // shadows cast by nothing now, some
                                                              // still up in a box left behind
    std::vector<const engine::Node*> mine_;                   // scratch: shadows, sorted
    std::vector<engine::Node*> strays_;                       // scratch: children to take down
};
