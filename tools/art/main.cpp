// tl_art OUT_DIR: writes the SVG source of every picture and OUT_DIR/manifest.txt, which lists
// for each picture whether it is a sheet frame or a texture file of its own, and the blurs.
// Files whose content did not change are left untouched, so later steps redo only what changed.
// Fails when a picture that the game asks for is missing.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Art.h"
#include "app/AssetCatalog.h"

namespace fs = std::filesystem;

namespace {

std::string svgFileName(const std::string& name) {
    std::string s = name;
    std::replace(s.begin(), s.end(), '/', '_');
    return s.substr(0, s.size() - 4) + ".svg";
}

bool writeIfChanged(const fs::path& file, const std::string& content) {
    std::ifstream in(file, std::ios::binary);
    if (in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == content) return true;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

// Which sheet a frame goes to: 1 the level screen and the level buttons (which fill the room
// beside the tall light sweep), 2 the other menu art, 3 the dialogs.
int sheetOf(const std::string& name) {
    static const char* const menus[] = {
        "logo_",        "illustration_", "mode_button_",  "about_button", "side_",
        "progress_bar", "page_num_dot",  "green_button_", "coin_board",   "studio_logo",
        "copy_right",   "fernixa",       "swapplin"};
    static const char* const dialogs[] = {
        "hint_coin",  "hint_video", "three_mode",   "video",      "drag_hook",   "weixin",
        "extra_coin", "lock_",      "close_button", "red_button", "green_small", "blue_small"};
    for (const char* p : menus) {
        if (name.rfind(p, 0) == 0) return 2;
    }
    for (const char* p : dialogs) {
        if (name.rfind(p, 0) == 0) return 3;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tl_art OUT_DIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);

    ArtSet set;
    addBoardArt(set);
    addButtonArt(set);
    addMenuArt(set);
    addDialogArt(set);

    std::set<std::string> frames, files;
    for (const ArtItem& item : set.items) {
        auto& bucket = item.frame ? frames : files;
        if (!bucket.insert(item.name).second) {
            std::fprintf(stderr, "tl_art: %s is drawn twice\n", item.name.c_str());
            return 1;
        }
    }
    for (const BlurItem& b : set.blurs) files.insert(b.target);
    for (const std::string_view& s : AssetCatalog::kSheetTextures) files.insert(std::string(s));

    int missing = 0;
    for (std::string_view name : AssetCatalog::kFrames) {
        if (!frames.count(std::string(name))) {
            std::fprintf(stderr, "tl_art: no art for frame %.*s\n", int(name.size()), name.data());
            ++missing;
        }
    }
    for (std::string_view name : AssetCatalog::kTextures) {
        if (!files.count(std::string(name))) {
            std::fprintf(stderr, "tl_art: no art for texture %.*s\n", int(name.size()),
                         name.data());
            ++missing;
        }
    }
    if (missing) return 1;

    std::string manifest;
    for (const ArtItem& item : set.items) {
        const std::string file = svgFileName(item.name);
        if (!writeIfChanged(out / file, item.svg)) {
            std::fprintf(stderr, "tl_art: cannot write %s\n", (out / file).c_str());
            return 1;
        }
        manifest += item.frame ? "frame " + std::to_string(sheetOf(item.name)) + " " : "texture ";
        manifest += item.name + " " + file;
        if (item.margin > 0) manifest += " " + std::to_string(item.margin);
        manifest += "\n";
    }
    for (const BlurItem& b : set.blurs) {
        manifest += "blur " + b.target + " " + b.source + " " + std::to_string(b.radius) + "\n";
    }
    if (!writeIfChanged(out / "manifest.txt", manifest)) {
        std::fprintf(stderr, "tl_art: cannot write the manifest\n");
        return 1;
    }
    std::printf("tl_art: %zu pictures (%zu frames)\n", set.items.size(), frames.size());
    return 0;
}
