#include "host/web/WebStorage.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "host/web/WebPage.h"

namespace {

// clang-format off (JavaScript inside)
// Local storage holds text; bytes are kept one per character (0-255), so a damaged file comes
// back exactly as damaged as it went in.
EM_JS(int, storageWrite, (const char* key, const unsigned char* bytes, int size), {
    var text = "";
    for (var i = 0; i < size; i += 8192)
        text += String.fromCharCode.apply(
            null, HEAPU8.subarray(bytes + i, bytes + Math.min(size, i + 8192)));
    try {
        window.localStorage.setItem(UTF8ToString(key), text);
        return 1;
    } catch (why) {
        console.log("tangloom: local storage refused the store: " + why);
        return 0;
    }
});

EM_JS(void, storageRemove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (why) {
    }
});

// The names (without the prefix) of every saved copy, one per line, in a new buffer the caller
// frees.
EM_JS(char*, storageNames, (const char* prefix), {
    var start = UTF8ToString(prefix), names = "";
    try {
        for (var i = 0; i < window.localStorage.length; ++i) {
            var key = window.localStorage.key(i);
            if (key.indexOf(start) == 0) names += key.substring(start.length) + "\n";
        }
    } catch (why) {
    }
    var size = lengthBytesUTF8(names) + 1;
    var text = _malloc(size);
    stringToUTF8(names, text, size);
    return text;
});

// The stored bytes in a new buffer (the caller frees it) with their count in *size; null when
// nothing is stored.
EM_JS(unsigned char*, storageRead, (const char* key, int* size), {
    var text = null;
    try {
        text = window.localStorage.getItem(UTF8ToString(key));
    } catch (why) {
    }
    if (text == null) return 0;
    var bytes = _malloc(text.length + 1);
    for (var i = 0; i < text.length; ++i) HEAPU8[bytes + i] = text.charCodeAt(i) & 255;
    HEAP32[size >> 2] = text.length;
    return bytes;
});
// clang-format on

constexpr const char* kKeyPrefix = "tangloom/";

std::string keyFor(const std::filesystem::path& file) {
    return kKeyPrefix + file.filename().string();
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool refusalReported = false;  // said once until local storage takes a write again

void saveOne(const std::filesystem::path& file) {
    const std::string key = keyFor(file);
    const std::optional<std::string> bytes = readFile(file);
    if (!bytes) {
        storageRemove(key.c_str());
        return;
    }
    const bool kept =
        storageWrite(key.c_str(), reinterpret_cast<const unsigned char*>(bytes->data()),
                     static_cast<int>(bytes->size())) != 0;
    if (!kept && !refusalReported)
        engine::logError("the browser refused to keep \"" + file.filename().string() +
                         "\": progress from here on lasts only while the page is open");
    refusalReported = !kept;
}

void restoreOne(const std::filesystem::path& file) {
    const std::string key = keyFor(file);
    int size = 0;
    unsigned char* bytes = storageRead(key.c_str(), &size);
    if (bytes == nullptr) return;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    if (!out) engine::logError("cannot write back \"" + file.string() + "\"");
}

}  // namespace

namespace WebStorage {

void restore(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    char* names = storageNames(kKeyPrefix);
    std::istringstream lines(names);
    std::free(names);
    for (std::string name; std::getline(lines, name);) {
        // Only plain names: a key set by someone else must not write outside the folder.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
            continue;
        restoreOne(folder / name);
    }
}

void save(const engine::KeyValueStore& store) {
    // Another tab took the game over: its progress is the one kept, this tab's no longer is.
    static bool elsewhereReported = false;
    if (!WebPage::ownsSavedGame()) {
        if (!elsewhereReported)
            engine::logInfo("the game is open in another tab: this tab no longer saves");
        elsewhereReported = true;
        return;
    }
    // The backup first: at every moment local storage holds a pair the store can open.
    saveOne(store.backupFile());
    saveOne(store.file());
}

}  // namespace WebStorage
