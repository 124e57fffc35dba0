#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/BoardRecords.h"

namespace levels {

// One level as the level file holds it.
struct Level {
    int mode = 1;                       // 1 normal, 2 copy, 3 double
    int number = 1;                     // level number within the mode, from 1
    std::vector<LineNumber> initLine;   // starting lines (double mode: set 1)
    std::vector<LineNumber> initLine2;  // double mode: starting lines of set 2
    std::vector<LineNumber> goalLine;   // the goal figure
    std::vector<Tip> tips;              // hint moves (double mode: of set 1)
    std::vector<Tip> tips2;             // double mode: hint moves of set 2
    std::string figure;                 // generator only: name of the curated figure
};

// The levels of the three modes, in level order (index 0 = normal).
using LevelSet = std::array<std::vector<Level>, 3>;

// Reads a level file with the game's own reader. Every level present is read, in order, until
// the first missing level key; a level the reader rejects stops the reading with its message.
bool readLevelFile(const std::string& path, LevelSet& out, std::string& error);

// The level file's text: an XML property list in the layout the game reads.
std::string levelFileText(const LevelSet& levels);
bool writeLevelFile(const std::string& path, const LevelSet& levels, std::string& error);

}  // namespace levels
