/*
 * Appends one Call per request to calls_ and answers questions about the run by scanning that
 * list. Each request starts from with(), which fills in kind, name and found; the method then sets
 * the extra fields its kind uses. Here only playMusic touches state beside the list: the two flags
 * that musicEnded combines. The functions at the end turn kinds and calls into readable text.
 */
#include "audio/RecordingAudioBackend.h"

#include <ostream>

namespace engine {

int RecordingAudioBackend::count(Kind kind) const {
    int n = 0;
    for (const Call& c : calls_) n += c.kind == kind ? 1 : 0;
    return n;
}

std::string RecordingAudioBackend::lastMusic() const {
    // Searching from the back makes the newest play win: after plays of "a" and then "b" the
    // answer is "b", even if the music was stopped since.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->kind == Kind::PlayMusic) return it->file;
    return "";
}

std::vector<std::string> RecordingAudioBackend::effectsPlayed() const {
    std::vector<std::string> out;
    for (const Call& c : calls_)
        if (c.kind == Kind::PlayEffect) out.push_back(c.file);
    return out;
}

std::vector<RecordingAudioBackend::Kind> RecordingAudioBackend::kinds() const {
    std::vector<Kind> out;
    out.reserve(calls_.size());
    for (const Call& c : calls_) out.push_back(c.kind);
    return out;
}

namespace {
using Kind = RecordingAudioBackend::Kind;
using Call = RecordingAudioBackend::Call;

// found defaults to true so that calls without a file, such as a pause, do not read as missing.
Call with(Kind kind, const std::string& name = {}, bool found = true) {
    Call c;
    c.kind = kind;
    c.file = name;
    c.found = found;
    return c;
}
}  // namespace

void RecordingAudioBackend::preloadMusic(const std::string& name, const std::string& path) {
    add(with(Kind::PreloadMusic, name, !path.empty()));
}

void RecordingAudioBackend::playMusic(const std::string& name, const std::string& path, bool loop) {
    Call c = with(Kind::PlayMusic, name, !path.empty());
    c.loop = loop;
    add(c);
    musicLoops_ = loop;
    // A new play cancels an earlier finishMusic. Played once and then finished, a track makes
    // musicEnded true; the next play makes it false again. With loop set it stays false even after
    // finishMusic.
    musicFinished_ = false;
}

// The music flags are left alone here, as AudioEngine asks musicEnded only while its own state is
// Playing.
void RecordingAudioBackend::stopMusic(bool releaseData) {
    Call c = with(Kind::StopMusic);
    c.release = releaseData;
    add(c);
}

void RecordingAudioBackend::pauseMusic() { add(with(Kind::PauseMusic)); }
void RecordingAudioBackend::resumeMusic() { add(with(Kind::ResumeMusic)); }

void RecordingAudioBackend::preloadEffect(const std::string& name, const std::string& path) {
    add(with(Kind::PreloadEffect, name, !path.empty()));
}

void RecordingAudioBackend::playEffect(const std::string& name, const std::string& path, bool loop, unsigned id) {
    Call c = with(Kind::PlayEffect, name, !path.empty());
    c.loop = loop;
    c.id = id;
    add(c);
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    Call c = with(Kind::StopEffect);
    c.id = id;
    add(c);
}

void RecordingAudioBackend::stopAllEffects() { add(with(Kind::StopAllEffects)); }

// AudioEngine::setBackend sends both volumes at once, so a recorder installed that way starts with
// MusicVolume and EffectsVolume in its list, while the one AudioEngine's constructor makes starts
// empty.
void RecordingAudioBackend::setMusicVolume(float volume) {
    Call c = with(Kind::MusicVolume);
    c.volume = volume;
    add(c);
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    Call c = with(Kind::EffectsVolume);
    c.volume = volume;
    add(c);
}

// The list survives the end, so a finished run can still be examined.
void RecordingAudioBackend::end() { add(with(Kind::End)); }

const char* toString(RecordingAudioBackend::Kind kind) {
    using K = RecordingAudioBackend::Kind;
    switch (kind) {
        case K::PreloadMusic: return "PreloadMusic";
        case K::PlayMusic: return "PlayMusic";
        case K::StopMusic: return "StopMusic";
        case K::PauseMusic: return "PauseMusic";
        case K::ResumeMusic: return "ResumeMusic";
        case K::PreloadEffect: return "PreloadEffect";
        case K::PlayEffect: return "PlayEffect";
        case K::StopEffect: return "StopEffect";
        case K::StopAllEffects: return "StopAllEffects";
        case K::MusicVolume: return "MusicVolume";
        case K::EffectsVolume: return "EffectsVolume";
        case K::End: return "End";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "?";
}

std::ostream& operator<<(std::ostream& out, RecordingAudioBackend::Kind kind) { return out << toString(kind); }

// Prints only the fields that say something. A found effect "a.wav" with id 3 gives "PlayEffect
// a.wav #3"; a missing looped one with id 0 gives "PlayEffect a.wav (missing) loop".
std::ostream& operator<<(std::ostream& out, const RecordingAudioBackend::Call& call) {
    out << call.kind;
    if (!call.file.empty()) out << " " << call.file << (call.found ? "" : " (missing)");
    if (call.loop) out << " loop";
    if (call.release) out << " release";
    if (call.id) out << " #" << call.id;
    // The volume is chosen by kind and not by being non-zero, because 0 is a real setting and must
    // show as "MusicVolume 0".
    if (call.kind == RecordingAudioBackend::Kind::MusicVolume ||
        call.kind == RecordingAudioBackend::Kind::EffectsVolume)
        out << " " << call.volume;
    return out;
}

}  // namespace engine
