#pragma once

#include <filesystem>
#include <string>

// Prepares everything a board needs, at once, for a start straight into a level (the runner's
// --level, tests): the asset root, the shared configuration, the saved state, the level file,
// the three sprite sheets, and (when asked) the sound. Returns an empty text on success, else
// what is missing or broken; the caller shows that and never builds a board.
std::string prepareGameServices(const std::filesystem::path& assetRoot, bool withSound = true);
