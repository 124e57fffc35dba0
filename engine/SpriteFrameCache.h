#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SpriteFrame.h"

namespace engine {

class Texture2D;

// Every sprite frame loaded from the sheets, by frame name ("btn_back_a.png"). Sheets are
// XML property lists: "frames" (name -> frame, rotated, offset, sourceSize) and "metadata"
// (format 2, textureFileName, size).
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Reads the sheet and loads its texture ("textureFileName", beside the sheet) through the
    // texture cache. False, with the reason logged, when the sheet or its texture is unusable.
    bool addSpriteFramesWithFile(std::string_view plistPath);
    // Reads the sheet for a texture the caller already has (the launch scene's async loads).
    bool addSpriteFramesWithFile(std::string_view plistPath, Texture2D* texture);
    // Parses sheet text; `origin` names it in messages.
    bool addSpriteFramesWithText(std::string_view plistText, std::string_view origin,
                                 std::shared_ptr<Texture2D> texture);

    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, std::string name);
    // Null (logged once per name) when no sheet holds the name.
    std::shared_ptr<SpriteFrame> getSpriteFrameByName(std::string_view name) const;
    bool hasSpriteFrame(std::string_view name) const;
    void removeSpriteFrameByName(std::string_view name);
    // Drops the frames a sheet file added.
    void removeSpriteFramesFromFile(std::string_view plistPath);
    void removeSpriteFrames();
    std::size_t frameCount() const { return frames_.size(); }
    // Counts every frame added, replaced or removed: a caller that keeps a looked-up frame
    // knows it still stands for its name while this is unchanged.
    std::uint64_t changes() const { return changes_; }

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    SpriteFrameCache() = default;
    bool addFrames(std::string_view plistText, std::string_view origin,
                   std::shared_ptr<Texture2D> texture, std::vector<std::string>* added);

    std::map<std::string, std::shared_ptr<SpriteFrame>, std::less<>> frames_;    // by frame name
    std::map<std::string, std::vector<std::string>, std::less<>> framesOfFile_;  // sheet -> names
    std::uint64_t changes_ = 0;                                                  // see changes()
};

}  // namespace engine
