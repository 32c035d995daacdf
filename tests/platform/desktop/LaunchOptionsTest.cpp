// The launcher's command line and its fixed step.
#include <gtest/gtest.h>

#include "desktop/FrontEnd.h"
#include "desktop/LaunchOptions.h"

using desktop::LaunchOptions;
using desktop::ParseResult;

namespace {

// Parses as if a display were present unless told otherwise. This matters because the display
// decides whether a run with no options opens a window or goes headless. The options and the error
// text come back through the references, and the result tells whether to run, show help or refuse.
ParseResult parse(std::vector<std::string> args, LaunchOptions& o, std::string& error, bool display = true) {
    return desktop::parseOptions(args, display, o, error);
}

TEST(LaunchOptions, EveryOptionLandsInItsField) {
    LaunchOptions o;
    std::string error;
    ASSERT_EQ(parse({"--headless", "--frames", "120", "--screenshot", "out/a.png", "--screenshot-every", "30",
                     "--script", "s.txt", "--data-dir", "/tmp/d", "--lang", "en", "--sound", "off", "--scene", "demo"},
                    o, error),
              ParseResult::Run)
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot, "out/a.png");
    EXPECT_EQ(o.screenshotEvery, 30);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    // Has to stop the test when empty, because the next check dereferences the value.
    ASSERT_TRUE(o.language.has_value());
    EXPECT_EQ(*o.language, engine::Language::English);
    EXPECT_FALSE(o.sound);
    EXPECT_EQ(o.scene, "demo");
    LaunchOptions race;
    ASSERT_EQ(parse({"--scene", "race"}, race, error), ParseResult::Run) << error;
    EXPECT_EQ(race.scene, "race");
    EXPECT_FALSE(race.noDraw);
    LaunchOptions undrawn;
    ASSERT_EQ(parse({"--no-draw"}, undrawn, error, true), ParseResult::Run) << error;
    EXPECT_TRUE(undrawn.noDraw);
    EXPECT_TRUE(undrawn.headless) << "an undrawn run has no window, even with a display";
    // A headless run has no window to close, so without --frames it gets the default limit.
    EXPECT_EQ(undrawn.frames, desktop::kDefaultHeadlessFrames);
}

TEST(LaunchOptions, WithoutADisplayARunIsHeadlessAndEnds) {
    LaunchOptions o;
    std::string error;
    ASSERT_EQ(parse({}, o, error, false), ParseResult::Run);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, desktop::kDefaultHeadlessFrames);
    // The options of the headless run are passed in again, so this also shows that a parse does
    // not keep headless or the frame limit from an earlier one.
    ASSERT_EQ(parse({}, o, error, true), ParseResult::Run);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, 0) << "a window runs until it is closed";
    EXPECT_FALSE(o.language.has_value()) << "the device language stays unless asked";
    EXPECT_TRUE(o.sound);
}

TEST(LaunchOptions, BadCommandLinesAreRefusedWithAReason) {
    // Apart from malformed values, this covers limits and combinations: 0 frames is too few,
    // 99999999999 does not fit an int, and stage 24 is one past the last. --screenshot-every is
    // refused without --screenshot, and --stage without the runner-stage scene.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},          {"--frames", "0"},       {"--frames", "12x"},     {"--frames", "-3"},
        {"--lang", "fr"},      {"--sound", "loud"},     {"--scene", "racing"},   {"--bogus"},
        {"--screenshot-every", "10"},                    {"--screenshot", ""},    {"--frames", "99999999999"},
        {"--scene", "runner-stage", "--stage", "24"},   {"--scene", "runner-stage", "--stage", "-1"},
        {"--scene", "runner-stage", "--stage", "1.5"},  {"--scene", "runner-stage", "--stage", ""},
        {"--scene", "runner-stage", "--stage"},          {"--stage", "3"},   {"--scene", "race", "--stage", "3"},
    };
    for (const auto& args : bad) {
        LaunchOptions o;
        std::string error;
        EXPECT_EQ(parse(args, o, error), ParseResult::Error) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
    LaunchOptions o;
    std::string error;
    // Help wins even when a valid option stands before it.
    EXPECT_EQ(parse({"--frames", "5", "--help"}, o, error), ParseResult::Help);
    EXPECT_NE(desktop::usage().find("--screenshot-every"), std::string::npos);
}

TEST(LaunchOptions, RunnerStageTakesAStageFromZeroToTwentyThree) {
    for (auto [text, stage] : {std::pair{"0", 0}, {"23", 23}, {"7", 7}}) {
        LaunchOptions o;
        std::string error;
        // The stage is given before the scene it depends on, so the two can be checked against
        // each other only once the whole line has been read.
        ASSERT_EQ(parse({"--stage", text, "--scene", "runner-stage"}, o, error), ParseResult::Run) << error;
        EXPECT_EQ(o.scene, "runner-stage");
        EXPECT_EQ(o.stage, stage);
    }
    LaunchOptions o;
    std::string error;
    ASSERT_EQ(parse({"--scene", "runner-stage"}, o, error), ParseResult::Run) << error;
    EXPECT_EQ(o.stage, 0);
}

TEST(LaunchOptions, NumberedScreenshotsPutTheFrameBeforeTheExtension) {
    // The number is padded to six digits and goes before the last dot of the file name. A dot in a
    // directory name does not count, and a name that only starts with a dot has no extension, so
    // there the number goes at the end.
    const std::pair<const char*, const char*> cases[] = {
        {"shot.png", "shot-000120.png"},
        {"out.dir/shot.png", "out.dir/shot-000120.png"},
        {"out.dir/shot", "out.dir/shot-000120"},
        {".png", ".png-000120"},
        {"a/b.c.png", "a/b.c-000120.png"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(desktop::numberedPath(in, 120), out) << in;
}

TEST(FixedStep, StepsWholeFramesAndDropsTheBacklogOfAStall) {
    desktop::FixedStep clock(1.0 / 60);
    // A step is about 0.0167 s. The first 0.010 is too short; the second makes 0.020, which gives
    // one step and leaves about 0.0033.
    EXPECT_EQ(clock.advance(0.010), 0);
    EXPECT_EQ(clock.advance(0.010), 1) << "the remainder carries over";
    EXPECT_EQ(clock.advance(1.0 / 60), 1);
    // Two seconds would be 120 steps, but one call never returns more than the catch-up limit.
    EXPECT_EQ(clock.advance(2.0), desktop::kMaxCatchUpFrames);
    EXPECT_EQ(clock.advance(0.001), 0) << "the rest of a stall is dropped, not played later";
    int total = 0;
    // 600 half steps make five seconds, or 300 frames. One frame of tolerance covers the remainder
    // and rounding.
    for (int i = 0; i < 600; ++i) total += clock.advance(1.0 / 120);
    EXPECT_NEAR(total, 300, 1) << "no drift over five seconds";
}

}  // namespace
