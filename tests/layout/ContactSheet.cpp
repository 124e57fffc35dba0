/*
 * Collects pictures of scenes and joins them into one PNG grid. Each add renders a node tree into
 * its own off-screen target and keeps the pixels read back, so later changes to the scene do not
 * alter a stored cell. Saving only copies those stored cells, in the order they were added, and
 * needs no renderer.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Node.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

ContactSheet::ContactSheet(engine::Renderer& renderer, engine::Size visible, int cellHeight)
    : renderer_(renderer), visible_(visible), cellHeight_(cellHeight) {
    // Keeps the screen's proportions: 480 high for 1080 x 1920 gives 270 wide. The lower bound of
    // 1 stops a very narrow shape from rounding to no width.
    cellWidth_ =
        std::max(1, static_cast<int>(std::lround(cellHeight * visible.width / visible.height)));
}

void ContactSheet::add(const engine::Node& root) {
    auto target = renderer_.createRenderTarget(cellWidth_, cellHeight_,
                                               engine::DesignSize{visible_.width, visible_.height});
    // Without a target the screen is skipped silently and count() does not grow.
    if (!target) return;
    renderer_.beginFrame();
    renderer_.pushRenderTarget(*target);
    // Drawing only reads the tree; visit is not const because it caches world transforms.
    const_cast<engine::Node&>(root).visit(renderer_, engine::AffineTransform::identity(), false);
    // Must come before the pop, while the off-screen target is still the current one.
    engine::Image picture = renderer_.readPixels();
    renderer_.popRenderTarget();
    renderer_.endFrame();
    cells_.push_back(std::move(picture));
}

bool ContactSheet::save(const std::string& path, int columns) const {
    // Also keeps the divisions by columns below from dividing by zero.
    if (cells_.empty() || columns < 1) return false;
    constexpr int kGap = 6;
    // Rounds up, so 17 cells in 8 columns take 3 rows.
    const int rows = (count() + columns - 1) / columns;
    const int width = columns * cellWidth_ + (columns + 1) * kGap;
    const int height = rows * cellHeight_ + (rows + 1) * kGap;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 40);
    for (int i = 0; i < count(); ++i) {
        const engine::Image& c = cells_[static_cast<std::size_t>(i)];
        // With 270-pixel cells in 8 columns, cell 9 lands in column 1 at x = 6 + 276 = 282.
        const int x0 = kGap + (i % columns) * (cellWidth_ + kGap);
        const int y0 = kGap + (i / columns) * (cellHeight_ + kGap);
        for (int y = 0; y < std::min(c.height(), cellHeight_); ++y) {
            std::memcpy(&rgba[(static_cast<std::size_t>(y0 + y) * width + x0) * 4], c.pixel(0, y),
                        static_cast<std::size_t>(std::min(c.width(), cellWidth_)) * 4);
        }
    }
    // Makes the whole sheet opaque, since both the gap fill of 40 and the copied pixels bring
    // their own alpha.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return engine::Image(width, height, std::move(rgba), false).savePng(path);
}
