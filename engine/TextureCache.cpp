#include "engine/TextureCache.h"

#include <SDL.h>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/render/Image.h"
#include "engine/render/MediaPath.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

TextureCache::~TextureCache() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (loader_.joinable()) {
        loader_.join();
    }
}

std::string TextureCache::keyFor(std::string_view path, std::string* error) const {
    auto resolved = resolveMediaPath(path, error);
    return resolved ? *resolved : std::string();
}

std::shared_ptr<Texture2D> TextureCache::addImage(std::string_view path) {
    std::string error;
    const std::string key = keyFor(path, &error);
    if (key.empty()) {
        logError("TextureCache: " + error);
        return nullptr;
    }
    if (auto found = textures_.find(key); found != textures_.end()) {
        return found->second;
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
        queue_.push_back(std::move(request));
        if (!loader_.joinable()) {
            loader_ = std::thread([this] { loaderLoop(); });
        }
    }
    wake_.notify_one();
}

TextureCache::Result TextureCache::decode(Request request) {
    Result result;
    if (!request.key.empty() && !request.alreadyCached) {
        auto image = Image::loadFile(request.key, &result.error);
        if (image) {
            result.pixels = packForUpload(*image, request.format);
            result.ok = true;
        }
    }
    result.request = std::move(request);
    return result;
}

#ifdef __EMSCRIPTEN__
void TextureCache::decodeNextOnMainLoop() {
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
            if (stopping_) {
                return;
            }
            request = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
        }
        Result result = decode(std::move(request));
        // One posted task per request, posted in the order taken: the main thread runs
        // them in queue order.
        auto shared = std::make_shared<Result>(std::move(result));
        Director::getInstance().performInMainThread(
            [this, shared] { deliver(std::move(*shared)); });
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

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
            defaultFormat_ = result.request.format;
            texture = addImage(key);
            defaultFormat_ = current;
        } else {
            logError("TextureCache: " + result.error);
        }
    }
    if (result.request.callback) {
        result.request.callback(texture.get());
    }
}

void TextureCache::waitForAsyncLoads() {
#ifdef __EMSCRIPTEN__
    while (!queue_.empty()) decodeNextOnMainLoop();
    return;
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::shared_ptr<Texture2D> TextureCache::getTextureForKey(std::string_view path) const {
    const std::string key = keyFor(path, nullptr);
    if (auto found = textures_.find(key); found != textures_.end()) {
        return found->second;
    }
    return nullptr;
}

void TextureCache::removeTexture(const Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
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
    textures_.clear();
}

}  // namespace engine
