/*
 * Turns the game's sound requests into back-end calls. A play or preload call first resolves its
 * name to a path and hands both to the back end, while pause, resume and stop consult the music
 * state and go through only where it allows. The back end does not announce that a track ran out:
 * refreshMusic polls for it, so even a query such as isBackgroundMusicPlaying can change the
 * state. backend_ is filled from construction on, and the methods use it without a check.
 */
#include "audio/AudioEngine.h"

#include <algorithm>

#include "audio/RecordingAudioBackend.h"
#include "assets/StandIns.h"
#include "core/FileUtils.h"

namespace engine {
namespace {
float clampVolume(float v) {
    if (!(v > 0.0f)) return 0.0f;  // also catches NaN
    return std::min(v, 1.0f);
}
}  // namespace

AudioEngine& AudioEngine::shared() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioEngine::~AudioEngine() {
    if (backend_) backend_->end();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) backend_->end();
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    // The new back end has played nothing, so a kept Playing or Paused state would send it pause
    // or stop calls for a track it never got. nextEffectId_ runs on, so ids handed out earlier do
    // not start again at 1.
    music_ = Music::None;
    musicFile_.clear();
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

RecordingAudioBackend* AudioEngine::recording() {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::shared().find(file);
    // A stand-in sound is declared, not generated: silent, but not missing.
    if (path.empty() && !StandIns::declares(file)) FileUtils::shared().reportMissing(file);
    return path;
}

void AudioEngine::refreshMusic() {
    // Only Playing is polled; a paused track stays until it is resumed, stopped or replaced.
    if (music_ == Music::Playing && backend_->musicEnded()) {
        music_ = Music::None;
        musicFile_.clear();
    }
}

// [SECTION] music

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    backend_->preloadMusic(file, resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    backend_->playMusic(file, resolve(file), loop);
    music_ = Music::Playing;
    musicFile_ = file;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    refreshMusic();
    if (music_ == Music::None) return;
    backend_->stopMusic(releaseData);
    music_ = Music::None;
    musicFile_.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    // Polling first turns a track that has already run out into None, so it cannot become Paused.
    refreshMusic();
    if (music_ != Music::Playing) return;
    backend_->pauseMusic();
    music_ = Music::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    if (music_ != Music::Paused) return;
    backend_->resumeMusic();
    music_ = Music::Playing;
}

bool AudioEngine::isBackgroundMusicPlaying() {
    refreshMusic();
    return music_ == Music::Playing;
}

bool AudioEngine::isBackgroundMusicPaused() {
    return music_ == Music::Paused;
}

const std::string& AudioEngine::currentBackgroundMusic() {
    refreshMusic();
    // This refers to the member itself, so the text changes with the next play or stop; copy it to
    // keep it.
    return musicFile_;
}

// [SECTION] effects

void AudioEngine::preloadEffect(const std::string& file) {
    backend_->preloadEffect(file, resolve(file));
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    std::string path = resolve(file);
    unsigned id = 0;
    if (!path.empty()) {
        id = nextEffectId_++;
        // The counter skips 0 when it wraps, because 0 means that nothing plays.
        if (nextEffectId_ == 0) nextEffectId_ = 1;
    }
    backend_->playEffect(file, path, loop, id);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    if (id != 0) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}

// [SECTION] volume and shut-down

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::end() {
    // The back end stays installed, and both volumes and the id counter keep their values.
    backend_->end();
    music_ = Music::None;
    musicFile_.clear();
}

}  // namespace engine
