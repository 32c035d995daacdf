// AudioEngine: background music and sound effects for the whole app.
//
// Owns: one back end (AudioBackend) that makes the sound, the music state
// (none / playing / paused, and which file), the two volumes and the effect
// id counter.
// Depends on: core/FileUtils (names to full paths, missing names), base/Log.
// Decisions:
// - The music rules live here, not in the back end, so they hold whatever
//   plays the sound: pause, resume or stop with no track does nothing (the
//   back end is not called); pause while paused and resume while not paused
//   do nothing; stop works on a paused track; playing while a track plays
//   replaces it (the back end's play does the replacing, also for the same
//   file, which starts again from the beginning).
// - isBackgroundMusicPlaying() is false while paused. A track played once
//   (loop false) that the back end reports as ended counts as no track.
// - Names go through FileUtils::find. A missing file is reported once by name
//   (FileUtils::reportMissing) and the back end is still called with an
//   empty path: the recording back end records what the game asked for, the
//   playing one skips it. The music state follows what the game asked, so a
//   missing track still "plays" (silently) and can be paused and stopped.
//   A sound the stand-in manifest declares is absent the same way but is
//   not reported: stand-in sounds are never generated.
// - Effect ids start at 1 and are made here, so every back end sees the
//   same ids; playEffect returns 0 when the file is missing (nothing plays).
//   stopEffect(0) does nothing; an id whose sound already ended is harmless.
// - Volumes are clamped to [0, 1], kept here and handed to a new back end.
// - end() stops everything, releases the back end's data and forgets the
//   track; later calls still reach the back end (which may then be silent).
// - setBackend(nullptr) installs a fresh recording back end; the default,
//   before any is set, is the recording one (what headless runs use).
// - Called from the game thread only; no locking.
#pragma once
#include <memory>
#include <string>

namespace engine {

class RecordingAudioBackend;

// What makes the sound. `name` is what the game asked for; `path` is its
// full path, or "" when the file is missing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const std::string& name, const std::string& path) = 0;
    virtual void playMusic(const std::string& name, const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True once a track played without looping has run to its end.
    virtual bool musicEnded() const { return false; }

    virtual void preloadEffect(const std::string& name, const std::string& path) = 0;
    virtual void playEffect(const std::string& name, const std::string& path, bool loop, unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;

    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // Stop everything and release all loaded data.
    virtual void end() = 0;
};

class AudioEngine {
public:
    static AudioEngine& shared();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Ends the old back end and forgets the track (the new one plays none).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The back end if it is the recording one, else nullptr.
    RecordingAudioBackend* recording();

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool isBackgroundMusicPaused();
    // The track asked for last, "" when none.
    const std::string& currentBackgroundMusic();

    void preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();

    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

    void end();

private:
    enum class Music { None, Playing, Paused };

    // Full path of `file`, or "" after reporting it missing.
    static std::string resolve(const std::string& file);
    // Drops a track that the back end says has ended.
    void refreshMusic();

    std::unique_ptr<AudioBackend> backend_;
    Music music_ = Music::None;
    std::string musicFile_;
    unsigned nextEffectId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
