/*
 * Turns property-list XML into a tree of Values in two stages: pugixml parses the whole text into
 * a document, then a recursive walk converts its elements one by one. The walk shares an element
 * path and a depth count, which give errors their location and bound the recursion. A malformed
 * element throws from wherever it sits and is caught once at the top, so callers get an empty
 * optional and, if they passed a string, the message. The file readers are layers over that: read
 * the text, parse it, then check the kind of the root.
 */
#include "engine/PlistReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/FromChars.h"

namespace engine {

namespace {

// A parse failure, carried up to the entry point, which prefixes the origin.
struct PlistError {
    std::string message;  // "line: path: what is wrong"
};

// Good for one run only: a throw skips the pops of path_ and the decrement of depth_, and neither
// is reset. Both views are borrowed, so the text and the origin must outlive the parser.
class Parser {
public:
    Parser(std::string_view text, std::string_view origin) : text_(text), origin_(origin) {}

    // The size is checked before pugixml sees the text. A root other than <plist> is read as a
    // value itself, so a bare <dict> document works too; its error paths then start at "dict"
    // instead of "plist/dict".
    std::optional<Value> run(std::string* error) {
        if (text_.size() > PlistReader::kMaxTextBytes) {
            fail(error, "1: the text is larger than " + std::to_string(PlistReader::kMaxTextBytes) +
                            " bytes");
            return std::nullopt;
        }
        // Owns the nodes the walk visits. Keys and texts are copied out of it into strings, so the
        // result stays valid after it is destroyed on return.
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(
            text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result) {
            fail(error, std::to_string(lineOf(result.offset)) + ": " + result.description());
            return std::nullopt;
        }
        pugi::xml_node root = document.document_element();
        if (!root) {
            fail(error, "1: no root element");
            return std::nullopt;
        }
        try {
            if (std::strcmp(root.name(), "plist") == 0) {
                path_.push_back("plist");
                // Counts elements only, so text directly inside <plist> does not affect the check.
                const std::vector<pugi::xml_node> children = elements(root);
                if (children.size() != 1)
                    throw problem(root, "<plist> must hold exactly one value, it holds " +
                                            std::to_string(children.size()));
                return value(children.front());
            }
            return value(root);
        } catch (const PlistError& e) {
            fail(error, e.message);
            return std::nullopt;
        }
    }

private:
    // Messages already begin with a line number, so the colon yields "origin:12: ...". A null
    // error pointer means the caller wants no text.
    void fail(std::string* error, const std::string& message) const {
        if (error != nullptr) *error = std::string(origin_) + ":" + message;
    }

    // pugixml reports byte offsets; people read line numbers.
    long lineOf(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        const auto end = text_.begin() + std::min<std::ptrdiff_t>(offset, text_.size());
        return 1 + std::count(text_.begin(), end, '\n');
    }

    std::string pathText() const {
        std::string joined;
        for (const std::string& part : path_) {
            if (!joined.empty()) joined += '/';
            joined += part;
        }
        return joined;
    }

    // Must be called while path_ still describes the failing element, since the path is copied
    // into the message here.
    PlistError problem(const pugi::xml_node& node, const std::string& what) const {
        return {std::to_string(lineOf(node.offset_debug())) + ": " + pathText() + ": " + what};
    }

    static std::vector<pugi::xml_node> elements(const pugi::xml_node& parent) {
        std::vector<pugi::xml_node> found;
        for (pugi::xml_node child : parent.children())
            if (child.type() == pugi::node_element) found.push_back(child);
        return found;
    }

    // The one place where element names choose a reader, and the point of recursion: dict and
    // array call back into it for their children. Names are matched with exact case.
    Value value(const pugi::xml_node& node) {
        const std::string_view name = node.name();
        if (name == "dict" || name == "array") {
            // Tested before the increment, so 64 containers may be open at once and the 65th is
            // refused.
            if (depth_ == PlistReader::kMaxDepth)
                throw problem(node, "containers nested more than " +
                                        std::to_string(PlistReader::kMaxDepth) + " deep");
            ++depth_;
            Value container = name == "dict" ? dict(node) : array(node);
            --depth_;
            return container;
        }
        // All three become string Values; which element the text came from is not kept.
        if (name == "string" || name == "date" || name == "data") return text(node, name);
        if (name == "integer") return integer(node);
        if (name == "real") return real(node);
        if (name == "true") return Value(true);
        if (name == "false") return Value(false);
        throw problem(node, "unknown element <" + std::string(name) + ">");
    }

    // An empty element gives an empty string, not an error. Apart from data, the whitespace inside
    // the text is kept.
    Value text(const pugi::xml_node& node, std::string_view name) {
        if (!elements(node).empty())
            throw problem(node, "<" + std::string(name) + "> holds elements, not text");
        std::string content = node.child_value();
        // Data is base64 spread over lines; the spaces are layout, not content.
        if (name == "data") std::erase_if(content, [](char c) { return std::isspace(c & 0xff); });
        return Value(std::move(content));
    }

    // Returns a narrower view of the same characters, without copying. Masking with 0xff keeps the
    // argument of isspace non-negative, as it requires, for bytes above 127.
    static std::string_view trimmed(std::string_view s) {
        while (!s.empty() && std::isspace(s.front() & 0xff)) s.remove_prefix(1);
        while (!s.empty() && std::isspace(s.back() & 0xff)) s.remove_suffix(1);
        return s;
    }

    // from_chars accepts neither leading spaces nor a plus sign, so both are removed first: " +42
    // " gives 42.
    Value integer(const pugi::xml_node& node) {
        std::string_view s = trimmed(node.child_value());
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        long long parsed = 0;
        const auto [end, code] = std::from_chars(s.data(), s.data() + s.size(), parsed);
        // Comparing end with the end of the text refuses trailing characters: "12px" parses as 12
        // but stops at the p.
        if (s.empty() || code != std::errc() || end != s.data() + s.size())
            throw problem(node, "<integer> \"" + std::string(s) + "\" is not a whole number");
        // Parsing into long long lets a value such as 3000000000 be reported as out of range. One
        // too big even for long long fails the check above instead.
        if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
            throw problem(node, "<integer> " + std::string(s) + " is out of range");
        return Value(static_cast<int>(parsed));
    }

    // Follows the same steps as integer, with a finiteness check added so that an infinity or NaN
    // never enters the tree.
    Value real(const pugi::xml_node& node) {
        std::string_view s = trimmed(node.child_value());
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        double parsed = 0.0;
        const auto [end, code] = engine::fromChars(s.data(), s.data() + s.size(), parsed);
        if (s.empty() || code != std::errc() || end != s.data() + s.size() ||
            !std::isfinite(parsed))
            throw problem(node, "<real> \"" + std::string(s) + "\" is not a number");
        return Value(parsed);
    }

    // Each item has its own path entry with a zero-based index, so an error in the third item
    // reads "plist/array[2]". An empty array gives an empty list.
    Value array(const pugi::xml_node& node) {
        ValueVector items;
        std::size_t index = 0;
        for (const pugi::xml_node& child : elements(node)) {
            path_.push_back("array[" + std::to_string(index++) + "]");
            items.push_back(value(child));
            path_.pop_back();
        }
        return Value(std::move(items));
    }

    // Keys and values are sibling elements, so they are taken in pairs: with four children, i is 0
    // and then 2. An empty dict gives an empty map.
    Value dict(const pugi::xml_node& node) {
        ValueMap entries;
        const std::vector<pugi::xml_node> children = elements(node);
        path_.push_back("dict");
        for (std::size_t i = 0; i < children.size(); i += 2) {
            const pugi::xml_node& key = children[i];
            if (std::strcmp(key.name(), "key") != 0)
                throw problem(key, "expected <key>, found <" + std::string(key.name()) + ">");
            const std::string name = key.child_value();
            // Guards the children[i + 1] access below when the number of children is odd.
            if (i + 1 == children.size()) throw problem(key, "key \"" + name + "\" has no value");
            // A repeated key is an error, because emplace would otherwise silently keep the first
            // value.
            if (entries.contains(name)) throw problem(key, "key \"" + name + "\" appears twice");
            // The key joins the path only while its value is read, so nested errors name it and
            // the next key does not inherit it.
            path_.push_back(name);
            entries.emplace(name, value(children[i + 1]));
            path_.pop_back();
        }
        path_.pop_back();
        return Value(std::move(entries));
    }

    std::string_view text_;          // the whole source, for line numbers
    std::string_view origin_;        // the source's name in errors
    std::vector<std::string> path_;  // the element path of the value being read
    int depth_ = 0;                  // containers open around the value being read
};

}  // namespace

// A fresh Parser for each call starts with an empty path and zero depth.
std::optional<Value> PlistReader::parse(std::string_view text, std::string_view origin,
                                        std::string* error) {
    return Parser(text, origin).run(error);
}

// The path serves as the origin in parse errors. The text is local, which is fine because the
// result keeps no views into it.
std::optional<Value> PlistReader::readFile(const std::filesystem::path& file, std::string* error) {
    const std::optional<std::string> text =
        FileUtils::readString(file, PlistReader::kMaxTextBytes, error);
    if (!text) return std::nullopt;
    return parse(*text, file.string(), error);
}

std::optional<ValueMap> PlistReader::readMap(const std::filesystem::path& file,
                                             std::string* error) {
    std::optional<Value> root = readFile(file, error);
    if (!root) return std::nullopt;
    // The map is moved out of root, which is about to be destroyed, so a large tree is not copied.
    if (ValueMap* map = root->getMap()) return std::move(*map);
    if (error != nullptr) *error = file.string() + ": the root is not a <dict>";
    return std::nullopt;
}

std::optional<ValueVector> PlistReader::readVector(const std::filesystem::path& file,
                                                   std::string* error) {
    std::optional<Value> root = readFile(file, error);
    if (!root) return std::nullopt;
    // As in readMap, the list is moved out of the local root.
    if (ValueVector* vector = root->getVector()) return std::move(*vector);
    if (error != nullptr) *error = file.string() + ": the root is not an <array>";
    return std::nullopt;
}

// All or nothing: the first value that is not a string discards the entries gathered so far.
std::optional<std::map<std::string, std::string, std::less<>>> PlistReader::readStringDictionary(
    const std::filesystem::path& file, std::string* error) {
    const std::optional<ValueMap> map = readMap(file, error);
    if (!map) return std::nullopt;
    std::map<std::string, std::string, std::less<>> strings;
    for (const auto& [key, value] : *map) {
        const std::string* text = value.getString();
        // Line positions are gone once the tree is built, so this error names the key but no line.
        if (text == nullptr) {
            if (error != nullptr)
                *error = file.string() + ": plist/dict/" + key + ": the value is not a <string>";
            return std::nullopt;
        }
        strings.emplace(key, *text);
    }
    return strings;
}

}  // namespace engine
