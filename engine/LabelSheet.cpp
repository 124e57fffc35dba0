#include "engine/LabelSheet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/Label.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Rows of pictures no wider than this; a wider picture gets a row of its own.
constexpr int kRowWidth = 1024;
// A border of this many texels around every picture repeats its edge, as a texture of its
// own repeats its edge beyond it (clamped): the edge samples the same either way.
constexpr int kBorder = 1;

}  // namespace

std::shared_ptr<LabelSheet> LabelSheet::create() {
    return std::make_shared<LabelSheet>();
}

void LabelSheet::join(Label& label) {
    members_.push_back(Member{&label, {}, {}});
    dirty_ = true;
}

void LabelSheet::leave(const Label& label) {
    std::erase_if(members_, [&](const Member& m) { return m.label == &label; });
    // The others keep their places: the texture stays as it is until a picture changes.
}

const LabelSheet::Place* LabelSheet::placeOf(const Label& label) const {
    for (const Member& m : members_) {
        if (m.label == &label) return &m.place;
    }
    return nullptr;
}

Texture2D* LabelSheet::texture() {
    if (members_.empty()) return nullptr;
    if (dirty_) pack();
    return texture_.get();
}

void LabelSheet::pack() {
    dirty_ = false;
    ++packCount_;
    for (Member& m : members_) {
        if (m.label->rasterDirty_ || m.pixels.bytes.empty()) m.label->makePicture(m.pixels);
    }
    // Shelves, in joining order: a member's place depends only on those before it.
    std::vector<Spot>& spots = spots_;
    spots.resize(members_.size());
    int x = 0, y = 0, rowHeight = 0, width = 1, height = 1;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const TexturePixels& p = members_[i].pixels;
        const int w = p.width + 2 * kBorder, h = p.height + 2 * kBorder;
        if (x > 0 && x + w > kRowWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        spots[i] = {x + kBorder, y + kBorder};
        x += w;
        rowHeight = std::max(rowHeight, h);
        width = std::max(width, x);
        height = std::max(height, y + h);
    }
    // Sides of powers of two: a place's texture coordinates are then exact binary fractions,
    // and a member samples its picture exactly as from a texture of its own.
    auto powerOfTwo = [](int n) {
        int p = 1;
        while (p < n) p *= 2;
        return p;
    };
    width = powerOfTwo(width);
    height = powerOfTwo(height);
    TexturePixels sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.format = PixelFormat::RGBA8888;
    sheet.bytes.assign(static_cast<std::size_t>(width) * height * 4, 0);
    auto texel = [&](int tx, int ty) {
        return &sheet.bytes[(static_cast<std::size_t>(ty) * width + static_cast<std::size_t>(tx)) *
                            4];
    };
    for (std::size_t i = 0; i < members_.size(); ++i) {
        Member& m = members_[i];
        const TexturePixels& p = m.pixels;
        const Spot at = spots[i];
        if (p.format == PixelFormat::RGBA8888 && p.width > 0 && p.height > 0 &&
            p.bytes.size() >= static_cast<std::size_t>(p.width) * p.height * 4) {
            // Each row with its edge texels repeated, then the top and bottom rows repeated.
            for (int r = 0; r < p.height; ++r) {
                const std::uint8_t* source = &p.bytes[static_cast<std::size_t>(r) * p.width * 4];
                std::memcpy(texel(at.x, at.y + r), source, static_cast<std::size_t>(p.width) * 4);
                for (int b = 1; b <= kBorder; ++b) {
                    std::memcpy(texel(at.x - b, at.y + r), source, 4);
                    std::memcpy(texel(at.x + p.width - 1 + b, at.y + r), source + (p.width - 1) * 4,
                                4);
                }
            }
            const std::size_t span = static_cast<std::size_t>(p.width + 2 * kBorder) * 4;
            for (int b = 1; b <= kBorder; ++b) {
                std::memcpy(texel(at.x - kBorder, at.y - b), texel(at.x - kBorder, at.y), span);
                std::memcpy(texel(at.x - kBorder, at.y + p.height - 1 + b),
                            texel(at.x - kBorder, at.y + p.height - 1), span);
            }
        }
        const auto w = static_cast<float>(width), h = static_cast<float>(height);
        m.place = {static_cast<float>(at.x) / w, static_cast<float>(at.y) / h,
                   static_cast<float>(at.x + p.width) / w, static_cast<float>(at.y + p.height) / h};
    }
    if (texture_ == nullptr) {
        texture_ = Texture2D::create(std::move(sheet));
    } else {
        texture_->setPixels(std::move(sheet));
    }
}

}  // namespace engine
