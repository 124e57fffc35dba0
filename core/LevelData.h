#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/BoardRecords.h"
#include "core/PlistValue.h"

// The level file: every level's starting lines, goal figure and hint moves, in point numbers.
// Loaded once (on the launch scene's loading thread) and read per level afterwards.
//
// A broken file is an error, never half-used: initData checks every level the game will ask for
// (levels 1..count of each mode: "init_line", "goal_line", "tips", and in double mode
// "init_line_2", "tips_2"; each entry an array of at least two (lines) or three (hints)
// integers that are point numbers 0..24, line ends distinct; no list longer than the 300 lines a
// 5 x 5 grid can have) and stops at the first fault. On a fault nothing of the file is kept,
// isLoaded() is false and getLoadError() names the file, the mode key, the level key and the
// list key, or the line of the file. The game shows that message instead of a board. Only a regular
// file of at most kMaxFileBytes is read; a key given twice in one dictionary is a broken file.
class LevelData {
public:
    LevelData() = delete;

    static constexpr std::string_view kLevelFile = "data/level_data.plist";  // under the assets
    // Levels per mode (normal, copy, double) that initData requires by default.
    static constexpr std::array<int, 3> kLevelCounts = {82, 90, 93};
    // A level file larger than this is refused unread (the game's own is under 400 KB).
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    // The level file's path under an asset root: root + "/data/level_data.plist".
    static std::string levelFilePath(std::string_view assetRoot);

    // Loads `path` and replaces level_plist with it. Returns isLoaded(). `levelCounts` says how
    // many levels each mode must hold (tools may check a file under construction with fewer).
    static bool initData(const std::string& path,
                         const std::array<int, 3>& levelCounts = kLevelCounts);
    static bool isLoaded() { return loaded_; }
    // Why the last initData failed; empty after a success.
    static const std::string& getLoadError() { return loadError_; }

    // Empty when level `level` of `mode` can be built (all its lists present and well formed),
    // else the message naming what is wrong. Also covers levels beyond the checked counts.
    static std::string checkLevel(int mode, int level);

    // The lists of one level, in file order, pairs and triples as written ([7, 2] gives
    // (7, 2)). A missing or malformed list gives an empty list (checkLevel says why); after a
    // successful initData every level within the checked counts reads in full.
    static std::vector<LineNumber> getInitLine(int mode, int level);
    static std::vector<LineNumber> getGoalLine(int mode, int level);
    static std::vector<LineNumber> getInitLine2(int level);  // always the double-mode level
    static std::vector<Tip> getTips(int mode, int level,
                                    int which);  // which 1: "tips", 2: "tips_2"

    // "normal_mode", "copy_mode", "double_mode" for 1, 2, 3; empty otherwise.
    static std::string_view modeKey(int mode);
    // "level_01" ... "level_09", "level_10" ...
    static std::string levelKey(int level);

    // The file's root dictionary.
    static inline std::map<std::string, PlistValue> level_plist;

private:
    static inline bool loaded_ = false;    // the last initData succeeded
    static inline std::string loadError_;  // why it did not
    static inline std::string fileName_;   // the path given to initData, for messages
};
