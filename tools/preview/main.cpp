// tl_preview ASSET_DIR OUT_DIR: writes contact.png (every sheet frame), level_1..3.png (the
// level screen of each mode), finish.png, start_1.png and levels_1.png into OUT_DIR, composed
// from the built sheets at the screens' design positions, for people to look at.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

#include "Mockups.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tl_preview ASSET_DIR OUT_DIR\n");
        return 2;
    }
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    SheetSet sheets(argv[1]);
    if (!sheets.load()) return 1;
    const std::string out = argv[2];
    std::filesystem::create_directories(out);
    bool ok = contactSheet(sheets, out + "/contact.png");
    for (int m = 1; m <= 3; ++m) {
        ok = levelScreen(sheets, m, false, out + "/level_" + std::to_string(m) + ".png") && ok;
        ok = startScreen(sheets, m, out + "/start_" + std::to_string(m) + ".png") && ok;
        ok = levelSelection(sheets, m, out + "/levels_" + std::to_string(m) + ".png") && ok;
    }
    ok = levelScreen(sheets, 1, true, out + "/finish.png") && ok;
    ok = overlays(sheets, out) && ok;
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
