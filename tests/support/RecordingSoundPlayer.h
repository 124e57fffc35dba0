#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "audio/SoundPlayer.h"

// A SoundPlayer that plays nothing and records every call, for tests of MySound and of the
// code that pauses and resumes music. finish() ends a playing sound as the engine would.
class RecordingSoundPlayer : public SoundPlayer {
public:
    // One recorded call.
    struct Call {
        std::string op;    // "play", "stop", "pause", "resume", "loop", "volume", "preload", ...
        std::string file;  // the file of a play or preload
        int id = kInvalidAudioId;  // the sound the call was about
        float value = 0;           // volume or loop flag
        bool operator==(const Call&) const = default;
    };

    void init() override { calls.push_back({"init", "", kInvalidAudioId, 0}); }
    void preload(std::string_view file) override {
        calls.push_back({"preload", std::string(file)});
    }
    int play(std::string_view file, bool loop, float volume) override {
        const int id = failPlays ? kInvalidAudioId : nextId++;
        calls.push_back({"play", std::string(file), id, volume});
        if (id != kInvalidAudioId) files[id] = std::string(file);
        (void)loop;
        return id;
    }
    void stop(int id) override { calls.push_back({"stop", "", id}); }
    void pause(int id) override { calls.push_back({"pause", "", id}); }
    void resume(int id) override { calls.push_back({"resume", "", id}); }
    void setLoop(int id, bool loop) override {
        calls.push_back({"loop", "", id, loop ? 1.f : 0.f});
    }
    void setVolume(int id, float volume) override { calls.push_back({"volume", "", id, volume}); }
    void setFinishCallback(int id, std::function<void(int, const std::string&)> onFinish) override {
        calls.push_back({"finishCallback", "", id});
        finishers[id] = std::move(onFinish);
    }

    // Ends sound `id` as if it had played to its end.
    void finish(int id) {
        const auto it = finishers.find(id);
        if (it == finishers.end()) return;
        const auto callback = it->second;
        finishers.erase(it);
        callback(id, files[id]);
    }

    // The calls with operation `op`.
    std::vector<Call> only(const std::string& op) const {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.op == op) found.push_back(call);
        return found;
    }

    std::vector<Call> calls;           // every call, in order
    std::map<int, std::string> files;  // the file of each played id
    std::map<int, std::function<void(int, const std::string&)>> finishers;  // finish callbacks
    int nextId = 1;          // the id the next play returns
    bool failPlays = false;  // plays answer the invalid id
};
