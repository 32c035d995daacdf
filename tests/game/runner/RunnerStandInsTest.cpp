// What the runner's stand-in pictures say agrees with the game they stand
// in for: each stage's task picture states that stage's task, in the letter
// its enemies wear; the stage map's numbered spots lie under the "task"
// places of choose.tmx; the sign-in board's day cells are the sign-in's
// cells with their rewards, every reward in one size; the coins held and
// the end board's tally sit beside their coin and caption. A manifest
// edited on its own would otherwise send a player after the wrong goal,
// mark the wrong day or leave a number nobody can place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "assets/StandIns.h"
#include "assets/TiledMap.h"
#include "runner/GameTimeSign.h"
#include "runner/RunnerTaskTable.h"
#include "standins/Looks.h"

namespace {

engine::StandInManifest manifest(const std::string& file) {
    std::ifstream in(std::string(BOATRACE_SOURCE_DIR) + "/assets/standin/" + file);
    std::stringstream text;
    text << in.rdbuf();
    engine::StandInManifest m;
    EXPECT_TRUE(m.parse(text.str(), file, &standins::vocabulary())) << file;
    return m;
}

const engine::StandInLook* namedLook(const engine::StandInManifest& m, const std::string& name) {
    for (const auto& n : m.namedLooks)
        if (n.name == name) return &n.look;
    return nullptr;
}

// A word a stand-in picture carries, as the generator's table lists it: its
// ink box in picture pixels, y down.
struct PictureWord {
    std::string word;
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float middleY() const { return y + h / 2; }
};

std::vector<PictureWord> wordsOf(const std::string& picture) {
    std::ifstream table(std::string(BOATRACE_STANDIN_DIR) + "/wordboxes.txt");
    std::vector<PictureWord> words;
    for (std::string line; std::getline(table, line);) {
        std::stringstream fields(line);
        std::string name, size, ink, word;
        std::getline(fields, name, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, ink, '\t');
        std::getline(fields, word, '\t');
        PictureWord w{word};
        if (name == picture && std::sscanf(ink.c_str(), "%f %f %f %f", &w.x, &w.y, &w.w, &w.h) == 4) words.push_back(w);
    }
    return words;
}

const PictureWord* findWord(const std::vector<PictureWord>& words, const std::string& word) {
    for (const PictureWord& w : words)
        if (w.word == word) return &w;
    return nullptr;
}

bool isNumber(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

class RunnerStandInsTest : public EngineFixture {};

TEST_F(RunnerStandInsTest, EachStagesTaskPictureStatesItsTaskInItsEnemiesLetters) {
    engine::StandInManifest home = manifest("runner-home.txt"), play = manifest("runner-play.txt");
    // Task types 4, 5, 6 count the kinds 52, 50, 51, whose first attack frames name them.
    const char* kindFrames[] = {"enemy3_att1.png", "enemy_att1.png", "enemy2_att1.png"};
    std::string letters[3];
    for (int i = 0; i < 3; ++i) {
        const engine::StandInLook* look = namedLook(play, kindFrames[i]);
        ASSERT_NE(look, nullptr) << kindFrames[i];
        EXPECT_EQ(look->kind, "foe") << kindFrames[i];
        letters[i] = look->text;
    }
    EXPECT_TRUE(letters[0] != letters[1] && letters[1] != letters[2] && letters[0] != letters[2]);
    for (int n = 0; n < kRunnerStageCount; ++n) {
        const RunnerTask& task = kRunnerTasks[n];
        std::string goal = std::to_string(task.target);
        const std::string words[] = {"Jewels " + goal, "Run " + goal, "Defeat " + goal, "Defeat " + goal + " " + letters[0],
                                     "Defeat " + goal + " " + letters[1], "Defeat " + goal + " " + letters[2]};
        std::string name = "task" + std::to_string(n + 1) + ".png";
        ASSERT_TRUE(home.pictureLooks.count(name)) << name;
        EXPECT_EQ(home.pictureLooks.at(name).text, words[task.type - 1]) << name;
    }
}

TEST_F(RunnerStandInsTest, TheStageMapsSpotsLieUnderTheTaskPlaces) {
    engine::StandInManifest home = manifest("runner-home.txt");
    ASSERT_TRUE(home.pictureLooks.count("chooseMap.png"));
    const std::string& text = home.pictureLooks.at("chooseMap.png").text;
    int columns = 0, rows = 0;
    float x0 = 0, y0 = 0, dx = 0, dy = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + text.find('|') + 1, "%d %d %f %f %f %f", &columns, &rows, &x0, &y0, &dx, &dy), 6)
        << text;
    engine::TiledMap* map = engine::TiledMap::create("choose.tmx");
    ASSERT_NE(map, nullptr);
    engine::TiledObjectGroup* places = map->objectGroupNamed("task");
    ASSERT_NE(places, nullptr);
    ASSERT_EQ(static_cast<int>(places->objects().size()), columns * rows);
    const float height = map->getContentSize().height;
    for (int i = 0; i < columns * rows; ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        const engine::PropertyMap& place = places->objects()[static_cast<size_t>(i)];
        // The picture counts y down from its top, the places up from the foot.
        EXPECT_FLOAT_EQ(x0 + dx * static_cast<float>(i % columns), static_cast<float>(engine::propertyInt(place, "x")));
        EXPECT_FLOAT_EQ(y0 + dy * static_cast<float>(i / columns), height - static_cast<float>(engine::propertyInt(place, "y")));
    }
}

TEST_F(RunnerStandInsTest, TheSignInBoardFramesTheSignInsCellsWithTheirRewards) {
    engine::StandInManifest home = manifest("runner-home.txt");
    ASSERT_TRUE(home.pictureLooks.count("signBackground2.png") && home.pictures.count("signBackground2.png"));
    const engine::Size size = home.pictures.at("signBackground2.png");
    // The board is centred at (400, 240); its picture counts y down from its top.
    const float left = 400 - size.width / 2, top = 240 + size.height / 2;
    std::stringstream cells(home.pictureLooks.at("signBackground2.png").text);
    std::string cell;
    std::getline(cells, cell, '|');  // the cell size
    for (int i = 0; i < GameTimeSign::kDays; ++i) {
        SCOPED_TRACE("day " + std::to_string(i + 1));
        ASSERT_TRUE(std::getline(cells, cell, '|'));
        int day = 0, reward = 0;
        float x = 0, y = 0;
        ASSERT_EQ(std::sscanf(cell.c_str(), "Day %d:%d@%f,%f", &day, &reward, &x, &y), 4) << cell;
        EXPECT_EQ(day, i + 1);
        EXPECT_EQ(reward, GameTimeSign::kRewards[i]);
        EXPECT_FLOAT_EQ(left + x, GameTimeSign::kCells[i].x);
        EXPECT_FLOAT_EQ(top - y, GameTimeSign::kCells[i].y);
    }
    EXPECT_FALSE(std::getline(cells, cell, '|')) << "no eighth cell";
}

// The board's tally (glyphs 10 wide, centred at (228, 111) of the 240-high
// board) and the shop's coins held (glyphs 8 wide, centred at (511, 393) of
// the screen) read as what they count: "Coins" ends just left of a tally of
// four digits, the coin just left of a count of seven, each on its row.
TEST_F(RunnerStandInsTest, TheTallyAndTheCoinsHeldSitBesideTheirCaptionAndCoin) {
    const struct {
        const char* picture;
        const char* word;
        float countX, countRowY, glyphW;
        int digits;
    } cases[] = {
        {"passBoard.png", "Coins", 228, 240 - 111, 10, 4},
        {"shopBackground.jpg", "$", 511, 480 - 393, 8, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::vector<PictureWord> words = wordsOf(c.picture);
        const PictureWord* w = findWord(words, c.word);
        ASSERT_NE(w, nullptr) << c.word;
        const float countLeft = c.countX - c.glyphW * static_cast<float>(c.digits) / 2;
        EXPECT_LE(w->right(), countLeft - 2);
        EXPECT_GE(w->right(), countLeft - 24) << "far from the count";
        EXPECT_NEAR(w->middleY(), c.countRowY, 4);
    }
}

// Today's cell is highlighted in gold beneath the board; every reward reads
// in one size, whatever its digits.
TEST_F(RunnerStandInsTest, TheSignInsRewardsShareOneSize) {
    std::vector<float> heights;
    for (const PictureWord& w : wordsOf("signBackground2.png"))
        if (isNumber(w.word)) heights.push_back(w.h);
    ASSERT_EQ(heights.size(), static_cast<size_t>(GameTimeSign::kDays));
    for (float h : heights) EXPECT_FLOAT_EQ(h, heights.front());
}

}  // namespace
