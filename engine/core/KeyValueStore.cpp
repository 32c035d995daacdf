/*
 * Holds flags and integers in entries_ and mirrors them to one text file. open loads that file
 * through readWholeFile and parse, which hands entry lines to parseEntry; the setters meet in set,
 * which marks a change, and flush writes the serialized entries back. Once a path is set, changed_
 * stays up until a write succeeds, so values set while the disk refuses are still written by a
 * later flush. open has to come before the first setter, because it clears what is in memory.
 */
#include "core/KeyValueStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <sys/stat.h>

#include "base/FaultLog.h"
#include "base/Log.h"
#include "base/StoreKeyFormat.h"
#include "core/AtomicFile.h"

namespace engine {
namespace {

constexpr const char* kVersionLine = "keyvalues 1";
constexpr const char* kFlagType = "bool";
constexpr const char* kIntType = "int";

// A decimal int32 with an optional '-', and nothing else.
bool parseInt32(const std::string& text, int32_t& out) {
    // Eleven characters fit the longest value, -2147483648, and keep v far from overflowing a long
    // long.
    if (text.empty() || text.size() > 11) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    if (text[0] == '-') v = -v;
    // The sign is applied first, so -2147483648 passes and 2147483648 does not.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// One entry line; the reason of a fault in `why`.
bool parseEntry(const std::string& line, std::string& key, KeyValueStore::Entry& e, std::string& why) {
    // The key is what lies between the first and last space: "int a%20b 5" gives type int, key "a
    // b" and value 5. "int 5" has one space, so first equals last and the line is refused.
    size_t first = line.find(' ');
    size_t last = line.rfind(' ');
    if (first == std::string::npos || first == last) {
        why = "not \"TYPE KEY VALUE\"";
        return false;
    }
    std::string type = line.substr(0, first);
    std::string value = line.substr(last + 1);
    if (!storekey::decode(std::string_view(line).substr(first + 1, last - first - 1), key)) {
        why = "bad %XX in the key";
        return false;
    }
    if (type == kFlagType) {
        e.isFlag = true;
        if (value == "true" || value == "false") {
            e.value = value == "true";
            return true;
        }
        why = "a flag that is neither true nor false";
        return false;
    }
    if (type == kIntType) {
        e.isFlag = false;
        if (parseInt32(value, e.value)) return true;
        why = "not a 32-bit integer";
        return false;
    }
    why = "unknown type \"" + quoteForLog(type) + "\"";
    return false;
}

bool readWholeFile(const std::string& path, std::string& out, bool& present, std::string& why) {
    struct stat st {};
    present = ::stat(path.c_str(), &st) == 0;
    // A file that does not exist is no error: the result is true with present false. Any other
    // stat failure sets why and returns false.
    if (!present) return errno == ENOENT ? true : (why = std::strerror(errno), false);
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "read failed";
        return false;
    }
    return true;
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore store;
    return store;
}

// [SECTION] The six operations

bool KeyValueStore::getBool(const std::string& key) { return getBool(key, false); }

// The stored type is not checked: an integer 7 reads as true, and getInt on a true flag gives 1.
bool KeyValueStore::getBool(const std::string& key, bool absent) {
    auto it = entries_.find(key);
    return it == entries_.end() ? absent : it->second.value != 0;
}

int KeyValueStore::getInt(const std::string& key) { return getInt(key, 0); }

int KeyValueStore::getInt(const std::string& key, int absent) {
    auto it = entries_.find(key);
    return it == entries_.end() ? absent : it->second.value;
}

void KeyValueStore::setBool(const std::string& key, bool value) { set(key, Entry{true, value ? 1 : 0}); }

void KeyValueStore::setInt(const std::string& key, int value) { set(key, Entry{false, value}); }

void KeyValueStore::set(const std::string& key, Entry e) {
    auto it = entries_.find(key);
    // Storing the same type and value again marks nothing, so it causes no write. A true flag and
    // an integer 1 count as different.
    if (it != entries_.end() && it->second.isFlag == e.isFlag && it->second.value == e.value) return;
    entries_[key] = e;
    changed_ = true;
    attemptDue_ = true;
}

// [SECTION] The file

std::string KeyValueStore::serialize(const Entries& entries) {
    std::string out = kVersionLine;
    out += '\n';
    for (const auto& [key, e] : entries) {
        out += e.isFlag ? kFlagType : kIntType;
        out += ' ';
        out += storekey::encode(key);
        out += ' ';
        out += e.isFlag ? (e.value ? "true" : "false") : std::to_string(e.value);
        out += '\n';
    }
    return out;
}

// Entries from good lines land in out even when the result is false, which means only that some
// fault was recorded.
bool KeyValueStore::parse(const std::string& text, const std::string& source, Entries& out) {
    FaultLog faults(source);
    size_t pos = 0;
    long long lineNo = 0;
    std::string line, key, why;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        bool terminated = end != std::string::npos;
        if (!terminated) end = text.size();
        line.assign(text, pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (lineNo == 1 && line == kVersionLine) continue;
        // A first line such as "int a 5" is reported as a fault but still parsed as an entry, so a
        // file that lost its version line keeps its first value.
        if (lineNo == 1) {
            faults.fault(1, "not \"%s\"; reading the entries anyway", kVersionLine);
            // Another version's line, or a lone word, is a header of some kind; anything else may be an entry.
            if (line.rfind("keyvalues ", 0) == 0 || line.find(' ') == std::string::npos) continue;
        }
        // Even a line that looks whole is dropped, since "int a 12" may be the start of "int a
        // 1250".
        if (!terminated) {
            faults.fault(lineNo, "cut short; dropped");
            break;
        }
        Entry e;
        if (!parseEntry(line, key, e, why)) {
            faults.fault(lineNo, "dropped: %s", why.c_str());
            continue;
        }
        if (out.count(key)) faults.fault(lineNo, "repeats a key; the later value is kept");
        out[key] = e;
    }
    if (lineNo == 0) faults.fault(0, "empty file, no version line");
    return faults.clean();
}

void KeyValueStore::open(const std::string& dataDir) {
    reset();
    std::string dir = dataDir.empty() ? "./" : dataDir;
    if (dir.back() != '/') dir += '/';
    path_ = dir + kFileName;
    std::string text, why;
    bool present = false;
    if (!readWholeFile(path_, text, present, why)) {
        logLine("%s: cannot be read (%s); starting empty", path_.c_str(), why.c_str());
        return;
    }
    if (!present) return;
    // On faults entries_ keeps the good lines and changed_ stays false, so flush leaves the file
    // on disk alone until a set changes something.
    if (parse(text, path_, entries_)) return;
    // Keep what could not be read for whoever looks into it, before the next
    // write replaces the file.
    std::string error;
    if (!replaceFileAtomically(path_ + ".damaged", text.data(), text.size(), &error))
        logLine("%s: cannot keep the damaged file: %s", path_.c_str(), error.c_str());
}

bool KeyValueStore::flush() {
    // Lowered even when the write below fails, while changed_ stays up; the next set that changes
    // a value raises it again.
    attemptDue_ = false;
    if (!changed_) return true;
    if (path_.empty()) {
        changed_ = false;  // in memory only: nothing to follow
        return true;
    }
    std::string text = serialize(entries_);
    std::string error;
    if (!replaceFileAtomically(path_, text.data(), text.size(), &error)) {
        // Only the first failure in a row is logged; failing_ stays up until a write succeeds or
        // the store is reset.
        if (!failing_) logLine("key-value store not saved, values kept in memory: %s", error.c_str());
        failing_ = true;
        return false;
    }
    if (failing_) logLine("key-value store saved again to %s", path_.c_str());
    failing_ = false;
    changed_ = false;
    ++writes_;
    return true;
}

// Drops unsaved changes without writing them; call flush first to keep them.
void KeyValueStore::reset() {
    entries_.clear();
    path_.clear();
    changed_ = false;
    attemptDue_ = false;
    failing_ = false;
    writes_ = 0;
}

}  // namespace engine
