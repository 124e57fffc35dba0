#pragma once

#include <memory>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class Label;
class Texture2D;

// One texture holding the pictures of many labels (the numbers of a screen of buttons), so
// that they are drawn from one texture and batch with each other, instead of a draw call each.
// A label joins with Label::setSheet; each keeps its own look, size and place on the screen.
// When any member's picture changed, the next draw of a member rasterises every changed
// member and packs the sheet once. Main thread, like labels.
class LabelSheet {
public:
    // Where a member's picture lies in the sheet, in texture coordinates (v = 0 at the top).
    struct Place {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };

    static std::shared_ptr<LabelSheet> create();
    LabelSheet() = default;
    LabelSheet(const LabelSheet&) = delete;
    LabelSheet& operator=(const LabelSheet&) = delete;

    // The texture with every member's current picture (null while it has no member).
    Texture2D* texture();
    // The member's place in texture(); null for a label that is no member.
    const Place* placeOf(const Label& label) const;
    std::size_t memberCount() const { return members_.size(); }
    // Times the sheet was packed: once for any number of members changed between two draws.
    int packCount() const { return packCount_; }

private:
    friend class Label;
    struct Member {
        Label* label = nullptr;  // the member; it leaves in its destructor
        TexturePixels pixels;    // its last picture
        Place place;             // where that lies in the texture
    };

    void join(Label& label);
    void leave(const Label& label);
    // A member's picture is out of date.
    void invalidate() { dirty_ = true; }
    void pack();

    // A member picture's top left corner in the texture, inside its border.
    struct Spot {
        int x = 0, y = 0;
    };

    std::vector<Member> members_;         // in joining order
    std::vector<Spot> spots_;             // pack's scratch: each member's spot
    std::shared_ptr<Texture2D> texture_;  // the packed pictures
    bool dirty_ = true;                   // some member's picture or the membership changed
    int packCount_ = 0;                   // see packCount
};

}  // namespace engine
