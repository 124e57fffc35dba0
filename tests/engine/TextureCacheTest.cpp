#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "support/HeadlessGL.h"
#include "support/TempDir.h"

namespace {

using engine::PixelFormat;
using engine::TextureCache;

std::string writePng(const std::string& name, int size) {
    const auto path = testsupport::tempDir() / name;
    testsupport::makeImage(size, size, [](int x, int) {
        return testsupport::Rgba{x * 10, 100, 200, 255};
    }).savePng(path.string());
    return path.string();
}

class TextureCacheTest : public ::testing::Test {
protected:
    void TearDown() override {
        TextureCache::getInstance().removeAllTextures();
        TextureCache::getInstance().setDefaultPixelFormat(PixelFormat::RGBA8888);
    }
};

TEST_F(TextureCacheTest, AddImageLoadsOnceAndRemoveForgets) {
    TextureCache& cache = TextureCache::getInstance();
    const std::string path = writePng("cache_a.png", 4);
    auto first = cache.addImage(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 4);
    EXPECT_EQ(cache.addImage(path), first);
    EXPECT_EQ(cache.getTextureForKey(path), first);
    cache.removeTextureForKey(path);
    EXPECT_EQ(cache.getTextureForKey(path), nullptr);
    auto again = cache.addImage(path);
    EXPECT_NE(again, first);
    cache.removeTexture(again.get());
    EXPECT_EQ(cache.textureCount(), 0u);
    engine::setLogThreshold(engine::LogLevel::Error);
    EXPECT_EQ(cache.addImage("/nonexistent/missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("../outside.png"), nullptr);  // names may not leave the asset root
    engine::setLogThreshold(engine::LogLevel::Info);
}

// A name asked for again is found without being resolved again, but under another asset root
// the same name is another file: each root's own picture is loaded.
TEST_F(TextureCacheTest, TheSameNameUnderAnotherAssetRootIsAnotherPicture) {
    TextureCache& cache = TextureCache::getInstance();
    const std::filesystem::path before = engine::FileUtils::assetRoot();
    const auto rootA = testsupport::tempDir() / "root_a";
    const auto rootB = testsupport::tempDir() / "root_b";
    for (const auto& [root, size] : {std::pair{rootA, 3}, std::pair{rootB, 5}}) {
        std::filesystem::create_directories(root);
        std::filesystem::copy_file(writePng("named_" + std::to_string(size) + ".png", size),
                                   root / "named.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    engine::FileUtils::setAssetRoot(rootA);
    const auto first = cache.addImage("named.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage("named.png"), first);
    engine::FileUtils::setAssetRoot(rootB);
    const auto second = cache.addImage("named.png");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->width(), 3);
    EXPECT_EQ(second->width(), 5);
    engine::FileUtils::setAssetRoot(rootA);
    EXPECT_EQ(cache.addImage("named.png"), first);
    engine::FileUtils::setAssetRoot(before);
}

// Several images are decoded at once: a small one queued after a big one is done first, and
// must still wait for it, since the launch matches its sheets to textures by arrival order.
TEST_F(TextureCacheTest, ImagesDecodedAtOnceStillArriveInQueueOrder) {
    TextureCache& cache = TextureCache::getInstance();
    std::vector<std::string> paths = {writePng("order_big.png", 1200)};
    for (int i = 0; i < 8; ++i) paths.push_back(writePng("order_" + std::to_string(i) + ".png", 2));
    std::vector<int> widths;
    for (const std::string& path : paths) {
        cache.addImageAsync(path, [&](engine::Texture2D* texture) {
            widths.push_back(texture ? texture->width() : -1);
        });
    }
    cache.waitForAsyncLoads();
    engine::Director::getInstance().mainLoopStep();
    EXPECT_EQ(widths, (std::vector<int>{1200, 2, 2, 2, 2, 2, 2, 2, 2}));
}

// The launch scene's pattern: the default format changes between requests, each image keeps
// the format of its request, and the arrivals come on the main thread in queue order, one for
// every request, a failed one included.
TEST_F(TextureCacheTest, AsyncLoadsArriveInQueueOrderInTheFormatOfTheirQueueTime) {
    TextureCache& cache = TextureCache::getInstance();
    struct Request {
        std::string path;
        PixelFormat format;
    };
    const std::vector<Request> requests = {
        {writePng("async_bg.png", 64), PixelFormat::RGB565},
        {writePng("async_box.png", 8), PixelFormat::RGBA8888},
        {"/nonexistent/async_missing.png", PixelFormat::RGBA4444},
        {writePng("async_sheet.png", 16), PixelFormat::RGBA4444},
        {writePng("async_bg.png", 64), PixelFormat::RGBA4444},  // already queued once
    };
    std::vector<std::pair<std::size_t, engine::Texture2D*>> arrivals;
    std::vector<std::thread::id> threads;
    engine::setLogThreshold(engine::LogLevel::Error);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        cache.setDefaultPixelFormat(requests[i].format);
        cache.addImageAsync(requests[i].path, [&, i](engine::Texture2D* texture) {
            arrivals.emplace_back(i, texture);
            threads.push_back(std::this_thread::get_id());
        });
    }
    cache.setDefaultPixelFormat(PixelFormat::RGBA8888);  // later changes do not matter
    cache.waitForAsyncLoads();
    EXPECT_TRUE(arrivals.empty()) << "completions wait for the main thread's frame";
    EXPECT_EQ(cache.pendingAsyncCount(), requests.size());
    engine::Director::getInstance().mainLoopStep();
    engine::setLogThreshold(engine::LogLevel::Info);

    ASSERT_EQ(arrivals.size(), requests.size());
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        EXPECT_EQ(arrivals[i].first, i);
        EXPECT_EQ(threads[i], std::this_thread::get_id());
    }
    EXPECT_EQ(cache.pendingAsyncCount(), 0u);
    EXPECT_EQ(arrivals[2].second, nullptr);
    EXPECT_EQ(arrivals[0].second->pixelFormat(), PixelFormat::RGB565);
    EXPECT_EQ(arrivals[1].second->pixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(arrivals[3].second->pixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(arrivals[3].second->width(), 16);
    // The second request of the same image gets the cached texture.
    EXPECT_EQ(arrivals[4].second, arrivals[0].second);
    EXPECT_EQ(cache.getTextureForKey(requests[0].path).get(), arrivals[0].second);
}

// A prefetched image is taken by the load that follows only in the format it was packed in;
// asked for in another one, it is decoded again in that one.
TEST_F(TextureCacheTest, APrefetchedImageIsTakenOnlyInItsOwnFormat) {
    TextureCache& cache = TextureCache::getInstance();
    const std::string path = writePng("prefetched.png", 32);
    for (const PixelFormat asked : {PixelFormat::RGB565, PixelFormat::RGBA4444}) {
        cache.removeAllTextures();
        cache.prefetch(path, PixelFormat::RGB565);
        cache.setDefaultPixelFormat(asked);
        auto texture = cache.addImage(path);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->pixelFormat(), asked);
        EXPECT_EQ(texture->width(), 32);
    }
}

TEST_F(TextureCacheTest, TexturesAreUsableWithoutAnyGLContext) {
    // Logic-only runs build sprites from cached textures and never draw them.
    auto texture = TextureCache::getInstance().addImage(writePng("nogl.png", 4));
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isUploaded());
    EXPECT_EQ(texture->height(), 4);
}

}  // namespace
