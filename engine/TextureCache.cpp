#include "engine/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <system_error>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SharedLibraryState.h"
#include "engine/render/Image.h"
#include "engine/render/MediaPath.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

TextureCache::~TextureCache() {
    {
        // The flag is set under the lock so that a loader cannot miss it between testing its
        // condition and going to sleep. Requests still queued are dropped without their callbacks
        // being run.
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // Joined after the lock is released: a loader needs the mutex to wake up or store its result,
    // so joining while holding it would never end.
    for (std::thread& loader : loaders_) {
        loader.join();
    }
}

std::string TextureCache::keyFor(std::string_view path, std::string* error) const {
    auto resolved = resolveMediaPath(path, error);
    // An empty key stands for a path that could not be resolved; callers test for it and never
    // store a texture under it.
    return resolved ? *resolved : std::string();
}

std::shared_ptr<Texture2D> TextureCache::addImage(std::string_view path) {
    // A name asked for before finds its texture without being resolved again (a sprite whose
    // picture is swapped by name at every swipe): no path is built, nothing allocated.
    if (resolvedRoot_ == FileUtils::assetRoot()) {
        if (const auto name = resolvedNames_.find(path); name != resolvedNames_.end()) {
            if (const auto found = textures_.find(name->second); found != textures_.end()) {
                return found->second;
            }
        }
    } else {
        resolvedNames_.clear();
        resolvedRoot_ = FileUtils::assetRoot();
    }
    std::string error;
    const std::string key = keyFor(path, &error);
    if (key.empty()) {
        logError("TextureCache: " + error);
        return nullptr;
    }
    resolvedNames_.emplace(std::string(path), key);
    if (auto found = textures_.find(key); found != textures_.end()) {
        return found->second;
    }
    if (std::optional<Result> prefetched = takePrefetched(key)) {
        if (prefetched->ok && prefetched->request.format == defaultFormat_) {
            auto texture = Texture2D::create(std::move(prefetched->pixels));
            textures_.emplace(key, texture);
            return texture;
        }
    }
    auto image = Image::loadFile(key, &error);
    if (!image) {
        logError("TextureCache: " + error);
        return nullptr;
    }
    auto texture = Texture2D::create(*image, defaultFormat_);
    textures_.emplace(key, texture);
    return texture;
}

void TextureCache::addImageAsync(std::string_view path, Callback callback) {
    Request request;
    std::string error;
    request.key = keyFor(path, &error);
    request.name = std::string(path);
    // The name is known now: a later addImage of it (a picture swapped in by name) finds the
    // texture without resolving the name again.
    if (!request.key.empty()) {
        if (resolvedRoot_ != FileUtils::assetRoot()) {
            resolvedNames_.clear();
            resolvedRoot_ = FileUtils::assetRoot();
        }
        resolvedNames_.emplace(request.name, request.key);
    }
    request.format = defaultFormat_;
    request.alreadyCached = !request.key.empty() && textures_.count(request.key) != 0;
    request.callback = std::move(callback);
    if (request.key.empty()) {
        logError("TextureCache: " + error);
    }
    ++pending_;
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: one image is decoded per frame on the main loop, in
    // queue order, so frames go on while the queue drains.
    queue_.push_back(std::move(request));
    if (queue_.size() == 1)
        Director::getInstance().performInMainThread([this] { decodeNextOnMainLoop(); });
    return;
#endif
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        request.sequence = nextSequence_++;
        if (startLoaders()) {
            queue_.push_back(std::move(request));
            wake_.notify_one();
            return;
        }
        // No loader thread: decoded now, completed in the next frame like the others.
        const std::uint64_t sequence = request.sequence;
        done_.emplace(sequence, decode(std::move(request)));
        postInOrder();
    }
}

void TextureCache::prefetch(std::string_view path, PixelFormat format) {
#ifdef __EMSCRIPTEN__
    // No threads: decoding it now would only move the same wait earlier.
    return;
#endif
    Request request;
    request.key = keyFor(path, nullptr);
    if (request.key.empty() || textures_.count(request.key) != 0) return;
    request.name = std::string(path);
    request.format = format;
    // Marks the result for prefetched_. It gets no sequence number, since postInOrder would wait
    // forever for a number that never reaches done_.
    request.prefetch = true;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (prefetched_.count(request.key) != 0 || !startLoaders()) return;
    // The empty entry means decoding is under way: it stops a second prefetch of the same image
    // and tells takePrefetched to wait. It must exist before a loader can pick up the request,
    // which the lock ensures.
    prefetched_.emplace(request.key, std::nullopt);
    // Placed at the front, ahead of the asynchronous loads, because addImage may soon be blocked
    // waiting for it.
    queue_.push_front(std::move(request));
    wake_.notify_one();
}

std::optional<TextureCache::Result> TextureCache::takePrefetched(const std::string& key) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto found = prefetched_.find(key);
    if (found == prefetched_.end()) return std::nullopt;
    // The wait releases the mutex, which the loader needs to fill in the entry.
    idle_.wait(lock, [&] { return found->second.has_value(); });
    std::optional<Result> result = std::move(found->second);
    // Each prefetched result is handed out once; afterwards the texture table is what remembers
    // the image.
    prefetched_.erase(found);
    return result;
}

bool TextureCache::startLoaders() {
    // Callers hold the mutex, so the threads are started only once, and new loaders cannot take
    // work until the caller lets go.
    if (!loaders_.empty()) return true;
    if (noThreads_) return false;
    // The image library sets up its decoders on first use, which is not safe to race: done
    // here, once, before any loader runs.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    Image::holdDecoderFormats();
    settleSharedLibraryState();
    // A few decoders: the launch's images are independent, and the main thread still needs
    // its own core for the frames meanwhile.
    const unsigned cores = std::thread::hardware_concurrency();
    // One core is left free, within limits of one and four loaders: 8 cores give 4, 3 give 2, and
    // 1 or an unknown count (0) gives 1.
    const unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
    for (unsigned i = 0; i < count; ++i) {
        try {
            loaders_.emplace_back([this] { loaderLoop(); });
        } catch (const std::system_error&) {
            // Loaders already started are kept. Only when none could be started is noThreads_ set,
            // and later calls then do not try again.
            break;
        }
    }
    noThreads_ = loaders_.empty();
    return !noThreads_;
}

TextureCache::Result TextureCache::decode(Request request) {
    Result result;
    // Unresolved and already cached requests pass through with ok false, so they keep their place
    // in the delivery order without reading a file.
    if (!request.key.empty() && !request.alreadyCached) {
        auto image = Image::loadFile(request.key, &result.error);
        if (image) {
            result.pixels = packForUpload(*image, request.format);
            result.ok = true;
        }
    }
    // Moved last, as the key and format are still needed above.
    result.request = std::move(request);
    return result;
}

void TextureCache::postInOrder() {
    // The caller must hold the mutex. While holding, finished results simply collect in done_.
    if (holding_) return;
    // Stops at the first gap: with nextToPost_ at 5 and results 6 and 7 finished, nothing is
    // posted; once 5 arrives, all three go out in order.
    for (auto next = done_.find(nextToPost_); next != done_.end(); next = done_.find(nextToPost_)) {
        // One posted task per request, posted in queue order: the main thread runs them in
        // that order.
        auto shared = std::make_shared<Result>(std::move(next->second));
        done_.erase(next);
        ++nextToPost_;
        Director::getInstance().performInMainThread(
            [this, shared] { deliver(std::move(*shared)); });
    }
}

#ifdef __EMSCRIPTEN__
void TextureCache::decodeNextOnMainLoop() {
    // The queue may already be empty if waitForAsyncLoads drained it after this task was posted.
    if (queue_.empty()) return;
    Request request = std::move(queue_.front());
    queue_.pop_front();
    deliver(decode(std::move(request)));
    if (!queue_.empty())
        Director::getInstance().performInMainThread([this] { decodeNextOnMainLoop(); });
}
#endif

void TextureCache::loaderLoop() {
    // SDL keeps per-thread data (its error text) that only its own threads release.
    struct ReleaseSdlThreadData {
        ~ReleaseSdlThreadData() { SDL_TLSCleanup(); }
    } releaseOnExit;
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping takes precedence over any work left in the queue.
            if (stopping_) {
                return;
            }
            request = std::move(queue_.front());
            queue_.pop_front();
            // Raised in the same locked section that empties the queue, so a waiting thread never
            // sees an empty queue and no busy loader while an image is still in hand.
            ++busy_;
        }
        const std::uint64_t sequence = request.sequence;
        const bool prefetch = request.prefetch;
        // Decoding runs without the lock, so the other loaders and the main thread can go on
        // meanwhile.
        Result result = decode(std::move(request));
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (prefetch) {
                const std::string key = result.request.key;
                prefetched_[key] = std::move(result);
            } else {
                done_.emplace(sequence, std::move(result));
                postInOrder();
            }
            // Lowered only after the result is stored, so whoever sees zero also finds the result
            // in place.
            --busy_;
        }
        // Wakes every waiter, since they wait for different conditions and a single wake-up could
        // go to one whose condition does not hold yet.
        idle_.notify_all();
    }
}

// Runs on the main thread, where the texture table may be changed and textures are created from
// the decoded pixels.
void TextureCache::deliver(Result result) {
    if (pending_ > 0) {
        --pending_;
    }
    std::shared_ptr<Texture2D> texture;
    const std::string& key = result.request.key;
    if (!key.empty()) {
        if (auto found = textures_.find(key); found != textures_.end()) {
            // Loaded meanwhile (or cached when queued): the cached texture wins.
            texture = found->second;
        } else if (result.ok) {
            texture = Texture2D::create(std::move(result.pixels));
            textures_.emplace(key, texture);
        } else if (result.request.alreadyCached) {
            // Removed from the cache after it was queued: load it again now, in the format
            // of the request.
            const PixelFormat current = defaultFormat_;
            // addImage loads in the default format, so the request's format takes its place for
            // this one call and is then restored.
            defaultFormat_ = result.request.format;
            texture = addImage(key);
            defaultFormat_ = current;
        } else {
            logError("TextureCache: " + result.error);
        }
    }
    if (result.request.callback) {
        // The callback receives null on failure. The local pointer keeps the texture alive for the
        // call, even if the callback removes it from the cache.
        result.request.callback(texture.get());
    }
}

void TextureCache::holdCompletions() {
    // The browser build decodes on the main loop itself, one image a frame: its arrivals keep
    // to their frames without a hold.
#ifndef __EMSCRIPTEN__
    const std::lock_guard<std::mutex> lock(mutex_);
    // Decoding continues during the hold; only the posting of results stops, until stopHolding or
    // waitForAsyncLoads ends it.
    holding_ = true;
#endif
}

void TextureCache::stopHolding() {
    const std::lock_guard<std::mutex> lock(mutex_);
    holding_ = false;
    postInOrder();
}

void TextureCache::waitForAsyncLoads() {
#ifdef __EMSCRIPTEN__
    while (!queue_.empty()) decodeNextOnMainLoop();
    return;
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    // The hold must end first, or done_ would never empty and the wait below would not return.
    holding_ = false;
    postInOrder();
    // On return the results have been posted but not necessarily delivered: callbacks run when the
    // main thread gets to its tasks.
    idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0 && done_.empty(); });
}

void TextureCache::waitForDecoding() {
#ifdef __EMSCRIPTEN__
    waitForAsyncLoads();
    return;
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    // Leaves done_ out of the condition, so it can return during a hold with finished results
    // still waiting to be posted.
    idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

std::shared_ptr<Texture2D> TextureCache::getTextureForKey(std::string_view path) const {
    // Only looks the image up, never loads it; an unresolved path gives the empty key, which no
    // texture is stored under.
    const std::string key = keyFor(path, nullptr);
    if (auto found = textures_.find(key); found != textures_.end()) {
        return found->second;
    }
    return nullptr;
}

void TextureCache::removeTexture(const Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            // Drops the cache's share only: sprites and frames that hold the texture keep it.
            // Returning at once avoids stepping an iterator that was just erased.
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(std::string_view path) {
    const std::string key = keyFor(path, nullptr);
    if (auto found = textures_.find(key); found != textures_.end()) {
        textures_.erase(found);
    }
}

void TextureCache::removeAllTextures() {
    // Requests queued while their image was cached still succeed, because deliver loads the image
    // again.
    textures_.clear();
}

}  // namespace engine
