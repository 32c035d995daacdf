// InputScript: timed input for a launcher run, one event a line:
//   120 touch-down 270 480
//   130 touch-move 280 470
//   135 touch-up 280 470
//   200 tilt -0.3 0 0        (x, then y and z, which default to 0)
//   300 back
// Blank lines and '#' comments (whole line or after an event) are skipped.
//
// Owns: the parsed events. Depends on core/Input (posting), base/FaultLog, Log.
// Decisions:
// - Frames count Director::tick calls from 1; an event of frame N is posted
//   just before tick N, so that tick handles it (frame 0 counts as 1).
//   Events of one frame go in the order written; lines need not be sorted.
// - Points are design points (y up, origin bottom left), as the screens give
//   positions; one finger (id 0). A tilt sample's timestamp is frame / 60 s.
// - A frame number is a whole number from 0 to kLastScriptFrame (no run is
//   longer: --frames is an int); touch and tilt numbers are finite. A bad
//   line (unknown word, wrong count of numbers, junk after a number, a frame
//   out of range or not whole, nan or inf) is skipped and the rest runs; the
//   first bad lines are logged with their numbers, the others counted in one
//   line (FaultLog).
// - A script path that is a directory, or a file that cannot be read, is an
//   error (load returns false), never an empty script.
#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

constexpr uint64_t kLastScriptFrame = INT_MAX;

struct ScriptEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, Tilt, Back };
    uint64_t frame = 0;
    Kind kind = Kind::Back;
    double x = 0, y = 0, z = 0;
    int line = 0;
};

class InputScript {
public:
    // False (logged) when the file cannot be read.
    bool load(const std::string& path);
    // Returns the number of bad lines.
    int parse(const std::string& text, const std::string& nameForLog);
    const std::vector<ScriptEvent>& events() const { return events_; }
    // Posts every event of a frame up to `frame` that was not posted yet.
    void postDue(uint64_t frame);
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
};

}  // namespace desktop
