// The layout check over small scenes drawn once by the real renderer with a
// recording canvas watching: words that overlap, lie off the screen's edge,
// sit under the opaque pixels of a later picture or on a picture of their
// own colour, and the look-alikes it must let pass (lines that touch, a
// word under a clear part of a picture, a picture drawn before the word, a
// hidden or far-off board, a word on a dark picture or with its own
// outline); the words a map's tiles carry, and what a transition draws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "CaseName.h"
#include "EngineFixture.h"
#include "LayoutCheck.h"
#include "RecordingCanvas.h"
#include "Screenshot.h"
#include "assets/TiledMap.h"
#include "core/Director.h"
#include "core/Transitions.h"
#include "scene/Canvas.h"
#include "scene/LabelAtlas.h"
#include "scene/LabelTTF.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

using engine::Vec2;

class LayoutCheckTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("layout-check-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        scene = runEmptyScene();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }

    engine::LabelTTF* label(const std::string& text, Vec2 at, engine::Node* parent = nullptr) {
        engine::LabelTTF* l = engine::LabelTTF::create(text, "", 24);
        l->setPosition(at);
        (parent ? parent : scene)->addChild(l);
        return l;
    }
    // A 100 x 40 picture: the left half opaque, the right half clear.
    engine::Sprite* halfOpaque(Vec2 at, int z = 0) {
        std::string path = (dir_ / "half.png").string();
        if (!std::filesystem::exists(path)) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 40, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, 0);
            SDL_Rect left{0, 0, 50, 40};
            SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 200, 40, 40, 255));
            IMG_SavePNG(s, path.c_str());
            SDL_FreeSurface(s);
        }
        engine::Sprite* sprite = engine::Sprite::create(path);
        sprite->setPosition(at);
        scene->addChild(sprite, z);
        return sprite;
    }
    // The running screen drawn once, as the gallery draws it, and checked.
    std::vector<LayoutFinding> check() {
        RecordingCanvas recording;
        FrameWatcher watcher{recording, {}, {}};
        captureScreen(kScreenshotClear, &watcher);
        const DrawnFrame frame{recording.calls, watcher.designToOutput, watcher.clear,
                               engine::Director::shared().getWinSize()};
        return checkLayout(frame, words, "moment");
    }

    engine::Scene* scene = nullptr;
    WordTable words;  // the pictures' words this test's pictures carry
    std::filesystem::path dir_;
};

std::string kinds(const std::vector<LayoutFinding>& findings) {
    std::string s;
    for (const auto& f : findings) {
        static const char* const names[] = {"outside ", "overlap ", "covered ", "illegible "};
        s += names[static_cast<int>(f.kind)];
        s += f.word + (f.other.empty() ? "" : " / " + f.other) + "; ";
    }
    return s;
}

struct TwoWords {
    const char* name;
    Vec2 second;  // the first word is at (270, 480)
    bool overlap;
};

class LayoutCheckOverlap : public LayoutCheckTest, public ::testing::WithParamInterface<TwoWords> {};

TEST_P(LayoutCheckOverlap, TwoWordsOverlapOnlyWhenTheyShareAGlyph) {
    label("Score", Vec2(270, 480));
    label("Coins", GetParam().second);
    std::vector<LayoutFinding> findings = check();
    if (GetParam().overlap) {
        ASSERT_EQ(findings.size(), 1u) << kinds(findings);
        EXPECT_EQ(findings[0].kind, LayoutFinding::Kind::Overlap);
        EXPECT_EQ(findings[0].word, "\"Score\"");
        EXPECT_EQ(findings[0].other, "\"Coins\"");
    } else {
        EXPECT_TRUE(findings.empty()) << kinds(findings);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutCheckOverlap,
                         ::testing::Values(TwoWords{"SamePlace", Vec2(270, 480), true},
                                           TwoWords{"HalfAWordAcross", Vec2(300, 484), true},
                                           TwoWords{"NextLineTouching", Vec2(270, 480 - 26), false},
                                           TwoWords{"SideBySide", Vec2(360, 480), false}),
                         CaseName());

// The item shop stacks four counters on one spot: one "0" to the eye.
TEST_F(LayoutCheckTest, TheSameWordStackedOnItselfReadsAsOneButNotWhenShifted) {
    for (int i = 0; i < 4; ++i) label("0", Vec2(270, 480));
    EXPECT_TRUE(check().empty()) << kinds(check());
    label("0", Vec2(276, 484));
    EXPECT_FALSE(check().empty()) << "a copy a little off its place doubles the digit";
}

TEST_F(LayoutCheckTest, AWordPastTheScreensEdgeIsOutsideAndOneFarOffIsNotSeen) {
    label("Score", Vec2(10, 480));   // half of it left of x 0
    label("Waiting", Vec2(-400, 480));  // a board parked off the screen
    std::vector<LayoutFinding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << kinds(findings);
    EXPECT_EQ(findings[0].kind, LayoutFinding::Kind::Outside);
    EXPECT_EQ(findings[0].word, "\"Score\"");
    EXPECT_GT(findings[0].share, 0.3f);
}

TEST_F(LayoutCheckTest, ALaterPictureCoversAWordOnlyWithItsOpaquePixels) {
    halfOpaque(Vec2(270, 480), 1);         // opaque over x 220..270, clear over 270..320
    label("Hid", Vec2(245, 480));          // under the opaque half
    label("Seen", Vec2(296, 540 - 60));    // under the clear half
    std::vector<LayoutFinding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << kinds(findings);
    EXPECT_EQ(findings[0].kind, LayoutFinding::Kind::Covered);
    EXPECT_EQ(findings[0].word, "\"Hid\"");
    EXPECT_NE(findings[0].other.find("half.png"), std::string::npos) << findings[0].other;
    std::string line = describe(findings[0]);
    for (const char* part : {"moment", "\"Hid\"", "half.png"}) EXPECT_NE(line.find(part), std::string::npos) << line;
}

TEST_F(LayoutCheckTest, APictureBeneathATranslucentOneOrAHiddenWordIsNoCover) {
    halfOpaque(Vec2(245, 600), -1);                          // drawn before its word: a background
    label("Board", Vec2(230, 600));
    halfOpaque(Vec2(270, 400), 1)->setOpacity(120);          // a dimmer-like, see-through picture
    label("Dimmed", Vec2(245, 400));
    engine::Node* hiddenBoard = engine::Node::create();
    hiddenBoard->setVisible(false);
    scene->addChild(hiddenBoard);
    label("Hidden", Vec2(245, 200), hiddenBoard);
    halfOpaque(Vec2(270, 200), 1);
    EXPECT_TRUE(check().empty()) << kinds(check());
}

TEST_F(LayoutCheckTest, AnOpaqueFillDrawnLaterCoversAndIsNamedByItsColour) {
    label("Score", Vec2(100, 100));
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4{0, 0, 0, 230}, 540, 960);
    scene->addChild(dim, 5);
    std::vector<LayoutFinding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << kinds(findings);
    EXPECT_EQ(findings[0].other, "a fill rgba(0, 0, 0, 230)");
}

// A scrolling list clips its rows by its own visit, as the boat list does:
// a row scrolled out of its window is not seen, so nothing covers it.
class Window : public engine::Node {
public:
    static Window* create(engine::Rect r) {
        auto* w = new Window();
        w->autorelease();
        w->rect_ = r;
        return w;
    }
    void visit(engine::Canvas& canvas, const engine::Affine& parentWorld) override {
        canvas.pushClip(rect_);
        Node::visit(canvas, parentWorld);
        canvas.popClip();
    }

private:
    engine::Rect rect_;
};

TEST_F(LayoutCheckTest, AWordClippedAwayByItsListIsNotSeen) {
    Window* list = Window::create(engine::Rect(0, 300, 540, 400));
    scene->addChild(list);
    label("Scrolled", Vec2(245, 200), list);  // below the window
    label("Shown", Vec2(245, 500), list);
    halfOpaque(Vec2(270, 200), 1);            // the bottom bar's button over the scrolled row
    halfOpaque(Vec2(270, 500), 1);
    std::vector<LayoutFinding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << kinds(findings);
    EXPECT_EQ(findings[0].word, "\"Shown\"");
}

// The gallery's table: the stand-in generator's, read as the gallery reads it.
TEST_F(LayoutCheckTest, AStandInPicturesWordIsCheckedWhereTheGeneratorDrewIt) {
    words = readWordTable(std::string(BOATRACE_STANDIN_DIR) + "/wordboxes.txt");
    // The first whole stand-in picture the generator lists with a word,
    // small enough to lie on the screen.
    std::ifstream table(std::string(BOATRACE_STANDIN_DIR) + "/wordboxes.txt");
    std::string line, name, word;
    float w = 0, h = 0, x = 0, y = 0, iw = 0, ih = 0;
    while (word.empty() && std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string size, ink;
        std::getline(fields, name, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, ink, '\t');
        std::getline(fields, word, '\t');
        bool parsed = std::sscanf(size.c_str(), "%f %f", &w, &h) == 2 &&
                      std::sscanf(ink.c_str(), "%f %f %f %f", &x, &y, &iw, &ih) == 4;
        bool usable = parsed && w <= 500 && h <= 600 && std::filesystem::exists(std::string(BOATRACE_STANDIN_DIR) + "/" + name);
        if (!usable) word.clear();
    }
    ASSERT_FALSE(word.empty()) << "no whole picture with a word in the table";

    engine::Sprite* picture = engine::Sprite::create(name);
    ASSERT_NE(picture, nullptr) << name;
    picture->setAnchorPoint(Vec2(0, 0));
    picture->setPosition(Vec2(20, 300));
    scene->addChild(picture);
    // On the word's ink (picture pixels, top left) and far below the picture.
    label("12", Vec2(20 + x + iw / 2, 300 + h - y - ih / 2));
    label("34", Vec2(270, 40));
    std::vector<LayoutFinding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << kinds(findings);
    EXPECT_EQ(findings[0].kind, LayoutFinding::Kind::Overlap);
    EXPECT_EQ(findings[0].word, "\"" + name + "\" (word \"" + word + "\")");
    EXPECT_EQ(findings[0].other, "\"12\"");
}

// [SECTION] Legibility

// A solid picture, or a character map of the digits 0-9 in 20 x 30 cells:
// white blocks, with or without a dark edge round them.
std::string solidPicture(const std::filesystem::path& dir, const std::string& name, int w, int h, SDL_Color c) {
    std::string path = (dir / name).string();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}
std::string digitMap(const std::filesystem::path& dir, bool outlined) {
    std::string path = (dir / (outlined ? "digits-outlined.png" : "digits.png")).string();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 30, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0);
    for (int cell = 0; cell < 10; ++cell) {
        SDL_Rect edge{cell * 20 + 2, 2, 16, 26}, ink{cell * 20 + 5, 5, 10, 20};
        if (outlined) SDL_FillRect(s, &edge, SDL_MapRGBA(s->format, 20, 20, 30, 255));
        SDL_FillRect(s, &ink, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

struct WordOnPicture {
    const char* name;
    enum { Text, Digits, OutlinedDigits } word;
    SDL_Color beneath;
    bool illegible;
};

class LayoutCheckLegibility : public LayoutCheckTest, public ::testing::WithParamInterface<WordOnPicture> {};

TEST_P(LayoutCheckLegibility, AWhiteWordIsFaintOnWhiteUnlessItCarriesAnOutline) {
    const WordOnPicture& c = GetParam();
    engine::Sprite* picture = engine::Sprite::create(solidPicture(dir_, "burst.png", 200, 80, c.beneath));
    picture->setPosition(Vec2(270, 480));
    scene->addChild(picture, -1);  // beneath the word, as a name's sparkle is
    if (c.word == WordOnPicture::Text) {
        label("Name", Vec2(270, 480));
    } else {
        auto* number = engine::LabelAtlas::create("120", digitMap(dir_, c.word == WordOnPicture::OutlinedDigits), 20, 30, '0');
        number->setPosition(Vec2(240, 465));
        scene->addChild(number);
    }
    std::vector<LayoutFinding> findings = check();
    if (!c.illegible) {
        EXPECT_TRUE(findings.empty()) << kinds(findings);
        return;
    }
    ASSERT_EQ(findings.size(), 1u) << kinds(findings);
    EXPECT_EQ(findings[0].kind, LayoutFinding::Kind::Illegible);
    EXPECT_EQ(findings[0].word, c.word == WordOnPicture::Text ? "\"Name\"" : "\"120\"");
    EXPECT_LT(findings[0].contrast, 1.2f);
    std::string line = describe(findings[0]);
    for (const char* part : {"moment", "burst.png", "too faint"}) EXPECT_NE(line.find(part), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutCheckLegibility,
    ::testing::Values(WordOnPicture{"TextOnWhite", WordOnPicture::Text, {250, 250, 245, 255}, true},
                      WordOnPicture{"TextOnDark", WordOnPicture::Text, {30, 40, 90, 255}, false},
                      WordOnPicture{"DigitsOnWhite", WordOnPicture::Digits, {250, 250, 245, 255}, true},
                      WordOnPicture{"DigitsOnDark", WordOnPicture::Digits, {30, 40, 90, 255}, false},
                      WordOnPicture{"OutlinedDigitsOnWhite", WordOnPicture::OutlinedDigits, {250, 250, 245, 255}, false}),
    CaseName());

// What lies beneath is what shows through: a faint white veil leaves the
// renderer's black under a white word, the same veil drawn solid blanks it.
TEST_F(LayoutCheckTest, AWordOnASeeThroughPictureIsReadAgainstWhatShowsThrough) {
    engine::Sprite* veil = engine::Sprite::create(solidPicture(dir_, "veil.png", 200, 80, SDL_Color{255, 255, 255, 255}));
    veil->setPosition(Vec2(270, 480));
    veil->setOpacity(40);
    scene->addChild(veil, -1);
    label("Name", Vec2(270, 480));
    EXPECT_TRUE(check().empty()) << kinds(check());
    veil->setOpacity(255);
    EXPECT_FALSE(check().empty()) << "the same veil drawn solid blanks the word";
}

// A picture's own see-through pixels show their colour at their alpha: a
// white veil at 40% lifts the black beneath to a grey a black word reads on
// (taken as the stored, premultiplied grey, it would stay near black).
TEST_F(LayoutCheckTest, APicturesSeeThroughPixelsShowTheirOwnColour) {
    engine::Sprite* veil = engine::Sprite::create(solidPicture(dir_, "veil.png", 200, 80, SDL_Color{255, 255, 255, 100}));
    veil->setPosition(Vec2(270, 480));
    scene->addChild(veil, -1);
    label("Name", Vec2(270, 480))->setColor(engine::Color3{0, 0, 0});
    EXPECT_TRUE(check().empty()) << kinds(check());
    veil->setOpacity(40);
    EXPECT_FALSE(check().empty()) << "a fainter veil leaves the black word on black";
}

// [SECTION] Words on a map's tiles

// A stage map of two 100 x 100 tiles cut from one 200 x 100 tileset: its
// title runs across both tiles, a spot number lies in the second. A task
// board (an opaque 150 x 56 picture with a word of its own) hangs over it.
class LayoutCheckMapTiles : public LayoutCheckTest {
protected:
    void SetUp() override {
        LayoutCheckTest::SetUp();
        solidPicture(dir_, "tiles.png", 200, 100, SDL_Color{60, 140, 60, 255});
        solidPicture(dir_, "board.png", 150, 56, SDL_Color{200, 160, 90, 255});
        words["tiles.png"] = {{200, 100, engine::Rect(40, 10, 120, 24), "Choose a stage"},
                              {200, 100, engine::Rect(130, 60, 14, 10), "12"}};
        words["board.png"] = {{150, 56, engine::Rect(5, 18, 140, 20), "Run 12000"}};
        const std::string map =
            "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"100\" tileheight=\"100\">"
            "<tileset firstgid=\"1\" tilewidth=\"100\" tileheight=\"100\" tilecount=\"2\" columns=\"2\">"
            "<image source=\"tiles.png\" width=\"200\" height=\"100\"/></tileset>"
            "<layer name=\"map\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,2</data></layer></map>";
        engine::TiledMap* stageMap = engine::TiledMap::createFromText(map, (dir_ / "stage.tmx").string());
        ASSERT_NE(stageMap, nullptr);
        stageMap->setPosition(Vec2(100, 300));  // tiles over x 100..200 and 200..300, y 300..400
        scene->addChild(stageMap);
    }
    void hangBoard(Vec2 centre) {
        engine::Sprite* board = engine::Sprite::create((dir_ / "board.png").string());
        board->setPosition(centre);
        scene->addChild(board, 1);
    }
};

TEST_F(LayoutCheckMapTiles, ATaskBoardOverASpotNumberHidesIt) {
    hangBoard(Vec2(237, 335));
    std::vector<LayoutFinding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << kinds(findings);
    EXPECT_EQ(findings[0].kind, LayoutFinding::Kind::Covered);
    EXPECT_EQ(findings[0].word, "\"tiles.png\" (word \"12\")");
    EXPECT_NE(findings[0].other.find("board.png"), std::string::npos) << findings[0].other;
    // Where the second tile draws it: ink (130, 60) of the tileset is (30, 60) of that tile.
    EXPECT_EQ(findings[0].wordBox, engine::Rect(230, 330, 14, 10));
}

TEST_F(LayoutCheckMapTiles, ATaskBoardOverTheTitleHidesBothTilesPartsOfIt) {
    hangBoard(Vec2(200, 378));
    std::vector<LayoutFinding> findings = check();
    ASSERT_EQ(findings.size(), 2u) << kinds(findings);
    for (const LayoutFinding& f : findings) {
        EXPECT_EQ(f.kind, LayoutFinding::Kind::Covered);
        EXPECT_EQ(f.word, "\"tiles.png\" (word \"Choose a stage\")");
    }
    EXPECT_EQ(findings[0].wordBox, engine::Rect(140, 366, 60, 24));  // the first tile's part
    EXPECT_EQ(findings[1].wordBox, engine::Rect(200, 366, 60, 24));  // the second's
}

TEST_F(LayoutCheckMapTiles, ABoardClearOfTheMapsWordsHidesNone) {
    hangBoard(Vec2(270, 700));
    EXPECT_TRUE(check().empty()) << kinds(check());
}

// [SECTION] Transitions

// The scene going out of a fade still shows its words until the fade's
// middle; two of them on one spot overlap there as anywhere.
TEST_F(LayoutCheckTest, AFadingOutScenesWordsAreSeen) {
    label("Score", Vec2(270, 480));
    label("Coins", Vec2(270, 480));
    engine::Director::shared().replaceScene(engine::TransitionFade::create(1.0f, engine::Scene::create()));
    tick(10);
    ASSERT_NE(dynamic_cast<engine::TransitionScene*>(engine::Director::shared().getRunningScene()), nullptr);
    std::vector<LayoutFinding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << kinds(findings);
    EXPECT_EQ(findings[0].kind, LayoutFinding::Kind::Overlap);
}

// Halfway through a slide from the right the incoming scene's middle lies
// on the screen's right edge: its word is seen where the slide draws it.
TEST_F(LayoutCheckTest, ASlidingInScenesWordIsSeenWhereTheSlideDrawsIt) {
    engine::Scene* incoming = engine::Scene::create();
    engine::LabelTTF* arriving = engine::LabelTTF::create("Arriving", "", 24);
    arriving->setPosition(Vec2(270, 480));
    incoming->addChild(arriving);
    engine::Director::shared().replaceScene(
        engine::TransitionSlideIn::create(1.0f, incoming, engine::TransitionSlideIn::From::Right));
    tick(30);
    std::vector<LayoutFinding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << kinds(findings);
    EXPECT_EQ(findings[0].kind, LayoutFinding::Kind::Outside);
    EXPECT_EQ(findings[0].word, "\"Arriving\"");
    EXPECT_NEAR(findings[0].share, 0.5f, 0.1f);
}

}  // namespace
