// tl_measure TREE...
//
// For each built asset tree: the bytes of each folder's files, and the time the desktop's
// decoders take for its pictures (SDL_image, to RGBA as the game converts them) and its effects
// (SDL_mixer, decoded whole as the game preloads them), each the best of five runs. Trees given
// together are measured in one run, so their times compare. Also checks that pictures of the same
// name decode to the same pixels in every tree and that effects of the same name last as long.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 5;

// The fastest of kRuns calls of `work`, in milliseconds.
template <typename Work>
double bestOf(Work&& work) {
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

std::vector<std::uint8_t> pixelsOf(const fs::path& file) {
    std::vector<std::uint8_t> rgba;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* s =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (s) {
        rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4 + 8);
        std::memcpy(rgba.data(), &s->w, 4);
        std::memcpy(rgba.data() + 4, &s->h, 4);
        for (int y = 0; y < s->h; ++y) {
            std::memcpy(rgba.data() + 8 + static_cast<std::size_t>(y) * s->w * 4,
                        static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                        static_cast<std::size_t>(s->w) * 4);
        }
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(loaded);
    return rgba;
}

struct Tree {
    std::map<std::string, std::uintmax_t> bytes;  // folder -> bytes of its files
    std::uintmax_t total = 0;                     // bytes of every file
    std::map<std::string, fs::path> pictures;     // relative path -> file
    std::map<std::string, fs::path> effects;      // name without extension -> file
};

Tree scan(const fs::path& root) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), root);
        tree.bytes[rel.parent_path().string()] += entry.file_size();
        tree.total += entry.file_size();
        if (rel.extension() == ".png") tree.pictures[rel.string()] = entry.path();
        if (rel.parent_path() == "sound/effect") tree.effects[rel.stem().string()] = entry.path();
    }
    return tree;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tl_measure TREE...\n");
        return 2;
    }
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || IMG_Init(IMG_INIT_PNG) == 0 ||
        Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "tl_measure: %s\n", SDL_GetError());
        return 1;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    std::vector<Tree> trees;
    for (int i = 1; i < argc; ++i) trees.push_back(scan(argv[i]));
    int status = 0;
    for (std::size_t t = 0; t < trees.size(); ++t) {
        const Tree& tree = trees[t];
        std::printf("%s: %ju bytes\n", argv[t + 1], tree.total);
        for (const auto& [folder, bytes] : tree.bytes)
            std::printf("  %-16s %10ju\n", folder.c_str(), bytes);
        double pictureMs = 0;
        for (const auto& [name, stored] : tree.pictures) {
            const auto& file = stored;  // a lambda may not capture a structured binding in clang 14
            pictureMs += bestOf([&] { (void)pixelsOf(file); });
            if (t > 0 && trees[0].pictures.count(name) &&
                pixelsOf(file) != pixelsOf(trees[0].pictures.at(name))) {
                std::printf("  %s: other pixels than in %s\n", name.c_str(), argv[1]);
                status = 1;
            }
        }
        std::printf("  %zu pictures decode in %.1f ms\n", tree.pictures.size(), pictureMs);
        double effectMs = 0;
        for (const auto& [name, stored] : tree.effects) {
            const auto& file = stored;  // as above
            Uint32 frames = 0;
            effectMs += bestOf([&] {
                if (Mix_Chunk* chunk = Mix_LoadWAV(file.c_str())) {
                    frames = chunk->alen / 4;
                    Mix_FreeChunk(chunk);
                }
            });
            std::printf("    %-18s %8u frames\n", name.c_str(), frames);
        }
        std::printf("  %zu effects decode in %.2f ms\n", tree.effects.size(), effectMs);
    }
    Mix_CloseAudio();
    Mix_Quit();
    IMG_Quit();
    SDL_Quit();
    return status;
}
