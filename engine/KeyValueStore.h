#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Typed boolean and integer values under string keys, kept in one text file and written on
// flush(). A flush is durable: once it returns true the values survive a crash or a kill.
//
// Files, for a store "store.txt": the store itself; "store.txt.bak", the previous good store,
// read when the store is missing or damaged; "store.txt.tmp", the next store while it is being
// written; "store.txt.damaged", a damaged store moved aside at the first flush after it was found.
// A damaged store never replaces the backup: the backup is only ever rewritten from a store that
// was read back whole or that this process wrote itself.
//
// Outside faults (a damaged file, a read-only or full disk) are reported once through engine/Log
// and play goes on: with the backup or the defaults after damage, with the values in memory when
// the disk refuses writes.
class KeyValueStore {
public:
    // Where a store's values came from when it was opened.
    enum class Source {
        None,     // no store file and no backup: a first run
        Main,     // the store file
        Backup,   // the backup, because the store file was missing or damaged
        Defaults  // the store file was damaged and no backup could be read
    };

    // The usual store file: "store.txt" in FileUtils::writablePath().
    static std::filesystem::path defaultFile();

    // Opens the store at `file`, reading it (or its backup) if there is one. Nothing is written.
    explicit KeyValueStore(std::filesystem::path file);

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The value under `key`, or `fallback` when the key is absent or holds the other type.
    bool getBool(std::string_view key, bool fallback) const;
    int getInt(std::string_view key, int fallback) const;
    bool contains(std::string_view key) const;

    // Keys are short names without spaces or control characters.
    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);

    // Writes the values if any changed since the last successful flush. True when every value is
    // on disk; false (reported once until a write works again) when the disk refused.
    bool flush();

    // Called after every flush that wrote the values, on the flushing thread. A host whose files
    // vanish with the process (a browser page) copies the store somewhere lasting from here, so
    // a flush keeps its promise there too. Null: nobody is told.
    using FlushObserver = void (*)(const KeyValueStore& store);
    static void setFlushObserver(FlushObserver observer);

    Source source() const { return source_; }
    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path backupFile() const;

private:
    using Entry = std::variant<bool, int>;

    void load();
    void set(std::string_view key, Entry value);
    std::string serialize() const;
    bool writeDurably(const std::filesystem::path& target, const std::string& text,
                      std::string& error) const;

    std::filesystem::path file_;                         // the store file
    std::map<std::string, Entry, std::less<>> entries_;  // every value, by key
    Source source_ = Source::None;                       // where the values came from at opening
    bool dirty_ = false;                 // values changed since the last successful flush
    bool mainDamaged_ = false;           // the store file on disk is damaged: move it aside
    std::string lastGood_;               // the text of the store file when it is known good
    bool writeFailureReported_ = false;  // a refused write was reported; quiet until one works
};

}  // namespace engine
