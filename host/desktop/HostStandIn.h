#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class DesktopMethodBridge;
}  // namespace engine

// The desktop's stand-in for the phone's host class "com/vorlanti/tangloom/AppActivity": it
// answers the six static calls as a device would. Sharing succeeds after a short delay (or
// never), the messenger is absent, the store page is a logged no-op, a rewarded video is a
// full-screen countdown that then reports finished (or is skipped, or never loads), and an
// interstitial is a short full-screen card that then reports finished (or is not loaded).
// Answers come back on the engine's main thread, in the director's scheduler, on its clock.
class HostStandIn {
public:
    // How a share request ends.
    enum class ShareOutcome { Succeeds, Never };
    // How a rewarded video ends.
    enum class VideoOutcome { Finishes, Skipped, NeverLoads };
    // How an interstitial ends.
    enum class InterstitialOutcome { Finishes, NotLoaded };

    // What the stand-in device does.
    struct Behaviour {
        ShareOutcome share = ShareOutcome::Succeeds;  // a share's outcome
        float shareDelay = 1.0f;                      // seconds until a share reports success
        bool haveWeixin = false;                      // what checkHaveWeixin answers
        VideoOutcome video = VideoOutcome::Finishes;  // a rewarded video's outcome
        float videoSeconds = 3.0f;                    // length of the video countdown
        InterstitialOutcome interstitial = InterstitialOutcome::Finishes;  // an interstitial's
        float interstitialSeconds = 1.5f;  // how long the interstitial card stays
    };

    // Reads a behaviour from "key=value" pairs separated by commas, each key at most once:
    // share=ok|never, weixin=yes|no, video=finish|skip|none, interstitial=finish|none,
    // share-delay=S, video-seconds=S, interstitial-seconds=S (S: seconds, 0 to 60). An empty
    // text gives the defaults. On a mistake: nothing, and `error` names it.
    static std::optional<Behaviour> parse(std::string_view text, std::string* error = nullptr);

    // What covers the screen now.
    enum class Overlay { None, Video, Interstitial };
    struct OverlayState {
        Overlay kind = Overlay::None;  // what is shown
        float secondsLeft = 0;         // until it ends
        float totalSeconds = 0;        // its whole length
    };

    HostStandIn();
    explicit HostStandIn(Behaviour behaviour);
    ~HostStandIn();
    HostStandIn(const HostStandIn&) = delete;
    HostStandIn& operator=(const HostStandIn&) = delete;

    // Registers the six methods on `bridge` and starts answering on the director's scheduler.
    // Once the stand-in is destroyed its handlers do nothing (checkHaveWeixin answers false).
    void install(engine::DesktopMethodBridge& bridge);

    const Behaviour& behaviour() const { return behaviour_; }
    OverlayState overlay() const;
    // True while a video or interstitial covers the screen: a phone's ad takes every touch, so
    // the host should hold input back from the game meanwhile.
    bool coversScreen() const { return overlay().kind != Overlay::None; }

    // The overlay is drawn as a node on top of the running scene (z-order kOverlayZOrder): a
    // dark screen with a bar that empties as the video's countdown runs and one block per second
    // left, or a light card for an interstitial. It swallows every touch while it is there.
    static constexpr int kOverlayZOrder = 1 << 30;

private:
    struct State;

    void update(float dt);
    void showOverlay(Overlay kind, float seconds);
    void refreshOverlay();
    void hideOverlay();

    Behaviour behaviour_;           // what the device does
    std::shared_ptr<State> state_;  // pending answers and the overlay; also the scheduler guard
};
