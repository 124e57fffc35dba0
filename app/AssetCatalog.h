/*
 * Holds names, lengths and radii fixed at compile time; nothing is loaded or computed here. A
 * caller passes a name to a loader or cache, and the same text can then serve as the lookup key,
 * as in AppDelegate's queue of later textures. Single names are used directly, while the short
 * arrays are picked from by mode, theme or tutorial step. The long lists kTextures, kFrames and
 * kTextKeys spell their strings out again, so a rename has to be made in both places.
 */
#pragma once

// Every asset name the game asks for, in one place. Screens take their frame, texture, sound and
// text-key names from here; the asset build refuses to finish when it does not produce one of
// them, and the asset test loads every one. Adding a name here is therefore the whole job of
// asking for a new asset: the build and the test then say what is missing.

#include <array>
#include <string_view>

// Only constants, so no object is needed. Each Name views a string literal: it stays valid for the
// whole run, is cheap to copy, and its data() ends in a null. The array sizes are written by hand:
// one entry too many does not compile, but one too few leaves an empty name at the end, so change
// the number together with the list.
struct AssetCatalog {
    using Name = std::string_view;

    // ---- Files -----------------------------------------------------------------------------

    // The three sprite sheets, in the order the launch scene loads them.
    static constexpr std::array<Name, 3> kSheets = {"textures/t1.plist", "textures/t2.plist",
                                                    "textures/t3.plist"};
    // The sheet textures, matched to kSheets by index.
    static constexpr std::array<Name, 3> kSheetTextures = {"textures/t1.png", "textures/t2.png",
                                                           "textures/t3.png"};

    // Full-screen backgrounds of modes 1, 2, 3 (1536 x 2048, opaque).
    static constexpr std::array<Name, 3> kBackgrounds = {
        "textures/background_1.png", "textures/background_2.png", "textures/background_3.png"};
    // Blurred copies of kBackgrounds, same order and size.
    static constexpr std::array<Name, 3> kBlurBackgrounds = {"textures/blur_background_1.png",
                                                             "textures/blur_background_2.png",
                                                             "textures/blur_background_3.png"};

    // A standalone image, so it can be shown without any sheet, which matters because the launch
    // scene is what loads the sheets. It is kept out of kBackgrounds, where the index stands for a
    // mode.
    static constexpr Name kLaunchBackground = "textures/launch_background.png";
    static constexpr Name kLaunchLogo = "textures/launch_logo.png";
    // Also in AppDelegate's kLaterArt, with kBigBox, kSmallBox, kHelpBox and the four switch
    // images: after a direct start onto a board they are decoded ahead of their first use. A new
    // image that first shows during play needs an entry there to get the same treatment.
    static constexpr Name kShield = "textures/shield.png";
    static constexpr Name kGoalBox = "textures/box.png";
    static constexpr Name kAboutPanel = "textures/aboutlayer_panel.png";
    static constexpr Name kBigBox = "textures/big_box.png";
    static constexpr Name kSmallBox = "textures/small_box.png";
    static constexpr Name kCard = "textures/card.png";
    // Stretched through kHelpBoxInsets, whose middle runs from 75 to 437 on both axes, so the
    // corners of the art have to stay outside that square. Redrawing the image at another size
    // means measuring the insets again.
    static constexpr Name kHelpBox = "textures/help_box.png";
    // The four switch images are separate files, each with its own cache entry. On a direct start,
    // leaving one out of the queue would have it decoded when the first switch appears.
    static constexpr Name kSwitchMask = "textures/switch_mask.png";
    static constexpr Name kSwitchOn = "textures/switch_on.png";
    static constexpr Name kSwitchOff = "textures/switch_off.png";
    static constexpr Name kSwitchThumb = "textures/switch_thumb.png";

    // Radii of the themed beads (design units): lines drawn above the points stop at the rim.
    static constexpr float kBeadRadius = 24;        // "point_N.png", solid
    // Three units less than kBeadRadius. A line cut at 24 would stop 3 units short of this rim,
    // and one cut at 21 would run 3 units into a solid bead, so the radius has to match the frame
    // set in use. Between two hollow beads 100 units apart, 100 - 2 x 21 = 58 units of line
    // remain.
    static constexpr float kHollowBeadRadius = 21;  // "point_N_light.png", outer edge of the rim

    // Nine-slice cap insets (x, y, width, height) of the two stretched textures.
    static constexpr std::array<float, 4> kHelpBoxInsets = {75, 75, 362, 362};
    // The stretched middle spans 100 to 980 on both axes, and the corners outside it keep their
    // size. In an image 1080 units wide, the part beyond 980 is another 100, which makes the
    // borders equal.
    static constexpr std::array<float, 4> kAboutPanelInsets = {100, 100, 880, 880};

    // Every standalone image file (not a sheet frame), including the sheet textures.
    static constexpr std::array<Name, 25> kTextures = {"textures/background_1.png",
                                                       "textures/background_2.png",
                                                       "textures/background_3.png",
                                                       "textures/blur_background_1.png",
                                                       "textures/blur_background_2.png",
                                                       "textures/blur_background_3.png",
                                                       "textures/shield.png",
                                                       "textures/box.png",
                                                       "textures/aboutlayer_panel.png",
                                                       "textures/big_box.png",
                                                       "textures/small_box.png",
                                                       "textures/card.png",
                                                       "textures/help_box.png",
                                                       "textures/switch_mask.png",
                                                       "textures/switch_on.png",
                                                       "textures/switch_off.png",
                                                       "textures/switch_thumb.png",
                                                       "textures/t1.png",
                                                       "textures/t2.png",
                                                       "textures/t3.png",
                                                       "textures/launch_background.png",
                                                       "textures/launch_logo.png",
                                                       "particle/spark.png",
                                                       "particle/glow.png",
                                                       "particle/star.png"};

    // The finish box's two sparkle emitters.
    static constexpr Name kParticleQuick = "particle/particle_quick.plist";
    static constexpr Name kParticleYellow = "particle/particle_yellow.plist";
    // Built from the two constants above, so each path is spelt once. A static member used in such
    // an initialiser has to be declared earlier in the struct, so the list stays below its names;
    // the same holds for kEffects and kDictionaries.
    static constexpr std::array<Name, 2> kParticles = {kParticleQuick, kParticleYellow};

    // Sound effects, in the order they are preloaded.
    static constexpr Name kSoundButton = "sound/effect/button.wav";
    static constexpr Name kSoundFinish = "sound/effect/finish.wav";
    static constexpr Name kSoundTouchEndCorrect = "sound/effect/touchend_correct.wav";
    static constexpr Name kSoundChangeLine = "sound/effect/change_line.wav";
    static constexpr Name kSoundUnlock = "sound/effect/unlock.wav";
    static constexpr Name kSoundGetCoins = "sound/effect/get_coins.wav";
    static constexpr Name kSoundSmallBox = "sound/effect/small_box.wav";
    // A new effect takes three edits: its constant, its entry here and the count, from 7 to 8. A
    // constant without an entry still compiles, but then it has no place in the preload order.
    static constexpr std::array<Name, 7> kEffects = {
        kSoundButton, kSoundFinish,   kSoundTouchEndCorrect, kSoundChangeLine,
        kSoundUnlock, kSoundGetCoins, kSoundSmallBox};
    // Music by track number: 0 menu (loops), 1 and 2 gaming (follow each other).
    static constexpr std::array<Name, 3> kMusic = {
        "sound/bgm/bgm_menu.mp3", "sound/bgm/bgm_gaming_1.mp3", "sound/bgm/bgm_gaming_2.mp3"};

    static constexpr Name kFont = "fonts/youyuan.ttf";
    // C::dictionaryFileFor spells out this path and the Chinese one as literals of its own. If
    // only the constant changes, C::initC goes on asking for the old file, and when that is gone
    // it logs an error and the texts show empty.
    static constexpr Name kDictionaryEn = "text/text_en.xml";
    static constexpr Name kDictionaryZh = "text/text_zh_CN.xml";
    // Index 0 is English and 1 is Chinese. That agrees with language codes 0 and 1, but
    // C::dictionaryFileFor sends other codes to English as well, so a raw code such as 5 must not
    // be used as an index here.
    static constexpr std::array<Name, 2> kDictionaries = {kDictionaryEn, kDictionaryZh};
    // Belongs to no array, and neither does kFont, so a loop over the lists in this struct does
    // not reach either of them.
    static constexpr Name kLevelFile = "data/level_data.plist";

    // ---- Sheet frames, grouped as the screens use them ---------------------------------------

    // Line and point themes 1..5 (index = art theme 0..4); the _light ones are the inactive set
    // and the copy-mode mirror.
    static constexpr std::array<Name, 5> kPointFrames = {
        "point_1.png", "point_2.png", "point_3.png", "point_4.png", "point_5.png"};
    // Parallel to kPointFrames: index 2 gives point_3_light.png here and point_3.png there. These
    // are the hollow beads, so lines meeting them stop at kHollowBeadRadius.
    static constexpr std::array<Name, 5> kPointLightFrames = {
        "point_1_light.png", "point_2_light.png", "point_3_light.png", "point_4_light.png",
        "point_5_light.png"};
    // The number in the file name is the index plus one, so art theme 4 uses line_5.png. The frame
    // is stretched from kLineArtLength: a line of 258 units needs a factor of 258 / 172 = 1.5.
    static constexpr std::array<Name, 5> kLineFrames = {"line_1.png", "line_2.png", "line_3.png",
                                                        "line_4.png", "line_5.png"};
    // Read with the same index as kLineFrames. Take line, point and ring from one index and one
    // set, light or plain; the types do not stop a mix.
    static constexpr std::array<Name, 5> kLineLightFrames = {"line_1_light.png", "line_2_light.png",
                                                             "line_3_light.png", "line_4_light.png",
                                                             "line_5_light.png"};
    // Five entries like the line and point arrays, so a theme index of 0 to 4 is valid in all six.
    // A new theme needs an entry in each of them and in kFrames; otherwise its index reads past
    // the end of the array left out.
    static constexpr std::array<Name, 5> kRingFrames = {"ring_1.png", "ring_2.png", "ring_3.png",
                                                        "ring_4.png", "ring_5.png"};
    static constexpr std::array<Name, 5> kRingLightFrames = {"ring_1_light.png", "ring_2_light.png",
                                                             "ring_3_light.png", "ring_4_light.png",
                                                             "ring_5_light.png"};
    static constexpr Name kPointInit = "point_init.png";
    static constexpr Name kLineBlack = "line_black.png";
    // Length of the line art in design units; lines are stretched from it.
    static constexpr float kLineArtLength = 172.0f;
    // Length of the hint arrow's shaft and head art (both drawn pointing up).
    static constexpr float kArrowTailLength = 172.0f;
    // Comes on top of the shaft: end to end at natural size the two make 172 + 34 = 206 units. In
    // an arrow of 292 units with an unscaled head, the shaft covers 258, a stretch of 1.5. One
    // factor for both would lengthen the head along with the arrow.
    static constexpr float kArrowHeadLength = 34.0f;

    // Mode-coloured art, index = mode - 1.
    static constexpr std::array<Name, 3> kLogos = {"logo_1.png", "logo_2.png", "logo_3.png"};
    // Mode 1 reads index 0 and mode 3 index 2. Mode 0, which AppDelegate uses when no level was
    // asked for, would become -1, so a real mode has to be known before any of these arrays is
    // read.
    static constexpr std::array<Name, 3> kIllustrations = {
        "illustration_1.png", "illustration_2.png", "illustration_3.png"};
    static constexpr std::array<Name, 3> kModeButtonsA = {
        "mode_button_1_a.png", "mode_button_2_a.png", "mode_button_3_a.png"};
    // Read with the same index as kModeButtonsA, since the two arrays hold the two looks of one
    // button: mode 2 pairs mode_button_2_a.png with mode_button_2_b.png.
    static constexpr std::array<Name, 3> kModeButtonsB = {
        "mode_button_1_b.png", "mode_button_2_b.png", "mode_button_3_b.png"};
    // Level buttons: cleared, locked, playing; normal (_a) and pressed (_b) looks.
    static constexpr std::array<Name, 3> kLevelClearedA = {
        "level_button_1_a.png", "level_button_2_a.png", "level_button_3_a.png"};
    static constexpr std::array<Name, 3> kLevelClearedB = {
        "level_button_1_b.png", "level_button_2_b.png", "level_button_3_b.png"};
    static constexpr std::array<Name, 3> kLevelLockA = {
        "level_button_lock_1_a.png", "level_button_lock_2_a.png", "level_button_lock_3_a.png"};
    static constexpr std::array<Name, 3> kLevelLockB = {
        "level_button_lock_1_b.png", "level_button_lock_2_b.png", "level_button_lock_3_b.png"};
    // The state word comes before the mode number, as in level_button_gaming_2_a.png for mode 2.
    // Cleared buttons carry no state word, so level_button_2_a.png is the cleared look and not a
    // neutral one.
    static constexpr std::array<Name, 3> kLevelPlayingA = {"level_button_gaming_1_a.png",
                                                           "level_button_gaming_2_a.png",
                                                           "level_button_gaming_3_a.png"};
    static constexpr std::array<Name, 3> kLevelPlayingB = {"level_button_gaming_1_b.png",
                                                           "level_button_gaming_2_b.png",
                                                           "level_button_gaming_3_b.png"};
    // One frame for all three modes and without a pressed look, unlike the locked buttons, which
    // have a version per mode and an _a and _b pair.
    static constexpr Name kLevelUnable = "level_button_unable.png";

    // Every frame of the three sheets that the game asks for.
    static constexpr std::array<Name, 121> kFrames = {
        "about_button_a.png",
        "about_button_b.png",
        "arrows_head.png",
        "arrows_tail.png",
        "back_button_a.png",
        "back_button_b.png",
        "blue_small_button_a.png",
        "blue_small_button_b.png",
        "close_button_a.png",
        "close_button_b.png",
        "coin.png",
        "coin_board.png",
        "copy_right.png",
        "drag_hook.png",
        "extra_coin.png",
        "fernixa_button.png",
        "green_button_a.png",
        "green_button_b.png",
        "green_small_button_a.png",
        "green_small_button_b.png",
        "green_small_button_unable.png",
        "hand.png",
        "hint_button_a.png",
        "hint_button_b.png",
        "hint_button_unable.png",
        "hint_coin_button_a.png",
        "hint_coin_button_b.png",
        "hint_coin_button_unable.png",
        "hint_coin_free_button_a.png",
        "hint_coin_free_button_b.png",
        "hint_video_button_a.png",
        "hint_video_button_b.png",
        "illustration_1.png",
        "illustration_2.png",
        "illustration_3.png",
        "level_button_1_a.png",
        "level_button_1_b.png",
        "level_button_2_a.png",
        "level_button_2_b.png",
        "level_button_3_a.png",
        "level_button_3_b.png",
        "level_button_gaming_1_a.png",
        "level_button_gaming_1_b.png",
        "level_button_gaming_2_a.png",
        "level_button_gaming_2_b.png",
        "level_button_gaming_3_a.png",
        "level_button_gaming_3_b.png",
        "level_button_lock_1_a.png",
        "level_button_lock_1_b.png",
        "level_button_lock_2_a.png",
        "level_button_lock_2_b.png",
        "level_button_lock_3_a.png",
        "level_button_lock_3_b.png",
        "level_button_unable.png",
        "light.png",
        "line_1.png",
        "line_1_light.png",
        "line_2.png",
        "line_2_light.png",
        "line_3.png",
        "line_3_light.png",
        "line_4.png",
        "line_4_light.png",
        "line_5.png",
        "line_5_light.png",
        "line_black.png",
        "lock_1.png",
        "lock_2.png",
        "logo_1.png",
        "logo_2.png",
        "logo_3.png",
        "mode_button_1_a.png",
        "mode_button_1_b.png",
        "mode_button_2_a.png",
        "mode_button_2_b.png",
        "mode_button_3_a.png",
        "mode_button_3_b.png",
        "page_num_dot.png",
        "point_1.png",
        "point_1_light.png",
        "point_2.png",
        "point_2_light.png",
        "point_3.png",
        "point_3_light.png",
        "point_4.png",
        "point_4_light.png",
        "point_5.png",
        "point_5_light.png",
        "point_init.png",
        "progress_bar_1.png",
        "progress_bar_2.png",
        "red_button_a.png",
        "red_button_b.png",
        "retry_button_a.png",
        "retry_button_b.png",
        "ring_1.png",
        "ring_1_light.png",
        "ring_2.png",
        "ring_2_light.png",
        "ring_3.png",
        "ring_3_light.png",
        "ring_4.png",
        "ring_4_light.png",
        "ring_5.png",
        "ring_5_light.png",
        "set_btn_bar.png",
        "set_button.png",
        "side_left_button_a.png",
        "side_left_button_b.png",
        "side_right_button_a.png",
        "side_right_button_b.png",
        "studio_logo.png",
        "swapplin_button.png",
        "three_mode.png",
        "title.png",
        "title_band.png",
        "title_plate.png",
        "title_pocket.png",
        "video.png",
        "weixin.png",
        "wrong_flag.png",
    };

    // ---- Text dictionary keys -----------------------------------------------------------------

    // Tutorial texts, indexed by tutorial step - 1, per mode.
    static constexpr std::array<Name, 5> kNormalSteps = {
        "normal_step_1", "normal_step_2", "normal_step_3", "normal_step_4", "normal_step_5"};
    // Step 2 is index 1, and a step 3 would read past the end, because operator[] of std::array
    // does not check. Normal mode has five steps and double mode three, so take the limit from
    // size() of the mode's own array.
    static constexpr std::array<Name, 2> kCopySteps = {"copy_step_1", "copy_step_2"};
    // These are keys, not texts. C::getStringFromDictionary returns an empty text for a key it
    // does not find, so a misspelt step shows blank instead of failing.
    static constexpr std::array<Name, 3> kDoubleSteps = {"double_step_1", "double_step_2",
                                                         "double_step_3"};
    // Mode names, index = mode - 1.
    static constexpr std::array<Name, 3> kModeNames = {"normal_mode", "copy_mode", "double_mode"};

    // Every key any screen looks up; both dictionaries hold a text for each.
    static constexpr std::array<Name, 43> kTextKeys = {"level",
                                                       "succeed",
                                                       "earn_money",
                                                       "share",
                                                       "continue",
                                                       "double_tap",
                                                       "normal_step_1",
                                                       "normal_step_2",
                                                       "normal_step_3",
                                                       "normal_step_4",
                                                       "normal_step_5",
                                                       "copy_step_1",
                                                       "copy_step_2",
                                                       "double_step_1",
                                                       "double_step_2",
                                                       "double_step_3",
                                                       "normal_mode",
                                                       "copy_mode",
                                                       "double_mode",
                                                       "start",
                                                       "progress",
                                                       "mode_hint",
                                                       "follow",
                                                       "evaluate",
                                                       "producer",
                                                       "member",
                                                       "music",
                                                       "music_name",
                                                       "other_game",
                                                       "music_label",
                                                       "sounds_label",
                                                       "quit",
                                                       "hint_label",
                                                       "help_hint_label",
                                                       "other_mode",
                                                       "ok",
                                                       "no",
                                                       "unlock",
                                                       "clear_level",
                                                       "video_ready",
                                                       "video_ready_2",
                                                       "watch",
                                                       "not_watch"};
};
