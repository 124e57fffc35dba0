#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Typed boolean and integer values under string keys, kept in one text file and written on
// flush(). A flush is durable: once it returns true the values survive a crash or a kill.
//
// Files, for a store "store.txt": the store itself; "store.txt.bak", the previous good store,
// read when the store is missing, damaged or unreadable; "store.txt.tmp", the next store while it
// is being written; "store.txt.damaged", a damaged store moved aside at the first flush after it
// was found. A flush writes and syncs the next store, renames the previous good store to the
// backup, renames the next store into place and syncs the folder: two syncs, and at every moment
// either the store or the backup holds the last flushed values. A damaged store never replaces
// the backup: the backup is only ever a store that was read back whole or that this process
// wrote itself. A backup that cannot be replaced never stops the store from being written.
//
// Damaged and unreadable are different: a damaged store was read and fails its checks; an
// unreadable one could not be read at all (no permission, a FIFO, a device, a folder, a file
// far larger than any store). An unreadable store may still hold the player's progress, so it is
// never moved aside or overwritten: flushes go to the backup instead, and the next start reads
// the backup while the store stays unreadable. Such a backup names the store file it stands in
// for (by its device, inode, size and modification time, which a chmod leaves alone): once the
// store can be read again and is still that file, the backup is the newer copy and wins, and the
// next flush replaces the store with its values; a store written or put back since wins over it.
// A backup that cannot be read is never replaced either.
//
// Outside faults (a damaged or unreadable file, a read-only or full disk) are reported once
// through engine/Log and play goes on: with the backup or the defaults after damage, with the
// values in memory when the disk refuses writes.
class KeyValueStore {
public:
    // Where a store's values came from when it was opened.
    enum class Source {
        None,     // no store file and no backup: a first run
        Main,     // the store file
        Backup,   // the backup, because the store file was missing, damaged or unreadable
        Defaults  // the store file was damaged or unreadable and no backup could be read
    };

    // The usual store file: "store.txt" in FileUtils::writablePath().
    static std::filesystem::path defaultFile();

    // Files larger than this are not a store, whatever they hold.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    // Opens the store at `file`, reading it (or its backup) if there is one. Nothing is written.
    explicit KeyValueStore(std::filesystem::path file);

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The value under `key`, or `fallback` when the key is absent or holds the other type.
    bool getBool(std::string_view key, bool fallback) const;
    int getInt(std::string_view key, int fallback) const;
    bool contains(std::string_view key) const;
    // The type of the value under `key`; nothing when the key is absent.
    enum class Type { Bool, Int };
    std::optional<Type> typeOf(std::string_view key) const;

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
    // The store file exists but could not be read; flushes go to the backup.
    bool mainUnreadable() const { return main_ == MainFile::Unreadable; }
    // fsync calls this store has made, for the benchmark's figures.
    std::uint64_t syncCount() const { return syncs_; }

private:
    using Entry = std::variant<bool, int>;
    // What the store file on disk is, as far as this store knows.
    enum class MainFile {
        Absent,      // there is none (or it was moved aside): the next flush creates it
        Good,        // read whole or written by this store: the next flush keeps it as backup
        Damaged,     // read and failed its checks: the next flush moves it aside
        Unreadable,  // could not be read: never touched, flushes go to the backup
        Superseded   // readable, but older than the backup written while it was not: the next
                     // flush replaces it and keeps the backup
    };

    void load();
    void set(std::string_view key, Entry value);
    // The store's text; `standInFor` marks a backup written in place of an unreadable store.
    std::string serialize(std::optional<std::uint32_t> standInFor) const;
    bool writeSynced(const std::filesystem::path& file, const std::string& text,
                     std::string& error);
    bool syncFolder(std::string& error);
    void keepAsBackup();

    std::filesystem::path file_;                         // the store file
    std::map<std::string, Entry, std::less<>> entries_;  // every value, by key
    Source source_ = Source::None;                       // where the values came from at opening
    bool dirty_ = false;                  // values changed since the last successful flush
    MainFile main_ = MainFile::Absent;    // the store file on disk
    bool writeFailureReported_ = false;   // a refused write was reported; quiet until one works
    bool backupFailureReported_ = false;  // a refused backup was reported; quiet after that
    bool backupUnreadable_ = false;       // a backup stands there that could not be read
    std::optional<std::uint32_t> standInFor_;  // Unreadable: the store file's identity at opening
    std::uint64_t syncs_ = 0;                  // fsync calls made
};

}  // namespace engine
