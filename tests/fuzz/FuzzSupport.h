// FuzzSupport: what every fuzz target shares: a quiet engine set up once
// per process with the game's asset search paths, a scratch directory for
// inputs that parsers only take as files, and a draw of a whole tree into
// a recording canvas (so drawing code sees what the parsers let through).
//
// Owns: the scratch directory (removed at exit). Depends on the engine,
// tests/support's RecordingCanvas.
// Decisions:
// - Logging is off: a parser logs every damaged input, and the fuzzer feeds
//   nothing else. FUZZ_LOG=1 in the environment turns it back on, to read
//   what a reproducer does.
// - The scratch directory is also the app's data directory, so record and
//   store files written by a target land there and nowhere else.
// - An invariant a target checks fails through fuzz::fail, which prints
//   the reason and aborts: libFuzzer keeps the input as a crash.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class Node;
}

namespace fuzz {

// Idempotent; call from LLVMFuzzerInitialize.
void setUpEngine();
const std::string& scratchDir();
// Writes the bytes to scratchDir()/name; returns the full path.
std::string writeScratch(const std::string& name, const uint8_t* data, size_t size);
inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }
// Draws the tree from the identity transform; returns the number of calls.
size_t drawTree(engine::Node* root);
// Ticks the director n frames.
void tick(int n);
// Drops every object handed to the autorelease pool.
void drainPool();
[[noreturn]] void fail(const char* what);

}  // namespace fuzz
