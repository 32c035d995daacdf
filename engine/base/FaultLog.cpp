#include "base/FaultLog.h"

#include <cstdarg>

#include "base/Log.h"

namespace engine {
namespace {
bool needsEscape(unsigned char c, Space space) {
    return c < 0x20 || c >= 0x7f || c == '%' || (c == ' ' && space == Space::Escaped);
}

void appendEscaped(std::string& out, unsigned char c, Space space) {
    static const char kHex[] = "0123456789ABCDEF";
    if (!needsEscape(c, space)) {
        out += static_cast<char>(c);
        return;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}
}  // namespace

std::string percentEscape(std::string_view bytes, Space space) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) appendEscaped(out, c, space);
    return out;
}

std::string quoteForLog(std::string_view bytes) {
    std::string out;
    size_t used = 0;
    for (; used < bytes.size() && out.size() < kQuotedChars; ++used)
        appendEscaped(out, static_cast<unsigned char>(bytes[used]), Space::Kept);
    if (used < bytes.size()) out += "...(" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

void FaultLog::fault(long long line, const char* format, ...) {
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
    if (count_ == reported_) return;
    logLine("%s: %lld more faults not logged (%lld in all)", source_.c_str(), count_ - reported_, count_);
    reported_ = count_;
}

}  // namespace engine
