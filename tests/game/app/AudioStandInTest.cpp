// The game's stand-in sounds: music and unkinded effects are declared in
// the manifest but never generated, so they play silently without counting
// as missing (undeclared names still do); effects with a kind are generated
// WAVs that the playing back end decodes and plays.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineFixture.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "audio/SdlAudioBackend.h"
#include "core/FileUtils.h"

using AudioStandIn = EngineFixture;

TEST_F(AudioStandIn, DeclaredSoundIsSilentButNotMissing) {
    engine::AudioEngine audio;
    audio.playBackgroundMusic("standin_test.ogg", true);
    audio.playEffect("standin_test.ogg");
    audio.playEffect("Sound/not-declared.ogg");
    EXPECT_EQ(engine::FileUtils::shared().missing(), (std::set<std::string>{"Sound/not-declared.ogg"}));
    const auto& calls = audio.recording()->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[0].found);  // nothing to play: the back end gets no path
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioStandIn, GeneratedEffectsDecodeAndPlayInTheRealBackEnd) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        engine::AudioEngine audio;
        auto sdl = std::make_unique<engine::SdlAudioBackend>();
        engine::SdlAudioBackend* backend = sdl.get();
        ASSERT_TRUE(backend->isOpen());
        audio.setBackend(std::move(sdl));
        const char* effects[] = {"Sound/MouseClick.ogg", "Sound/Gold.ogg", "Sound/stone.ogg",
                                 "Sound/baozha0.ogg", "Sound/skill.ogg"};
        // Looped, so a short effect cannot end on a busy machine before it is counted.
        for (const char* e : effects) {
            EXPECT_FALSE(engine::FileUtils::shared().find(e).empty()) << e << " was not generated";
            audio.playEffect(e, true);
        }
        EXPECT_EQ(backend->playingEffects(), 5);
        audio.stopAllEffects();
        audio.playBackgroundMusic("Sound/menumusic1.mp3", true);  // music stays silent
        EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
        audio.end();
        audio.setBackend(nullptr);
    }
    if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
    for (const auto& line : logLines) EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
}
