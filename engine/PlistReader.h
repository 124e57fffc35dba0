#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Value.h"

namespace engine {

// Reads XML property lists: dict, array, string, integer, real, true, false, and date and data
// as their text. Errors name the source, the line and the element path, e.g.
// "textures/t1.plist:12: plist/dict/frames/dict: <integer> \"x\" is not a whole number".
class PlistReader {
public:
    // Containers nested deeper than this, and texts longer than this, are refused: the reader
    // recurses once per level, and no sheet, particle or text file comes near either bound.
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxTextBytes = 16u << 20;

    // Parses plist text; `origin` names the text in errors (a file name).
    static std::optional<Value> parse(std::string_view text, std::string_view origin,
                                      std::string* error = nullptr);

    // Reads a file and parses it.
    static std::optional<Value> readFile(const std::filesystem::path& file,
                                         std::string* error = nullptr);

    // The same, when the root must be a dictionary or a list.
    static std::optional<ValueMap> readMap(const std::filesystem::path& file,
                                           std::string* error = nullptr);
    static std::optional<ValueVector> readVector(const std::filesystem::path& file,
                                                 std::string* error = nullptr);

    // A dictionary of texts (the text dictionaries): every value must be a <string>.
    static std::optional<std::map<std::string, std::string, std::less<>>> readStringDictionary(
        const std::filesystem::path& file, std::string* error = nullptr);
};

}  // namespace engine
