// Whole-process launch: the boatrace program started as a player starts it,
// headless, drawing one frame and exiting, on a fresh data directory each
// time. BM_ProcessLaunch/0 opens the main menu, /1 a race (--scene race).
// Each is run 20 times (repetitions, so the median is reported); at the end
// the race's median over the menu's is printed (goal: at most 2).
// BM_DamagedLaunch starts it undrawn on hostile input: /0 a key-value store
// of 10 MiB of blank lines between two good entries, /1 a --script of
// 500,000 bad lines; its counter log_lines is what the run wrote to stderr
// (goals: under 2 s, at most 21 lines).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "BenchAssets.h"

extern char** environ;

namespace {

constexpr int kLaunches = 20;

std::map<int, std::vector<double>> launchSeconds;  // by case: every launch

// Exit status of the program run with these arguments (its stderr into
// `errorFile` when one is named); -1 when it did not start.
int runProgram(std::vector<std::string> args, const std::string& errorFile = "") {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_ProcessLaunch(benchmark::State& state) {
    const bool race = state.range(0) == 1;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("process-launch-" + std::to_string(getpid()));
    std::vector<std::string> args = {BOATRACE_PROGRAM, "--headless", "--frames", "1", "--data-dir", dir.string()};
    if (race) args.insert(args.end(), {"--scene", "race"});
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const int status = runProgram(args);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (status != 0) {
            benchassets::fail(state, "the program did not start or failed");
            break;
        }
        launchSeconds[static_cast<int>(state.range(0))].push_back(spent.count());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessLaunch)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(kLaunches)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

size_t linesIn(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

void BM_DamagedLaunch(benchmark::State& state) {
    const bool script = state.range(0) == 1;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("damaged-launch-" + std::to_string(getpid()));
    const std::filesystem::path data = dir / "data", scriptFile = dir / "bad-script.txt", errors = dir / "stderr.txt";
    std::vector<std::string> args = {BOATRACE_PROGRAM, "--no-draw", "--frames", "1", "--data-dir", data.string()};
    if (script) args.insert(args.end(), {"--script", scriptFile.string()});
    size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(data);
        if (script) {
            std::ofstream out(scriptFile, std::ios::binary);
            for (int i = 0; i < 500000; ++i) out << i << " jump\n";
        } else {
            std::ofstream(data / "keyvalues.txt", std::ios::binary)
                << "keyvalues 1\nint moneyCount 900\n" << std::string(10 * 1024 * 1024, '\n') << "bool isGuide true\n";
        }
        state.ResumeTiming();
        if (runProgram(args, errors.string()) != 0) {
            benchassets::fail(state, "the program did not start or failed");
            break;
        }
        lines = linesIn(errors);
    }
    state.counters["log_lines"] = static_cast<double>(lines);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DamagedLaunch)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (!benchassets::runBenchmarks(argc, argv)) return 1;
    if (!launchSeconds[0].empty() && !launchSeconds[1].empty()) {
        const double menu = median(launchSeconds[0]), race = median(launchSeconds[1]);
        std::printf("launch medians: main menu %.1f ms, race %.1f ms; race over menu %.2f (goal <= 2)\n", menu * 1e3,
                    race * 1e3, race / menu);
    }
    return benchassets::exitStatus();
}
