#pragma once

#include <optional>
#include <string>
#include <vector>

// What the desktop host was asked to do on its command line.
struct HostOptions {
    bool headless = false;    // no window (offscreen video) and no sound card (dummy audio)
    bool fast = false;        // drive the clock: exactly 1/60 s per frame, no waiting
    long frames = -1;         // quit after this many frames; -1 runs until quit
    std::string script_path;  // input script to feed, empty for none
    bool log_events = false;  // print "event ..." lines to standard output
    std::string save_dir;     // where the player's store lives; empty for the default
    std::string assets_dir;   // runtime asset tree; empty for the default
    std::string language;     // "en" or "zh"; empty follows the system locale
    int window_width = 540;   // initial window size in pixels (portrait)
    int window_height = 960;
    bool autoplay = false;  // let the board play itself by its hints
    std::string shots_dir;  // autoplay: one screenshot per solved level goes here
    int level_mode = 0;     // --level MODE N opens the board directly; 0 when not asked
    int level_number = 0;
    std::string host_answers;  // how the stand-in phone answers (e.g. "video=skip,share=never")
    bool demo = false;         // run the engine's demo scene instead of the game
    // --insets: window pixels the platform keeps along each edge (a notch, a home indicator),
    // simulated on the desktop and passed by a phone's activity; the screens keep clear of them.
    int inset_top = 0;
    int inset_bottom = 0;
    int inset_left = 0;
    int inset_right = 0;
};

struct HostOptionsResult {
    std::optional<HostOptions> options;  // set when the command line was understood
    std::string error;                   // why it was not, for the user
    bool show_help = false;              // --help was asked for
};

HostOptionsResult parseHostOptions(const std::vector<std::string>& args);
const char* hostUsage();
