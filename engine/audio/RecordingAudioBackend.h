// RecordingAudioBackend: the silent back end that writes down every call.
//
// Owns: the list of calls, in the order they came.
// Depends on: audio/AudioEngine (the back-end interface).
// Decisions: it is what headless runs and tests use, and the engine's
// default. A call is recorded with the name the game asked for, whether the
// file was found, and its loop flag, effect id or volume; calls for missing
// files are recorded too. finishMusic() stands in for a once-played track
// running to its end. Nothing is ever dropped: a run is short enough.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    enum class Kind {
        PreloadMusic, PlayMusic, StopMusic, PauseMusic, ResumeMusic,
        PreloadEffect, PlayEffect, StopEffect, StopAllEffects,
        MusicVolume, EffectsVolume, End,
    };
    struct Call {
        Kind kind = Kind::End;
        std::string file;     // as the game named it; "" for calls without a file
        bool loop = false;    // play calls
        bool release = false; // StopMusic: whether the track's data is released
        bool found = true;    // false when the file was missing
        unsigned id = 0;      // PlayEffect, StopEffect
        float volume = 0.0f;  // the two volume calls
    };

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    int count(Kind kind) const;
    // File of the last PlayMusic, "" when none.
    std::string lastMusic() const;
    // Files of the PlayEffect calls, in order.
    std::vector<std::string> effectsPlayed() const;
    // Kinds of all calls, in order (what most tests compare).
    std::vector<Kind> kinds() const;

    // Makes the current once-played track end, as a real device would.
    void finishMusic() { musicFinished_ = true; }

    void preloadMusic(const std::string& name, const std::string& path) override;
    void playMusic(const std::string& name, const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool musicEnded() const override { return musicFinished_ && !musicLoops_; }
    void preloadEffect(const std::string& name, const std::string& path) override;
    void playEffect(const std::string& name, const std::string& path, bool loop, unsigned id) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    void end() override;

private:
    void add(const Call& call) { calls_.push_back(call); }

    std::vector<Call> calls_;
    bool musicLoops_ = false;
    bool musicFinished_ = false;
};

const char* toString(RecordingAudioBackend::Kind kind);
std::ostream& operator<<(std::ostream& out, RecordingAudioBackend::Kind kind);
std::ostream& operator<<(std::ostream& out, const RecordingAudioBackend::Call& call);

}  // namespace engine
