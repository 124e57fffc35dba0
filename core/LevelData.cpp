/*
 * Loads the level property list into a shared table, checks it and hands out lines and hints from
 * it. initData has to run first: it reads the file, parses the XML, fills level_plist and then
 * runs checkLevel over the expected levels. The getters look their list up again through the same
 * ListReader on each call, so loading and reading apply identical rules. A fault during loading
 * ends up in loadError_, while a getter that meets one returns an empty list.
 */
#include "core/LevelData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

#include "core/BoardPoints.h"

namespace {

constexpr int kLineArity = 2;  // point numbers a line entry needs
constexpr int kTipArity = 3;   // point numbers a hint entry needs
// The lines a 5 x 5 grid can have, one per pair of points. Lines never run along each other, so
// no board, goal or solution needs more entries than this (each move adds a line); a longer list
// is a broken file, and would only make the board's per-line work crawl.
constexpr std::size_t kMaxListEntries = kPointCount * (kPointCount - 1) / 2;

// The list keys every level has, and the ones double-mode levels add.
constexpr std::array<std::string_view, 3> kLevelKeys = {"init_line", "goal_line", "tips"};
constexpr std::array<std::string_view, 2> kDoubleKeys = {"init_line_2", "tips_2"};

// Reads entries of `arity` point numbers from list `key` of a level, or says why it cannot.
// Stops at the first fault and then leaves `out` empty.
class ListReader {
public:
    // Keeps a reference to file and a view of key, so both must outlive the reader.
    ListReader(const std::string& file, int mode, int level, std::string_view key)
        : file_(file), mode_(mode), level_(level), key_(key) {}

    // Walks from mode to level to list and checks the kind at each stage before going deeper, so
    // that the message names the stage that failed. Callers use out only when this returns true.
    bool read(int arity, std::vector<std::array<int, kTipArity>>& out) {
        out.clear();
        const std::string_view modeKey = LevelData::modeKey(mode_);
        if (modeKey.empty()) {
            return fail("there is no mode " + std::to_string(mode_));
        }
        if (level_ < 1) {
            return fail("there is no level " + std::to_string(level_));
        }
        const auto modeIt = LevelData::level_plist.find(std::string(modeKey));
        if (modeIt == LevelData::level_plist.end()) {
            // An empty table means that loading failed or never ran, which is worth telling apart
            // from a file without this mode.
            return fail(LevelData::level_plist.empty() ? "no level file is loaded"
                                                       : "the mode is missing");
        }
        if (modeIt->second.kind != PlistValue::Kind::Dict) {
            return fail("the mode is not a dictionary");
        }
        const PlistValue* levelDict = modeIt->second.find(LevelData::levelKey(level_));
        if (levelDict == nullptr) {
            return fail("the level is missing");
        }
        if (levelDict->kind != PlistValue::Kind::Dict) {
            return fail("the level is not a dictionary");
        }
        const PlistValue* list = levelDict->find(key_);
        if (list == nullptr) {
            return fail("the key is missing");
        }
        if (list->kind != PlistValue::Kind::Array) {
            return fail("the value is not an array");
        }
        if (list->items.size() > kMaxListEntries) {
            return fail("the list holds " + std::to_string(list->items.size()) +
                        " entries, more than the " + std::to_string(kMaxListEntries) +
                        " lines a 5 x 5 grid can have");
        }
        for (std::size_t i = 0; i < list->items.size(); ++i) {
            const std::string entry = "entry " + std::to_string(i + 1);
            const PlistValue& item = list->items[i];
            if (item.kind != PlistValue::Kind::Array) {
                return fail(entry + " is not an array of integers");
            }
            if (static_cast<int>(item.items.size()) < arity) {
                return fail(entry + " has " + std::to_string(item.items.size()) +
                            " numbers, needs " + std::to_string(arity));
            }
            std::array<int, kTipArity> numbers{};
            // Numbers beyond arity must still be integers, but their values are neither
            // range-checked nor kept.
            for (std::size_t k = 0; k < item.items.size(); ++k) {
                if (item.items[k].kind != PlistValue::Kind::Integer) {
                    return fail(entry + " is not an array of integers");
                }
                if (static_cast<int>(k) >= arity) {
                    continue;
                }
                const std::int64_t n = item.items[k].integer;
                // The second comparison catches values that do not fit an int: 4294967301 would
                // narrow to 5 and pass as a board point.
                if (!isBoardPoint(static_cast<int>(n)) || n != static_cast<int>(n)) {
                    return fail(entry + " names point " + std::to_string(n) + ", outside 0..24");
                }
                numbers[k] = static_cast<int>(n);
            }
            // Applies to line entries alone; a hint with two equal ends is not rejected here.
            if (arity == kLineArity && numbers[0] == numbers[1]) {
                return fail(entry + " joins point " + std::to_string(numbers[0]) + " to itself");
            }
            out.push_back(numbers);
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    // Returns false so that a check can report and leave in one statement. A message reads like:
    // path: mode copy_mode (2), level level_07, key "tips": the key is missing.
    bool fail(const std::string& what) {
        error_ = file_ + ": mode " + std::string(LevelData::modeKey(mode_)) + " (" +
                 std::to_string(mode_) + "), level " + LevelData::levelKey(level_) + ", key \"" +
                 std::string(key_) + "\": " + what;
        return false;
    }

    const std::string& file_;  // the level file's path, for messages
    int mode_;                 // 1..3
    int level_;                // level number
    std::string_view key_;     // list key
    std::string error_;        // the first fault found
};

// The whole level file, or why not. Only a regular file of a sane size is read, and it is
// opened without blocking: a FIFO or a device in its place would hang the launch.
std::string readLevelFile(const std::string& path, std::string& text) {
    // Closes the descriptor on every way out of the function. The returned message is built before
    // the destructor runs, so close cannot disturb errno first.
    struct Descriptor {
        int fd;
        ~Descriptor() {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    } in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) {
        // A non-empty result is the reason for the failure; an empty one means success.
        return std::strerror(errno);
    }
    // Asks about the open descriptor and not the path, so the file checked is the file read even
    // if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return "not a regular file";
    }
    // Checked before the buffer is sized, so an oversized file costs no memory.
    if (static_cast<std::uintmax_t>(info.st_size) > LevelData::kMaxFileBytes) {
        return "larger than " + std::to_string(LevelData::kMaxFileBytes) + " bytes";
    }
    text.assign(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        // A read may deliver less than asked for, so the loop continues from filled until the
        // buffer is full or the file ends.
        const ssize_t n = ::read(in.fd, text.data() + filled, text.size() - filled);
        // A signal interrupted the call before any data came, so it is simply repeated.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::strerror(errno);
        }
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    // A file that shrank while it was read is read as it now ends; one that grew, as it was.
    text.resize(filled);
    return {};
}

std::vector<LineNumber> readLines(const std::string& file, int mode, int level,
                                  std::string_view key) {
    std::vector<std::array<int, kTipArity>> raw;
    std::vector<LineNumber> lines;
    // Entries are copied only after the whole list has passed, so a fault yields no lines and
    // never a part of them.
    if (ListReader(file, mode, level, key).read(kLineArity, raw)) {
        lines.reserve(raw.size());
        for (const auto& r : raw) {
            lines.push_back({r[0], r[1]});
        }
    }
    return lines;
}

}  // namespace

// The views point at string literals and stay valid for the whole run. An unknown mode gives an
// empty view, which ListReader takes as the sign of a bad mode.
std::string_view LevelData::modeKey(int mode) {
    switch (mode) {
        case 1:
            return "normal_mode";
        case 2:
            return "copy_mode";
        case 3:
            return "double_mode";
        default:
            return {};
    }
}

std::string LevelData::levelKey(int level) {
    char key[32];
    // Pads to two digits: 7 gives level_07 and 12 gives level_12. The buffer has room for any int,
    // including a negative one that appears in an error message.
    std::snprintf(key, sizeof key, level > 9 ? "level_%d" : "level_0%d", level);
    return key;
}

std::string LevelData::levelFilePath(std::string_view assetRoot) {
    std::string path(assetRoot);
    // An empty root gets no slash, which keeps the path relative instead of pointing it at the
    // file system root.
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += kLevelFile;
    return path;
}

bool LevelData::initData(const std::string& path, const std::array<int, 3>& levelCounts) {
    // Old contents go first, so a failed reload leaves no levels of the previous file behind.
    // fileName_ is set before any check because ListReader puts it in its messages.
    level_plist.clear();
    loaded_ = false;
    loadError_.clear();
    fileName_ = path;

    std::string text;
    if (std::string why = readLevelFile(path, text); !why.empty()) {
        loadError_ = path + ": cannot read the level file: " + why;
        return false;
    }
    pugi::xml_document doc;
    // load_buffer parses a copy and leaves text unchanged, so offsets into it can still be turned
    // into line numbers here and in parsePlistValue.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        loadError_ = path + ":" + std::to_string(plistLineOf(text, parsed.offset)) +
                     ": cannot read the level file: " + parsed.description();
        return false;
    }
    pugi::xml_node root = doc.document_element();
    // The plist wrapper is optional. Inside it the first element is taken, so comments before the
    // dictionary do no harm.
    if (std::string_view(root.name()) == "plist") {
        root =
            root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    }
    PlistValue content;
    std::string error;
    if (!root || std::string_view(root.name()) != "dict") {
        loadError_ = path + ": the level file's root is not a dictionary";
        return false;
    }
    if (!parsePlistValue(root, content, error, text)) {
        loadError_ = path + ":" + error;
        return false;
    }
    for (std::size_t i = 0; i < content.keys.size(); ++i) {
        // keys and items run in parallel. When a mode key appears twice, the later one replaces
        // the earlier.
        level_plist.insert_or_assign(content.keys[i], std::move(content.items[i]));
    }
    // Runs after the table is filled, since ListReader looks everything up there. A count of 0
    // skips its mode, and levels beyond a count are checked only when a getter reads them.
    for (int mode = 1; mode <= 3; ++mode) {
        for (int level = 1; level <= levelCounts[mode - 1]; ++level) {
            std::string fault = checkLevel(mode, level);
            if (!fault.empty()) {
                // One bad level rejects the whole file: with the table empty, later getters return
                // empty lists rather than a partly checked set.
                level_plist.clear();
                loadError_ = std::move(fault);
                return false;
            }
        }
    }
    loaded_ = true;
    return true;
}

// Reads each list the level needs and drops the values, keeping just the first fault; an empty
// string means the level is usable.
std::string LevelData::checkLevel(int mode, int level) {
    std::vector<std::array<int, kTipArity>> raw;
    const auto check = [&](std::string_view key) {
        // The prefix covers both tips and tips_2, whose entries need three numbers; other keys
        // hold lines with two.
        const bool tips = key.starts_with("tips");
        ListReader reader(fileName_, mode, level, key);
        return reader.read(tips ? kTipArity : kLineArity, raw) ? std::string() : reader.error();
    };
    for (const std::string_view key : kLevelKeys) {
        if (std::string fault = check(key); !fault.empty()) {
            return fault;
        }
    }
    // Only mode 3 needs the second line set and its hints.
    if (mode == 3) {
        for (const std::string_view key : kDoubleKeys) {
            if (std::string fault = check(key); !fault.empty()) {
                return fault;
            }
        }
    }
    return {};
}

std::vector<LineNumber> LevelData::getInitLine(int mode, int level) {
    return readLines(fileName_, mode, level, "init_line");
}

std::vector<LineNumber> LevelData::getGoalLine(int mode, int level) {
    return readLines(fileName_, mode, level, "goal_line");
}

std::vector<LineNumber> LevelData::getInitLine2(int level) {
    // The mode is fixed because the load check demands this key of mode 3 alone.
    return readLines(fileName_, 3, level, "init_line_2");
}

std::vector<Tip> LevelData::getTips(int mode, int level, int which) {
    std::vector<Tip> tips;
    // A number other than 1 or 2 gives no hints instead of falling through to tips_2 below.
    if (which != 1 && which != 2) {
        return tips;
    }
    std::vector<std::array<int, kTipArity>> raw;
    // Asking for the second list in a mode whose level lacks tips_2 also ends in an empty result,
    // through the reader's missing-key fault.
    if (ListReader(fileName_, mode, level, which == 1 ? "tips" : "tips_2").read(kTipArity, raw)) {
        tips.reserve(raw.size());
        for (const auto& r : raw) {
            tips.push_back({r[0], r[1], r[2]});
        }
    }
    return tips;
}
