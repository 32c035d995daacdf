// KeyValueStore: flags and 32-bit integers by key, kept between runs of the
// app in one text file of the data directory.
//
// Owns: every entry, in memory; the name of its file once open() was called.
// Depends on: AtomicFile (the crash-safe replace), FaultLog, Log, and its
// key format (base/StoreKeyFormat.h, in base/ so that the fault log quotes
// with it too).
// Decisions:
// - Reads are served from memory only. A write changes memory at once and
//   marks the store changed; the file follows in endFrame() (the director
//   calls it once at the end of every frame, so one write a frame at most),
//   and in flush() (going to the background, exit).
// - The file, "keyvalues.txt": a version line "keyvalues 1", then one entry a
//   line in key order, "bool KEY true|false" or "int KEY -12". A key's bytes
//   that are space, control, '%' or above 0x7e are written as %XX (hex), so a
//   key never holds a space or a line break on disk (StoreKeyFormat.h).
// - A flag read of an integer entry is value != 0; an integer read of a flag
//   entry is 0 or 1. Writing a key gives it the written type.
// - A damaged file: its faults are logged through a FaultLog (the first ones
//   with their line numbers, then a count; file text escaped and cut); every
//   readable entry is kept; the file is copied aside as "keyvalues.txt.damaged"
//   (replacing an older copy) before anything overwrites it.
// - A failed write keeps every value in memory; the next change (at its
//   frame end) or flush() tries again. It is logged once per run of failures
//   (the next success ends the run) and never leaves a temporary file.
// - Without open() (tests, tools) the store lives in memory only.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace engine {

class KeyValueStore {
public:
    static KeyValueStore& shared();

    // [SECTION] The six operations
    bool getBool(const std::string& key);               // absent: false
    bool getBool(const std::string& key, bool absent);
    int getInt(const std::string& key);                 // absent: 0
    int getInt(const std::string& key, int absent);
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);

    bool contains(const std::string& key) const { return entries_.count(key) > 0; }
    size_t size() const { return entries_.size(); }

    // [SECTION] The file
    static constexpr const char* kFileName = "keyvalues.txt";
    // Empties the store, then reads the file in `dataDir` (a directory path,
    // with or without the trailing '/'); a missing file is an empty store.
    void open(const std::string& dataDir);
    // Where the file lives, or "" while in memory only.
    const std::string& filePath() const { return path_; }
    // Writes the file when anything changed since the last attempt (after a
    // failed write, the next change or flush() tries again).
    void endFrame() { if (attemptDue_) flush(); }
    // Writes the file now when anything changed; true when nothing is left
    // unwritten (also when in memory only).
    bool flush();
    bool hasUnsavedChanges() const { return changed_ && !path_.empty(); }
    // Files written since open() or reset() (tests: one write a frame).
    int writeCount() const { return writes_; }

    // Empty, in memory only, no file: a fresh store for each test.
    void reset();

    // The file's text for these entries, and its reader (exposed for tests
    // and the fuzz targets). parse() logs the faults naming `source` and keeps
    // every readable entry; it returns false when there was any fault.
    struct Entry {
        bool isFlag = false;
        int32_t value = 0;
    };
    using Entries = std::map<std::string, Entry>;
    static std::string serialize(const Entries& entries);
    static bool parse(const std::string& text, const std::string& source, Entries& out);

private:
    KeyValueStore() = default;
    void set(const std::string& key, Entry e);

    Entries entries_;
    std::string path_;
    bool changed_ = false;     // memory differs from the file
    bool attemptDue_ = false;  // changed since the last write attempt
    bool failing_ = false;
    int writes_ = 0;
};

}  // namespace engine
