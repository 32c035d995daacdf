// SdlAudioBackend: the back end that really plays sound, through SDL2_mixer.
//
// Owns: the audio device, the loaded tracks and effect sounds (cached by
// full path), and which effect id each mixing channel is playing.
// Depends on: SDL2, SDL2_mixer, audio/AudioEngine (the interface), base/Log.
// Decisions:
// - It gets full paths from AudioEngine; an empty path (missing file) is
//   skipped without a word, the engine has already reported it.
// - When the device cannot be opened (no sound card, the dummy driver) it
//   logs one line and every call does nothing from then on; it never fails.
// - A file that cannot be decoded is logged once with its path and not
//   tried again.
// - Music loops with -1 and plays once with 1. Effects start on any free
//   channel; when all are busy the channel count doubles (up to 64) so
//   several effects can sound at once. A channel remembers the id it plays,
//   so stopping an id that already ended never cuts off a later sound.
// - stopMusic(true) frees the current track's data; end() frees all and
//   closes the device. end() is safe to call twice (the destructor calls it);
//   the app calls it (through AudioEngine::end) before SDL itself shuts down.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Whether the device opened (false: silent).
    bool isOpen() const { return open_; }
    // Effects sounding now, and the channels there are for them.
    int playingEffects() const;
    int channelCount() const { return static_cast<int>(channelIds_.size()); }

    void preloadMusic(const std::string& name, const std::string& path) override;
    void playMusic(const std::string& name, const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool musicEnded() const override;
    void preloadEffect(const std::string& name, const std::string& path) override;
    void playEffect(const std::string& name, const std::string& path, bool loop, unsigned id) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    void end() override;

private:
    _Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    void allocateChannels(int count);

    bool open_ = false;
    std::map<std::string, _Mix_Music*> tracks_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> broken_;
    std::vector<unsigned> channelIds_;  // effect id per channel, 0 = none
    std::string currentTrack_;
    bool trackLoops_ = false;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
