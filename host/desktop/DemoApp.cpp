/*
 * Builds a single scene that exercises the engine without the game: a background, a row of
 * animated tiles, two lines of text and a touch listener. Launching creates the scene, fills it
 * through the helpers and hands it to the director last. From then on the actions run by
 * themselves, touches add short-lived tiles, and the background and foreground callbacks stop and
 * restart the director's animation, each leaving a line in the event log.
 */
#include "host/desktop/DemoApp.h"

#include <cstdio>
#include <string>

#include "engine/Director.h"
#include "engine/EventLog.h"
#include "engine/FileUtils.h"
#include "engine/Handle.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace {

using namespace engine;

constexpr Color4B kBackground{246, 238, 226, 255};
constexpr Color4B kTileColours[] = {
    {233, 128, 99, 255}, {242, 184, 84, 255},  {120, 180, 140, 255},
    {94, 150, 200, 255}, {160, 120, 190, 255},
};

// A rounded-looking tile is beyond a colour layer; a square that turns reads well enough.
std::shared_ptr<LayerColor> makeTile(Color4B colour, float size) {
    auto tile = LayerColor::create(colour, size, size);
    // With the anchor in force and set to the middle, setPosition() names the tile's centre. The
    // row's spacing and the tile dropped at a touched point both count on that.
    tile->setIgnoreAnchorPointForPosition(false);
    tile->setAnchorPoint({0.5f, 0.5f});
    return tile;
}

// A row of tiles, each turning and breathing on its own easing, so a screenshot shows that
// actions, easing and the batching renderer work.
void addTileRow(Scene& scene, Size size) {
    for (int i = 0; i < 5; ++i) {
        auto tile = makeTile(kTileColours[i], 120);
        // At a visible width of 1080 the centres run from 162 to 918 in steps of 189.
        tile->setPosition(size.width * (0.15f + 0.175f * i), size.height * 0.55f);
        // Turning and scaling are separate actions so that they run side by side. A full turn
        // takes 2 s on the first tile and 4 s on the last, while the scaling cycle lasts 1.6 s on
        // every tile.
        tile->runAction(RepeatForever::create(RotateBy::create(2.0f + 0.5f * i, 360)));
        tile->runAction(RepeatForever::create(
            Sequence::create(EaseSineInOut::create(ScaleTo::create(0.8f, 1.25f)),
                             EaseSineInOut::create(ScaleTo::create(0.8f, 1.0f)))));
        scene.addChild(tile, 1);
    }
}

void addTitle(Scene& scene, Size size) {
    const char* font = "fonts/youyuan.ttf";
    if (!FileUtils::fileExists(font)) return;  // the asset tree may not be built yet
    auto title = Label::createWithTTF("Tangloom", font, 120);
    if (!title) return;
    title->setTextColor({90, 70, 60, 255});
    title->enableOutline({255, 255, 255, 255}, 4);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(size.width * 0.5f, size.height * 0.78f);
    scene.addChild(title, 2);
    auto hint = Label::createWithTTF("engine demo: tap anywhere", font, 48);
    // The title is already in the scene by now, so it stays even when this label cannot be made.
    if (!hint) return;
    hint->setTextColor({120, 100, 90, 255});
    hint->setAnchorPoint({0.5f, 0.5f});
    hint->setPosition(size.width * 0.5f, size.height * 0.3f);
    scene.addChild(hint, 2);
}

// Every touch is logged, so a script can check that its input arrives where the engine says
// it does, and drops a tile that falls, fades and removes itself.
void addTouchEcho(Scene& scene) {
    auto listener = EventListenerTouchOneByOne::create();
    // The handle does not keep the scene alive. Once the scene is gone target.get() gives null,
    // and a touch is still logged but adds no tile.
    Handle<Scene> target(&scene);
    listener->onTouchBegan = [target](Touch* touch, Event*) {
        const Vec2 p = touch->getLocation();
        char line[64];
        // Coordinates are rounded to whole units, so a touch at (540.4, 960.2) is logged as "touch
        // 540 960".
        std::snprintf(line, sizeof line, "touch %.0f %.0f", p.x, p.y);
        EventLog::emit(line);
        if (Scene* scene = target.get()) {
            // The counter is shared by all touches and wraps at the five colours: the sixth tile
            // has the first tile's colour again.
            static int next_colour = 0;
            auto tile = makeTile(kTileColours[next_colour++ % 5], 80);
            tile->setPosition(p);
            // The fall of 400 units and the fade share the same second, and RemoveSelf follows
            // only when both are done. Without it, invisible tiles would pile up in the scene with
            // every touch.
            tile->runAction(Sequence::create(
                Spawn::create(EaseExponentialIn::create(MoveBy::create(1.0f, {0, -400})),
                              FadeOut::create(1.0f)),
                RemoveSelf::create()));
            scene->addChild(tile, 3);
        }
        return true;
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                        &scene);
}

}  // namespace

bool DemoApp::applicationDidFinishLaunching() {
    Director& director = Director::getInstance();
    // Must come before getVisibleSize(), because the row and the text are placed by fractions of
    // the size read there.
    director.setDesignResolutionSize(1080, 1920);
    director.setAnimationInterval(1.0 / 60.0);
    auto scene = Scene::create();
    scene->setName("Demo");
    const Size size = director.getVisibleSize();
    // The z values order the picture: background 0, row 1, text 2, and touch tiles 3, so that a
    // falling tile passes in front of everything else.
    scene->addChild(LayerColor::create(kBackground), 0);
    addTileRow(*scene, size);
    addTitle(*scene, size);
    addTouchEcho(*scene);
    director.runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    // DesktopHost::run() keeps looping meanwhile, but passes isAnimating() to drawFrame(), which
    // then skips the director's step. The foreground callback has to start it again.
    Director::getInstance().stopAnimation();
    EventLog::emit("background");
}

void DemoApp::applicationWillEnterForeground() {
    Director::getInstance().startAnimation();
    EventLog::emit("foreground");
}
