// Feeds arbitrary bytes to the key-value store's loader, as the store file or as its backup
// (the first byte chooses), then reads the game's keys.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process alone, emptied per input.
const fs::path& folder() {
    static const fs::path path = [] {
        fs::path made = fs::temp_directory_path() / ("tl_fuzz_store_" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    return path;
}

constexpr const char* kIntKeys[] = {
    "game_mode", "normal_progress", "copy_progress", "double_progress", "gold", "gain_gold"};
constexpr const char* kBoolKeys[] = {"have_tips_help", "is_bgm",        "is_effect",
                                     "unlock_copy",    "unlock_double", "is_review"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fs::path store = folder() / "store.txt";
    const fs::path backup = folder() / "store.txt.bak";
    std::error_code ignored;
    fs::remove(store, ignored);
    fs::remove(backup, ignored);
    // First byte odd: the bytes are the backup, and the store is missing.
    const bool asBackup = (data[0] & 1) != 0;
    std::ofstream(asBackup ? backup : store, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    const engine::KeyValueStore kv(store);
    int sum = 0;
    for (const char* key : kIntKeys) sum += kv.getInt(key, 1) & 1;
    for (const char* key : kBoolKeys) sum += kv.getBool(key, false);
    return sum < 0;  // never: keeps the reads from being optimised away
}
