#include "host/desktop/HostStandIn.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <vector>

#include "engine/Director.h"
#include "engine/FromChars.h"
#include "engine/Handle.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/StaticMethodBridge.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "host/HostAnswers.h"

namespace {

constexpr const char* kHostClass = "com/vorlanti/tangloom/AppActivity";
// Frame deltas arrive as floats; sixty 1/60 s steps must end a one-second wait, not leave a
// rounding crumb of it for the next frame.
constexpr float kDueSlack = 1e-4f;

std::optional<float> parseSeconds(std::string_view text) {
    float value = 0;
    const auto [end, code] = engine::fromChars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "1.5" is taken, while "1.5s" stops at the s and is
    // refused.
    if (text.empty() || code != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused
    // along with negatives and values above 60.
    if (!(value >= 0.0f && value <= 60.0f)) return std::nullopt;
    return value;
}

}  // namespace

// Everything that changes while the stand-in runs.
struct HostStandIn::State {
    // An answer that will be sent when its time has run out.
    struct Pending {
        float secondsLeft = 0;     // until it is sent
        void (*send)() = nullptr;  // the game's answer entry
    };
    std::vector<Pending> pending;              // answers waiting, in request order
    OverlayState overlay;                      // what covers the screen
    bool videoFinishes = false;                // the current video reports finished at the end
    engine::Handle<engine::Node> overlayNode;  // the overlay on the running scene, if any
    // A bare pointer into overlayNode's subtree, as are the blocks. Check that overlayNode is
    // alive before using either, because they die with it.
    engine::Node* bar = nullptr;               // the countdown bar inside it (video)
    std::vector<engine::Node*> blocks;         // one block per second of the countdown (video)
};

std::optional<HostStandIn::Behaviour> HostStandIn::parse(std::string_view text,
                                                         std::string* error) {
    Behaviour result;
    std::set<std::string, std::less<>> seen;
    const auto fail = [&](const std::string& message) -> std::optional<Behaviour> {
        if (error != nullptr) *error = "host stand-in: " + message;
        return std::nullopt;
    };
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view pair = text.substr(0, comma);
        // Without a further comma the rest becomes empty and the loop ends. A trailing comma is
        // therefore accepted, while an empty pair before a comma fails for lack of an equals sign.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            return fail("\"" + std::string(pair) + "\" is not key=value");
        const std::string_view key = pair.substr(0, equals);
        const std::string_view value = pair.substr(equals + 1);
        // A repeated key is an error even when both values agree, so no later pair silently
        // overrides an earlier one.
        if (!seen.emplace(key).second) return fail("\"" + std::string(key) + "\" given twice");
        const auto bad = [&] {
            return fail("\"" + std::string(value) + "\" is no value for " + std::string(key));
        };
        if (key == "share") {
            if (value == "ok")
                result.share = ShareOutcome::Succeeds;
            else if (value == "never")
                result.share = ShareOutcome::Never;
            else
                return bad();
        } else if (key == "weixin") {
            if (value == "yes")
                result.haveWeixin = true;
            else if (value == "no")
                result.haveWeixin = false;
            else
                return bad();
        } else if (key == "video") {
            if (value == "finish")
                result.video = VideoOutcome::Finishes;
            else if (value == "skip")
                result.video = VideoOutcome::Skipped;
            else if (value == "none")
                result.video = VideoOutcome::NeverLoads;
            else
                return bad();
        } else if (key == "interstitial") {
            if (value == "finish")
                result.interstitial = InterstitialOutcome::Finishes;
            else if (value == "none")
                result.interstitial = InterstitialOutcome::NotLoaded;
            else
                return bad();
        } else if (key == "share-delay" || key == "video-seconds" ||
                   key == "interstitial-seconds") {
            const auto seconds = parseSeconds(value);
            if (!seconds) return bad();
            if (key == "share-delay")
                result.shareDelay = *seconds;
            else if (key == "video-seconds")
                result.videoSeconds = *seconds;
            else
                result.interstitialSeconds = *seconds;
        } else {
            return fail("unknown key \"" + std::string(key) + "\"");
        }
    }
    return result;
}

HostStandIn::HostStandIn() : HostStandIn(Behaviour{}) {}

HostStandIn::HostStandIn(Behaviour behaviour)
    : behaviour_(behaviour), state_(std::make_shared<State>()) {}

HostStandIn::~HostStandIn() {
    engine::Director::getInstance().getScheduler().unscheduleUpdate(this);
    hideOverlay();
}

HostStandIn::OverlayState HostStandIn::overlay() const {
    return state_->overlay;
}

void HostStandIn::install(engine::DesktopMethodBridge& bridge) {
    // The handlers outlive the stand-in if the host forgets to clear them; once the stand-in is
    // gone they find its state expired and do nothing.
    const std::weak_ptr<State> alive = state_;
    const auto share = [this, alive](auto) {
        if (alive.expired()) return;
        if (behaviour_.share == ShareOutcome::Never) {
            engine::logInfo("host stand-in: share sheet closed without sharing");
            return;
        }
        state_->pending.push_back({behaviour_.shareDelay, &HostAnswers::shareSucceeded});
    };
    bridge.registerVoid(kHostClass, "shareNormal", "()V", share);
    bridge.registerVoid(kHostClass, "shareWeixin", "()V", share);
    bridge.registerBool(kHostClass, "checkHaveWeixin", "()Z", [this, alive](auto) {
        if (alive.expired()) return false;
        return behaviour_.haveWeixin;
    });
    bridge.registerVoid(kHostClass, "jumpToMarket", "()V", [](auto) {
        engine::logInfo("host stand-in: the store page would open here");
    });
    bridge.registerVoid(kHostClass, "showUnityAds", "()V", [this, alive](auto) {
        if (alive.expired()) return;
        if (state_->overlay.kind != Overlay::None) {
            engine::logWarning("host stand-in: an ad is already on screen; video request ignored");
            return;
        }
        if (behaviour_.video == VideoOutcome::NeverLoads) {
            engine::logInfo("host stand-in: no video available");
            return;
        }
        state_->videoFinishes = behaviour_.video == VideoOutcome::Finishes;
        // A skipped video gets no answer, so nothing would resume the music: it is left playing.
        if (state_->videoFinishes) HostAnswers::pauseBgm();
        showOverlay(Overlay::Video, behaviour_.videoSeconds);
    });
    bridge.registerVoid(kHostClass, "showAdmobInterstitialAds", "()V", [this, alive](auto) {
        if (alive.expired()) return;
        // Unlike a refused video, which is only logged, a refused interstitial is answered. Its
        // zero delay makes it due on the next update.
        if (behaviour_.interstitial == InterstitialOutcome::NotLoaded ||
            state_->overlay.kind != Overlay::None) {
            // Like a device, the answer comes later, never inside the request.
            state_->pending.push_back({0.0f, &HostAnswers::interstitialNotLoaded});
            return;
        }
        HostAnswers::pauseBgm();
        showOverlay(Overlay::Interstitial, behaviour_.interstitialSeconds);
    });
    // Here this is the key the destructor unschedules by, and the weak reference ties the callback
    // to the State's lifetime.
    engine::Director::getInstance().getScheduler().scheduleUpdate(
        [this](float dt) { update(dt); }, this, std::weak_ptr<const void>(state_), false);
}

// Advances the queued answers and the overlay by dt, collecting what has come due, and sends it at
// the end. With a share delay of 0.5 and steps of 0.25, the first update leaves 0.25 and the
// second reaches 0 and sends. Queued answers go out in request order, ahead of the one for an
// overlay ending in the same frame.
void HostStandIn::update(float dt) {
    // Answers may make new requests; take the due ones out before sending any.
    std::vector<void (*)()> due;
    for (auto it = state_->pending.begin(); it != state_->pending.end();) {
        it->secondsLeft -= dt;
        if (it->secondsLeft <= kDueSlack) {
            due.push_back(it->send);
            it = state_->pending.erase(it);
        } else {
            ++it;
        }
    }
    OverlayState& overlay = state_->overlay;
    if (overlay.kind != Overlay::None) {
        // Clamped at zero so that a long frame cannot give the bar a negative scale.
        overlay.secondsLeft = std::max(0.0f, overlay.secondsLeft - dt);
        if (overlay.secondsLeft <= kDueSlack) {
            const Overlay ended = overlay.kind;
            // Done before any answer is sent, so a game that asks for another ad from within the
            // answer finds the screen free. The kind is copied first because hideOverlay resets
            // it.
            hideOverlay();
            if (ended == Overlay::Interstitial) {
                due.push_back(&HostAnswers::interstitialFinished);
            } else if (state_->videoFinishes) {
                due.push_back(&HostAnswers::videoFinished);
            } else {
                engine::logInfo("host stand-in: video skipped");
            }
        }
    }
    refreshOverlay();
    // Stays last: a request made by one of these answers changes pending or the overlay, and its
    // time starts counting on the next update instead of losing this frame's dt.
    for (void (*send)() : due) send();
}

// Both callers first check that no overlay is up, since a second one would overwrite the handle to
// the first and leave that node in the scene.
void HostStandIn::showOverlay(Overlay kind, float seconds) {
    // Set before the scene is looked up, so the countdown and coversScreen work even when nothing
    // can be drawn.
    state_->overlay = {kind, seconds, seconds};
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) return;  // logic-only runs: the countdown runs unseen
    const engine::Size size = engine::Director::getInstance().getWinSize();
    const float w = size.width;
    const float h = size.height;
    const bool video = kind == Overlay::Video;
    auto layer = engine::LayerColor::create(video ? engine::Color4B{12, 12, 16, 255}
                                                  : engine::Color4B{0, 0, 0, 200});
    engine::LayerColor* root = scene->addChild(layer, kOverlayZOrder);
    // A full-screen ad takes every touch.
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, root);
    const auto box = [root](engine::Color4B colour, float x, float y, float width, float height) {
        engine::LayerColor* part =
            root->addChild(engine::LayerColor::create(colour, width, height));
        part->setPosition(x, y);
        return part;
    };
    state_->blocks.clear();
    state_->bar = nullptr;
    if (video) {
        box({60, 60, 70, 255}, w * 0.1f, h * 0.48f, w * 0.8f, h * 0.04f);
        state_->bar = box({240, 190, 40, 255}, w * 0.1f, h * 0.48f, w * 0.8f, h * 0.04f);
        // Scaled from its left end as the countdown runs.
        state_->bar->setAnchorPoint({0.0f, 0.5f});
        for (int i = 0; i < 12; ++i)
            state_->blocks.push_back(box({240, 240, 240, 255}, w * 0.1f + i * w * 0.07f, h * 0.56f,
                                         w * 0.05f, w * 0.05f));
    } else {
        box({235, 240, 250, 255}, w * 0.1f, h * 0.2f, w * 0.8f, h * 0.6f);
        box({70, 120, 220, 255}, w * 0.1f, h * 0.74f, w * 0.8f, h * 0.06f);
    }
    // Kept as a handle because the scene can go away during the countdown and take the overlay
    // with it. The clock then runs on and only the drawing stops.
    state_->overlayNode = engine::Handle<engine::Node>(layer);
    refreshOverlay();
}

// Redraws the video countdown from the State and does nothing for an interstitial, whose card is
// static. The alive test also guards bar and blocks.
void HostStandIn::refreshOverlay() {
    const OverlayState& overlay = state_->overlay;
    if (overlay.kind != Overlay::Video || !state_->overlayNode.alive()) return;
    // With 1.5 of 3 seconds left the bar is at half width. A video of zero length would divide by
    // zero, so it gets an empty bar.
    const float fraction =
        overlay.totalSeconds > 0 ? overlay.secondsLeft / overlay.totalSeconds : 0;
    state_->bar->setScaleX(fraction);
    // Rounds up, so a started second keeps its block: 2.2 becomes 3.199 and shows three, while
    // exactly 2.0 becomes 2.999 and shows two.
    const int secondsLeft = static_cast<int>(overlay.secondsLeft + 0.999f);
    for (std::size_t i = 0; i < state_->blocks.size(); ++i)
        state_->blocks[i]->setVisible(static_cast<int>(i) < secondsLeft);
}

// Can be called with no overlay up, as the destructor may do: the handle then locks to nothing and
// the rest only resets fields. The bare pointers are dropped along with the node they point into.
void HostStandIn::hideOverlay() {
    state_->overlay = {};
    if (const auto node = state_->overlayNode.lock()) node->removeFromParent();
    state_->overlayNode.reset();
    state_->bar = nullptr;
    state_->blocks.clear();
}
