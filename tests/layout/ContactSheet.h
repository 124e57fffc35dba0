#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Image.h"

namespace engine {
class Node;
class Renderer;
}  // namespace engine

// A montage of screens for a person to look at: each screen is drawn into an off-screen
// target of the shape's proportions and laid in a grid, a thin dark gap between them.
class ContactSheet {
public:
    // Screens of `visible` design units drawn `cellHeight` pixels high.
    ContactSheet(engine::Renderer& renderer, engine::Size visible, int cellHeight);
    // Draws `root` (a running scene) as the next cell.
    void add(const engine::Node& root);
    // Writes the grid as PNG; false when nothing was drawn or the file cannot be written.
    bool save(const std::string& path, int columns) const;
    int count() const { return static_cast<int>(cells_.size()); }
    const engine::Image& cell(int i) const { return cells_[static_cast<std::size_t>(i)]; }

private:
    engine::Renderer& renderer_;
    engine::Size visible_;  // design area of one screen
    int cellWidth_ = 0;     // pixels of one cell
    int cellHeight_ = 0;
    std::vector<engine::Image> cells_;  // drawn screens, in order
};
