/*
 * Turns a level file into per-mode lists of levels and turns such lists back into property-list
 * text. Reading loads the file into LevelData's static table first, and the per-level checks and
 * getters then work on that table, so the load has to come before them. Writing builds the whole
 * text in memory before it goes to disk. Both directions take mode and level keys from LevelData,
 * which keeps the names they use in step.
 */
#include "tools/levels/LevelFile.h"

#include <fstream>
#include <sstream>

#include "core/LevelData.h"

namespace levels {

// On failure `out` keeps the levels read before the fault, so its contents count only when the
// result is true.
bool readLevelFile(const std::string& path, LevelSet& out, std::string& error) {
    for (auto& mode : out) mode.clear();
    if (!LevelData::initData(path, {0, 0, 0})) {
        error = LevelData::getLoadError();
        return false;
    }
    for (int mode = 1; mode <= 3; ++mode) {
        const auto it = LevelData::level_plist.find(std::string(LevelData::modeKey(mode)));
        if (it == LevelData::level_plist.end()) {
            error = path + ": no \"" + std::string(LevelData::modeKey(mode)) + "\" dictionary";
            return false;
        }
        // Keys for levels 1, 2 and 4 yield two levels and still succeed; a mode with no level 1
        // yields an empty list.
        for (int n = 1; it->second.find(LevelData::levelKey(n)) != nullptr; ++n) {
            const std::string fault = LevelData::checkLevel(mode, n);
            if (!fault.empty()) {
                error = fault;
                return false;
            }
            Level level;
            level.mode = mode;
            level.number = n;
            level.initLine = LevelData::getInitLine(mode, n);
            level.goalLine = LevelData::getGoalLine(mode, n);
            level.tips = LevelData::getTips(mode, n, 1);
            if (mode == 3) {
                level.initLine2 = LevelData::getInitLine2(n);
                level.tips2 = LevelData::getTips(mode, n, 2);
            }
            out[mode - 1].push_back(std::move(level));
        }
    }
    return true;
}

namespace {

void writeLines(std::ostringstream& s, const char* key, const std::vector<LineNumber>& lines) {
    s << "\t\t\t<key>" << key << "</key>\n\t\t\t<array>\n";
    for (const LineNumber& l : lines) {
        s << "\t\t\t\t<array><integer>" << l.num1 << "</integer><integer>" << l.num2
          << "</integer></array>\n";
    }
    s << "\t\t\t</array>\n";
}

void writeTips(std::ostringstream& s, const char* key, const std::vector<Tip>& tips) {
    s << "\t\t\t<key>" << key << "</key>\n\t\t\t<array>\n";
    for (const Tip& t : tips) {
        s << "\t\t\t\t<array><integer>" << t.num1 << "</integer><integer>" << t.num2
          << "</integer><integer>" << t.point << "</integer></array>\n";
    }
    s << "\t\t\t</array>\n";
}

}  // namespace

// Keys come from each level's own number, not its place in the list, so the numbers must run from
// 1 without a gap for readLevelFile to find them all again. The `figure` name is not written.
std::string levelFileText(const LevelSet& levels) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    for (int mode = 1; mode <= 3; ++mode) {
        s << "\t<key>" << LevelData::modeKey(mode) << "</key>\n\t<dict>\n";
        for (const Level& level : levels[mode - 1]) {
            s << "\t\t<key>" << LevelData::levelKey(level.number) << "</key>\n\t\t<dict>\n";
            writeLines(s, "init_line", level.initLine);
            if (mode == 3) writeLines(s, "init_line_2", level.initLine2);
            writeLines(s, "goal_line", level.goalLine);
            writeTips(s, "tips", level.tips);
            if (mode == 3) writeTips(s, "tips_2", level.tips2);
            s << "\t\t</dict>\n";
        }
        s << "\t</dict>\n";
    }
    s << "</dict>\n</plist>\n";
    return s.str();
}

bool writeLevelFile(const std::string& path, const LevelSet& levels, std::string& error) {
    // Opening with trunc empties an existing file at once, so a later write failure does not leave
    // the old levels in place.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = path + ": cannot open for writing";
        return false;
    }
    file << levelFileText(levels);
    // Closing flushes the buffer, so an error that shows up only then is still caught by the test
    // below.
    file.close();
    if (!file) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace levels
