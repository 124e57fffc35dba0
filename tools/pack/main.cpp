// tl_pack MANIFEST SVG_DIR CACHE_DIR ASSET_DIR [JOBS]
//
// Turns the art tool's output into the runtime pictures: every SVG whose PNG in CACHE_DIR is
// missing or older is rasterised; textures are written to ASSET_DIR, blurs are made from their
// sources, and when any frame changed the three sheets textures/t1..t3 (.png and .plist) are
// packed again. Prints each sheet's size and fill.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Image.h"
#include "Rasteriser.h"
#include "RectPacker.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSheets = 3;
constexpr int kMaxSheetSide = 2048;
// Pixels of each frame's edge copied outwards, so filtering at a frame's border never picks up
// a neighbour.
constexpr int kExtrude = 1;

struct Entry {
    std::string kind;    // "frame", "texture" or "blur"
    int sheet = 0;       // 1..3 for frames
    std::string name;    // frame name or asset path
    std::string source;  // SVG file (frames, textures) or blurred asset path (blurs)
    double radius = 0;   // blur sigma
    int margin = 0;      // frames: clear pixels kept around the trimmed shape
};

struct Frame {
    std::string name;  // frame name
    Image image;       // the full rasterised picture
    Bounds trim;       // the part kept in the sheet
    int x = 0;         // placement in the sheet (of the trimmed part)
    int y = 0;
};

bool newer(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (!fs::exists(b, ec)) return true;
    return fs::last_write_time(a, ec) > fs::last_write_time(b, ec);
}

std::string pngName(const std::string& svgFile) {
    return svgFile.substr(0, svgFile.size() - 4) + ".png";
}

// The opaque part of the picture grown by margin clear pixels on each side (as far as the
// picture reaches), then widened by a pixel where needed so that the offset from the picture's
// centre is whole.
Bounds evenTrim(const Image& img, int margin) {
    Bounds b = opaqueBounds(img);
    if (b.w == 0) return {0, 0, 1, 1};
    const int left = std::max(0, b.x - margin), top = std::max(0, b.y - margin);
    const int right = std::min(img.width, b.x + b.w + margin);
    const int bottom = std::min(img.height, b.y + b.h + margin);
    b = {left, top, right - left, bottom - top};
    if ((2 * b.x + b.w - img.width) % 2 != 0) {
        if (b.x + b.w < img.width)
            ++b.w;
        else {
            --b.x;
            ++b.w;
        }
    }
    if ((2 * b.y + b.h - img.height) % 2 != 0) {
        if (b.y + b.h < img.height)
            ++b.h;
        else {
            --b.y;
            ++b.h;
        }
    }
    return b;
}

void blit(const Frame& f, Image& sheet) {
    const Bounds& t = f.trim;
    for (int y = -kExtrude; y < t.h + kExtrude; ++y) {
        for (int x = -kExtrude; x < t.w + kExtrude; ++x) {
            const int sx = t.x + std::clamp(x, 0, t.w - 1), sy = t.y + std::clamp(y, 0, t.h - 1);
            const std::uint8_t* s = f.image.at(sx, sy);
            std::uint8_t* d = sheet.at(f.x + x, f.y + y);
            std::copy(s, s + 4, d);
        }
    }
}

std::string plist(const std::vector<Frame>& frames, const std::string& texture, int w, int h) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    std::vector<const Frame*> sorted;
    for (const Frame& f : frames) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
    for (const Frame* f : sorted) {
        const Bounds& t = f->trim;
        const int ox = (2 * t.x + t.w - f->image.width) / 2;
        const int oy = -(2 * t.y + t.h - f->image.height) / 2;
        o << "<key>" << f->name << "</key>\n<dict>\n"
          << "<key>frame</key><string>{{" << f->x << "," << f->y << "},{" << t.w << "," << t.h
          << "}}</string>\n"
          << "<key>offset</key><string>{" << ox << "," << oy << "}</string>\n"
          << "<key>rotated</key><false/>\n"
          << "<key>sourceColorRect</key><string>{{" << t.x << "," << t.y << "},{" << t.w << ","
          << t.h << "}}</string>\n"
          << "<key>sourceSize</key><string>{" << f->image.width << "," << f->image.height
          << "}</string>\n</dict>\n";
    }
    o << "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n"
      << "<key>size</key><string>{" << w << "," << h << "}</string>\n"
      << "<key>textureFileName</key><string>" << texture
      << "</string>\n</dict>\n</dict>\n</plist>\n";
    return o.str();
}

bool packSheet(int n, std::vector<Frame>& frames, const fs::path& assets) {
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
        return a.trim.h != b.trim.h ? a.trim.h > b.trim.h : a.trim.w > b.trim.w;
    });
    RectPacker packer(kMaxSheetSide, kMaxSheetSide);
    int usedW = 4, usedH = 4;
    long area = 0;
    for (Frame& f : frames) {
        const auto r = packer.insert(f.trim.w + 2 * kExtrude, f.trim.h + 2 * kExtrude);
        if (!r) {
            std::fprintf(stderr, "tl_pack: sheet t%d is full at %s (%dx%d)\n", n, f.name.c_str(),
                         f.trim.w, f.trim.h);
            return false;
        }
        f.x = r->x + kExtrude;
        f.y = r->y + kExtrude;
        usedW = std::max(usedW, r->x + r->w);
        usedH = std::max(usedH, r->y + r->h);
        area += static_cast<long>(f.trim.w) * f.trim.h;
    }
    const int w = (usedW + 3) / 4 * 4, h = (usedH + 3) / 4 * 4;
    Image sheet(w, h);
    for (const Frame& f : frames) blit(f, sheet);
    const std::string base = "t" + std::to_string(n);
    if (!sheet.save((assets / "textures" / (base + ".png")).string())) return false;
    std::ofstream(assets / "textures" / (base + ".plist")) << plist(frames, base + ".png", w, h);
    std::printf("tl_pack: %s.png %dx%d, %zu frames, %.1f%% filled\n", base.c_str(), w, h,
                frames.size(), 100.0 * area / (static_cast<double>(w) * h));
    return true;
}

// Runs every task, `parallel` at a time (each picture's compression is a second or more of work
// of its own); true when all succeeded.
bool runAll(const std::vector<std::function<bool()>>& tasks, unsigned parallel) {
    std::mutex mutex;
    std::size_t next = 0;
    bool ok = true;
    auto worker = [&] {
        for (;;) {
            std::size_t mine;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                if (next == tasks.size()) return;
                mine = next++;
            }
            const bool done = tasks[mine]();
            const std::lock_guard<std::mutex> lock(mutex);
            ok = ok && done;
        }
    };
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < std::max(1u, parallel); ++i) workers.emplace_back(worker);
    worker();
    for (std::thread& t : workers) t.join();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: tl_pack MANIFEST SVG_DIR CACHE_DIR ASSET_DIR [JOBS]\n");
        return 2;
    }
    const fs::path manifest = argv[1], svgDir = argv[2], cache = argv[3], assets = argv[4];
    const unsigned jobs = argc > 5 ? static_cast<unsigned>(std::stoul(argv[5]))
                                   : std::min(8u, std::thread::hardware_concurrency());
    std::vector<Entry> entries;
    {
        std::ifstream in(manifest);
        if (!in) {
            std::fprintf(stderr, "tl_pack: cannot read %s\n", manifest.c_str());
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            std::istringstream ls(line);
            Entry e;
            ls >> e.kind;
            if (e.kind == "frame") {
                ls >> e.sheet >> e.name >> e.source;
                // An optional margin ends the line.
                if (ls && !(ls >> e.margin)) {
                    e.margin = 0;
                    ls.clear(std::ios::eofbit);
                }
            } else if (e.kind == "texture")
                ls >> e.name >> e.source;
            else if (e.kind == "blur")
                ls >> e.name >> e.source >> e.radius;
            else
                continue;
            if (!ls || (e.kind == "frame" && (e.sheet < 1 || e.sheet > kSheets))) {
                std::fprintf(stderr, "tl_pack: bad manifest line: %s\n", line.c_str());
                return 1;
            }
            entries.push_back(e);
        }
    }
    fs::create_directories(cache);
    fs::create_directories(assets / "textures");

    std::vector<RasterJob> raster;
    for (const Entry& e : entries) {
        if (e.kind == "blur") continue;
        const fs::path svg = svgDir / e.source, png = cache / pngName(e.source);
        if (newer(svg, png)) raster.push_back({svg.string(), png.string()});
    }
    if (!rasterise(raster, jobs)) return 1;
    std::printf("tl_pack: %zu pictures rasterised\n", raster.size());

    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "tl_pack: SDL_image: %s\n", IMG_GetError());
        return 1;
    }
    int status = 0;
    std::map<std::string, fs::path> produced;   // asset path -> cached PNG it came from
    std::vector<std::function<bool()>> writes;  // the textures and blurs to write
    // A new packer may write its files differently: its own build counts as a change.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const auto stale = [&](const fs::path& source, const fs::path& dest) {
        return newer(source, dest) || (!ec && newer(self, dest));
    };
    for (const Entry& e : entries) {
        if (e.kind != "texture") continue;
        const fs::path png = cache / pngName(e.source), dest = assets / e.name;
        produced[e.name] = png;
        if (!stale(png, dest)) continue;
        fs::create_directories(dest.parent_path());
        // Written anew rather than copied: the rasteriser's files are larger and slower to decode.
        writes.push_back([png, dest] {
            Image img;
            return Image::load(png.string(), img) && img.save(dest.string());
        });
    }
    for (const Entry& e : entries) {
        if (e.kind != "blur") continue;
        const auto src = produced.find(e.source);
        if (src == produced.end()) {
            std::fprintf(stderr, "tl_pack: blur source %s is not a texture\n", e.source.c_str());
            return 1;
        }
        const fs::path dest = assets / e.name;
        if (!stale(src->second, dest)) continue;
        writes.push_back([source = src->second, dest, radius = e.radius] {
            Image img;
            return Image::load(source.string(), img) && blurred(img, radius).save(dest.string());
        });
    }
    if (!runAll(writes, jobs)) status = 1;

    bool repack = false;
    for (int n = 1; n <= kSheets; ++n) {
        const fs::path pl = assets / "textures" / ("t" + std::to_string(n) + ".plist");
        // A new packer may pack differently: its own build counts as a change.
        repack = repack || newer(manifest, pl) || (!ec && newer(self, pl));
        for (const Entry& e : entries) {
            if (e.kind == "frame" && newer(cache / pngName(e.source), pl)) repack = true;
        }
    }
    if (repack) {
        std::vector<Frame> sheets[kSheets];
        for (const Entry& e : entries) {
            if (e.kind != "frame") continue;
            Frame f;
            f.name = e.name;
            if (!Image::load((cache / pngName(e.source)).string(), f.image)) return 1;
            f.trim = evenTrim(f.image, e.margin);
            sheets[e.sheet - 1].push_back(std::move(f));
        }
        std::vector<std::function<bool()>> packs;
        for (int n = 1; n <= kSheets; ++n) {
            packs.push_back([n, &sheets, &assets] { return packSheet(n, sheets[n - 1], assets); });
        }
        if (!runAll(packs, jobs)) status = 1;
    } else {
        std::printf("tl_pack: sheets up to date\n");
    }
    IMG_Quit();
    SDL_Quit();
    return status;
}
