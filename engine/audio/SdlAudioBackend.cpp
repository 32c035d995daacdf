/*
 * Plays music and effects through SDL2_mixer. Both kinds of sound load on first use and stay
 * cached by path, so a preload is just an early lookup. open_ guards the mixer: the constructor
 * sets it once the device is open, end() clears it, and nothing opens the device again. Effects
 * also pass through channelIds_, which ties the engine's ids to mixer channels and must keep one
 * entry per channel.
 */
#include "audio/SdlAudioBackend.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/Log.h"

namespace engine {
namespace {
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 64;

// Maps 0..1 to the mixer's 0..128; adding 0.5 rounds to the nearest step, so 0.7 gives 89.6 and
// then 90, not 89.
int mixVolume(float v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine("audio: no sound device (%s); playing silently", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine("audio: cannot open the sound device (%s); playing silently", Mix_GetError());
        // Undone here because end() returns early while open_ is false and would leave the
        // subsystem running.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    allocateChannels(kFirstChannels);
}

SdlAudioBackend::~SdlAudioBackend() { end(); }

void SdlAudioBackend::allocateChannels(int count) {
    // The table takes the size the mixer really granted. Growing keeps the ids of sounding
    // channels and gives new ones 0.
    channelIds_.resize(static_cast<size_t>(Mix_AllocateChannels(count)), 0);
    // New channels start at full volume, so the current effects volume is applied again to all of
    // them.
    Mix_Volume(-1, mixVolume(effectsVolume_));
}

// [SECTION] music

Mix_Music* SdlAudioBackend::music(const std::string& path) {
    // The cache keeps ownership of the returned track; the pointer holds until stopMusic(true)
    // frees that track or end() frees all.
    if (!open_ || path.empty() || broken_.count(path)) return nullptr;
    auto it = tracks_.find(path);
    if (it != tracks_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        logLine("audio: cannot load music %s (%s)", path.c_str(), Mix_GetError());
        broken_.insert(path);
        return nullptr;
    }
    tracks_[path] = m;
    return m;
}

void SdlAudioBackend::preloadMusic(const std::string&, const std::string& path) { music(path); }

void SdlAudioBackend::playMusic(const std::string&, const std::string& path, bool loop) {
    if (!open_) return;
    Mix_Music* m = music(path);
    if (!m) {
        Mix_HaltMusic();  // the old track is replaced even when the new one is silent
        // With no current track musicEnded stays false, so AudioEngine goes on treating the silent
        // track as playing.
        currentTrack_.clear();
        return;
    }
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        logLine("audio: cannot play music %s (%s)", path.c_str(), Mix_GetError());
        currentTrack_.clear();
        return;
    }
    Mix_ResumeMusic();  // a new track must not inherit a pause of the old one
    currentTrack_ = path;
    trackLoops_ = loop;
}

void SdlAudioBackend::stopMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    if (releaseData && !currentTrack_.empty()) {
        auto it = tracks_.find(currentTrack_);
        if (it != tracks_.end()) {
            // The entry must leave the cache along with the data, or the next play of this path
            // would use a freed pointer.
            Mix_FreeMusic(it->second);
            tracks_.erase(it);
        }
    }
    currentTrack_.clear();
}

void SdlAudioBackend::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

bool SdlAudioBackend::musicEnded() const {
    // Having no current track is not an ended one, hence the name check. The mixer counts paused
    // music as playing, so a pause does not look like an end.
    return open_ && !currentTrack_.empty() && !trackLoops_ && !Mix_PlayingMusic();
}

// [SECTION] effects

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
    if (!open_ || path.empty() || broken_.count(path)) return nullptr;
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        logLine("audio: cannot load sound %s (%s)", path.c_str(), Mix_GetError());
        broken_.insert(path);
        return nullptr;
    }
    chunks_[path] = c;
    return c;
}

void SdlAudioBackend::preloadEffect(const std::string&, const std::string& path) { chunk(path); }

void SdlAudioBackend::playEffect(const std::string&, const std::string& path, bool loop, unsigned id) {
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    // For effects the mixer counts extra repeats, so 0 plays the sound once, unlike the 1 used for
    // music.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // A negative channel means the sound did not start, normally because all are busy. Channels go
    // from 16 to 32 to 64 with one retry each time; at 64 the new sound is dropped.
    if (channel < 0 && static_cast<int>(channelIds_.size()) < kMaxChannels) {
        allocateChannels(static_cast<int>(channelIds_.size()) * 2);
        channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (channel >= 0 && static_cast<size_t>(channel) < channelIds_.size())
        channelIds_[static_cast<size_t>(channel)] = id;
}

int SdlAudioBackend::playingEffects() const { return open_ ? Mix_Playing(-1) : 0; }

void SdlAudioBackend::stopEffect(unsigned id) {
    if (!open_ || id == 0) return;
    for (size_t ch = 0; ch < channelIds_.size(); ++ch) {
        if (channelIds_[ch] != id) continue;
        // Entries are not cleared when a sound runs out, so this may halt an idle channel, which
        // does nothing.
        Mix_HaltChannel(static_cast<int>(ch));
        channelIds_[ch] = 0;
    }
}

void SdlAudioBackend::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0u);
}

// [SECTION] volume and shut-down

void SdlAudioBackend::setMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(mixVolume(volume));
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    // Kept for allocateChannels, which needs it whenever the channel count grows.
    effectsVolume_ = volume;
    if (open_) Mix_Volume(-1, mixVolume(volume));
}

void SdlAudioBackend::end() {
    if (!open_) return;
    // Playback stops before the data is freed, as the mixer reads it while sounding, and the data
    // is freed before the device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    for (auto& entry : tracks_) Mix_FreeMusic(entry.second);
    chunks_.clear();
    tracks_.clear();
    channelIds_.clear();
    currentTrack_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

}  // namespace engine
