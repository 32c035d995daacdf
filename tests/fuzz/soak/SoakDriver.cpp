// SoakDriver: one random-input run of the whole app through the launcher
// (undrawn, headless), either game, its input chosen frame by frame from
// what the running screen shows and written down as a --script file; then
// the save files it left checked (SoakSaves.h has the rules).
//
//   soak_driver --seed N --frames F --data-dir DIR --script-out FILE --stats-out FILE
//               [--scene runner|runner-stage|runner-shop] [--stage N] [--start-record KIND]
//   soak_driver --replay SCRIPT --frames F --data-dir DIR [--scene ...] [--stage N] [--stats-out FILE]
//   soak_driver --prepare --seed N --data-dir DIR --start-record KIND
//
// Owns: one run: its options, its input maker, its checks and its stats.
// Depends on: the desktop launcher (runLauncher and its frame hook),
// SoakInput, SoakSaves, the engine's key-value store.
// Decisions:
// - The input is made inside the launcher's own run: its frame hook runs
//   before every tick (also while the director is paused, as the runner's
//   guide and pause board do), looks at the running scene and posts the
//   frame's events as the launcher posts a script's. So the script written
//   is an exact reproducer: `boatrace --no-draw --frames F --data-dir COPY
//   --script FILE` (with the run's --scene and --stage) replays the run
//   from a copy of the data directory it started from, and --replay does
//   the same with this driver's checks.
// - Without --scene the boat game starts on its main menu; the runner's
//   scenes start the runner (800 x 480).
// - --start-record KIND writes hostile starts of both save files before the
//   run (kinds in SoakSaves.h); --prepare only writes them, so the soak can
//   keep the start of a run before the run.
// - Exit status 3 for a save file left bad (the record out of range, the
//   store not read back whole or worse than it started), else the
//   launcher's.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "SoakInput.h"
#include "SoakSaves.h"
#include "core/KeyValueStore.h"
#include "desktop/Launcher.h"
#include "runner/RunnerState.h"

namespace {

constexpr int kBadSaveStatus = 3;

struct Options {
    unsigned seed = 1;
    int frames = 3600;
    std::string dataDir, scriptOut, statsOut, startRecord, replay, scene, stage;
    bool prepare = false;
};

bool parseArgs(int argc, char** argv, Options& o) {
    int i = 1;
    if (argc > 1 && std::string(argv[1]) == "--prepare") {
        o.prepare = true;
        i = 2;
    }
    if ((argc - i) % 2 != 0) return false;
    for (; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--seed") o.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        else if (k == "--frames") o.frames = std::atoi(v.c_str());
        else if (k == "--data-dir") o.dataDir = v;
        else if (k == "--script-out") o.scriptOut = v;
        else if (k == "--stats-out") o.statsOut = v;
        else if (k == "--start-record") o.startRecord = v;
        else if (k == "--replay") o.replay = v;
        else if (k == "--scene") o.scene = v;
        else if (k == "--stage") o.stage = v;
        else return false;
    }
    if (o.prepare) return !o.dataDir.empty() && !o.startRecord.empty();
    if (!o.replay.empty()) return o.frames > 0 && !o.dataDir.empty() && o.scriptOut.empty();
    return o.frames > 0 && !o.dataDir.empty() && !o.scriptOut.empty() && !o.statsOut.empty();
}

std::vector<std::string> launchArgs(const Options& o) {
    std::vector<std::string> args = {"--no-draw", "--frames", std::to_string(o.frames), "--data-dir", o.dataDir};
    if (!o.scene.empty()) args.insert(args.end(), {"--scene", o.scene});
    if (!o.stage.empty()) args.insert(args.end(), {"--stage", o.stage});
    if (!o.replay.empty()) args.insert(args.end(), {"--script", o.replay});
    return args;
}

void writeStats(const Options& o, int status, const soak::InputMaker& input, const std::vector<int>& recordStart,
                const std::vector<int>& recordEnd, const soak::StoreWatch& store) {
    if (o.statsOut.empty()) return;
    std::ofstream stats(o.statsOut, std::ios::trunc);
    auto change = [](int a, int b) { return std::to_string(a) + ">" + std::to_string(b); };
    auto key = [&store, &change](const char* k) { return change(store.startValue(k), store.endValue(k)); };
    stats << "game=" << (o.scene.rfind("runner", 0) == 0 ? "runner" : "boat")
          << " scene=" << (o.scene.empty() ? "boat" : o.scene) << " frames=" << input.frames()
          << " gestures=" << input.gestures() << " status=" << status << " tutorialStep=" << input.tutorialStep()
          << " tutorialOver=" << recordEnd[131] << " boats=" << change(soak::sumSlots(recordStart, 3, 10), soak::sumSlots(recordEnd, 3, 10))
          << " upgrades=" << change(soak::sumSlots(recordStart, 50, 79), soak::sumSlots(recordEnd, 50, 79))
          << " items=" << change(soak::sumSlots(recordStart, 80, 89), soak::sumSlots(recordEnd, 80, 89))
          << " runnerGuideStep=" << input.runnerGuideStep() << " guideOver=" << !store.endValue(kKeyIsGuide)
          << " stagesPlayed=" << input.stagesPlayed().size() << " stageEnds=" << input.stageEnds()
          << " stageWins=" << input.stageWins() << " coins=" << key(kKeyMoneyCount)
          << " potions=" << key(kKeyBolus) << " shields=" << key(kKeyDefense) << " pet=" << key(kKeyIsPetHava)
          << " openStages=" << key(kKeyTaskIndex) << " screens=";
    bool first = true;
    for (const std::string& s : input.screens()) {
        stats << (first ? "" : ",") << s;
        first = false;
    }
    stats << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: soak_driver --seed N --frames F --data-dir DIR --script-out FILE --stats-out FILE\n"
                     "                   [--scene NAME] [--stage N] [--start-record KIND]\n"
                     "       soak_driver --replay SCRIPT --frames F --data-dir DIR [--scene NAME] [--stage N]"
                     " [--stats-out FILE]\n"
                     "       soak_driver --prepare --seed N --data-dir DIR --start-record KIND\n");
        return 2;
    }
    if (!o.startRecord.empty() && !soak::writeHostileStarts(o.dataDir, o.startRecord, o.seed)) {
        std::fprintf(stderr, "soak_driver: cannot write a '%s' start\n", o.startRecord.c_str());
        return 2;
    }
    if (o.prepare) return 0;
    const std::vector<int> recordStart = soak::recordOrDefaults(o.dataDir);
    soak::StoreWatch store(o.dataDir);

    std::ofstream script;
    if (o.replay.empty()) {
        script.open(o.scriptOut, std::ios::trunc);
        script << "# soak run, seed " << o.seed << ", " << o.frames << " frames\n";
    }
    soak::InputMaker input(o.seed, o.replay.empty() ? &script : nullptr);
    bool guideBefore = false;
    const int status = desktop::runLauncher(launchArgs(o), {BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR},
                                            [&](uint64_t frame) {
                                                input.frame(frame);
                                                // The guide's potion press ends the guide in the frame it spends.
                                                const bool guide = input.runnerGuideRuns();
                                                store.frame(frame, engine::KeyValueStore::shared(), guide || guideBefore);
                                                guideBefore = guide;
                                            });

    const std::string badRecord = soak::checkRecord(o.dataDir, recordStart);
    const std::string badStore = store.finish(engine::KeyValueStore::shared());
    writeStats(o, status, input, recordStart, soak::recordOrDefaults(o.dataDir), store);
    if (!badRecord.empty()) std::fprintf(stderr, "soak: bad record after the run: %s\n", badRecord.c_str());
    if (!badStore.empty()) std::fprintf(stderr, "soak: bad store after the run: %s\n", badStore.c_str());
    return badRecord.empty() && badStore.empty() ? status : kBadSaveStatus;
}
