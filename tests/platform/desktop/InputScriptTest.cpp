// Timed launcher input: parsing, bad lines, and what is posted when.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "core/Director.h"
#include "core/Input.h"
#include "desktop/InputScript.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

using desktop::InputScript;
using desktop::ScriptEvent;

namespace {

// A layer that writes down what reaches it, with the frame it came in.
class InputRecorder : public engine::Layer {
public:
    // Each kind of input has to be switched on before the layer receives it. The new layer is
    // autoreleased, so the caller adds it to a scene straight away.
    static InputRecorder* create() {
        auto* l = new InputRecorder();
        l->autorelease();
        l->setTouchEnabled(true);
        l->setTouchMode(engine::TouchMode::OneByOne);
        l->setAccelerometerEnabled(true);
        l->setKeypadEnabled(true);
        return l;
    }
    // The comma notes the touch and then returns true; claiming it is what makes its later move
    // and up events arrive here.
    bool touchBegan(engine::Touch* t) override { return note("down", t), true; }
    void touchMoved(engine::Touch* t) override { note("move", t); }
    void touchEnded(engine::Touch* t) override { note("up", t); }
    void didAccelerate(const engine::Acceleration& a) override {
        // std::to_string writes six decimals, so 0.5 becomes "0.500000" and is cut to "0.500".
        // Only x is noted.
        seen.push_back(frame() + " tilt " + std::to_string(a.x).substr(0, 5));
    }
    void keyBackClicked() override { seen.push_back(frame() + " back"); }
    std::vector<std::string> seen;

private:
    // The director counts a frame once it is finished, so during tick 5 the total is still 4;
    // adding 1 gives the frame number the script uses.
    static std::string frame() { return std::to_string(engine::Director::shared().getTotalFrames() + 1); }
    void note(const char* what, engine::Touch* t) {
        engine::Vec2 p = t->location;
        seen.push_back(frame() + " " + what + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
};

// Adds nothing to the engine fixture but the suite's name; the tests rely on its captured log
// lines.
class InputScriptTest : public EngineFixture {};

TEST_F(InputScriptTest, BadLinesAreLoggedWithTheirNumberAndSkipped) {
    InputScript s;
    // Of 13 lines, the comment and the blank line are ignored and four are good (3, 7, 11, 13).
    // The seven bad ones have, in order, a frame that is no number, a missing y, an unknown word,
    // a tilt that is no number, a surplus argument, a negative frame and no action at all.
    int bad = s.parse("# a comment\n"
                      "\n"
                      "120 touch-down 270 480\n"
                      "abc touch-up 1 2\n"
                      "125 touch-up 270\n"
                      "130 jump\n"
                      "140 tilt -0.3 0 0   # trailing comment\n"
                      "150 tilt x\n"
                      "160 back 1\n"
                      "-5 back\n"
                      "170 touch-move 1.5 2e1\n"
                      "180\n"
                      "190 back\n",
                      "test.txt");
    EXPECT_EQ(bad, 7);
    for (int line : {4, 5, 6, 8, 9, 10, 12}) EXPECT_TRUE(logged("line " + std::to_string(line) + ":")) << line;
    EXPECT_TRUE(logged("test.txt"));
    ASSERT_EQ(s.events().size(), 4u);
    EXPECT_EQ(s.events()[1].kind, ScriptEvent::Kind::Tilt);
    EXPECT_DOUBLE_EQ(s.events()[1].x, -0.3);
    EXPECT_EQ(s.events()[2].kind, ScriptEvent::Kind::TouchMove);
    // Exponents are accepted: 2e1 is 20.
    EXPECT_DOUBLE_EQ(s.events()[2].y, 20);
}

// A script of nothing but bad lines must neither flood the log nor lose the
// good lines among them.
TEST_F(InputScriptTest, ManyBadLinesLogTheFirst20ThenTheirCount) {
    std::string text = "1 back\n";
    for (int i = 0; i < 30; ++i) text += std::to_string(i) + " jump\n";
    text += "9 back\n" + std::string(10 * 1024 * 1024, 'A') + "\n";
    logLines.clear();
    InputScript s;
    EXPECT_EQ(s.parse(text, "bad.txt"), 31);
    ASSERT_EQ(logLines.size(), 21u);
    EXPECT_NE(logLines[0].find("bad.txt line 2:"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[19].find("bad.txt line 21:"), std::string::npos) << logLines[19];
    EXPECT_EQ(logLines[20], "script bad.txt: 11 more faults not logged (31 in all)");
    ASSERT_EQ(s.events().size(), 2u);
    EXPECT_EQ(s.events()[1].frame, 9u);
}

TEST_F(InputScriptTest, EventsReachTheGameOnTheirFrameInWrittenOrder) {
    engine::Scene* scene = runEmptyScene();
    InputRecorder* rec = InputRecorder::create();
    scene->addChild(rec);
    InputScript s;
    // Lines out of frame order; within a frame the written order holds.
    ASSERT_EQ(s.parse("5 tilt 0.5\n"
                      "5 back\n"
                      "2 touch-down 270 480\n"
                      "3 touch-move 280 490\n"
                      "3 touch-up 300 500\n",
                      "t"),
              0);
    for (uint64_t frame = 1; frame <= 6; ++frame) {
        // Posting comes before the tick, so that an event of frame N is handled in tick N and not
        // one later.
        s.postDue(frame);
        engine::Director::shared().tick();
    }
    EXPECT_TRUE(s.finished());
    // The frame 5 lines were written first but arrive last, and tilt still comes before back, so
    // sorting by frame keeps the order of equal frames.
    const std::vector<std::string> expected = {"2 down 270,480", "3 move 280,490", "3 up 300,500", "5 tilt 0.500",
                                               "5 back"};
    EXPECT_EQ(rec->seen, expected);
}

// Numbers that would be cast out of range, or are not numbers at all, make
// a bad line; the good lines around them still run.
TEST_F(InputScriptTest, FramesOutOfRangeOrNotWholeAndNonFiniteNumbersAreBadLines) {
    // The list covers both sides of the frame range, fractions, and coordinates that are not
    // finite. 2147483648 is one more than the largest frame accepted below, and 1e400 is too large
    // for a double.
    const char* bad[] = {"1e30 back",        "nan back",          "inf back",          "-inf back",
                         "2147483648 back",  "1e19 back",         "18446744073709551616 back",
                         "2.5 back",         "-0.5 back",         "10 touch-down nan 5",
                         "10 touch-up 5 inf", "10 tilt 1e400",    "10 tilt 0 -inf 0",  "0x1p+40 back"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        logLines.clear();
        InputScript s;
        EXPECT_EQ(s.parse(std::string("1 back\n") + line + "\n3 back\n", "t"), 1);
        EXPECT_TRUE(logged("line 2:"));
        ASSERT_EQ(s.events().size(), 2u);
        EXPECT_EQ(s.events()[1].frame, 3u);
    }
    InputScript s;
    // The limits themselves are good: frame 0 and frame 2147483647. So is 7.0, being whole, and a
    // tilt with its third number left out. The events come out sorted as 0, 7, 2147483647.
    EXPECT_EQ(s.parse("2147483647 back\n0 tilt 1e3 -2.5e-3\n7.0 back\n", "t"), 0);
    ASSERT_EQ(s.events().size(), 3u);
    EXPECT_EQ(s.events()[0].frame, 0u);
    EXPECT_EQ(s.events()[1].frame, 7u);
    EXPECT_EQ(s.events()[2].frame, 2147483647u);
}

TEST_F(InputScriptTest, AMissingFileOrADirectoryIsReportedNotRun) {
    InputScript s;
    EXPECT_FALSE(s.load("/nonexistent/dir/script.txt"));
    EXPECT_TRUE(logged("cannot read"));
    const std::filesystem::path dir = useTempDataDir("script-dir");
    // On Linux a directory can be opened as a file stream and then yields no data, so without a
    // message of its own it could pass for an empty script.
    EXPECT_FALSE(s.load(dir.string()));
    EXPECT_TRUE(logged("is a directory"));
    const std::filesystem::path empty = dir / "empty.txt";
    std::ofstream(empty).close();
    // An empty file is a valid script without events, unlike the two failures above.
    EXPECT_TRUE(s.load(empty.string()));
    EXPECT_TRUE(s.events().empty());
}

}  // namespace
