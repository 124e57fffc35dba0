#pragma once

#include <map>
#include <memory>
#include <string>

#include "Canvas.h"

// The three sheets and any standalone images of a built asset tree, read with the same keys the
// game uses.
class SheetSet {
public:
    explicit SheetSet(std::string assetRoot);

    // False with a message when a sheet cannot be read.
    bool load();
    // A sheet frame; exits with a message when there is none of that name.
    const Picture& frame(const std::string& name) const;
    // A standalone image ("textures/card.png"), read on first use.
    const Picture& file(const std::string& path);
    const std::map<std::string, Picture>& frames() const { return frames_; }
    std::string font() const { return root_ + "/fonts/youyuan.ttf"; }

private:
    std::string root_;                                      // asset root folder
    std::map<std::string, std::unique_ptr<Image>> images_;  // sheet and file images by path
    std::map<std::string, Picture> frames_;                 // sheet frames by name
    std::map<std::string, Picture> files_;                  // whole images by path
};
