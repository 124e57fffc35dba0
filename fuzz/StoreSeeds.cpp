// Writes the store loader's seed corpus: stores as the game writes them, with the first byte
// that tells the fuzz target whether it is the store or the backup.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/KeyValueStore.h"

namespace fs = std::filesystem;

// Exits with 2 on wrong usage, 1 when a store could not be flushed, else 0.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_store_seeds FOLDER\n";
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path scratch = out / "scratch";
    fs::create_directories(scratch);
    // Lets the real store write its file, then copies those bytes behind the selector byte, so the
    // seeds follow the store's own format. An even first byte means store, an odd one backup.
    const auto seed = [&](const std::string& name, char first, auto fill) {
        fs::remove_all(scratch / "store.txt");
        {
            engine::KeyValueStore store(scratch / "store.txt");
            fill(store);
            if (!store.flush()) return false;
        }
        std::ifstream in(scratch / "store.txt", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        std::ofstream(out / name, std::ios::binary) << first << text;
        return true;
    };
    // After a failed flush the && chain skips the remaining seeds.
    bool ok = seed("new_player", '\0', [](engine::KeyValueStore& s) { s.setInt("gold", 100); });
    ok = ok && seed("all_keys", '\0', [](engine::KeyValueStore& s) {
             for (const char* key : {"game_mode", "normal_progress", "copy_progress",
                                     "double_progress", "gold", "gain_gold"})
                 s.setInt(key, 2);
             for (const char* key :
                  {"have_tips_help", "have_mode_help", "have_mode_help_box", "is_bgm", "is_effect",
                   "is_share", "unlock_copy", "unlock_double", "is_review", "unlock_banner",
                   "unlock_interstitial"})
                 s.setBool(key, true);
         });
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus sign is applied.
    ok = ok && seed("backup_out_of_range", '\1', [](engine::KeyValueStore& s) {
             s.setInt("normal_progress", -2147483647 - 1);
             s.setInt("gold", 2147483647);
         });
    // The scratch folder lies inside the output folder, so it must go or it would stay among the
    // seeds.
    fs::remove_all(scratch);
    return ok ? 0 : 1;
}
