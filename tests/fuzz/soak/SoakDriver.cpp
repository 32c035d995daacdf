// SoakDriver: one random-input run of the whole app through the launcher
// (undrawn, headless), its input chosen frame by frame from what the
// running screen shows and written down as a --script file, then the
// progress record it left checked.
//
//   soak_driver --seed N --frames F --data-dir DIR --script-out FILE --stats-out FILE
//               [--start-record max|min|minus-one|random-counters|random-all]
//   soak_driver --prepare --seed N --data-dir DIR --start-record KIND
//
// Owns: the run's gesture plan and its script file.
// Depends on: the desktop launcher (runLauncher, InputScript), the engine's
// scheduler and scene tree, the game's record slots (Shop) for the check.
// Decisions:
// - The input is generated inside the launcher's own run: a callback
//   scheduled before the launch runs last in every frame, looks at the
//   running scene and posts the next frame's events through InputScript,
//   as the launcher posts a script's. So the script written is an exact
//   reproducer: `boatrace --no-draw --frames F --data-dir COPY --script FILE`
//   replays the run from a copy of the data directory it started from.
// - Gestures: taps, drags, swipes, tilts and the Back key. Taps go mostly
//   to the visible, enabled menu items of the running screen (those tapped
//   less often on that screen before more likely); while a guide
//   shows (a menu at the guide's z or the pointing hand), mostly to what it
//   points at, with a swipe up from the hand now and then (the race's jump
//   lesson), so runs get past the first-run tutorial into races and
//   purchases. A race gets more tilts and swipes.
// - Screens reached: the game's layers (classes outside the engine derived
//   from Layer) among the running scene's children and grandchildren.
// - The record check: after the run the record, when present, is exactly
//   132 slots, and every slot is in its range (counters and stocks not
//   negative, flags 0 or 1, levels 0 to 5...) or, when it started outside,
//   no further outside than it started (a hostile start is the game's to
//   keep or mend, not to make worse). Exit status 3 for a bad record, else
//   the launcher's.
// - --start-record writes a hostile record before the run: every counter
//   at the int's maximum, minimum, -1 or random (the seed's), or every slot
//   random; the flags around the counters keep the values of the record
//   that was there (the first start's when none), so a player past the
//   tutorial gets hostile counters in a real race. --prepare only writes it
//   (so the soak can keep the start of a run before the run).
// - The frame count assumes the director is never paused (the game does not
//   pause it; a paused director would also stop this callback).
//
// Index: Record ranges and hostile records / Looking at the screen /
//        The gesture plan / The run
#include <cxxabi.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/Shop.h"
#include "assets/SpriteFrame.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "desktop/InputScript.h"
#include "desktop/Launcher.h"
#include "race/GameScene.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

constexpr float kWidth = 540, kHeight = 960;
constexpr int kGuideZ = 100;                     // the garage guides' menus and the race's panel
constexpr const char* kHandFramePrefix = "jiaoxue";  // the pointing hand's frames
constexpr int kRecordBytes = 4 * Shop::kSlotCount;

// ---- [SECTION] Record ranges and hostile records -----------------------------------------
struct SlotRange {
    int first, last;
    int low, high;
};
const SlotRange kRanges[] = {
    {0, 2, 0, INT_MAX},     // best score, coins, stage reached
    {3, 10, 0, 1},          // boats bought
    {11, 15, 0, INT_MAX},   // weapon times and stocks
    {16, 16, 0, 1},         // double coins
    {17, 49, 0, INT_MAX},   // levels paid and over, diamonds, boat attributes
    {50, 79, 0, 5},         // upgrade levels
    {80, 89, 0, INT_MAX},   // item stocks
    {90, 108, 0, 2},        // achievements: not, reached, paid
    {109, 109, 0, INT_MAX}, // target score
    {110, 128, 0, 1},       // achievement popups to show
    {129, 129, 0, INT_MAX}, // days played
    {130, 130, 0, 31},      // day of the month counted last
    {131, 131, 0, 1},       // tutorial over
};

bool readRecord(const std::string& path, std::vector<int>& slots, uintmax_t& size) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    slots.clear();
    for (size_t i = 0; i + 4 <= bytes.size() && slots.size() < size_t(Shop::kSlotCount); i += 4)
        slots.push_back(static_cast<int>(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 |
                                         uint32_t(bytes[i + 2]) << 16 | uint32_t(bytes[i + 3]) << 24));
    return true;
}

// Slots that hold counters (coins, diamonds, scores, levels, stocks, days).
constexpr int kCounterSlots[] = {0,  1,  2,  11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
                                 45, 46, 47, 48, 49, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 109, 129};

bool writeHostileRecord(const std::string& path, const std::string& kind, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    std::vector<int> slots;
    uintmax_t size = 0;
    if (!readRecord(path, slots, size) || slots.size() != size_t(Shop::kSlotCount)) {
        slots.clear();
        for (int n = 0; n < Shop::kSlotCount; ++n) slots.push_back(Shop::slot(n));
    }
    if (kind == "random-all") {
        for (int& v : slots) v = any(rng);
    } else {
        for (int n : kCounterSlots) {
            if (kind == "max") slots[size_t(n)] = INT_MAX;
            else if (kind == "min") slots[size_t(n)] = INT_MIN;
            else if (kind == "minus-one") slots[size_t(n)] = -1;
            else if (kind == "random-counters") slots[size_t(n)] = any(rng);
            else return false;
        }
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int v : slots) {
        const uint32_t u = static_cast<uint32_t>(v);
        const char b[4] = {char(u & 0xff), char(u >> 8 & 0xff), char(u >> 16 & 0xff), char(u >> 24)};
        out.write(b, 4);
    }
    return bool(out);
}

// ---- [SECTION] Looking at the screen -----------------------------------------------------
struct Target {
    engine::Vec2 at;
    bool guided;
    bool hand;
};

bool onScreen(engine::Vec2 p) { return p.x >= 0 && p.x <= kWidth && p.y >= 0 && p.y <= kHeight; }

std::string className(const engine::Node* n) {
    const char* mangled = typeid(*n).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return out;
}

void collectTargets(engine::Node* n, bool guided, std::vector<Target>& out) {
    if (!n->isVisible()) return;
    if (auto* menu = dynamic_cast<engine::Menu*>(n)) {
        if (!menu->isEnabled()) return;
        guided = guided || menu->getZOrder() >= kGuideZ;
    }
    if (auto* item = dynamic_cast<engine::MenuItem*>(n)) {
        if (item->isEnabled()) {
            engine::Size s = item->getContentSize();
            engine::Vec2 c = item->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
            if (onScreen(c)) out.push_back({c, guided, false});
        }
    }
    if (auto* sprite = dynamic_cast<engine::Sprite*>(n)) {
        const engine::SpriteFrame* f = sprite->displayFrame();
        if (f && f->name().rfind(kHandFramePrefix, 0) == 0 && n->getParent()) {
            engine::Vec2 p = n->getParent()->convertToWorldSpace(n->getPosition());
            if (onScreen(p)) out.push_back({p, true, true});
        }
    }
    for (engine::Node* child : n->getChildren()) collectTargets(child, guided, out);
}

bool isGameLayer(const engine::Node* n) {
    return dynamic_cast<const engine::Layer*>(n) && className(n).rfind("engine::", 0) != 0;
}

GameScene* raceOf(engine::Scene* scene) {
    for (engine::Node* c : scene->getChildren())
        if (auto* race = dynamic_cast<GameScene*>(c)) return race;
    return nullptr;
}

// ---- [SECTION] The gesture plan ----------------------------------------------------------
class Driver {
public:
    Driver(unsigned seed, std::ofstream& script) : rng_(seed), script_(script) {}

    void frame() {
        ++frame_;
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        if (scene) noteScreens(scene);
        if (GameScene* race = scene ? raceOf(scene) : nullptr) {
            if (GameScene::teacheIsOver == 0) tutorialStep_ = std::max(tutorialStep_, race->teachStep);
        }
        if (plan_.empty() && --idle_ <= 0 && scene && !engine::Director::shared().isInTransition()) planGesture(scene);
        postDue();
    }

    const std::set<std::string>& screens() const { return screens_; }
    uint64_t frames() const { return frame_; }
    int gestures() const { return gestures_; }
    // The furthest step of the first-run tutorial's race seen.
    int tutorialStep() const { return tutorialStep_; }

private:
    struct Planned {
        uint64_t frame;
        std::string line;
    };

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    engine::Vec2 anywhere() { return {uniform(0, kWidth), uniform(0, kHeight)}; }
    engine::Vec2 jitter(engine::Vec2 p, float r) {
        return {std::min(kWidth, std::max(0.0f, p.x + uniform(-r, r))), std::min(kHeight, std::max(0.0f, p.y + uniform(-r, r)))};
    }

    void at(uint64_t offset, const char* kind, engine::Vec2 p) {
        char line[96];
        std::snprintf(line, sizeof line, "%s %.1f %.1f", kind, static_cast<double>(p.x), static_cast<double>(p.y));
        plan_.push_back({frame_ + offset, line});
    }

    void tap(engine::Vec2 p) {
        at(1, "touch-down", p);
        at(uint64_t(between(2, 6)), "touch-up", p);
    }

    // A finger moved from a to b over `steps` frames.
    void stroke(engine::Vec2 a, engine::Vec2 b, int steps) {
        at(1, "touch-down", a);
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / float(steps);
            at(uint64_t(1 + i), "touch-move", {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        at(uint64_t(2 + steps), "touch-up", b);
    }

    void swipe(engine::Vec2 from) {
        static const engine::Vec2 kDirections[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        engine::Vec2 d = kDirections[between(0, 3)];
        float length = uniform(150, 400);
        stroke(from, jitter({from.x + d.x * length, from.y + d.y * length}, 20), between(2, 4));
    }

    void tilt() {
        char line[96];
        std::snprintf(line, sizeof line, "tilt %.2f %.2f 0", static_cast<double>(uniform(-1, 1)),
                      static_cast<double>(uniform(-0.3f, 0.3f)));
        plan_.push_back({frame_ + 1, line});
    }

    void back() { plan_.push_back({frame_ + 1, "back"}); }

    void planGesture(engine::Scene* scene) {
        ++gestures_;
        std::vector<Target> targets, guided;
        collectTargets(scene, false, targets);
        for (const Target& t : targets)
            if (t.guided) guided.push_back(t);
        const bool race = raceOf(scene) != nullptr;
        idle_ = race ? between(3, 30) : between(8, 50);
        if (!guided.empty() && chance(0.85)) {
            const Target& t = guided[size_t(between(0, int(guided.size()) - 1))];
            if (t.hand && chance(0.25)) stroke(t.at, {t.at.x, std::min(kHeight, t.at.y + 250)}, 3);
            else if (race && chance(0.15)) tilt();
            else tap(jitter(t.at, 6));
            return;
        }
        const double r = uniform(0, 1);
        if (race) {
            if (r < 0.30 && !targets.empty()) tap(jitter(targets[size_t(between(0, int(targets.size()) - 1))].at, 8));
            else if (r < 0.50) swipe(anywhere());
            else if (r < 0.72) tilt();
            else if (r < 0.90) tap(anywhere());
            else if (r < 0.95) stroke(anywhere(), anywhere(), between(5, 20));
            else back();
            return;
        }
        if (r < 0.72 && !targets.empty()) tap(jitter(leastTapped(scene, targets), 8));
        else if (r < 0.80) tap(anywhere());
        else if (r < 0.87) stroke(anywhere(), anywhere(), between(5, 20));
        else if (r < 0.93) swipe(anywhere());
        else if (r < 0.97) tilt();
        else back();
    }

    // A button, those tapped less often on this screen more likely, so the
    // runs try every button rather than the first ones that lead away.
    engine::Vec2 leastTapped(engine::Scene* scene, const std::vector<Target>& targets) {
        std::string screen;
        for (engine::Node* c : scene->getChildren())
            if (isGameLayer(c)) screen = className(c);
        std::vector<double> weights;
        for (const Target& t : targets) weights.push_back(1.0 / (1 + taps_[tapKey(screen, t.at)]));
        const Target& t = targets[std::discrete_distribution<size_t>(weights.begin(), weights.end())(rng_)];
        ++taps_[tapKey(screen, t.at)];
        return t.at;
    }
    static std::string tapKey(const std::string& screen, engine::Vec2 p) {
        return screen + "@" + std::to_string(int(p.x / 20)) + "," + std::to_string(int(p.y / 20));
    }

    // Posts the events planned for the next frame, as the launcher posts a
    // script's, and writes them to the script.
    void postDue() {
        const uint64_t next = frame_ + 1;
        std::string text;
        for (auto it = plan_.begin(); it != plan_.end();) {
            if (it->frame <= next) {
                text += std::to_string(next) + " " + it->line + "\n";
                it = plan_.erase(it);
            } else {
                ++it;
            }
        }
        if (text.empty()) return;
        script_ << text;
        script_.flush();
        desktop::InputScript events;
        events.parse(text, "soak");
        events.postDue(next);
    }

    void noteScreens(engine::Scene* scene) {
        for (engine::Node* c : scene->getChildren()) {
            if (isGameLayer(c)) screens_.insert(className(c));
            for (engine::Node* g : c->getChildren())
                if (isGameLayer(g)) screens_.insert(className(g));
        }
    }

    std::mt19937 rng_;
    std::ofstream& script_;
    std::deque<Planned> plan_;
    std::set<std::string> screens_;
    std::map<std::string, int> taps_;  // taps by screen and place
    uint64_t frame_ = 0;
    int idle_ = 30;
    int gestures_ = 0;
    int tutorialStep_ = 0;
};

// ---- [SECTION] The run -------------------------------------------------------------------
struct Options {
    unsigned seed = 1;
    int frames = 3600;
    std::string dataDir, scriptOut, statsOut, startRecord;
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
        else return false;
    }
    if (o.prepare) return !o.dataDir.empty() && !o.startRecord.empty();
    return o.frames > 0 && !o.dataDir.empty() && !o.scriptOut.empty() && !o.statsOut.empty();
}

// Slots against their ranges; "" when sane.
std::string checkRecord(const std::string& path, const std::vector<int>& start) {
    std::vector<int> now;
    uintmax_t size = 0;
    if (!readRecord(path, now, size)) return "";
    if (size != uintmax_t(kRecordBytes)) return "the record is " + std::to_string(size) + " bytes";
    std::ostringstream bad;
    for (const SlotRange& r : kRanges) {
        auto outside = [&r](int v) {
            return v < r.low ? int64_t(r.low) - v : v > r.high ? int64_t(v) - r.high : int64_t(0);
        };
        for (int n = r.first; n <= r.last; ++n)
            if (outside(now[size_t(n)]) > outside(start[size_t(n)]))
                bad << " slot " << n << " = " << now[size_t(n)] << " (was " << start[size_t(n)] << ")";
    }
    return bad.str().empty() ? "" : "out of range:" + bad.str();
}

int sum(const std::vector<int>& v, int first, int last) {
    long long s = 0;
    for (int n = first; n <= last && n < int(v.size()); ++n) s += v[size_t(n)];
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, s)));
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: soak_driver --seed N --frames F --data-dir DIR --script-out FILE --stats-out FILE "
                     "[--start-record KIND]\n       soak_driver --prepare --seed N --data-dir DIR --start-record KIND\n");
        return 2;
    }
    const std::string record = o.dataDir + "/good_rms";
    if (!o.startRecord.empty() && !writeHostileRecord(record, o.startRecord, o.seed)) {
        std::fprintf(stderr, "soak_driver: cannot write a '%s' start record\n", o.startRecord.c_str());
        return 2;
    }
    if (o.prepare) return 0;
    std::vector<int> start;
    uintmax_t startSize = 0;
    if (!readRecord(record, start, startSize) || start.size() != size_t(Shop::kSlotCount)) {
        start.clear();
        for (int n = 0; n < Shop::kSlotCount; ++n) start.push_back(Shop::slot(n));  // the first start's values
    }

    std::ofstream script(o.scriptOut, std::ios::trunc);
    script << "# soak run, seed " << o.seed << ", " << o.frames << " frames\n";
    Driver driver(o.seed, script);
    engine::Scheduler::shared().schedule(nullptr, "soak", [&driver](float) { driver.frame(); }, 0,
                                         engine::kRepeatForever, 0, INT_MAX);
    const int status = desktop::runLauncher(
        {"--no-draw", "--frames", std::to_string(o.frames), "--data-dir", o.dataDir},
        {BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR});

    const std::string badRecord = checkRecord(record, start);
    std::vector<int> end;
    uintmax_t endSize = 0;
    readRecord(record, end, endSize);
    if (end.size() != size_t(Shop::kSlotCount)) end = start;
    std::ofstream stats(o.statsOut, std::ios::trunc);
    stats << "frames=" << driver.frames() << " gestures=" << driver.gestures() << " status=" << status
          << " tutorialStep=" << driver.tutorialStep() << " tutorialOver=" << end[131] << " boats=" << sum(start, 3, 10) << ">" << sum(end, 3, 10)
          << " upgrades=" << sum(start, 50, 79) << ">" << sum(end, 50, 79) << " items=" << sum(start, 80, 89)
          << ">" << sum(end, 80, 89) << " screens=";
    bool first = true;
    for (const std::string& s : driver.screens()) {
        stats << (first ? "" : ",") << s;
        first = false;
    }
    stats << "\n";
    if (!badRecord.empty()) {
        std::fprintf(stderr, "soak: bad record after the run: %s\n", badRecord.c_str());
        return 3;
    }
    return status;
}
