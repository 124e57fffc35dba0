/*
 * Turns an XML element and everything below it into a PlistValue tree by recursion, one call per
 * nested value. A refusal starts as "LINE: reason" at the faulty element, and each enclosing
 * dictionary adds its key as the calls return. The first fault ends the parse and can leave the
 * output half filled, so the tree is usable only after a true result.
 */
#include "core/PlistValue.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <unordered_set>

namespace {

// Whole-text numbers only: "12abc" or "" is malformed, not 12 or 0.
bool parseInteger(const char* text, std::int64_t& out) {
    // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE from
    // an earlier call would get a good number refused.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE) {
        return false;
    }
    out = v;
    return true;
}

bool parseReal(const char* text, double& out) {
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno == ERANGE) {
        return false;
    }
    out = v;
    return true;
}

// Lets a number be indented inside its element: " 12\n" has first 1 and last 2 and gives "12".
// Whitespace alone gives an empty string, which both number parsers refuse.
std::string trimmed(const char* text) {
    std::string s = text;
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool parseValue(const pugi::xml_node& node, PlistValue& out, std::string& error,
                std::string_view source, int depth) {
    const char* name = node.name();
    out = PlistValue{};
    const auto fail = [&](const pugi::xml_node& at, const std::string& what) {
        error = std::to_string(plistLineOf(source, at.offset_debug())) + ": " + what;
        return false;
    };
    // The outermost value has depth 1, so 64 nested values pass and the 65th is refused before its
    // children are visited, which bounds the recursion.
    if (depth > kMaxPlistDepth) {
        return fail(node, "values nested more than " + std::to_string(kMaxPlistDepth) + " deep");
    }
    if (std::strcmp(name, "dict") == 0) {
        out.kind = PlistValue::Kind::Dict;
        std::unordered_set<std::string_view> seen;  // keys so far; the views live in the document
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (std::strcmp(child.name(), "key") != 0) {
                return fail(child, std::string("<") + child.name() + "> where a <key> belongs");
            }
            pugi::xml_node value = child.next_sibling();
            // Comments and stray text between a key and its value are skipped. A second key
            // element is not: it is taken as the value, and the recursive call refuses it as an
            // unknown element.
            while (value && value.type() != pugi::node_element) {
                value = value.next_sibling();
            }
            if (!value) {
                return fail(child, std::string("key \"") + child.child_value() + "\" has no value");
            }
            // A set, not a scan of the keys so far: a hostile dictionary of many keys must not
            // take quadratic time.
            if (!seen.insert(child.child_value()).second) {
                return fail(child,
                            std::string("key \"") + child.child_value() + "\" appears twice");
            }
            PlistValue item;
            if (!parseValue(value, item, error, source, depth + 1)) {
                // "LINE: what" becomes "LINE: under key "k": what", innermost key last.
                const std::size_t colon = error.find(": ");
                // The message begins with its line number, so the first ": " is the one right
                // after it. Inserting there puts each outer key in front of the inner ones already
                // added.
                error.insert(colon + 2, std::string("under key \"") + child.child_value() + "\": ");
                return false;
            }
            // Keys and items grow together, once the value has parsed, because find pairs them by
            // index.
            out.keys.emplace_back(child.child_value());
            out.items.push_back(std::move(item));
            child = value;
        }
        return true;
    }
    if (std::strcmp(name, "array") == 0) {
        out.kind = PlistValue::Kind::Array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            PlistValue item;
            if (!parseValue(child, item, error, source, depth + 1)) {
                return false;
            }
            out.items.push_back(std::move(item));
        }
        return true;
    }
    if (std::strcmp(name, "integer") == 0) {
        out.kind = PlistValue::Kind::Integer;
        if (!parseInteger(trimmed(node.child_value()).c_str(), out.integer)) {
            return fail(node, std::string("<integer> holds \"") + node.child_value() + "\"");
        }
        return true;
    }
    if (std::strcmp(name, "real") == 0) {
        out.kind = PlistValue::Kind::Real;
        if (!parseReal(trimmed(node.child_value()).c_str(), out.real)) {
            return fail(node, std::string("<real> holds \"") + node.child_value() + "\"");
        }
        return true;
    }
    if (std::strcmp(name, "string") == 0) {
        out.kind = PlistValue::Kind::String;
        out.text = node.child_value();
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.kind = PlistValue::Kind::Boolean;
        out.boolean = name[0] == 't';
        return true;
    }
    return fail(node, std::string("unknown element <") + name + ">");
}

}  // namespace

bool parsePlistValue(const pugi::xml_node& node, PlistValue& out, std::string& error,
                     std::string_view source) {
    return parseValue(node, out, error, source, 1);
}

long plistLineOf(std::string_view source, std::ptrdiff_t offset) {
    // pugixml gives a negative offset when it has none to report; 0 cannot be mistaken for a real
    // line, since those start at 1.
    if (offset < 0) {
        return 0;
    }
    const std::size_t end = std::min(static_cast<std::size_t>(offset), source.size());
    return 1 + static_cast<long>(std::count(source.begin(), source.begin() + end, '\n'));
}

// The result points into items, so it holds only while that vector is unchanged. A value that is
// not a dictionary gives null, just like a missing key.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (kind != Kind::Dict) {
        return nullptr;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) {
            return &items[i];
        }
    }
    return nullptr;
}
