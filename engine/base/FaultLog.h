// FaultLog: the faults of one read of a file, logged with a bound, and the
// escaping of file bytes wherever they are written out.
//
// For: every reader that logs a line per fault (the key-value store, the
// launcher's script, property and frame lists, animation sets, tiled maps,
// stand-in manifests) and every label that lacks a character. A damaged or
// hostile file can hold millions of faults, or bytes that drive a terminal;
// neither may flood the log or hold the first frame.
// Owns: the count of faults of one read. Depends on Log, StoreKeyFormat.
// Decisions:
// - The first kShownFaults faults are logged as "SOURCE line N: WHAT" (line 0,
//   a fault of the whole file: "SOURCE: WHAT"); the rest are only counted, and
//   finish() (or the destructor) adds one line with their count. A fault past
//   the bound formats nothing, so it costs a counter increment.
// - quoteForLog writes file text as the key-value store writes its keys
//   (StoreKeyFormat.h: control bytes, '%' and bytes above 0x7e as %XX), but
//   keeps the space, for the eye. It keeps about kQuotedChars characters of
//   the escaped text, never splitting a %XX, and then says how many bytes the
//   text had in all; escapeForLog escapes the same way and keeps it all.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

constexpr size_t kQuotedChars = 60;
std::string quoteForLog(std::string_view bytes);
// The same escape, whole: for text of our own making that may hold file bytes.
std::string escapeForLog(std::string_view bytes);

class FaultLog {
public:
    static constexpr long long kShownFaults = 20;

    // `source` opens every line (e.g. a path, "script PATH").
    explicit FaultLog(std::string source) : source_(std::move(source)) {}
    ~FaultLog() { finish(); }
    FaultLog(const FaultLog&) = delete;
    FaultLog& operator=(const FaultLog&) = delete;

    void fault(long long line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Logs the count of the faults not shown, once; later faults start a new count.
    void finish();

    long long count() const { return count_; }
    bool clean() const { return count_ == 0; }

private:
    std::string source_;
    long long count_ = 0;
    long long reported_ = 0;  // faults already covered by a line
};

}  // namespace engine
