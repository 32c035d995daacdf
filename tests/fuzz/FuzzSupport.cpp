/*
 * Sets up the engine once per process for the fuzz targets, with no audio backend, and gives them
 * helpers to write input files, tick, draw and drain. setUpEngine must run before writeScratch,
 * which builds its paths on the folder chosen there.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RecordingCanvas.h"
#include "assets/StandIns.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "core/Director.h"
#include "core/FileUtils.h"

#ifndef BOATRACE_ASSET_DIR
#error "BOATRACE_ASSET_DIR must name the real asset directory"
#endif
#ifndef BOATRACE_STANDIN_DIR
#error "BOATRACE_STANDIN_DIR must name the generated stand-ins"
#endif

// Caches that live as long as the process are not leaks: no leak check at
// exit (an input's own leaks are still caught while fuzzing).
extern "C" const char* __asan_default_options() { return "leak_check_at_exit=0"; }

namespace fuzz {
namespace {
std::string& scratch() {
    static std::string dir;
    return dir;
}
void removeScratch() {
    std::error_code ignored;
    // An empty path means setup never ran, so nothing is deleted. The error code keeps remove_all
    // from throwing during exit.
    if (!scratch().empty()) std::filesystem::remove_all(scratch(), ignored);
}
}  // namespace

void setUpEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* log = std::getenv("FUZZ_LOG");
    engine::setLogEcho(log && *log == '1');
    engine::StandIns::installSearchPaths(BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR);
    // The process id keeps fuzzers running in parallel out of each other's files.
    scratch() = (std::filesystem::temp_directory_path() / ("boatrace-fuzz-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(scratch());
    // Registered after scratch() was first used: exit work runs in reverse order, so the string
    // still exists when the handler reads it.
    std::atexit(removeScratch);
    engine::FileUtils::shared().setWritablePath(scratch());
    engine::AudioEngine::shared().setBackend(nullptr);
}

const std::string& scratchDir() { return scratch(); }

std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratch() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) fail("cannot write the scratch file");
    return path;
}

size_t drawTree(engine::Node* root) {
    if (!root) return 0;
    RecordingCanvas canvas;
    canvas.drawTree(root);
    return canvas.calls.size();
}

void tick(int n) {
    for (int i = 0; i < n; ++i) engine::Director::shared().tick();
}

void drainPool() { engine::AutoreleasePool::shared().drain(); }

void fail(const char* what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::fflush(stderr);
    // Aborting makes the fuzzer treat a broken invariant as a crash and keep the input.
    std::abort();
}

}  // namespace fuzz
