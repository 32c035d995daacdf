// Log: one printf-style line at a time, to stderr and to an optional sink.
//
// Owns: the sink (tests install one to read what was logged).
// Decisions: every line ends with a newline added here; the sink sees the
// line without it. Thread-safe (native calls may log from other threads).
#pragma once
#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text a printf-style format makes of `args` (for callers with their own "...").
std::string formatText(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Replaces the sink; an empty function restores stderr only.
using LogSink = std::function<void(const std::string&)>;
void setLogSink(LogSink sink);
// Turns stderr echo off or on (tests keep their output quiet).
void setLogEcho(bool echo);

}  // namespace engine
