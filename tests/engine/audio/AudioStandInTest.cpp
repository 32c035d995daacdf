// Stand-in sounds: declared in the manifest, never generated, so they play
// silently without counting as missing; undeclared names still do.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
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
