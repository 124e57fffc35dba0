/*
 * Steps the automatic player once per frame and photographs finish boxes. beforeFrame() looks for
 * a box first, and a granted screenshot sets holdFrames_, which keeps the player from stepping
 * until the picture is taken.
 */
#include "host/desktop/Autoplay.h"

#include <cstdio>
#include <filesystem>

#include "core/board/MyGame.h"
#include "engine/Sprite.h"
#include "host/desktop/DesktopHost.h"
#include "ingame/GamingLayer.h"

Autoplay::Autoplay(DesktopHost* host, std::string shotsDir, AutoPlayer::VideoAnswer answer)
    : host_(host), shotsDir_(std::move(shotsDir)), player_(answer) {
    if (!shotsDir_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(shotsDir_, ec);
        if (ec) {
            std::fprintf(stderr, "tangloom: cannot make the screenshot folder %s: %s\n",
                         shotsDir_.c_str(), ec.message().c_str());
            // An empty folder name switches screenshots off in maybeShoot(), and play goes on.
            shotsDir_.clear();
        }
    }
}

void Autoplay::maybeShoot() {
    if (!host_ || shotsDir_.empty() || !host_->hasView()) return;
    const MyGame* game = MyGame::sharedGame();
    const GamingLayer* hud = game ? game->getGamingLayer() : nullptr;
    const engine::Sprite* box = hud ? hud->getFinishBox() : nullptr;
    if (!box || box->getScale() != 1.0f || box->getNumberOfRunningActions() != 0) return;
    char name[64];
    std::snprintf(name, sizeof name, "mode%d_level%02d.png", game->getMode(), game->getLevel());
    const std::string file = (std::filesystem::path(shotsDir_) / name).string();
    // The box rests for many frames, so the file name marks it as done: mode 1, level 7 gives
    // mode1_level07.png once, until another name comes between.
    if (file == lastShot_) return;
    lastShot_ = file;
    // The count covers this frame and the next, and the player steps again on the third.
    if (host_->requestScreenshot(file)) holdFrames_ = 2;
}

bool Autoplay::beforeFrame() {
    maybeShoot();
    if (holdFrames_ > 0) {
        --holdFrames_;
        return true;
    }
    player_.step();
    return true;
}
