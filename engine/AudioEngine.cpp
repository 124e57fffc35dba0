#include "engine/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/MediaPath.h"

namespace engine {

namespace {

constexpr int kChannels = 32;
constexpr int kFrequency = 44100;
constexpr int kMusicSlot = kChannels;  // slot index of the music track in the tables below

bool isMusicFile(std::string_view path) {
    auto endsWith = [&](std::string_view suffix) {
        if (path.size() < suffix.size()) return false;
        const std::string_view tail = path.substr(path.size() - suffix.size());
        return std::equal(
            tail.begin(), tail.end(), suffix.begin(),
            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    return endsWith(".mp3") || endsWith(".ogg");
}

// One sound that was started and has not ended: main-thread bookkeeping.
struct Playing {
    std::shared_ptr<const std::string> file;  // as resolved, shared with the name table
    int slot = -1;                            // mixer channel, or kMusicSlot
    bool loop = false;                        // plays again at its end
    bool paused = false;                      // held by pause()
    float volume = 1.0f;                      // 0..1
    Uint32 startTicks = 0;                    // when the current pass began
    Uint32 lengthMs = 0;                      // one pass of an effect, 0 when unknown
    AudioEngine::FinishCallback callback;     // the caller's finish notification
};

// Everything the audio thread may touch is atomic or behind its own small lock: the mixer's
// callbacks run with the device locked, so they must never wait for a lock that a main-thread
// call holds while it calls into the mixer.
std::atomic<bool> quietDrops{false};     // drops are counted, not warned about
std::atomic<int> droppedEffectCount{0};  // effects not played for want of a channel

struct AudioState {
    std::atomic<int> slotIds[kChannels + 1];  // id playing in each slot, kInvalidId if none
    std::atomic<bool> slotPaused[kChannels + 1];
    std::mutex silenceMutex;          // with silence, for waitUntilSilent
    std::condition_variable silence;  // notified when a slot empties

    std::mutex cacheMutex;  // guards chunks (preload may run elsewhere)
    std::map<std::string, Mix_Chunk*, std::less<>> chunks;  // decoded effects by path

    bool open = false;               // device open
    bool failed = false;             // opening failed once: stay silent
    Mix_Music* music = nullptr;      // the current track
    std::map<int, Playing> playing;  // by id
    int nextId = 0;                  // last id handed out

    // Every sound is started by name many times: each name is resolved once per asset root (at
    // its preload, when it has one), and the nodes of ended sounds are kept for the next ones, so
    // playing an effect allocates nothing.
    std::mutex resolvedMutex;  // guards the two below: preload runs on the loading thread
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> resolved;
    std::string resolvedRoot;  // the asset root the names in `resolved` were resolved against
    std::vector<std::map<int, Playing>::node_type> spareNodes;  // of ended sounds, for reuse

    AudioState() {
        // A node for every slot's sound and for each slot's one before it, whose finish may still
        // be on its way: made now, so that the first sounds of a run find them too.
        constexpr int kNodes = 2 * (kChannels + 1);
        spareNodes.reserve(kNodes);
        std::map<int, Playing> made;
        for (int i = 0; i < kNodes; ++i) made.emplace(i, Playing{});
        while (!made.empty()) spareNodes.push_back(made.extract(made.begin()));
        for (auto& id : slotIds) id = AudioEngine::kInvalidId;
        for (auto& p : slotPaused) p = false;
    }
    // A process that ends without AudioEngine::end() must not leave the audio thread calling
    // into this state while it is torn down.
    ~AudioState() {
        if (open) {
            Mix_ChannelFinished(nullptr);
            Mix_HookMusicFinished(nullptr);
        }
    }
};

AudioState& state() {
    static AudioState instance;
    return instance;
}

void deliverFinish(int id);

// Audio thread: a slot ran dry. Claims the id (so a stop racing with it reports nothing) and
// hands the rest to the main thread.
void slotFinished(int slot) {
    AudioState& s = state();
    {
        // Emptying the slot and queueing its finish happen under the silence lock, so whoever
        // waits for silence finds the finish already queued for the main thread.
        const std::lock_guard<std::mutex> lock(s.silenceMutex);
        const int id = s.slotIds[slot].exchange(AudioEngine::kInvalidId);
        s.slotPaused[slot] = false;
        if (id != AudioEngine::kInvalidId) {
            Director::getInstance().performInMainThread([id] { deliverFinish(id); });
        }
    }
    s.silence.notify_all();
}

void onChannelFinished(int channel) {
    if (channel >= 0 && channel < kChannels) {
        slotFinished(channel);
    }
}

void onMusicFinished() {
    slotFinished(kMusicSlot);
}

Mix_Chunk* chunkFor(const std::string& path) {
    AudioState& s = state();
    {
        const std::lock_guard<std::mutex> lock(s.cacheMutex);
        if (auto found = s.chunks.find(path); found != s.chunks.end()) {
            return found->second;
        }
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        logError("AudioEngine: cannot load '" + path + "': " + Mix_GetError());
        return nullptr;
    }
    const std::lock_guard<std::mutex> lock(s.cacheMutex);
    auto [it, inserted] = s.chunks.emplace(path, chunk);
    if (!inserted) {
        Mix_FreeChunk(chunk);  // another thread decoded it meanwhile
    }
    return it->second;
}

Uint32 chunkLengthMs(const Mix_Chunk* chunk) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (chunk == nullptr || Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency == 0) {
        return 0;
    }
    const Uint32 bytesPerFrame = static_cast<Uint32>((SDL_AUDIO_BITSIZE(format) / 8) * channels);
    return bytesPerFrame == 0 ? 0
                              : static_cast<Uint32>(1000ull * chunk->alen / bytesPerFrame /
                                                    static_cast<Uint32>(frequency));
}

int mixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

bool startSlot(int id, Playing& p) {
    AudioState& s = state();
    s.slotPaused[p.slot] = false;
    s.slotIds[p.slot] = id;
    p.startTicks = SDL_GetTicks();
    if (p.slot == kMusicSlot) {
        Mix_VolumeMusic(mixVolume(p.volume));
        if (Mix_PlayMusic(s.music, p.loop ? -1 : 0) != 0) {
            s.slotIds[p.slot] = AudioEngine::kInvalidId;
            logError("AudioEngine: cannot play '" + *p.file + "': " + Mix_GetError());
            return false;
        }
        return true;
    }
    Mix_Chunk* chunk = chunkFor(*p.file);
    Mix_Volume(p.slot, mixVolume(p.volume));
    if (chunk == nullptr || Mix_PlayChannel(p.slot, chunk, p.loop ? -1 : 0) < 0) {
        s.slotIds[p.slot] = AudioEngine::kInvalidId;
        return false;
    }
    p.lengthMs = chunkLengthMs(chunk);
    return true;
}

// Ends the bookkeeping of a sound; its node is kept for the next one.
std::map<int, Playing>::iterator forget(std::map<int, Playing>::iterator it) {
    AudioState& s = state();
    auto next = std::next(it);
    auto node = s.playing.extract(it);
    node.mapped() = Playing{};
    s.spareNodes.push_back(std::move(node));
    return next;
}

void deliverFinish(int id) {
    AudioState& s = state();
    auto found = s.playing.find(id);
    if (found == s.playing.end()) {
        return;
    }
    Playing& p = found->second;
    // Looping was switched on after a single pass began: go round again.
    if (p.loop && s.slotIds[p.slot] == AudioEngine::kInvalidId && startSlot(id, p)) {
        return;
    }
    AudioEngine::FinishCallback callback = std::move(p.callback);
    const std::shared_ptr<const std::string> file = p.file;
    forget(found);
    if (callback) {
        callback(id, *file);
    }
}

int freeChannel() {
    AudioState& s = state();
    for (int channel = 0; channel < kChannels; ++channel) {
        if (s.slotIds[channel] == AudioEngine::kInvalidId && Mix_Playing(channel) == 0) {
            return channel;
        }
    }
    return -1;
}

// The resolved paths, emptied when the asset root has changed since; the caller holds
// resolvedMutex.
std::map<std::string, std::shared_ptr<const std::string>, std::less<>>& resolvedNames() {
    AudioState& s = state();
    if (s.resolvedRoot != FileUtils::assetRoot().native()) {
        s.resolved.clear();
        s.resolvedRoot = FileUtils::assetRoot().native();
    }
    return s.resolved;
}

// Remembers what a name was resolved to, for the plays to come.
std::shared_ptr<const std::string> rememberPath(std::string_view file, std::string path) {
    const std::lock_guard<std::mutex> lock(state().resolvedMutex);
    auto& names = resolvedNames();
    if (auto found = names.find(file); found != names.end()) {
        return found->second;
    }
    auto shared = std::make_shared<const std::string>(std::move(path));
    names.emplace(std::string(file), shared);
    return shared;
}

// The path a sound's name stands for, resolved once per asset root.
std::shared_ptr<const std::string> resolvedPath(std::string_view file, std::string* error) {
    {
        const std::lock_guard<std::mutex> lock(state().resolvedMutex);
        auto& names = resolvedNames();
        if (auto found = names.find(file); found != names.end()) {
            return found->second;
        }
    }
    auto path = resolveMediaPath(file, error);
    if (!path) {
        return nullptr;
    }
    return rememberPath(file, std::move(*path));
}

Playing* find(int id) {
    auto& playing = state().playing;
    auto found = playing.find(id);
    return found != playing.end() ? &found->second : nullptr;
}

// Ends a slot's sound without a finish notification.
void silenceSlot(int slot) {
    AudioState& s = state();
    s.slotIds[slot] = AudioEngine::kInvalidId;
    s.slotPaused[slot] = false;
    if (slot == kMusicSlot) {
        Mix_HaltMusic();
    } else {
        Mix_HaltChannel(slot);
    }
    s.silence.notify_all();
}

}  // namespace

bool AudioEngine::lazyInit() {
    AudioState& s = state();
    if (s.open) {
        return true;
    }
    if (s.failed) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("AudioEngine: no audio: ") + SDL_GetError());
        s.failed = true;
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        logWarning(std::string("AudioEngine: cannot open the audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.failed = true;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(onChannelFinished);
    Mix_HookMusicFinished(onMusicFinished);
    s.open = true;
    return true;
}

void AudioEngine::releaseThreadState() {
    SDL_TLSCleanup();
}

bool AudioEngine::preload(std::string_view file) {
    std::string error;
    auto path = resolveMediaPath(file, &error);
    if (!path) {
        logError("AudioEngine: " + error);
        return false;
    }
    rememberPath(file, *path);
    if (!lazyInit()) {
        return false;
    }
    if (isMusicFile(*path)) {
        SDL_RWops* rw = SDL_RWFromFile(path->c_str(), "rb");
        if (rw == nullptr) {
            logError("AudioEngine: cannot open '" + *path + "': " + SDL_GetError());
            return false;
        }
        SDL_RWclose(rw);
        return true;
    }
    return chunkFor(*path) != nullptr;
}

void AudioEngine::uncache(std::string_view file) {
    auto path = resolveMediaPath(file, nullptr);
    if (!path) {
        return;
    }
    AudioState& s = state();
    Mix_Chunk* chunk = nullptr;
    {
        const std::lock_guard<std::mutex> lock(s.cacheMutex);
        if (auto found = s.chunks.find(*path); found != s.chunks.end()) {
            chunk = found->second;
            s.chunks.erase(found);
        }
    }
    if (chunk == nullptr) {
        return;
    }
    // Sounds still playing the chunk end first (silently), then it can go.
    for (auto it = s.playing.begin(); it != s.playing.end();) {
        if (*it->second.file == *path && it->second.slot != kMusicSlot) {
            silenceSlot(it->second.slot);
            it = forget(it);
        } else {
            ++it;
        }
    }
    Mix_FreeChunk(chunk);
}

void AudioEngine::uncacheAll() {
    AudioState& s = state();
    stopAll();
    std::map<std::string, Mix_Chunk*, std::less<>> chunks;
    {
        const std::lock_guard<std::mutex> lock(s.cacheMutex);
        chunks.swap(s.chunks);
    }
    for (auto& [path, chunk] : chunks) {
        Mix_FreeChunk(chunk);
    }
}

int AudioEngine::play(std::string_view file, bool loop, float volume) {
    std::string error;
    auto path = resolvedPath(file, &error);
    if (!path) {
        logError("AudioEngine: " + error);
        return kInvalidId;
    }
    if (!lazyInit()) {
        return kInvalidId;
    }
    AudioState& s = state();
    Playing p;
    p.file = path;
    p.loop = loop;
    p.volume = std::clamp(volume, 0.0f, 1.0f);
    if (isMusicFile(*path)) {
        // One track at a time: the old one ends without a finish notification.
        for (auto it = s.playing.begin(); it != s.playing.end(); ++it) {
            if (it->second.slot == kMusicSlot) {
                silenceSlot(kMusicSlot);
                forget(it);
                break;
            }
        }
        if (s.music != nullptr) {
            Mix_FreeMusic(s.music);
            s.music = nullptr;
        }
        s.music = Mix_LoadMUS(path->c_str());
        if (s.music == nullptr) {
            logError("AudioEngine: cannot load '" + *path + "': " + Mix_GetError());
            return kInvalidId;
        }
        p.slot = kMusicSlot;
    } else {
        p.slot = freeChannel();
        if (p.slot < 0) {
            ++droppedEffectCount;
            if (!quietDrops) {
                logWarning("AudioEngine: every channel is busy; '" + *path + "' not played");
            }
            return kInvalidId;
        }
    }
    const int id = ++s.nextId;
    if (!startSlot(id, p)) {
        return kInvalidId;
    }
    if (s.spareNodes.empty()) {
        s.playing.emplace(id, std::move(p));
    } else {
        auto node = std::move(s.spareNodes.back());
        s.spareNodes.pop_back();
        node.key() = id;
        node.mapped() = std::move(p);
        s.playing.insert(std::move(node));
    }
    return id;
}

void AudioEngine::setQuietDrops(bool quiet) {
    quietDrops = quiet;
}

int AudioEngine::droppedEffects() {
    return droppedEffectCount;
}

void AudioEngine::stop(int id) {
    Playing* p = find(id);
    if (p == nullptr) {
        return;
    }
    silenceSlot(p->slot);
    forget(state().playing.find(id));
}

void AudioEngine::pause(int id) {
    Playing* p = find(id);
    if (p == nullptr || p->paused) {
        return;
    }
    p->paused = true;
    state().slotPaused[p->slot] = true;
    if (p->slot == kMusicSlot) {
        Mix_PauseMusic();
    } else {
        Mix_Pause(p->slot);
    }
    state().silence.notify_all();
}

void AudioEngine::resume(int id) {
    Playing* p = find(id);
    if (p == nullptr || !p->paused) {
        return;
    }
    p->paused = false;
    state().slotPaused[p->slot] = false;
    if (p->slot == kMusicSlot) {
        Mix_ResumeMusic();
    } else {
        Mix_Resume(p->slot);
    }
}

void AudioEngine::setLoop(int id, bool loop) {
    Playing* p = find(id);
    if (p == nullptr || p->loop == loop) {
        return;
    }
    p->loop = loop;
    if (loop) {
        return;  // a single pass goes round again when it ends (deliverFinish)
    }
    if (p->slot == kMusicSlot) {
        // The mixer fixes a track's loop count when it starts, so the track starts again where
        // it is, once. Halting it first reports no finish: its slot is emptied before.
        AudioState& s = state();
        const double at = Mix_GetMusicPosition(s.music);
        if (at < 0) {
            logWarning("AudioEngine: cannot tell where '" + *p->file + "' is; it keeps looping");
            p->loop = true;
            return;
        }
        const bool paused = p->paused;
        silenceSlot(kMusicSlot);
        s.slotIds[kMusicSlot] = id;
        if (Mix_FadeInMusicPos(s.music, 0, 0, at) != 0) {
            logError("AudioEngine: cannot resume '" + *p->file + "': " + Mix_GetError());
            // Ended, then: whoever waits for its finish still hears of it.
            s.slotIds[kMusicSlot] = kInvalidId;
            Director::getInstance().performInMainThread([id] { deliverFinish(id); });
            return;
        }
        if (paused) {
            s.slotPaused[kMusicSlot] = true;
            Mix_PauseMusic();
        }
    } else if (p->lengthMs > 0) {
        // An endless effect: let the current pass finish, then stop.
        const Uint32 into = (SDL_GetTicks() - p->startTicks) % p->lengthMs;
        Mix_ExpireChannel(p->slot, static_cast<int>(p->lengthMs - into));
    }
}

bool AudioEngine::isLoop(int id) {
    const Playing* p = find(id);
    return p != nullptr && p->loop;
}

void AudioEngine::setVolume(int id, float volume) {
    Playing* p = find(id);
    if (p == nullptr) {
        return;
    }
    p->volume = std::clamp(volume, 0.0f, 1.0f);
    if (p->slot == kMusicSlot) {
        Mix_VolumeMusic(mixVolume(p->volume));
    } else {
        Mix_Volume(p->slot, mixVolume(p->volume));
    }
}

float AudioEngine::getVolume(int id) {
    const Playing* p = find(id);
    return p != nullptr ? p->volume : 0.0f;
}

AudioEngine::State AudioEngine::getState(int id) {
    const Playing* p = find(id);
    if (p == nullptr) {
        return State::Unknown;
    }
    return p->paused ? State::Paused : State::Playing;
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (Playing* p = find(id)) {
        p->callback = std::move(callback);
    }
}

void AudioEngine::stopAll() {
    AudioState& s = state();
    if (!s.open) {
        return;
    }
    for (int slot = 0; slot <= kMusicSlot; ++slot) {
        s.slotIds[slot] = kInvalidId;
        s.slotPaused[slot] = false;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    s.playing.clear();
    s.silence.notify_all();
}

void AudioEngine::pauseAll() {
    for (auto& [id, p] : state().playing) {
        pause(id);
    }
}

void AudioEngine::resumeAll() {
    for (auto& [id, p] : state().playing) {
        resume(id);
    }
}

void AudioEngine::end() {
    AudioState& s = state();
    if (!s.open) {
        return;
    }
    stopAll();
    uncacheAll();
    if (s.music != nullptr) {
        Mix_FreeMusic(s.music);
        s.music = nullptr;
    }
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    s.failed = false;
}

bool AudioEngine::waitUntilSilent(int timeoutMs) {
    AudioState& s = state();
    auto silent = [&s] {
        for (int slot = 0; slot <= kMusicSlot; ++slot) {
            if (s.slotIds[slot] != kInvalidId && !s.slotPaused[slot]) {
                return false;
            }
        }
        return true;
    };
    std::unique_lock<std::mutex> lock(s.silenceMutex);
    return s.silence.wait_for(lock, std::chrono::milliseconds(timeoutMs), silent);
}

}  // namespace engine
