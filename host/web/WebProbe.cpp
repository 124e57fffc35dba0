// What the browser test reads off the running game to decide where its real touches go: the
// scene, the progress, whether a music track is playing, the next pull on the board and the
// finish box's continue button, all in
// the page's CSS pixels. It only reads; the touches come through the browser like a player's.
#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <string>

#include "audio/MySound.h"
#include "audio/SoundPlayer.h"
#include "core/BoardRecords.h"
#include "core/board/GameFunction.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ingame/GamingLayer.h"
#include "state/GameData.h"
#include "widgets/MyButton.h"

namespace {

// Design units to the canvas's CSS pixels: the inverse of the director's mapping, which is a
// scale and an offset on each axis.
engine::Vec2 toPage(engine::Vec2 design) {
    const engine::Director& director = engine::Director::getInstance();
    const engine::Vec2 origin = director.convertToDesign({0.0f, 0.0f});
    const engine::Vec2 unit = director.convertToDesign({1.0f, 1.0f}) - origin;
    return {(design.x - origin.x) / unit.x, (design.y - origin.y) / unit.y};
}

std::string point(engine::Vec2 design) {
    const engine::Vec2 at = toPage(design);
    char text[48];
    std::snprintf(text, sizeof text, "[%.1f,%.1f]", at.x, at.y);
    return text;
}

// The move a player makes next: the tutorial's on a first level, else the next hint.
std::optional<Tip> nextMove(const MyGame& game) {
    if (game.getLevel() == 1 && game.getHelpStep() >= 1) return game.tutorialMove();
    const int set = game.getActiveSet();
    const std::size_t done = (set == 2 ? game.getHistory2() : game.getHistory()).size() - 1;
    const std::vector<Tip>& tips = game.getTips(set);
    if (done < tips.size()) return tips[done];
    return std::nullopt;
}

// "{from, to}" of the next pull in page pixels, or "null".
std::string nextPull(const MyGame& game) {
    const std::optional<Tip> tip = nextMove(game);
    if (!tip || game.getIsLocked() || game.getGameBox() == nullptr ||
        game.getGameBox()->getNumberOfRunningActions() != 0)
        return "null";
    const std::vector<MyLine*>& lines = game.getLineSprites();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (!sameLine(lines[i]->getLineNumber(), {tip->num1, tip->num2})) continue;
        const engine::Vec2 grab = GameFunction::grabSpot(lines, i);
        const engine::Node* box = game.getGameBox();
        const engine::Vec2 target = game.getPointSprites()[tip->point]->getPosition();
        return "{\"from\":" + point(box->convertToWorldSpace(grab)) +
               ",\"to\":" + point(box->convertToWorldSpace(target)) + "}";
    }
    return "null";
}

// The continue button's centre once the finish box has come to rest, or "null".
std::string continueButton(const MyGame& game) {
    const GamingLayer* hud = game.getGamingLayer();
    if (hud == nullptr || hud->getFinishBox() == nullptr || hud->getContinueButton() == nullptr)
        return "null";
    const engine::Sprite* box = hud->getFinishBox();
    if (box->getNumberOfRunningActions() != 0 || box->getScale() != 1.0f) return "null";
    const MyButton* button = hud->getContinueButton();
    const engine::Size size = button->getContentSize();
    return point(button->convertToWorldSpace({0.5f * size.width, 0.5f * size.height}));
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* tangloom_web_probe() {
    static std::string answer;
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    answer = "{\"scene\":\"" + (scene != nullptr ? scene->getName() : std::string()) + "\"";
    answer += ",\"progress\":[" + std::to_string(GameData::getProgress(1)) + "," +
              std::to_string(GameData::getProgress(2)) + "," +
              std::to_string(GameData::getProgress(3)) + "]";
    answer += std::string(",\"music\":") +
              (MySound::getAudioId() != SoundPlayer::kInvalidAudioId ? "true" : "false");
    if (const MyGame* game = MyGame::sharedGame()) {
        answer += ",\"board\":{\"mode\":" + std::to_string(game->getMode()) +
                  ",\"level\":" + std::to_string(game->getLevel()) +
                  ",\"pull\":" + nextPull(*game) + ",\"continue\":" + continueButton(*game) + "}";
    }
    answer += "}";
    return answer.c_str();
}
