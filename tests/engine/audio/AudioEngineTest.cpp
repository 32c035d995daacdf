// The audio engine over its back ends: calls reaching the recording back end
// in order, the music rules the engine's own state decides, several effects
// at once, missing files, volumes, the end; and the playing back end on the
// dummy device and on a device that cannot open.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "audio/SdlAudioBackend.h"
#include "base/Log.h"
#include "core/FileUtils.h"
#include "CaseName.h"

namespace engine {
namespace {

using Kind = RecordingAudioBackend::Kind;
namespace fs = std::filesystem;

// A valid 16-bit mono PCM WAV of `samples` samples of a square wave.
void writeWav(const std::string& path, uint32_t samples) {
    // The stream closes when the function returns, so the file is complete before a test opens it.
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are little-endian, so the bytes are put out one by one, lowest first, instead of
    // copying the host's integers.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
    const uint32_t rate = 22050, dataBytes = samples * 2;
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. With 200 samples it is 36 + 400 = 436.
    out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVE", 4);
    // In order: chunk length 16, PCM, one channel, samples per second, bytes per second, bytes per
    // sample frame, bits per sample. The byte rate is twice the sample rate because each sample
    // has two bytes.
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(dataBytes);
    // The sign changes every 25 samples, so one wave takes 50, which is 441 Hz at this rate. The
    // cast turns -4000 into its two's complement bit pattern.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 25) % 2 ? 4000 : -4000));
}

// Points FileUtils at a temp dir holding "Sound/tone.wav" and a damaged
// "Sound/broken.ogg", captures log lines, and restores both afterwards.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Sound");
        writeWav((dir_ / "Sound/tone.wav").string(), 200);
        std::ofstream((dir_ / "Sound/broken.ogg").string(), std::ios::binary) << "not a sound at all";
        // FileUtils is shared by the whole process, so the old paths have to be saved before they
        // are replaced.
        savedPaths_ = FileUtils::shared().searchPaths();
        FileUtils::shared().setSearchPaths({dir_.string()});
        // A missing file is logged once per name; names left over from an earlier test would
        // suppress lines this one counts.
        FileUtils::shared().clearMissing();
        setLogSink([this](const std::string& line) { log_.push_back(line); });
        setLogEcho(false);

        auto rec = std::make_unique<RecordingAudioBackend>();
        // The engine takes ownership, so the pointer is fetched before the move. It is good only
        // while this back end stays installed; a test that replaces the back end must not use rec_
        // afterwards.
        rec_ = rec.get();
        audio_.setBackend(std::move(rec));
        // Installing a back end hands it the current volumes. Dropping those calls lets the tests
        // compare the recorded list from its start.
        rec_->clear();
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        setLogSink({});
        setLogEcho(true);
        FileUtils::shared().setSearchPaths(savedPaths_);
        FileUtils::shared().clearMissing();
        std::error_code ec;
        // With an error code, a failed clean-up is ignored instead of throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }
    int linesMentioning(const std::string& word) const {
        int n = 0;
        // Counts lines, not occurrences: a line that has the word twice adds one.
        for (const std::string& line : log_) n += line.find(word) != std::string::npos ? 1 : 0;
        return n;
    }

    fs::path dir_;
    std::vector<std::string> savedPaths_;
    std::vector<std::string> log_;
    // A separate engine for each test, not the shared one, so no track or volume carries over.
    AudioEngine audio_;
    RecordingAudioBackend* rec_ = nullptr;
};

// ---- the recording back end ----------------------------------------------------

using AudioEngineRecording = AudioFixture;

// The indexes into calls() below follow the order of the recorded kinds: 1 is the music, 2 the
// effect, 5 its stop, 6 the stop of the music.
TEST_F(AudioEngineRecording, BackendSeesCallsInOrderWithTheirArguments) {
    audio_.preloadBackgroundMusic("Sound/tone.wav");
    audio_.playBackgroundMusic("Sound/tone.wav", true);
    unsigned id = audio_.playEffect("Sound/tone.wav");
    audio_.pauseBackgroundMusic();
    audio_.resumeBackgroundMusic();
    audio_.stopEffect(id);
    audio_.stopBackgroundMusic(true);
    audio_.stopAllEffects();

    EXPECT_EQ(rec_->kinds(), (std::vector<Kind>{Kind::PreloadMusic, Kind::PlayMusic, Kind::PlayEffect, Kind::PauseMusic,
                                                Kind::ResumeMusic, Kind::StopEffect, Kind::StopMusic,
                                                Kind::StopAllEffects}));
    const auto& calls = rec_->calls();
    EXPECT_EQ(calls[1].file, "Sound/tone.wav");
    EXPECT_TRUE(calls[1].loop);
    EXPECT_TRUE(calls[1].found);
    EXPECT_FALSE(calls[2].loop);
    // The id the caller received is the one the back end saw, which is what lets stopEffect name
    // the right sound.
    EXPECT_EQ(calls[2].id, id);
    EXPECT_EQ(calls[5].id, id);
    EXPECT_TRUE(calls[6].release);
    EXPECT_EQ(rec_->lastMusic(), "Sound/tone.wav");
    EXPECT_EQ(rec_->count(Kind::PlayEffect), 1);
    // The message is built only if the check fails, that is when the log has a front line.
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST(AudioEngineDefault, IsTheRecordingBackend) {
    AudioEngine audio;
    EXPECT_NE(audio.recording(), nullptr);
    // Null does not leave the engine without a back end; it gets a recording one again.
    audio.setBackend(nullptr);
    EXPECT_NE(audio.recording(), nullptr);
    EXPECT_EQ(&AudioEngine::shared(), &AudioEngine::shared());
}

// ---- the music rules -----------------------------------------------------------

struct MusicCase {
    const char* ops;  // a = play A, b = play B, p = pause, r = resume, s = stop
    std::vector<Kind> backendSees;
    bool playingAfter;
    const char* trackAfter;
};

// Lets a failing case print its operations instead of raw bytes. It has to be in the same
// namespace as MusicCase for the test library to find it.
std::ostream& operator<<(std::ostream& out, const MusicCase& c) { return out << '"' << c.ops << '"'; }

class AudioMusicRules : public AudioFixture, public ::testing::WithParamInterface<MusicCase> {};

// Neither track exists in the temp directory. The rules hold all the same, since a track that was
// asked for counts as playing even when its file is missing.
TEST_P(AudioMusicRules, EngineStateDecidesWhatReachesTheBackend) {
    const MusicCase& c = GetParam();
    for (const char* op = c.ops; *op; ++op) {
        switch (*op) {
            case 'a': audio_.playBackgroundMusic("Sound/a.mp3", true); break;
            case 'b': audio_.playBackgroundMusic("Sound/b.mp3", true); break;
            case 'p': audio_.pauseBackgroundMusic(); break;
            case 'r': audio_.resumeBackgroundMusic(); break;
            case 's': audio_.stopBackgroundMusic(); break;
        }
    }
    EXPECT_EQ(rec_->kinds(), c.backendSees);
    EXPECT_EQ(audio_.isBackgroundMusicPlaying(), c.playingAfter);
    EXPECT_EQ(audio_.currentBackgroundMusic(), c.trackAfter);
}

// The list of kinds is shorter than the operations wherever the engine drops a call. In "apprr"
// the second p finds the track already paused and the second r finds it running, so five
// operations give three calls. A paused track keeps its name, as "ap" shows, while a stopped one
// loses it.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AudioMusicRules,
    ::testing::Values(
        MusicCase{"prs", {}, false, ""},  // nothing playing: no back-end call at all
        MusicCase{"ar", {Kind::PlayMusic}, true, "Sound/a.mp3"},  // resume when not paused
        MusicCase{"apprr", {Kind::PlayMusic, Kind::PauseMusic, Kind::ResumeMusic}, true, "Sound/a.mp3"},
        MusicCase{"apsr", {Kind::PlayMusic, Kind::PauseMusic, Kind::StopMusic}, false, ""},  // stop a paused track
        MusicCase{"assp", {Kind::PlayMusic, Kind::StopMusic}, false, ""},
        MusicCase{"ab", {Kind::PlayMusic, Kind::PlayMusic}, true, "Sound/b.mp3"},  // play replaces
        MusicCase{"apbp", {Kind::PlayMusic, Kind::PauseMusic, Kind::PlayMusic, Kind::PauseMusic}, false,
                  "Sound/b.mp3"},  // a new track is not paused, so it can be paused
        MusicCase{"ap", {Kind::PlayMusic, Kind::PauseMusic}, false, "Sound/a.mp3"}), CaseName());

TEST_F(AudioEngineRecording, OncePlayedTrackThatEndedCountsAsNone) {
    audio_.playBackgroundMusic("Sound/tone.wav", false);
    // Stands for a track reaching its end. Nobody tells the engine; it has to find out from the
    // back end when it is next asked.
    rec_->finishMusic();
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
    audio_.pauseBackgroundMusic();
    audio_.stopBackgroundMusic();
    // The pause and the stop above are dropped, because a track that has ended is neither playing
    // nor paused.
    EXPECT_EQ(rec_->kinds(), std::vector<Kind>{Kind::PlayMusic});

    audio_.playBackgroundMusic("Sound/tone.wav", true);
    rec_->finishMusic();  // a looped track never ends
    EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
}

// ---- effects -------------------------------------------------------------------

TEST_F(AudioEngineRecording, SeveralEffectsPlayAtOnceWithTheirOwnIds) {
    unsigned a = audio_.playEffect("Sound/tone.wav");
    unsigned b = audio_.playEffect("Sound/tone.wav", true);
    unsigned c = audio_.playEffect("Sound/tone.wav");
    // 0 is kept for "nothing was played", so a real effect never gets it.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    EXPECT_EQ(rec_->count(Kind::PlayEffect), 3);
    EXPECT_TRUE(rec_->calls()[1].loop);

    audio_.stopEffect(b);
    audio_.stopEffect(0);  // the id of nothing
    // Stopping id 0 is dropped by the engine, so only the stop of b arrives.
    ASSERT_EQ(rec_->count(Kind::StopEffect), 1);
    EXPECT_EQ(rec_->calls().back().id, b);
}

// ---- missing files -------------------------------------------------------------

TEST_F(AudioEngineRecording, MissingFileIsLoggedOnceByNameAndStillRecorded) {
    // Nothing can be stopped later for a file that was not found, hence id 0.
    EXPECT_EQ(audio_.playEffect("Sound/nothere.ogg"), 0u);
    EXPECT_EQ(audio_.playEffect("Sound/nothere.ogg"), 0u);
    audio_.preloadEffect("Sound/nothere.ogg");
    audio_.preloadBackgroundMusic("Sound/nomusic.mp3");
    audio_.playBackgroundMusic("Sound/nomusic.mp3", true);
    audio_.playEffect("Sound/tone.wav");

    // Two plays and a preload of the same file share one line, and so do the preload and the play
    // of the music.
    EXPECT_EQ(linesMentioning("Sound/nothere.ogg"), 1);
    EXPECT_EQ(linesMentioning("Sound/nomusic.mp3"), 1);
    EXPECT_EQ(linesMentioning("tone.wav"), 0);
    EXPECT_EQ(FileUtils::shared().missing(), (std::set<std::string>{"Sound/nomusic.mp3", "Sound/nothere.ogg"}));

    const auto& calls = rec_->calls();
    // The calls with missing files reach the back end too, marked as not found; the sixth is the
    // effect that exists.
    ASSERT_EQ(calls.size(), 6u);
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(calls[i].found) << calls[i];
    EXPECT_TRUE(calls[5].found) << calls[5];
    // The game asked for the track, so it can be paused and stopped as usual.
    EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
    // Missing effects are listed as often as they were asked for, while the preload is not listed.
    EXPECT_EQ(rec_->effectsPlayed(),
              (std::vector<std::string>{"Sound/nothere.ogg", "Sound/nothere.ogg", "Sound/tone.wav"}));
}

// ---- volume, back-end change, shut-down ----------------------------------------

// Tells whether it was ended, after it is gone.
struct EndFlagBackend : RecordingAudioBackend {
    // The flag lives in the test, because the back end may already be destroyed when the test
    // looks at it.
    explicit EndFlagBackend(bool& ended) : ended_(ended) {}
    void end() override { ended_ = true; }
    bool& ended_;
};

TEST_F(AudioEngineRecording, VolumesAreClampedAndHandedToANewBackend) {
    // NaN is neither below 0 nor above 1, so comparing against the limits alone could let it
    // through; it has to come out as 0.
    struct { float in, out; } cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}};
    for (auto c : cases) {
        audio_.setEffectsVolume(c.in);
        EXPECT_EQ(audio_.effectsVolume(), c.out) << c.in;
        // The back end gets the clamped value, not the one passed in.
        EXPECT_EQ(rec_->calls().back().volume, c.out) << c.in;
    }
    audio_.setBackgroundMusicVolume(0.25f);
    bool firstEnded = false;
    // From here on rec_ may point to a destroyed back end and is not used again.
    audio_.setBackend(std::make_unique<EndFlagBackend>(firstEnded));
    audio_.playBackgroundMusic("Sound/tone.wav", true);

    auto next = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* second = next.get();
    audio_.setBackend(std::move(next));
    EXPECT_TRUE(firstEnded);
    // Both volumes arrive without being set again, the music first. Nothing else is passed on: the
    // track playing on the old back end is not started on the new one.
    ASSERT_EQ(second->kinds(), (std::vector<Kind>{Kind::MusicVolume, Kind::EffectsVolume}));
    EXPECT_EQ(second->calls()[0].volume, 0.25f);
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying());  // the new back end plays nothing
}

TEST_F(AudioEngineRecording, EndForgetsTheTrack) {
    audio_.playBackgroundMusic("Sound/tone.wav", true);
    audio_.pauseBackgroundMusic();
    audio_.end();
    audio_.resumeBackgroundMusic();
    audio_.stopBackgroundMusic();
    // The resume and stop after the end leave no call, although the track was paused before. The
    // back end itself is still installed and can be read.
    EXPECT_EQ(rec_->kinds(), (std::vector<Kind>{Kind::PlayMusic, Kind::PauseMusic, Kind::End}));
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
}

// ---- the playing back end ------------------------------------------------------

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver) {
        // The value is copied, as the pointer from getenv may not survive the next setenv. The
        // flag tells a variable that was empty from one that was not set, so the destructor can
        // restore either state.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old, had_ = true;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope() {
        if (had_) ::setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        else ::unsetenv("SDL_AUDIODRIVER");
    }
private:
    std::string saved_;
    bool had_ = false;
};

using SdlAudioBackendTest = AudioFixture;

TEST_F(SdlAudioBackendTest, DummyDevicePlaysAWavAndShutsDown) {
    // Has to come before the back end is created, because SDL picks its driver when audio is
    // opened.
    AudioDriverScope driver("dummy");
    auto sdl = std::make_unique<SdlAudioBackend>();
    SdlAudioBackend* backend = sdl.get();
    ASSERT_TRUE(backend->isOpen()) << (log_.empty() ? "" : log_.back());
    audio_.setBackend(std::move(sdl));

    audio_.preloadBackgroundMusic("Sound/tone.wav");
    audio_.playBackgroundMusic("Sound/tone.wav", true);
    audio_.pauseBackgroundMusic();
    audio_.resumeBackgroundMusic();
    EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
    audio_.preloadEffect("Sound/tone.wav");
    std::vector<unsigned> ids;
    // They are looped because the tone lasts only 200 / 22050 s, about 9 ms; played once, the
    // first ones could end before they are counted.
    for (int i = 0; i < 40; ++i) ids.push_back(audio_.playEffect("Sound/tone.wav", true));  // more than 16 channels
    EXPECT_EQ(backend->channelCount(), 64);
    EXPECT_EQ(backend->playingEffects(), 40);
    audio_.stopEffect(ids[3]);
    // The second stop names a sound that is already gone and must not hit another one: the count
    // goes from 40 to 39, not to 38.
    audio_.stopEffect(ids[3]);
    EXPECT_EQ(backend->playingEffects(), 39);
    audio_.playEffect("Sound/nothere.ogg");  // missing: skipped
    audio_.playEffect("Sound/broken.ogg");   // damaged: logged once, skipped
    audio_.playEffect("Sound/broken.ogg");
    // A damaged file is refused as music too, under the name already logged for the effects.
    audio_.playBackgroundMusic("Sound/broken.ogg", true);
    audio_.setEffectsVolume(0.3f);
    audio_.stopAllEffects();
    EXPECT_EQ(backend->playingEffects(), 0);
    audio_.stopBackgroundMusic(true);
    audio_.end();
    // end() closes the device but the engine still owns the back end, so the pointer can be read
    // here. Once setBackend has replaced it below, it must not be.
    EXPECT_FALSE(backend->isOpen());
    audio_.playEffect("Sound/tone.wav");  // after end: silent, no crash
    audio_.setBackend(nullptr);

    // Two tries as an effect and one as music, yet a single line.
    EXPECT_EQ(linesMentioning("broken.ogg"), 1);
    EXPECT_EQ(linesMentioning("nothere.ogg"), 1);
}

TEST_F(SdlAudioBackendTest, DeviceThatCannotOpenLogsOneLineAndStaysSilent) {
    // SDL's audio state belongs to the whole process. If it is already open, the driver name set
    // below has no effect and the test would prove nothing.
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already opened by someone else";
    AudioDriverScope driver("no-such-driver");
    {
        // The inner block destroys the back end before the log is checked, so lines from its
        // destructor are counted too. It also means that the destructor runs after an explicit
        // end().
        SdlAudioBackend backend;
        EXPECT_FALSE(backend.isOpen());
        std::string path = (dir_ / "Sound/tone.wav").string();
        // The back end is called directly here, so the test supplies what the engine otherwise
        // would: the name, the path found and the effect id. The file exists, so only the device
        // can be the reason for silence.
        backend.playMusic("Sound/tone.wav", path, true);
        backend.pauseMusic();
        backend.playEffect("Sound/tone.wav", path, false, 1);
        backend.stopEffect(1);
        // Music that could not start is not reported as ended.
        EXPECT_FALSE(backend.musicEnded());
        backend.end();
    }
    // Only the failure to open is logged; the calls made on the closed back end add no line.
    EXPECT_EQ(linesMentioning("audio:"), 1);
}

}  // namespace
}  // namespace engine
