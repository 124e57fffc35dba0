/*
 * Turns property-list sheets into named sprite frames and keeps them for lookup. The file loaders
 * resolve and read the sheet, obtain a texture, and pass both to addFrames, which checks each
 * entry against the texture's size before storing it. Names added from a file are also listed
 * under that file's path, so the whole sheet can be dropped later. Storing, replacing or removing
 * a frame raises changes_, which lets callers holding a looked-up frame notice that it may be out
 * of date.
 */
#include "engine/SpriteFrameCache.h"

#include <cstdlib>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PlistReader.h"
#include "engine/TextureCache.h"
#include "engine/render/MediaPath.h"

namespace engine {

namespace {

// The numbers of a sheet string such as "{{12,40},{64,32}}" or "{-1.5,2}", in order.
std::vector<float> numbersIn(std::string_view text) {
    // Braces, commas and spaces are stepped over one character at a time; a digit, sign or point
    // starts a token that runs to the next comma or closing brace. "{{12,40},{64,32}}" gives the
    // tokens 12, 40, 64 and 32.
    std::vector<float> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
            const std::string token(text.substr(i, text.find_first_of(",}", i) - i));
            char* end = nullptr;
            const float value = std::strtof(token.c_str(), &end);
            // One unreadable token discards the whole list, so the caller's size check fails
            // instead of accepting numbers that have moved to the wrong position.
            if (end == token.c_str()) {
                return {};
            }
            numbers.push_back(value);
            i += token.size();
        } else {
            ++i;
        }
    }
    return numbers;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plistPath) {
    std::string error;
    auto path = resolveMediaPath(plistPath, &error);
    auto text = path ? FileUtils::readString(*path, &error) : std::nullopt;
    // Either step may have failed: an unresolved path skips the read, and error holds the message
    // of the step that went wrong.
    if (!text) {
        logError("SpriteFrameCache: " + error);
        return false;
    }
    // This parse serves only to find the texture's name; addFrames parses the text again for the
    // frames, since the texture must exist before they can be checked.
    auto root = PlistReader::parse(*text, plistPath, &error);
    if (!root) {
        logError("SpriteFrameCache: " + error);
        return false;
    }
    const Value* metadata = root->find("metadata");
    const Value* textureName = metadata != nullptr ? metadata->find("textureFileName") : nullptr;
    if (textureName == nullptr || textureName->getString() == nullptr) {
        logError("SpriteFrameCache: " + std::string(plistPath) + ": no metadata/textureFileName");
        return false;
    }
    // The texture lies beside the sheet; the joined name is checked like any asset name.
    const std::string texturePath =
        (std::filesystem::path(plistPath).parent_path() / *textureName->getString()).string();
    auto texture = TextureCache::getInstance().addImage(texturePath);
    if (texture == nullptr) {
        return false;
    }
    std::vector<std::string> added;
    if (!addFrames(*text, plistPath, texture, &added)) {
        return false;
    }
    // Recorded only after success, and under the path exactly as the caller wrote it, so
    // removeSpriteFramesFromFile needs the same spelling. Loading the same sheet again replaces
    // its list of names.
    framesOfFile_[std::string(plistPath)] = std::move(added);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plistPath, Texture2D* texture) {
    if (texture == nullptr) {
        logError("SpriteFrameCache: no texture for " + std::string(plistPath));
        return false;
    }
    std::string error;
    auto path = resolveMediaPath(plistPath, &error);
    auto text = path ? FileUtils::readString(*path, &error) : std::nullopt;
    if (!text) {
        logError("SpriteFrameCache: " + error);
        return false;
    }
    std::vector<std::string> added;
    // The frames share ownership of the texture, so the raw pointer must belong to a texture
    // already held by a shared_ptr; otherwise shared_from_this throws.
    if (!addFrames(*text, plistPath, texture->shared_from_this(), &added)) {
        return false;
    }
    framesOfFile_[std::string(plistPath)] = std::move(added);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithText(std::string_view plistText, std::string_view origin,
                                               std::shared_ptr<Texture2D> texture) {
    // With no list to fill, these frames are not tied to a file and are removed by name or all
    // together.
    return addFrames(plistText, origin, std::move(texture), nullptr);
}

bool SpriteFrameCache::addFrames(std::string_view plistText, std::string_view origin,
                                 std::shared_ptr<Texture2D> texture,
                                 std::vector<std::string>* added) {
    std::string error;
    auto root = PlistReader::parse(plistText, origin, &error);
    if (!root) {
        logError("SpriteFrameCache: " + error);
        return false;
    }
    const Value* frames = root->find("frames");
    // A null texture is refused here as well, because its width and height are needed just below.
    if (frames == nullptr || frames->getMap() == nullptr || texture == nullptr) {
        logError("SpriteFrameCache: " + std::string(origin) + ": no \"frames\" dictionary");
        return false;
    }
    const float textureWidth = static_cast<float>(texture->width());
    const float textureHeight = static_cast<float>(texture->height());
    int skipped = 0;
    for (const auto& [name, entry] : *frames->getMap()) {
        const Value* frameText = entry.find("frame");
        const Value* offsetText = entry.find("offset");
        const Value* sourceText = entry.find("sourceSize");
        const Value* rotatedValue = entry.find("rotated");
        const auto rect =
            frameText != nullptr ? numbersIn(frameText->asString()) : std::vector<float>{};
        const auto offset =
            offsetText != nullptr ? numbersIn(offsetText->asString()) : std::vector<float>{0, 0};
        const bool rotated = rotatedValue != nullptr && rotatedValue->asBool();
        // A missing offset counts as zero, but a missing rectangle leaves an empty list and fails
        // here. The size tests come first, so the indexing after them stays in range.
        if (rect.size() != 4 || offset.size() != 2 || rect[2] < 0 || rect[3] < 0) {
            logError("SpriteFrameCache: " + std::string(origin) + ": frame \"" + name +
                     "\" has an unreadable rectangle or offset; skipped");
            ++skipped;
            continue;
        }
        // A rotated frame occupies h x w texels: both must stay inside the texture.
        const float spanW = rotated ? rect[3] : rect[2];
        const float spanH = rotated ? rect[2] : rect[3];
        // In a 128 x 128 texture, "{{90,0},{64,32}}" fits when rotated, since 90 + 32 is 122, but
        // is skipped when upright, since 90 + 64 is 154.
        if (rect[0] < 0 || rect[1] < 0 || rect[0] + spanW > textureWidth ||
            rect[1] + spanH > textureHeight) {
            logError("SpriteFrameCache: " + std::string(origin) + ": frame \"" + name +
                     "\" lies outside its texture; skipped");
            ++skipped;
            continue;
        }
        auto source =
            sourceText != nullptr ? numbersIn(sourceText->asString()) : std::vector<float>{};
        // A missing or malformed source size is not an error: the frame is then treated as
        // untrimmed, with its own size as the original size.
        if (source.size() != 2) {
            source = {rect[2], rect[3]};
        }
        ++changes_;
        // A name already present is taken over by the new frame; sprites still holding the old one
        // keep it alive through their own pointer.
        frames_[name] = std::make_shared<SpriteFrame>(
            texture, Rect{rect[0], rect[1], rect[2], rect[3]}, rotated, Vec2{offset[0], offset[1]},
            Size{source[0], source[1]});
        if (added != nullptr) {
            added->push_back(name);
        }
    }
    // A sheet that yielded nothing usable is a failure; a few bad entries are not.
    return skipped == 0 || skipped < static_cast<int>(frames->getMap()->size());
}

void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, std::string name) {
    // A null frame is ignored, so a successful find never has to deal with one.
    if (frame != nullptr) {
        ++changes_;
        frames_[std::move(name)] = std::move(frame);
    }
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    if (auto found = frames_.find(name); found != frames_.end()) {
        return found->second;
    }
    logWarning("SpriteFrameCache: no sprite frame named \"" + std::string(name) + "\"");
    return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(std::string_view name) const {
    return frames_.find(name) != frames_.end();
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
    // An unknown name changes nothing and leaves changes_ as it was, so callers do not look their
    // frames up again needlessly.
    if (auto found = frames_.find(name); found != frames_.end()) {
        ++changes_;
        frames_.erase(found);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view plistPath) {
    auto found = framesOfFile_.find(plistPath);
    if (found == framesOfFile_.end()) {
        return;
    }
    for (const std::string& name : found->second) {
        removeSpriteFrameByName(name);
    }
    // Erased last, because the loop reads the names out of this very entry.
    framesOfFile_.erase(found);
}

void SpriteFrameCache::removeSpriteFrames() {
    // One step is enough for any number of frames, as callers only compare the count with the one
    // they remembered.
    ++changes_;
    frames_.clear();
    framesOfFile_.clear();
}

}  // namespace engine
