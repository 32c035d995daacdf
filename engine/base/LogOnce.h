// LogOnce: which once-a-run lines have been said. A fault that repeats every
// frame or every load (a glyph a label lacks, a frame a sprite asks for, a
// map of the wrong size) is logged the first time only.
//
// Owns: the set of keys said so far, process-wide.
// Depends on: nothing.
// Decisions:
// - A key names the line's module and what it is about (e.g. "tiled map\n"
//   + file + "\n" + fault), so modules never silence each other.
// - forgetSaidOnce() empties the set: tests start every case with nothing
//   said, so a case that checks a line hears it whatever ran before.
// - Thread-safe, like the log itself.
#pragma once
#include <string>

namespace engine {

// True the first time `key` is given (since the start or forgetSaidOnce()).
bool firstTimeSaid(const std::string& key);
void forgetSaidOnce();

}  // namespace engine
