#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

// One value of an XML property list: what the level file is made of.
struct PlistValue {
    enum class Kind { Integer, Real, String, Boolean, Array, Dict };

    Kind kind = Kind::String;       // which of the fields below holds the value
    std::int64_t integer = 0;       // Kind::Integer
    double real = 0;                // Kind::Real
    bool boolean = false;           // Kind::Boolean
    std::string text;               // Kind::String
    std::vector<PlistValue> items;  // Kind::Array elements; Kind::Dict values, in file order
    std::vector<std::string> keys;  // Kind::Dict keys, parallel to items

    // Kind::Dict: the value under key, or null.
    const PlistValue* find(std::string_view key) const;
};

// Containers nested deeper than this are refused: the reader recurses once per level, and no
// level file nests more than five deep.
constexpr int kMaxPlistDepth = 64;

// Parses one value element (<dict>, <array>, <integer>, <real>, <string>, <true/>, <false/>).
// Returns false and a short reason for anything else, malformed content, a key given twice in
// one dictionary or nesting beyond kMaxPlistDepth. The reason starts with the line of the fault
// in `source` (the text the node was parsed from, with its offsets kept), e.g.
// "12: under key \"normal_mode\": key \"level_01\" appears twice".
bool parsePlistValue(const pugi::xml_node& node, PlistValue& out, std::string& error,
                     std::string_view source);

// The 1-based line of a byte offset into `source`.
long plistLineOf(std::string_view source, std::ptrdiff_t offset);
