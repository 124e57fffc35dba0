// The built asset tree against the catalogue the game's screens take their names from: every
// frame is in a sheet, every file loads, every text key has a text in both languages, and the
// pictures whose sizes the layouts depend on have those sizes.

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/AssetCatalog.h"
#include "assets/AssetRoot.h"
#include "audio/SoundFiles.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/PlistReader.h"
#include "engine/Scale9Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/render/Image.h"
#include "support/HeadlessGL.h"

namespace {

namespace fs = std::filesystem;
using Name = AssetCatalog::Name;

using testsupport::assetRoot;

std::string path(Name name) {
    return (assetRoot() / std::string(name)).string();
}

class AssetTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::FileUtils::setAssetRoot(assetRoot()); }
};

// Every frame name the catalogue holds, the grouped lists included.
std::vector<Name> allFrameNames() {
    std::vector<Name> names(AssetCatalog::kFrames.begin(), AssetCatalog::kFrames.end());
    auto add = [&](const auto& list) { names.insert(names.end(), list.begin(), list.end()); };
    add(AssetCatalog::kPointFrames);
    add(AssetCatalog::kPointLightFrames);
    add(AssetCatalog::kLineFrames);
    add(AssetCatalog::kLineLightFrames);
    add(AssetCatalog::kRingFrames);
    add(AssetCatalog::kRingLightFrames);
    add(AssetCatalog::kLogos);
    add(AssetCatalog::kIllustrations);
    add(AssetCatalog::kModeButtonsA);
    add(AssetCatalog::kModeButtonsB);
    add(AssetCatalog::kLevelClearedA);
    add(AssetCatalog::kLevelClearedB);
    add(AssetCatalog::kLevelLockA);
    add(AssetCatalog::kLevelLockB);
    add(AssetCatalog::kLevelPlayingA);
    add(AssetCatalog::kLevelPlayingB);
    names.push_back(AssetCatalog::kPointInit);
    names.push_back(AssetCatalog::kLineBlack);
    names.push_back(AssetCatalog::kLevelUnable);
    return names;
}

TEST_F(AssetTree, EverySheetLoadsAndHoldsEveryFrameTheGameAsksFor) {
    TL_REQUIRE_GL(gl);
    auto& cache = engine::SpriteFrameCache::getInstance();
    cache.removeSpriteFrames();
    for (Name sheet : AssetCatalog::kSheets) {
        ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet)) << sheet;
    }
    for (Name frame : allFrameNames()) {
        EXPECT_TRUE(cache.hasSpriteFrame(frame)) << "no frame " << frame;
    }
}

TEST_F(AssetTree, SheetFramesStayInsideTheirSheetApartFromEachOther) {
    for (size_t i = 0; i < AssetCatalog::kSheets.size(); ++i) {
        std::string error;
        auto root = engine::PlistReader::readMap(path(AssetCatalog::kSheets[i]), &error);
        ASSERT_TRUE(root) << error;
        auto image = engine::Image::loadFile(path(AssetCatalog::kSheetTextures[i]), &error);
        ASSERT_TRUE(image) << error;
        EXPECT_LE(image->width(), 2048);
        EXPECT_LE(image->height(), 2048);
        const engine::Value* frames = &root->at("frames");
        ASSERT_NE(frames->getMap(), nullptr);
        struct Placed {
            std::string name;  // frame name
            int x, y, w, h;    // rectangle in the sheet
        };
        std::vector<Placed> placed;
        for (const auto& [name, frame] : *frames->getMap()) {
            const std::string* rect = frame.find("frame")->getString();
            ASSERT_NE(rect, nullptr) << name;
            int x = 0, y = 0, w = 0, h = 0;
            ASSERT_EQ(std::sscanf(rect->c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4) << name;
            EXPECT_GE(x, 0) << name;
            EXPECT_GE(y, 0) << name;
            EXPECT_LE(x + w, image->width()) << name;
            EXPECT_LE(y + h, image->height()) << name;
            // The trimmed part with its offset stays inside the untrimmed picture.
            int ox = 0, oy = 0, sw = 0, sh = 0;
            ASSERT_EQ(std::sscanf(frame.find("offset")->getString()->c_str(), "{%d,%d}", &ox, &oy),
                      2);
            ASSERT_EQ(
                std::sscanf(frame.find("sourceSize")->getString()->c_str(), "{%d,%d}", &sw, &sh),
                2);
            EXPECT_LE(2 * std::abs(ox) + w, sw) << name;
            EXPECT_LE(2 * std::abs(oy) + h, sh) << name;
            placed.push_back({name, x, y, w, h});
        }
        for (size_t a = 0; a < placed.size(); ++a) {
            for (size_t b = a + 1; b < placed.size(); ++b) {
                const Placed& p = placed[a];
                const Placed& q = placed[b];
                const bool apart =
                    p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
                EXPECT_TRUE(apart) << p.name << " overlaps " << q.name;
            }
        }
    }
}

TEST_F(AssetTree, EveryTextureLoads) {
    TL_REQUIRE_GL(gl);
    for (Name texture : AssetCatalog::kTextures) {
        EXPECT_NE(engine::TextureCache::getInstance().addImage(texture), nullptr) << texture;
    }
}

// The tree's textures are re-encoded from the rasteriser's pictures to be smaller; the game must
// see the rasteriser's pixels exactly.
TEST_F(AssetTree, TexturesHoldTheRasterisedPixelsExactly) {
    const fs::path work = TANGLOOM_ASSET_WORK_DIR;
    std::ifstream manifest(work / "svg" / "manifest.txt");
    ASSERT_TRUE(manifest) << "no picture manifest in " << work;
    int compared = 0;
    for (std::string kind, name, source; manifest >> kind;) {
        std::string rest;
        if (kind != "texture") {
            std::getline(manifest, rest);
            continue;
        }
        manifest >> name >> source;
        std::string error;
        auto rasterised = engine::Image::loadFile(
            (work / "png" / (source.substr(0, source.size() - 4) + ".png")).string(), &error);
        ASSERT_TRUE(rasterised) << error;
        auto stored = engine::Image::loadFile(path(name), &error);
        ASSERT_TRUE(stored) << error;
        ASSERT_EQ(stored->width(), rasterised->width()) << name;
        ASSERT_EQ(stored->height(), rasterised->height()) << name;
        bool same = true;
        for (int y = 0; y < stored->height() && same; ++y) {
            same = std::memcmp(stored->pixel(0, y), rasterised->pixel(0, y),
                               static_cast<std::size_t>(stored->width()) * 4) == 0;
        }
        EXPECT_TRUE(same) << name << " differs from its rasterised picture";
        ++compared;
    }
    EXPECT_GT(compared, 0) << "the manifest names no texture";
}

// Sizes the screens' layouts are built on (design units = pixels of the art).
struct SizeCase {
    Name file;   // standalone image
    int width;   // expected width
    int height;  // expected height, or 0 when any
};

TEST_F(AssetTree, StandalonePicturesHaveTheSizesTheLayoutsAssume) {
    const SizeCase cases[] = {
        {"textures/background_1.png", 1536, 2048},
        {"textures/background_2.png", 1536, 2048},
        {"textures/background_3.png", 1536, 2048},
        {"textures/blur_background_1.png", 1536, 2048},
        {"textures/blur_background_2.png", 1536, 2048},
        {"textures/blur_background_3.png", 1536, 2048},
        {"textures/launch_background.png", 1536, 2048},
        // The nine-slice insets (75, 75, 362, 362) and (100, 100, 880, 880) span these.
        {"textures/help_box.png", 512, 512},
        {"textures/aboutlayer_panel.png", 1080, 0},
        // One grid step (0.18 of the card) is one line length, 172.
        {"textures/card.png", 956, 0},
        // A 5 x 5 grid of 75-unit steps from 0.15 of the width sits centred.
        {"textures/box.png", 430, 430},
    };
    for (const SizeCase& c : cases) {
        std::string error;
        auto image = engine::Image::loadFile(path(c.file), &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width(), c.width) << c.file;
        if (c.height != 0) {
            EXPECT_EQ(image->height(), c.height) << c.file;
        }
    }
}

TEST_F(AssetTree, NineSlicePicturesHoldTheirCapInsets) {
    TL_REQUIRE_GL(gl);
    struct Case {
        Name file;                  // the picture
        std::array<float, 4> caps;  // its insets, x y w h from the top-left
    };
    const Case cases[] = {{AssetCatalog::kHelpBox, AssetCatalog::kHelpBoxInsets},
                          {AssetCatalog::kAboutPanel, AssetCatalog::kAboutPanelInsets}};
    for (const Case& c : cases) {
        auto image = engine::Image::loadFile(path(c.file));
        ASSERT_TRUE(image) << c.file;
        EXPECT_LT(c.caps[0] + c.caps[2], image->width()) << c.file;
        EXPECT_LT(c.caps[1] + c.caps[3], image->height()) << c.file;
        // The stretched centre must be plain: its middle row is one colour across.
        const int y = static_cast<int>(c.caps[1] + c.caps[3] / 2);
        const std::uint8_t* left = image->pixel(static_cast<int>(c.caps[0]) + 1, y);
        const std::uint8_t* right = image->pixel(static_cast<int>(c.caps[0] + c.caps[2]) - 1, y);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(left[k], right[k], 2) << c.file;
        EXPECT_NE(engine::Scale9Sprite::create(
                      c.file, engine::Rect(c.caps[0], c.caps[1], c.caps[2], c.caps[3])),
                  nullptr)
            << c.file;
    }
}

TEST_F(AssetTree, BackgroundsAreOpaqueAndBlursDifferFromTheSharpOnes) {
    for (size_t m = 0; m < 3; ++m) {
        auto sharp = engine::Image::loadFile(path(AssetCatalog::kBackgrounds[m]));
        auto blur = engine::Image::loadFile(path(AssetCatalog::kBlurBackgrounds[m]));
        ASSERT_TRUE(sharp && blur);
        long diff = 0;
        for (int y = 0; y < sharp->height(); y += 7) {
            for (int x = 0; x < sharp->width(); x += 7) {
                ASSERT_EQ(sharp->pixel(x, y)[3], 255) << AssetCatalog::kBackgrounds[m];
                ASSERT_EQ(blur->pixel(x, y)[3], 255) << AssetCatalog::kBlurBackgrounds[m];
                diff += std::abs(sharp->pixel(x, y)[0] - blur->pixel(x, y)[0]);
            }
        }
        EXPECT_GT(diff, 0) << "the blur of mode " << m + 1 << " is a copy";
    }
}

TEST_F(AssetTree, FramesHaveTheSizesTheBoardAndMenusAssume) {
    TL_REQUIRE_GL(gl);
    auto& cache = engine::SpriteFrameCache::getInstance();
    for (Name sheet : AssetCatalog::kSheets) ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet));
    auto size = [&](Name n) { return cache.getSpriteFrameByName(n)->getOriginalSize(); };
    // Lines are stretched from 172 units; the hint arrow's parts are 172 and 34 long, upright.
    for (Name line : AssetCatalog::kLineFrames) EXPECT_EQ(size(line).width, 172) << line;
    for (Name line : AssetCatalog::kLineLightFrames) EXPECT_EQ(size(line).width, 172) << line;
    EXPECT_EQ(size(AssetCatalog::kLineBlack).width, 172);
    EXPECT_EQ(size("arrows_tail.png").height, 172);
    EXPECT_EQ(size("arrows_head.png").height, 34);
    // Three columns of level buttons, 1.4 widths apart, with the side arrows at a third of the
    // margin, fit a 1080-wide screen; four rows fit between the top buttons and the page dots.
    const float w = size(AssetCatalog::kLevelUnable).width, step = 1.4f * w;
    const float left = 540 - step;
    EXPECT_GT(left - w / 2, left / 3 + size("side_left_button_a.png").width / 2);
    EXPECT_LT(960 + 1.5f * step + size(AssetCatalog::kLevelUnable).height / 2,
              0.91f * 1920 - size("mode_button_1_a.png").height / 2);
    EXPECT_GT(960 - 1.5f * step - size(AssetCatalog::kLevelUnable).height / 2, 0.085f * 1920);
    // The title bar spans the design width; the settings bars fit on their button.
    EXPECT_GE(size("title.png").width, 1080);
    EXPECT_LT(size("set_btn_bar.png").width, size("set_button.png").width);
    // Both lock pictures share one canvas, so they line up at the lock's origin.
    EXPECT_EQ(size("lock_1.png").width, size("lock_2.png").width);
    EXPECT_EQ(size("lock_1.png").height, size("lock_2.png").height);
    // Pressed looks match their normal looks, so a button does not jump when touched.
    for (size_t m = 0; m < 3; ++m) {
        EXPECT_EQ(size(AssetCatalog::kLevelClearedA[m]).height,
                  size(AssetCatalog::kLevelClearedB[m]).height);
        EXPECT_EQ(size(AssetCatalog::kModeButtonsA[m]).width,
                  size(AssetCatalog::kModeButtonsB[m]).width);
    }
}

TEST_F(AssetTree, EverySoundLoads) {
    // Loading needs an open device, never a sound card.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (Name effect : AssetCatalog::kEffects) {
        Mix_Chunk* chunk = Mix_LoadWAV(path(storedSoundFile(effect)).c_str());
        EXPECT_NE(chunk, nullptr) << effect << ": " << Mix_GetError();
        if (chunk) {
            // Effects are short: at most four seconds of 16-bit stereo at 44.1 kHz.
            EXPECT_LT(chunk->alen, 4u * 44100 * 4) << effect;
            Mix_FreeChunk(chunk);
        }
    }
    const double minimum[] = {60, 90, 90};
    for (size_t i = 0; i < AssetCatalog::kMusic.size(); ++i) {
        Mix_Music* music = Mix_LoadMUS(path(AssetCatalog::kMusic[i]).c_str());
        EXPECT_NE(music, nullptr) << AssetCatalog::kMusic[i] << ": " << Mix_GetError();
        if (music) {
            EXPECT_GE(Mix_MusicDuration(music), minimum[i]) << AssetCatalog::kMusic[i];
            Mix_FreeMusic(music);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Loudness of a decoded sound, as the mixer holds it (16-bit stereo at 44.1 kHz).
struct Loudness {
    double rmsDb = -200;              // over the whole sound, dBFS
    double peakDb = -200;             // the largest sample, dBFS
    std::vector<double> windowRmsDb;  // per 50 ms, dBFS
};

Loudness loudnessOf(const Mix_Chunk& chunk) {
    const auto* s = reinterpret_cast<const Sint16*>(chunk.abuf);
    const size_t samples = chunk.alen / 2;
    const size_t window = 2 * 2205;
    auto db = [](double meanSquare) {
        return 10 * std::log10(std::max(meanSquare, 1e-20) / (32768.0 * 32768.0));
    };
    Loudness out;
    double total = 0, part = 0;
    int peak = 0;
    for (size_t i = 0; i < samples; ++i) {
        const double v = s[i];
        total += v * v;
        part += v * v;
        peak = std::max(peak, std::abs(int(s[i])));
        if ((i + 1) % window == 0) {
            out.windowRmsDb.push_back(db(part / window));
            part = 0;
        }
    }
    out.rmsDb = db(total / std::max<size_t>(samples, 1));
    out.peakDb = 20 * std::log10(std::max(peak, 1) / 32768.0);
    return out;
}

// The effects are stored compressed; decoded by the mixer they must last exactly as long as the
// synthesised originals and sound as loud, overall and through their course (every audible
// 50 ms), so a player hears the same effect.
TEST_F(AssetTree, CompressedEffectsKeepTheLengthAndLoudnessOfTheirSynthesis) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (Name effect : AssetCatalog::kEffects) {
        const std::string stored = path(storedSoundFile(effect));
        const std::string synthesised = std::string(TANGLOOM_ASSET_WORK_DIR) + "/effect/" +
                                        fs::path(std::string(effect)).filename().string();
        Mix_Chunk* a = Mix_LoadWAV(synthesised.c_str());
        Mix_Chunk* b = Mix_LoadWAV(stored.c_str());
        ASSERT_TRUE(a && b) << effect << ": " << Mix_GetError();
        EXPECT_EQ(a->alen, b->alen) << effect << " changed its length";
        const Loudness before = loudnessOf(*a), after = loudnessOf(*b);
        EXPECT_NEAR(after.rmsDb, before.rmsDb, 0.2) << effect;
        EXPECT_NEAR(after.peakDb, before.peakDb, 0.75) << effect;
        EXPECT_LT(after.peakDb, 0.0) << effect << " clips";
        ASSERT_EQ(after.windowRmsDb.size(), before.windowRmsDb.size()) << effect;
        for (size_t w = 0; w < before.windowRmsDb.size(); ++w) {
            if (before.windowRmsDb[w] < -45) continue;  // the tail fading under hearing
            EXPECT_NEAR(after.windowRmsDb[w], before.windowRmsDb[w], 0.75)
                << effect << " at " << w * 50 << " ms";
        }
        Mix_FreeChunk(a);
        Mix_FreeChunk(b);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The menu track loops: the step from its last sample to its first must be like the steps
// around it, or every loop would click. Checked on the rendered WAV the MP3 is made from.
TEST_F(AssetTree, TheMenuLoopHasNoSeam) {
    const std::string wav = std::string(TANGLOOM_ASSET_WORK_DIR) + "/music/bgm_menu.wav";
    SDL_AudioSpec wavFormat;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV(wav.c_str(), &wavFormat, &buf, &len), nullptr) << SDL_GetError();
    ASSERT_EQ(wavFormat.format, AUDIO_S16LSB);
    const auto* s = reinterpret_cast<const Sint16*>(buf);
    const size_t frames = len / 2 / wavFormat.channels;
    for (int c = 0; c < wavFormat.channels; ++c) {
        auto at = [&](size_t i) { return int(s[(i % frames) * wavFormat.channels + c]); };
        // The mean step of the music just before and after the loop point.
        double mean = 0;
        const size_t span = 2000;
        for (size_t i = frames - span; i < frames + span; ++i) {
            if (i != frames - 1) mean += std::abs(at(i + 1) - at(i));
        }
        mean /= double(2 * span - 1);
        EXPECT_LE(std::abs(at(0) - at(frames - 1)), 3 * mean + 1) << "channel " << c;
    }
    SDL_FreeWAV(buf);
}

TEST_F(AssetTree, TheAudioEnginePreloadsEverySoundAsTheGameDoes) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(engine::AudioEngine::lazyInit());
    for (Name effect : AssetCatalog::kEffects) {
        EXPECT_TRUE(engine::AudioEngine::preload(storedSoundFile(effect))) << effect;
    }
    for (Name music : AssetCatalog::kMusic) {
        EXPECT_TRUE(engine::AudioEngine::preload(music)) << music;
    }
    engine::AudioEngine::end();
}

TEST_F(AssetTree, BothDictionariesHoldATextForEveryKey) {
    for (Name dictionary : AssetCatalog::kDictionaries) {
        std::string error;
        auto texts = engine::PlistReader::readStringDictionary(path(dictionary), &error);
        ASSERT_TRUE(texts) << error;
        for (Name key : AssetCatalog::kTextKeys) {
            const auto it = texts->find(key);
            ASSERT_NE(it, texts->end()) << dictionary << " lacks " << key;
            EXPECT_FALSE(it->second.empty()) << dictionary << " has no text for " << key;
        }
    }
}

// Decodes UTF-8 into code points (the dictionaries are well-formed UTF-8).
std::vector<Uint32> codePoints(const std::string& s) {
    std::vector<Uint32> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        Uint32 cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

TEST_F(AssetTree, TheFontHasAGlyphForEveryCharacterOfBothDictionaries) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont(path(AssetCatalog::kFont).c_str(), 40);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    std::set<Uint32> missing;
    for (Name dictionary : AssetCatalog::kDictionaries) {
        auto texts = engine::PlistReader::readStringDictionary(path(dictionary));
        ASSERT_TRUE(texts);
        for (const auto& [key, text] : *texts) {
            for (Uint32 cp : codePoints(text)) {
                if (cp != '\n' && !TTF_GlyphIsProvided32(font, cp)) missing.insert(cp);
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters have no glyph, first U+"
                                 << std::hex << (missing.empty() ? 0 : *missing.begin());
    TTF_CloseFont(font);
    TTF_Quit();
}

// Texts the game writes itself rather than taking from a dictionary, with the size it draws them.
struct CodeText {
    const char* what;  // where it shows
    std::string text;  // the characters
    int size;          // font size
};

std::string printableAscii() {
    std::string all;
    for (char c = 0x20; c < 0x7F; ++c) all += c;
    return all;
}

const std::vector<CodeText>& codeTexts() {
    static const std::vector<CodeText> texts = {
        {"level numbers, coin counts and progress", "0123456789 / ", 55},
        {"the about panel's game titles", "FERNIXA SWAPPLIN", 30},
        // The level file's error screen quotes a path and a reader's message: any ASCII.
        {"the level file's error screen", printableAscii(), 40},
    };
    return texts;
}

TEST_F(AssetTree, TheFontHasAGlyphForEveryCharacterTheGameWritesItself) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont(path(AssetCatalog::kFont).c_str(), 40);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (const CodeText& t : codeTexts()) {
        for (Uint32 cp : codePoints(t.text)) {
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
                << t.what << ": no glyph for U+" << std::hex << cp;
        }
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

// Where a text is shown: its font size, outline and the widest line that fits its place.
struct TextPlace {
    Name key;         // dictionary key
    int size;         // font size the screen uses
    int outline;      // outline width the screen uses
    int maxWidth;     // design units available to each line
    Name formatWith;  // text appended the way the screen formats it ("" for none)
};

// Widths: buttons leave a margin inside their face (small 290, large 420), boxes inside their
// visible panel (finish 832, small 812), screen-wide texts inside 1080.
constexpr TextPlace kTextPlaces[] = {
    {"level", 38, 1, 330, " 93"},
    {"succeed", 62, 1, 760, ""},
    {"earn_money", 38, 0, 760, ""},
    {"share", 40, 1, 180, ""},  // room is left for the messenger icon
    {"continue", 40, 1, 250, ""},
    {"ok", 40, 1, 250, ""},
    {"no", 40, 1, 250, ""},
    {"watch", 40, 1, 250, ""},
    {"not_watch", 40, 1, 250, ""},
    {"follow", 40, 1, 250, ""},
    {"evaluate", 40, 1, 250, ""},
    {"start", 40, 1, 380, ""},
    {"quit", 40, 1, 380, ""},
    {"double_tap", 80, 1, 1000, ""},
    {"normal_step_1", 60, 0, 960, ""},
    {"normal_step_2", 60, 0, 960, ""},
    {"normal_step_3", 60, 0, 960, ""},
    {"normal_step_4", 60, 0, 960, ""},
    {"normal_step_5", 60, 0, 960, ""},
    {"copy_step_1", 60, 0, 960, ""},
    {"copy_step_2", 60, 0, 960, ""},
    {"double_step_1", 60, 0, 960, ""},
    {"double_step_2", 60, 0, 960, ""},
    {"double_step_3", 60, 0, 960, ""},
    {"normal_mode", 100, 15, 1040, ""},
    {"copy_mode", 100, 15, 1040, ""},
    {"double_mode", 100, 15, 1040, ""},
    {"progress", 48, 0, 640, " 93 / 93"},
    {"mode_hint", 80, 0, 1040, ""},
    {"producer", 40, 0, 960, ""},
    {"member", 44, 2, 960, ""},
    {"music", 40, 0, 960, ""},
    {"music_name", 44, 2, 960, ""},
    {"other_game", 46, 0, 960, ""},
    {"music_label", 70, 0, 440, ""},  // from 0.57 of the width to the screen edge
    {"sounds_label", 70, 0, 440, ""},
    {"hint_label", 85, 0, 1040, ""},
    {"help_hint_label", 75, 0, 1040, ""},
    {"other_mode", 38, 0, 760, ""},
    {"unlock", 38, 0, 760, ""},
    {"clear_level", 38, 0, 760, ""},
    {"video_ready", 38, 0, 760, ""},
    {"video_ready_2", 38, 0, 760, ""},
};

TEST_F(AssetTree, EveryTextFitsItsPlaceInBothLanguages) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (Name dictionary : AssetCatalog::kDictionaries) {
        auto texts = engine::PlistReader::readStringDictionary(path(dictionary));
        ASSERT_TRUE(texts);
        for (const TextPlace& place : kTextPlaces) {
            TTF_Font* font = TTF_OpenFont(path(AssetCatalog::kFont).c_str(), place.size);
            ASSERT_NE(font, nullptr) << TTF_GetError();
            const auto it = texts->find(place.key);
            ASSERT_NE(it, texts->end()) << place.key;
            std::string text = it->second + std::string(place.formatWith);
            size_t start = 0;
            while (start <= text.size()) {
                const size_t end = std::min(text.find('\n', start), text.size());
                const std::string line = text.substr(start, end - start);
                int w = 0, h = 0;
                ASSERT_EQ(TTF_SizeUTF8(font, line.c_str(), &w, &h), 0);
                EXPECT_LE(w + 2 * place.outline, place.maxWidth)
                    << dictionary << " " << place.key << ": \"" << line << "\" is too wide";
                start = end + 1;
            }
            TTF_CloseFont(font);
        }
    }
    TTF_Quit();
}

#ifdef TANGLOOM_FONT_SOURCE
// The tree's font is cut down from the system's collection; every text must come out of it
// pixel for pixel as it comes out of the whole collection (same outlines, same hinting, same
// advances), or the cut would change what a player sees.
TEST_F(AssetTree, TheCutFontDrawsEveryTextAsTheWholeCollectionDoes) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    struct Line {
        std::string text;  // one line of a text
        int size;          // the size it is drawn at
        int outline;       // its outline width
    };
    std::vector<Line> lines;
    for (Name dictionary : AssetCatalog::kDictionaries) {
        auto texts = engine::PlistReader::readStringDictionary(path(dictionary));
        ASSERT_TRUE(texts);
        for (const TextPlace& place : kTextPlaces) {
            const std::string text =
                texts->at(std::string(place.key)) + std::string(place.formatWith);
            size_t start = 0;
            while (start <= text.size()) {
                const size_t end = std::min(text.find('\n', start), text.size());
                if (end > start) lines.push_back({text.substr(start, end - start), place.size, 0});
                if (end > start && place.outline > 0)
                    lines.push_back({text.substr(start, end - start), place.size, place.outline});
                start = end + 1;
            }
        }
    }
    for (const CodeText& t : codeTexts()) lines.push_back({t.text, t.size, 0});
    for (const Line& line : lines) {
        TTF_Font* cut = TTF_OpenFont(path(AssetCatalog::kFont).c_str(), line.size);
        TTF_Font* whole = TTF_OpenFontIndex(TANGLOOM_FONT_SOURCE, line.size, 0);
        ASSERT_TRUE(cut && whole) << TTF_GetError();
        TTF_SetFontOutline(cut, line.outline);
        TTF_SetFontOutline(whole, line.outline);
        EXPECT_EQ(TTF_FontHeight(cut), TTF_FontHeight(whole));
        EXPECT_EQ(TTF_FontLineSkip(cut), TTF_FontLineSkip(whole));
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* a = TTF_RenderUTF8_Blended(cut, line.text.c_str(), white);
        SDL_Surface* b = TTF_RenderUTF8_Blended(whole, line.text.c_str(), white);
        ASSERT_TRUE(a && b) << line.text << ": " << TTF_GetError();
        ASSERT_EQ(a->w, b->w) << line.text;
        ASSERT_EQ(a->h, b->h) << line.text;
        bool same = true;
        for (int y = 0; y < a->h && same; ++y) {
            same = std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                               static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                               static_cast<size_t>(a->w) * 4) == 0;
        }
        EXPECT_TRUE(same) << "\"" << line.text << "\" at " << line.size << " (outline "
                          << line.outline << ") is drawn differently";
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        TTF_CloseFont(cut);
        TTF_CloseFont(whole);
    }
    TTF_Quit();
}
#endif

TEST_F(AssetTree, TheEngineMakesBothSparkleEmitters) {
    TL_REQUIRE_GL(gl);
    for (Name particle : AssetCatalog::kParticles) {
        EXPECT_NE(engine::ParticleSystem::create(particle), nullptr) << particle;
    }
}

TEST_F(AssetTree, ParticleSystemsAreGravityEmittersWithTheirTextures) {
    for (Name particle : AssetCatalog::kParticles) {
        std::string error;
        auto root = engine::PlistReader::readMap(path(particle), &error);
        ASSERT_TRUE(root) << error;
        for (const char* key : {"emitterType", "maxParticles", "duration", "particleLifespan",
                                "speed", "startParticleSize", "finishParticleSize", "startColorRed",
                                "finishColorAlpha", "blendAdditive"}) {
            EXPECT_TRUE(root->count(key)) << particle << " lacks " << key;
        }
        const std::string* texture = root->at("textureFileName").getString();
        ASSERT_NE(texture, nullptr) << particle;
        EXPECT_TRUE(engine::FileUtils::fileExists(*texture)) << particle << ": " << *texture;
    }
}

}  // namespace
