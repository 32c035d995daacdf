/*
 * Builds a whole WAV file in memory: soundWav() takes the length from lengthOf(), writes the
 * header, then appends what sample() computes for each moment. A length of 0 marks a kind with no
 * sound, so a new kind needs a branch in both helpers.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace standins {
namespace {
constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

// A sample of sound `kind` at time t of a sound `length` seconds long.
double sample(const std::string& kind, double t, double length, uint32_t& noise) {
    auto white = [&noise] {
        // The caller's state is advanced in place, so each call continues the same sequence.
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23, less 1, give a value from -1 up to just below 1.
        return static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
    };
    double fade = t / length;
    if (kind == "click") return (std::fmod(t * 1800, 1.0) < 0.5 ? 0.6 : -0.6) * std::exp(-fade * 6);
    if (kind == "chime")
        return (0.5 * std::sin(kTau * 1318.5 * t) + 0.35 * std::sin(kTau * 1975.5 * t)) * std::exp(-fade * 4);
    if (kind == "thud") return 0.9 * std::sin(kTau * (110 - 60 * fade) * t) * std::exp(-fade * 5);
    if (kind == "noise") return 0.7 * white() * std::exp(-fade * 3.5);
    // fade grows with t as well, so the pitch heard climbs from 300 to 1300 Hz, not 800.
    if (kind == "rise") return 0.5 * std::sin(kTau * (300 + 500 * fade) * t) * (1 - fade * 0.5);
    return 0;
}

double lengthOf(const std::string& kind) {
    if (kind == "click") return 0.04;
    if (kind == "chime") return 0.3;
    if (kind == "thud") return 0.22;
    if (kind == "noise") return 0.45;
    if (kind == "rise") return 0.35;
    return 0;
}

void put(std::vector<unsigned char>& out, uint32_t v, int bytes) {
    // Lowest byte first, as WAV requires: 0x1234 in 2 bytes becomes 34 12.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

// Tells "silent" from a misspelt kind, since soundWav() returns empty for both.
bool soundKindKnown(const std::string& kind) { return kind == "silent" || lengthOf(kind) > 0; }

std::vector<unsigned char> soundWav(const std::string& kind) {
    const double length = lengthOf(kind);
    if (length <= 0) return {};
    const int count = static_cast<int>(length * kRate);
    std::vector<unsigned char> out;
    const uint32_t dataBytes = static_cast<uint32_t>(count) * 2;
    put(out, "RIFF");
    // The size leaves out the first 8 of the 44 header bytes. A click has 882 samples, so 1764
    // data bytes and 1800 here.
    put(out, 36 + dataBytes, 4);
    put(out, "WAVE");
    put(out, "fmt ");
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, kRate, 4);
    put(out, kRate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    put(out, "data");
    put(out, dataBytes, 4);
    uint32_t noise = 12345;
    const int edge = kRate / 400;  // 2.5 ms fades
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = sample(kind, t, length, noise);
        // The ramp is 55 samples long and makes the first and last sample exactly 0.
        v *= std::min(1.0, std::min(i, count - 1 - i) / static_cast<double>(edge));
        auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 30000));
        put(out, static_cast<uint16_t>(s), 2);
    }
    return out;
}

}  // namespace standins
