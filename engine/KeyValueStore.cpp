#include "engine/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Must match the first line exactly: a store with any other header is reported as damaged, so
// changing this text shuts out existing files.
constexpr std::string_view kHeader = "tangloom-store 1";

// The key under which a backup written while the store could not be read names that store file
// (by its identity below). Stores of earlier versions read it as one more value and keep it.
constexpr std::string_view kStandInKey = "store_stand_in_for";

// CRC-32 (the zlib polynomial) of the lines above the terminator: a store cut short or changed
// by anything but this class fails the check.
std::uint32_t crc32(std::string_view data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Shifts one byte value through eight bits, low bit first, so that the loop below can
            // handle a whole byte per lookup.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones lets leading zero bytes affect the result. Empty input gives 0, as
    // the final inversion undoes the start value.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : data)
        crc = table[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Keys are written bare between single spaces, so a space, newline or other control character
// would break the line apart on the next load. Bytes from 0x80 up pass, thanks to the unsigned
// comparison. Both setting and parsing apply this rule.
bool validKey(std::string_view key) {
    if (key.empty()) return false;
    for (const char c : key)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

// Cuts the first word off `line` and leaves the rest: "bool sound true" returns "bool" and leaves
// "sound true". Without a space the whole text is the word and `line` becomes empty. Two spaces in
// a row yield an empty word, which is how a doubled space before a key gets refused.
std::string_view nextWord(std::string_view& line) {
    const std::size_t end = line.find(' ');
    const std::string_view word = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view{} : line.substr(end + 1);
    return word;
}

// Succeeds only when the number takes up the whole text and fits the type: "12" parses, while
// "12x", "+12" and an empty text give nothing.
template <class Number>
std::optional<Number> parseNumber(std::string_view text, int base = 10) {
    Number value{};
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || code != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

using Entries = std::map<std::string, std::variant<bool, int>, std::less<>>;

// Parses a whole store file into `entries`; on damage returns the reason.
std::optional<std::string> parseStore(std::string_view text, Entries& entries) {
    if (text.empty()) return "the file is empty";
    if (text.back() != '\n') return "the file is cut short (no end line)";
    // The search starts one character before the final newline, to find the one that ends the line
    // above. For a text of just "\n" the subtraction wraps round, the newline itself is found, and
    // the empty end line is refused below.
    const std::size_t lastStart = text.rfind('\n', text.size() - 2);
    const std::size_t endLineStart = lastStart == std::string_view::npos ? 0 : lastStart + 1;
    const std::string_view body = text.substr(0, endLineStart);
    std::string_view endLine = text.substr(endLineStart, text.size() - endLineStart - 1);
    if (nextWord(endLine) != "end") return "the file is cut short (no end line)";
    const auto count = parseNumber<std::size_t>(nextWord(endLine));
    const auto checksum = parseNumber<std::uint32_t>(nextWord(endLine), 16);
    if (!count || !checksum || !endLine.empty()) return "the end line is malformed";
    // The checksum covers the header and the entry lines with their newlines, but not the end
    // line, whose count is compared separately after parsing.
    if (*checksum != crc32(body)) return "the checksum does not match the contents";

    // Values collect here first, so a fault on a later line leaves the caller's `entries`
    // untouched.
    Entries parsed;
    std::size_t lineNumber = 0;
    std::string_view rest = body;
    while (!rest.empty()) {
        const std::size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        // The body is either empty or ends in a newline, so `newline` is always found; npos + 1
        // would be 0 and the loop would not advance.
        rest.remove_prefix(newline + 1);
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (lineNumber == 1) {
            if (line != kHeader) return where + "not a store file of this version";
            continue;
        }
        const std::string_view type = nextWord(line);
        const std::string_view key = nextWord(line);
        // The value is all that remains of the line, so "int level 5 x" fails as a number instead
        // of losing its tail.
        const std::string_view value = line;
        if (!validKey(key)) return where + "bad key";
        if (parsed.contains(key)) return where + "key \"" + std::string(key) + "\" appears twice";
        if (type == "bool" && (value == "true" || value == "false")) {
            parsed.emplace(key, value == "true");
        } else if (const auto number = parseNumber<int>(value); type == "int" && number) {
            parsed.emplace(key, *number);
        } else {
            return where + "bad entry for key \"" + std::string(key) + "\"";
        }
    }
    // Reached when the end line stands alone, as in "end 0 00000000", whose checksum is right for
    // an empty body.
    if (lineNumber == 0) return "the header line is missing";
    if (parsed.size() != *count) return "the entry count does not match";
    entries = std::move(parsed);
    return std::nullopt;
}

// What stands at `path` as a number that changes whenever anything writes, replaces or moves
// it, and stays when only its permissions or owner change (a chmod is how a store that could not
// be read becomes readable again): device, inode, type, size and modification time. Nothing when
// it cannot even be looked at.
std::optional<std::uint32_t> fileIdentity(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0) return std::nullopt;
    const std::string id =
        std::to_string(info.st_dev) + ' ' + std::to_string(info.st_ino) + ' ' +
        std::to_string(info.st_mode & S_IFMT) + ' ' + std::to_string(info.st_size) + ' ' +
        std::to_string(info.st_mtim.tv_sec) + ' ' + std::to_string(info.st_mtim.tv_nsec);
    return crc32(id);
}

// Takes the stand-in mark out of values read from a file: it describes the file, not the game.
std::optional<std::uint32_t> takeStandInMark(Entries& entries) {
    const auto it = entries.find(kStandInKey);
    if (it == entries.end()) return std::nullopt;
    const int* mark = std::get_if<int>(&it->second);
    std::optional<std::uint32_t> result;
    if (mark != nullptr) result = static_cast<std::uint32_t>(*mark);
    entries.erase(it);
    return result;
}

// Reads `errno`, so call it before anything else can overwrite the failing call's code.
std::string describeErrno(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " \"" + path.string() + "\": " + std::strerror(errno);
}

// Closes a descriptor when it goes out of scope; the write path checks close() itself.
struct FileDescriptor {
    int fd = -1;  // the open descriptor, or -1
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::filesystem::path KeyValueStore::defaultFile() {
    return FileUtils::writablePath() / "store.txt";
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

// Appends to the full name, so "store.txt" becomes "store.txt.bak" and stays in the same folder.
std::filesystem::path KeyValueStore::backupFile() const {
    return std::filesystem::path(file_.string() + ".bak");
}

void KeyValueStore::load() {
    // Reads and checks one file: absent, unreadable, damaged (the reason) or usable.
    struct Attempt {
        bool present = false;                   // something stands at the name
        std::optional<std::string> unreadable;  // why it could not be read
        std::optional<std::string> damage;      // why what was read cannot be used
        Entries entries;                        // its values, when usable
        bool usable() const { return present && !unreadable && !damage; }
        std::string fault() const { return unreadable ? *unreadable : damage.value_or(""); }
    };
    const auto attempt = [](const std::filesystem::path& path) {
        Attempt result;
        std::string error;
        bool absent = false;
        const std::optional<std::string> text =
            FileUtils::readString(path, kMaxFileBytes, &error, &absent);
        if (!text && absent) return result;
        result.present = true;
        if (!text) {
            result.unreadable = error;
            return result;
        }
        result.damage = parseStore(*text, result.entries);
        return result;
    };

    Attempt main = attempt(file_);
    Attempt backup = attempt(backupFile());
    const std::optional<std::uint32_t> mainIdentity =
        main.present ? fileIdentity(file_) : std::nullopt;
    const std::optional<std::uint32_t> standInFor =
        backup.usable() ? takeStandInMark(backup.entries) : std::nullopt;
    backupUnreadable_ = backup.present && backup.unreadable.has_value();
    if (main.usable()) {
        takeStandInMark(main.entries);
        // A backup written in place of this very store, while it could not be read, is the
        // newer of the two: the store has not changed since (a store written since has another
        // identity). It is used, and the store is replaced by its values at the next flush.
        if (standInFor && mainIdentity == standInFor) {
            entries_ = std::move(backup.entries);
            main_ = MainFile::Superseded;
            source_ = Source::Backup;
            logInfo("store \"" + file_.string() + "\" can be read again; the backup \"" +
                    backupFile().string() +
                    "\", written while it could not be read, is newer and is used");
            return;
        }
        entries_ = std::move(main.entries);
        main_ = MainFile::Good;
        source_ = Source::Main;
        return;
    }
    main_ = !main.present     ? MainFile::Absent
            : main.unreadable ? MainFile::Unreadable
                              : MainFile::Damaged;
    if (main_ == MainFile::Unreadable) standInFor_ = mainIdentity;
    std::string problem = "store \"" + file_.string() + "\" ";
    if (main_ == MainFile::Absent) problem += "is missing";
    if (main_ == MainFile::Damaged) problem += "is damaged (" + *main.damage + ")";
    if (main_ == MainFile::Unreadable)
        problem += "cannot be read (" + *main.unreadable +
                   "); it is left as it is, and this run's progress goes to the backup";
    if (backup.usable()) {
        entries_ = std::move(backup.entries);
        source_ = Source::Backup;
        logWarning(problem + "; using the backup \"" + backupFile().string() + "\"");
        return;
    }
    if (!main.present && !backup.present) {
        source_ = Source::None;
        return;
    }
    source_ = Source::Defaults;
    std::string message = problem;
    if (backup.present) message += "; its backup cannot be used either (" + backup.fault() + ")";
    logError(message + "; starting with default values");
}

// A key stored as an int counts as missing here: with "sound" holding int 0, asking for it with
// fallback true returns true.
bool KeyValueStore::getBool(std::string_view key, bool fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const bool* value = std::get_if<bool>(&it->second);
    return value != nullptr ? *value : fallback;
}

int KeyValueStore::getInt(std::string_view key, int fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : fallback;
}

bool KeyValueStore::contains(std::string_view key) const {
    return entries_.contains(key);
}

std::optional<KeyValueStore::Type> KeyValueStore::typeOf(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return std::holds_alternative<bool>(it->second) ? Type::Bool : Type::Int;
}

void KeyValueStore::setBool(std::string_view key, bool value) {
    set(key, value);
}

void KeyValueStore::setInt(std::string_view key, int value) {
    set(key, value);
}

void KeyValueStore::set(std::string_view key, Entry value) {
    assert(validKey(key) && "store keys are plain names");
    if (!validKey(key)) {
        logError("store: refused the key \"" + std::string(key) + "\"");
        return;
    }
    const auto it = entries_.find(key);
    // Setting an equal value leaves the store clean, so the next flush can skip the disk. The
    // comparison includes the type: int 1 over bool true is a change.
    if (it != entries_.end() && it->second == value) return;
    entries_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

std::string KeyValueStore::serialize(std::optional<std::uint32_t> standInFor) const {
    std::string body(kHeader);
    body += '\n';
    for (const auto& [key, entry] : entries_) {
        if (const bool* flag = std::get_if<bool>(&entry)) {
            body += "bool " + key + (*flag ? " true\n" : " false\n");
        } else {
            body += "int " + key + " " + std::to_string(std::get<int>(entry)) + "\n";
        }
    }
    if (standInFor) {
        body += "int " + std::string(kStandInKey) + " " +
                std::to_string(static_cast<std::int32_t>(*standInFor)) + "\n";
    }
    char endLine[48];
    std::snprintf(endLine, sizeof endLine, "end %zu %08x\n", entries_.size() + (standInFor ? 1 : 0),
                  static_cast<unsigned>(crc32(body)));
    return body + endLine;
}

bool KeyValueStore::writeSynced(const std::filesystem::path& file, const std::string& text,
                                std::string& error) {
    // Always a new file of this store's own: whatever stands at the name (a killed flush's
    // leftover, a link, a FIFO, a folder) is cleared first, so the text never goes through a
    // link to another file and the open never waits for a FIFO's reader.
    constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    FileDescriptor out{::open(file.c_str(), kCreate, 0644)};
    if (out.fd < 0 && errno == EEXIST) {
        std::string why;
        if (!FileUtils::clearName(file, &why)) {
            error = why;
            return false;
        }
        out.fd = ::open(file.c_str(), kCreate, 0644);
    }
    if (out.fd < 0) {
        error = describeErrno("cannot create", file);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(out.fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = describeErrno("cannot write", file);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    ++syncs_;
    if (::fsync(out.fd) != 0) {
        error = describeErrno("cannot sync", file);
        return false;
    }
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) {
        error = describeErrno("cannot close", file);
        return false;
    }
    return true;
}

bool KeyValueStore::syncFolder(std::string& error) {
    // Renames live in the folder: without this a crash may bring the old names back.
    const std::filesystem::path folder = file_.parent_path().empty() ? "." : file_.parent_path();
    FileDescriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ++syncs_;
    // EINVAL means the file system does not support syncing a folder, which is accepted as
    // success.
    if (dir.fd < 0 || (::fsync(dir.fd) != 0 && errno != EINVAL)) {
        error = describeErrno("cannot sync the folder", folder);
        return false;
    }
    return true;
}

void KeyValueStore::keepAsBackup() {
    // The store on disk becomes the backup by a rename, so the backup costs no sync of its own:
    // the folder sync after the store's own rename makes both lasting. A damaged store is moved
    // aside instead, so that the backup it fell back on stays readable.
    const bool damaged = main_ == MainFile::Damaged;
    const std::filesystem::path to =
        damaged ? std::filesystem::path(file_.string() + ".damaged") : backupFile();
    if (main_ != MainFile::Good && !damaged) return;
    // A backup that could not be read may hold progress of its own: it is never replaced, and
    // the store is written without a previous copy.
    if (!damaged && backupUnreadable_) {
        if (!backupFailureReported_)
            logWarning("store: the backup \"" + to.string() +
                       "\" cannot be read and is left as it is; the store is written without it");
        backupFailureReported_ = true;
        return;
    }
    if (::rename(file_.c_str(), to.c_str()) == 0) {
        main_ = MainFile::Absent;
        return;
    }
    // The store is still written over the old one; only the previous copy is lost.
    if (!backupFailureReported_)
        logWarning(describeErrno("store: cannot keep the previous store as", to) +
                   "; the store is written without it");
    backupFailureReported_ = true;
}

namespace {
KeyValueStore::FlushObserver flushObserver = nullptr;  // the host's, if it set one
}  // namespace

// One observer serves all stores in the process. It is called only after a flush that wrote
// something, and null stops it.
void KeyValueStore::setFlushObserver(FlushObserver observer) {
    flushObserver = observer;
}

bool KeyValueStore::flush() {
    if (!dirty_) return true;
    std::string error;
    std::error_code code;
    const std::filesystem::path folder = file_.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, code);
    bool ok = !code;
    if (!ok) error = "cannot create the folder \"" + folder.string() + "\": " + code.message();
    // An unreadable store is never replaced: the values go to the backup, which the next start
    // reads while the store stays unreadable.
    const std::filesystem::path target = main_ == MainFile::Unreadable ? backupFile() : file_;
    const std::filesystem::path next(target.string() + ".tmp");
    // Neither copy may be replaced while both may hold progress nobody can read.
    if (ok && main_ == MainFile::Unreadable && backupUnreadable_) {
        error = "neither it nor its backup \"" + backupFile().string() +
                "\" can be read, and neither is replaced";
        ok = false;
    }
    if (ok) ok = writeSynced(next, serialize(target == file_ ? std::nullopt : standInFor_), error);
    if (ok && target == file_) keepAsBackup();
    if (ok && ::rename(next.c_str(), target.c_str()) != 0) {
        error = describeErrno("cannot replace", target);
        ok = false;
    }
    if (ok) ok = syncFolder(error);
    if (!ok) {
        if (!writeFailureReported_)
            logError("store \"" + file_.string() + "\" cannot be written (" + error +
                     "); playing on with the values in memory");
        writeFailureReported_ = true;
        return false;
    }
    if (writeFailureReported_) logInfo("store \"" + file_.string() + "\" is written again");
    writeFailureReported_ = false;
    if (target == file_) main_ = MainFile::Good;
    dirty_ = false;
    if (flushObserver != nullptr) flushObserver(*this);
    return true;
}

}  // namespace engine
