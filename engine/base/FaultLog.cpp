/*
 * Formats faults into log lines up to a bound, then tracks the rest as the gap between two
 * counters; both text helpers escape through appendForLog.
 */
#include "base/FaultLog.h"

#include <cstdarg>

#include "base/Log.h"
#include "base/StoreKeyFormat.h"

namespace engine {
namespace {
void appendForLog(std::string& out, char c) {
    if (c == ' ') out += ' ';
    else storekey::appendByte(out, static_cast<unsigned char>(c));
}
}  // namespace

std::string quoteForLog(std::string_view bytes) {
    std::string out;
    size_t used = 0;
    // The length is tested before each byte, so an escape begun at 59 characters is completed and
    // the text ends at 62.
    for (; used < bytes.size() && out.size() < kQuotedChars; ++used) appendForLog(out, bytes[used]);
    if (used < bytes.size()) out += "...(" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

std::string escapeForLog(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) appendForLog(out, c);
    return out;
}

void FaultLog::fault(long long line, const char* format, ...) {
    // The old count is compared: fault 20 sees 19 and is logged, fault 21 returns.
    if (count_++ >= kShownFaults) return;
    va_list args;
    va_start(args, format);
    std::string what = formatText(format, args);
    va_end(args);
    if (line > 0) logLine("%s line %lld: %s", source_.c_str(), line, what.c_str());
    else logLine("%s: %s", source_.c_str(), what.c_str());
    reported_ = count_;
}

void FaultLog::finish() {
    // After 25 faults reported_ is 20, so 5 are announced; a repeat call from the destructor then
    // stays silent.
    if (count_ == reported_) return;
    logLine("%s: %lld more faults not logged (%lld in all)", source_.c_str(), count_ - reported_, count_);
    reported_ = count_;
}

}  // namespace engine
