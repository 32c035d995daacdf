/*
 * Turns a text of timed input lines into a list of events sorted by frame, then feeds them to the
 * engine's input queue as the run reaches each frame. load reads the file and hands its text to
 * parse, which replaces the list and sets the read position back to the start; postDue moves that
 * position forward and never back. The two number helpers decide what counts as a valid word, so
 * later code can convert the values without checking them again.
 */
#include "InputScript.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/FaultLog.h"
#include "base/Frames.h"
#include "base/Log.h"
#include "core/Input.h"

namespace desktop {
namespace {
// A finite number and nothing after it ("nan", "inf" and overflows are not).
bool number(const std::string& word, double& out) {
    // Without this test an empty word would pass as 0, since strtod stops at once on the closing
    // null.
    if (word.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so an older error would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(out);
}

// A frame number: whole, 0..kLastScriptFrame. Checked as a double before any
// conversion, so no out-of-range value is ever cast.
bool frameNumber(const std::string& word, uint64_t& out) {
    // 12.5 fails the floor test, while 1e3 is taken as 1000. The upper limit is small enough for a
    // double to hold exactly.
    double v = 0;
    if (!number(word, v) || !(v >= 0 && v <= static_cast<double>(kLastScriptFrame)) || v != std::floor(v))
        return false;
    out = static_cast<uint64_t>(v);
    return true;
}
}  // namespace

bool InputScript::load(const std::string& path) {
    std::error_code ec;
    // Opening a directory as a stream can succeed on some systems, so it is refused first. With ec
    // the check does not throw; if it fails, the open below decides.
    if (std::filesystem::is_directory(path, ec)) {
        engine::logLine("script: %s is a directory, not a script", path.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::logLine("script: cannot read %s", path.c_str());
        return false;
    }
    std::ostringstream text;
    // An empty file is an empty script; a read that fails is an error.
    if (in.peek() != std::ifstream::traits_type::eof() && !(text << in.rdbuf())) {
        engine::logLine("script: cannot read %s", path.c_str());
        return false;
    }
    // Bad lines do not make the load fail. On the error returns above parse is not reached, so the
    // earlier events stay.
    parse(text.str(), path);
    return true;
}

int InputScript::parse(const std::string& text, const std::string& nameForLog) {
    events_.clear();
    next_ = 0;
    engine::FaultLog faults("script " + nameForLog);
    std::istringstream lines(text);
    std::string line;
    for (int lineNo = 1; std::getline(lines, line); ++lineNo) {
        // The cut is made even inside a word: "300 back#x" becomes "300 back".
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        // Splitting on white space also drops the carriage return that a binary read leaves at the
        // end of a Windows line.
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        // This only logs; the caller must continue itself, or the bad line would go on to be
        // stored.
        auto fail = [&](const char* why) { faults.fault(lineNo, "%s; skipped", why); };
        ScriptEvent e;
        if (!frameNumber(w[0], e.frame)) {
            fail("the line must start with a frame number (a whole number, 0 to 2147483647)");
            continue;
        }
        e.line = lineNo;
        if (w.size() < 2) {
            fail("no event after the frame number");
            continue;
        }
        const std::string& what = w[1];
        std::vector<double> nums;
        bool numbersOk = true;
        // Numbers are checked before the event word, so "10 jump x" is reported for its number and
        // not as an unknown event.
        for (size_t i = 2; i < w.size(); ++i) {
            double v = 0;
            numbersOk = numbersOk && number(w[i], v);
            nums.push_back(v);
        }
        if (!numbersOk) {
            fail("not a finite number");
            continue;
        }
        if (what == "touch-down" || what == "touch-move" || what == "touch-up") {
            if (nums.size() != 2) {
                fail("a touch wants x and y");
                continue;
            }
            e.kind = what == "touch-down"   ? ScriptEvent::Kind::TouchDown
                     : what == "touch-move" ? ScriptEvent::Kind::TouchMove
                                            : ScriptEvent::Kind::TouchUp;
            e.x = nums[0];
            e.y = nums[1];
        } else if (what == "tilt") {
            if (nums.empty() || nums.size() > 3) {
                fail("tilt wants x [y [z]]");
                continue;
            }
            e.kind = ScriptEvent::Kind::Tilt;
            e.x = nums[0];
            e.y = nums.size() > 1 ? nums[1] : 0;
            e.z = nums.size() > 2 ? nums[2] : 0;
        } else if (what == "back") {
            if (!nums.empty()) {
                fail("back takes no numbers");
                continue;
            }
            e.kind = ScriptEvent::Kind::Back;
        } else {
            fail("unknown event (touch-down, touch-move, touch-up, tilt, back)");
            continue;
        }
        events_.push_back(e);
    }
    // postDue stops at the first later event, so it needs this order; the stable sort keeps a down
    // before an up written for the same frame.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return static_cast<int>(std::min<long long>(faults.count(), INT_MAX));
}

void InputScript::postDue(uint64_t frame) {
    // With events at frames 0, 5 and 5, postDue(1) posts the first and postDue(5) the other two.
    // Calling it again with the same frame posts nothing.
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const ScriptEvent& e = events_[next_];
        engine::Vec2 p(static_cast<float>(e.x), static_cast<float>(e.y));
        switch (e.kind) {
            case ScriptEvent::Kind::TouchDown: engine::postTouchBegan(0, p); break;
            case ScriptEvent::Kind::TouchMove: engine::postTouchMoved(0, p); break;
            case ScriptEvent::Kind::TouchUp: engine::postTouchEnded(0, p); break;
            case ScriptEvent::Kind::Tilt: {
                engine::Acceleration a;
                a.x = e.x;
                a.y = e.y;
                a.z = e.z;
                // Time comes from the frame being run and not from a clock, so a fast headless run
                // gives the same stamps: frame 120 is 2 s.
                a.timestamp = static_cast<double>(frame) / engine::kFrameRate;
                engine::postAcceleration(a);
                break;
            }
            case ScriptEvent::Kind::Back: engine::postBackKey(); break;
        }
    }
}

}  // namespace desktop
