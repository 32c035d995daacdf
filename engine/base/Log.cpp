/*
 * Formats the whole line first, then writes it to stderr and the sink under one mutex that also
 * guards both settings.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
bool& echo() {
    static bool e = true;
    return e;
}
}  // namespace

std::string formatText(const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up its list, so it gets a copy and args stays fresh for the writing
    // pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatText(format, args);
    va_end(args);

    std::lock_guard<std::mutex> lock(logMutex());
    if (echo()) std::fprintf(stderr, "%s\n", line.c_str());
    // Runs with the lock held, and the mutex is not recursive: a sink must not log or call the
    // setters.
    if (sink()) sink()(line);
}

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(logMutex());
    sink() = std::move(s);
}

void setLogEcho(bool e) {
    std::lock_guard<std::mutex> lock(logMutex());
    echo() = e;
}

}  // namespace engine
