// The loader thread's cost of turning a decoded image into upload bytes, for the launch's
// largest images: a 1536 x 2048 background in RGB 565 and a 2048 x 2048 sheet in RGBA 4444,
// both soft art (a gradient under a little grain), and, for comparison, that sheet in 8888.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace {

engine::Image softArt(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = static_cast<int>((noise >> 16) % 3) - 1;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(200 + x * 40 / width + grain);
            p[1] = static_cast<std::uint8_t>(150 + y * 50 / height + grain);
            p[2] = static_cast<std::uint8_t>(120 + (x + y) * 30 / (width + height));
            p[3] = static_cast<std::uint8_t>(255 - y * 60 / height);
        }
    }
    return engine::Image(width, height, std::move(rgba), false);
}

void BM_PackBackground565(benchmark::State& state) {
    const engine::Image image = softArt(1536, 2048);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::packForUpload(image, engine::PixelFormat::RGB565));
    }
}
BENCHMARK(BM_PackBackground565)->Unit(benchmark::kMillisecond);

void BM_PackSheet4444(benchmark::State& state) {
    const engine::Image image = softArt(2048, 2048);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::packForUpload(image, engine::PixelFormat::RGBA4444));
    }
}
BENCHMARK(BM_PackSheet4444)->Unit(benchmark::kMillisecond);

void BM_PackSheet8888(benchmark::State& state) {
    const engine::Image image = softArt(2048, 2048);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::packForUpload(image, engine::PixelFormat::RGBA8888));
    }
}
BENCHMARK(BM_PackSheet8888)->Unit(benchmark::kMillisecond);

}  // namespace
