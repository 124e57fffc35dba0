#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/render/PixelFormat.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The textures loaded from image files, by their resolved path. Images are decoded either at
// once (addImage) or on loader threads (addImageAsync) whose completions run on the main
// thread, in the order the images were queued, through the director's main-thread queue:
// the loaders decode several images at once (they are independent), and a finished image
// waits for those queued before it. Each texture is packed in the pixel format that was the
// default when it was requested. Where no thread can be started, an asynchronous request is
// decoded when it is made and completes in the next frame all the same.
class TextureCache {
public:
    // Receives the texture, or null when the image could not be loaded (one call per request,
    // failures included, so that a loader counting arrivals always reaches its total).
    using Callback = std::function<void(Texture2D* texture)>;

    static TextureCache& getInstance();

    // Loads (or finds) the texture of an image file; null, with the reason logged, on failure.
    std::shared_ptr<Texture2D> addImage(std::string_view path);
    // Queues an image; the callback runs on the main thread once it is decoded.
    void addImageAsync(std::string_view path, Callback callback);
    // Starts decoding an image on a loader, ahead of everything queued, for an addImage of it in
    // this format that is sure to follow: that call then takes the decoded pixels, waiting for
    // them if need be, instead of decoding on the main thread. For what the first frame shows,
    // asked for while the host makes its view. Without loader threads it does nothing.
    void prefetch(std::string_view path, PixelFormat format);
    std::shared_ptr<Texture2D> getTextureForKey(std::string_view path) const;

    // Forget a texture; nodes that still show it keep it alive until they let go.
    void removeTexture(const Texture2D* texture);
    void removeTextureForKey(std::string_view path);
    void removeAllTextures();
    std::size_t textureCount() const { return textures_.size(); }

    // The format new textures are packed in; a queued request keeps the one it was queued with.
    void setDefaultPixelFormat(PixelFormat format) { defaultFormat_ = format; }
    PixelFormat getDefaultPixelFormat() const { return defaultFormat_; }

    // Keeps every completion not yet handed to the main thread queue, and every one from now
    // on, out of it until waitForAsyncLoads() or stopHolding(). On the driven clock frames do
    // not wait for the wall clock: a batch held so arrives in one chosen frame, the one after
    // the wait, whether its decoding ended long before or only during the wait.
    void holdCompletions();
    // Hands what was held on, in queue order, and what finishes from now on, as it finishes.
    void stopHolding();

    // Ends a hold and blocks until the loaders have decoded everything queued so far and handed
    // it to the main thread queue (the completions themselves still run in the next frame).
    void waitForAsyncLoads();
    // Blocks until the loaders have decoded everything queued so far; a hold stays on.
    void waitForDecoding();
    // Requests queued whose completion has not run yet.
    std::size_t pendingAsyncCount() const { return pending_; }

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    struct Request {
        std::uint64_t sequence = 0;  // place in the queue, from 0
        std::string key;             // resolved path; empty when the name was refused
        std::string name;            // the name as asked, for messages
        PixelFormat format;          // the default format when it was queued
        bool alreadyCached = false;  // found in the cache when queued: nothing to decode
        bool prefetch = false;       // for a later addImage, outside the queue order
        Callback callback;           // the caller's completion
    };
    struct Result {
        Request request;       // what was asked
        TexturePixels pixels;  // decoded and packed; empty on failure
        bool ok = false;       // pixels hold the image
        std::string error;     // why not
    };

    TextureCache() = default;
    ~TextureCache();
    // Starts the loader threads if none run yet; false when none can be started.
    bool startLoaders();
    void loaderLoop();
    // Decodes and packs what a request asks for (any thread).
    static Result decode(Request request);
    // Hands the finished results to the main thread, in queue order: every one whose
    // predecessors have all been handed over. The caller holds mutex_.
    void postInOrder();
#ifdef __EMSCRIPTEN__
    void decodeNextOnMainLoop();  // the browser build's loader: one request per frame
#endif
    void deliver(Result result);
    // The prefetched result for a resolved path, once decoded; nothing when none was asked for.
    std::optional<Result> takePrefetched(const std::string& key);
    std::string keyFor(std::string_view path, std::string* error) const;

    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;  // by resolved path
    std::map<std::string, std::string, std::less<>> resolvedNames_;  // names as asked: their key
    std::filesystem::path resolvedRoot_;  // the asset root resolvedNames_ were resolved under
    PixelFormat defaultFormat_ = PixelFormat::RGBA8888;  // for requests from now on
    std::size_t pending_ = 0;  // queued, completion not yet run (main thread only)

    std::mutex mutex_;                      // guards everything below
    std::condition_variable wake_;          // the loaders wait on it for work
    std::condition_variable idle_;          // waitForAsyncLoads waits on it
    std::deque<Request> queue_;             // requests no loader has taken
    std::map<std::uint64_t, Result> done_;  // decoded, waiting for an earlier one
    // Prefetched images by resolved path: empty while a loader still decodes one.
    std::map<std::string, std::optional<Result>, std::less<>> prefetched_;
    std::uint64_t nextSequence_ = 0;    // given to the next request
    std::uint64_t nextToPost_ = 0;      // the request whose result goes out next
    int busy_ = 0;                      // loaders decoding one
    bool stopping_ = false;             // the cache is being destroyed
    bool noThreads_ = false;            // no loader could be started: decode in place
    bool holding_ = false;              // finished results stay in done_ (holdCompletions)
    std::vector<std::thread> loaders_;  // started with the first asynchronous request
};

}  // namespace engine
