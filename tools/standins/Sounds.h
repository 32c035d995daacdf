// Sounds: the stand-in generator's short sound effects, as 16-bit mono WAV.
//
// For: hearing a click, a chime or a thud where the real sounds would play.
// Depends on nothing but the standard library.
// Decisions: 22050 Hz mono, a fixed seed for the noise (the same bytes on
// every build), every sound fades in and out over a few milliseconds so it
// does not crack. "silent" writes nothing: music stays silent.
#pragma once
#include <string>
#include <vector>

namespace standins {

// The WAV file's bytes for a sound kind (click, chime, thud, noise, rise);
// empty for "silent" or an unknown kind.
std::vector<unsigned char> soundWav(const std::string& kind);
// Whether `kind` is a sound kind the generator knows (silent included).
bool soundKindKnown(const std::string& kind);

}  // namespace standins
