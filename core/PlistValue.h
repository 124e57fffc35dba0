#pragma once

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

// Parses one value element (<dict>, <array>, <integer>, <real>, <string>, <true/>, <false/>).
// Returns false and a short reason (naming the element) for anything else or malformed content.
bool parsePlistValue(const pugi::xml_node& node, PlistValue& out, std::string& error);
