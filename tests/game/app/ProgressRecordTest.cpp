// The progress record "good_rms": its byte layout, the round trip through
// the statics, short and long files, failed saves, and a save killed midway.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "garage/Build.h"
#include "frontend/Chengjiu.h"
#include "race/GameScene.h"
#include "garage/HeroType.h"
#include "frontend/MainMenuScene.h"
#include "app/Shop.h"
#include "base/Log.h"
#include "core/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// At 4 bytes a slot the whole record is 528 bytes, the size checked below. Slot n starts at byte 4
// * n.
constexpr int kSlots = 132;
using Image = std::vector<int32_t>;

// What a player without a file has, stated here independently of the code.
Image defaultImage() {
    Image im(kSlots, 0);
    im[1] = 2000;  // moneys
    im[11] = 300;  // FireTime
    im[12] = 180;  // defendTime
    // One value per boat, repeated over its five columns from slot 20 on. Boat 3, column 4 is slot
    // 20 + 15 + 4 = 39 and holds 5; the last one, boat 5, column 4, is slot 49.
    const int rows[6] = {2, 3, 4, 5, 6, 6};
    for (int boat = 0; boat < 6; ++boat)
        for (int col = 0; col < 5; ++col) im[20 + boat * 5 + col] = rows[boat];
    for (int i = 110; i <= 128; ++i) im[i] = 1;  // isxianshiChenjiu
    return im;
}

// A distinct value per slot, odd slots negative.
Image patternImage(int32_t base) {
    Image im(kSlots);
    // With base 1000, slot 12 holds 1012 and slot 13 holds -1013. No two slots agree, so a swapped
    // or shifted slot shows, and the negatives exercise the sign bit.
    for (int n = 0; n < kSlots; ++n) im[n] = n % 2 ? -(base + n) : base + n;
    return im;
}

// Writes the low byte first, independently of the host's byte order, so 0x01020304 becomes 04 03
// 02 01. The detour through uint32_t keeps the shifts of negative values well defined.
std::string encode(const Image& im) {
    std::string out;
    for (int32_t v : im) {
        uint32_t u = static_cast<uint32_t>(v);
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((u >> (8 * b)) & 0xff));
    }
    return out;
}

Image decode(const std::string& bytes) {
    // The division drops a trailing partial slot, so callers that care about the exact length
    // check the byte count themselves.
    Image im(bytes.size() / 4);
    for (size_t n = 0; n < im.size(); ++n) {
        uint32_t u = 0;
        // The cast to unsigned char matters: where char is signed, a byte of 0x80 or more would be
        // sign-extended and would set all the higher bytes.
        for (int b = 0; b < 4; ++b) u |= uint32_t(static_cast<unsigned char>(bytes[4 * n + b])) << (8 * b);
        im[n] = static_cast<int32_t>(u);
    }
    return im;
}

// A file that is missing or can't be opened gives an empty string, which then fails the callers'
// size or content checks.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes on return, so the bytes are in the file before the code under test opens it.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sorted, because directory order is unspecified. With the error code, a directory that can't be
// opened gives an empty list instead of an exception. Tests use it to show that a save left no
// other file behind.
std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ProgressRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "progress-record-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so tmpl must be writable and holds the real name
        // afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        engine::FileUtils::shared().setWritablePath(dir_.string());
        engine::setLogEcho(false);
        engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
        // The values are process-wide statics, so each test starts from the defaults whatever ran
        // before it.
        Shop::resetProgressToDefaults();
    }
    void TearDown() override {
        engine::setLogSink({});
        engine::setLogEcho(true);
        // Tests may have made the record or the directory read-only. Owner rights come back first,
        // since nothing can be removed from a directory without write permission. Errors are
        // ignored so that the cleanup runs to its end.
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
        Shop::resetProgressToDefaults();
    }

    fs::path record() const { return dir_ / "good_rms"; }
    // Sets every static from an image by way of the reader.
    void load(const Image& im) {
        // The image stays on disk as the stored record, so after a load the file and the statics
        // agree.
        writeBytes(record(), encode(im));
        ASSERT_EQ(Shop::readFromRMS_isBuy(0), 1);
    }
    // What the statics hold now, by way of the writer.
    Image saved() {
        // This overwrites the record on disk. A test that needs the earlier bytes must read them
        // before calling it.
        EXPECT_EQ(Shop::saveToRMS_isBuy(0), 1);
        return decode(readBytes(record()));
    }

    fs::path dir_;
    std::vector<std::string> log_;
};

TEST_F(ProgressRecordTest, NoFileLeavesInitialValues) {
    // Every static is first moved off its default, so a value that the reset forgets would show up
    // in the checks below.
    load(patternImage(1000));
    Shop::resetProgressToDefaults();
    fs::remove(record());

    // A missing file counts as a successful read: the result is 1 and nothing is logged.
    EXPECT_EQ(Shop::readFromRMS_isBuy(0), 1);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(GameScene::moneys, 2000);
    EXPECT_EQ(GameScene::baoshi, 0);
    for (int b = 0; b < 8; ++b) EXPECT_EQ(GameScene::buyCar[b], 0) << "boat " << b;
    EXPECT_EQ(HeroType::dps[0][0], 2);
    EXPECT_EQ(HeroType::dps[3][4], 5);
    EXPECT_EQ(HeroType::dps[5][2], 6);
    EXPECT_EQ(GameScene::FireTime, 300);
    for (int a = 0; a < 19; ++a) EXPECT_EQ(GameScene::isxianshiChenjiu[a], 1) << "popup " << a;
    EXPECT_EQ(GameScene::teacheIsOver, 0);
    // Every slot, including the ones no screen reads, is back at its start value.
    EXPECT_EQ(saved(), defaultImage());
}

TEST_F(ProgressRecordTest, SaveWritesSlotsAtTheirOffsets) {
    struct Case {
        int offset;
        int* value;
        int set;
    };
    // Offsets are in bytes. HeroType::dps[2][1] is slot 20 + 2 * 5 + 1 = 31, hence offset 124.
    const Case cases[] = {
        {0, &GameScene::maxScore, 11},
        {4, &GameScene::moneys, 0x01020304},
        {12, &GameScene::buyCar[0], 1},
        {40, &GameScene::buyCar[7], 7},
        {44, &GameScene::FireTime, 301},
        {64, &GameScene::isDouble, 1},
        {76, &GameScene::baoshi, -5},
        {80, &HeroType::dps[0][0], 21},
        {124, &HeroType::dps[2][1], 42},
        {196, &HeroType::dps[5][4], 99},
        {200, &Build::isBuyZhuanbei[0][0], 3},
        {316, &Build::isBuyZhuanbei[5][4], 4},
        {324, &GameScene::daoju1Connt, 8},
        {356, &GameScene::daoju9Count, 9},
        {360, &Chengjiu::isChengjiu[0], 1},
        {432, &Chengjiu::isChengjiu[18], 1},
        {436, &GameScene::mubiaoScore, 5000},
        {440, &GameScene::isxianshiChenjiu[0], 0},
        {512, &GameScene::isxianshiChenjiu[18], 0},
        {516, &MainMenuScene::gameDay, 6},
        {520, &MainMenuScene::dangday, 31},
        {524, &GameScene::teacheIsOver, 1},
    };
    // Slots outside the table must still be written with their defaults, so the whole record is
    // compared and not just the changed slots.
    Image expected = defaultImage();
    for (const Case& c : cases) {
        *c.value = c.set;
        expected[c.offset / 4] = c.set;
    }

    ASSERT_EQ(Shop::saveToRMS_isBuy(0), 1);
    std::string bytes = readBytes(record());
    ASSERT_EQ(bytes.size(), 528u);
    // The four bytes of this value all differ, so any other byte order would fail. The explicit
    // length takes the bytes as they are.
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x04\x03\x02\x01", 4)) << "little-endian";
    EXPECT_EQ(decode(bytes), expected);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"good_rms"});
}

TEST_F(ProgressRecordTest, EverySlotComesBackAfterAReset) {
    const Image pattern = patternImage(1000);
    load(pattern);
    // Slots only the record keeps, and the double-pickup flag.
    EXPECT_EQ(GameScene::maxScore, 1000);
    // The statics are checked directly, because a reader and a writer that shared the same wrong
    // slot would still pass the round trip. Odd slots are negative: HeroType::dps[1][0] is slot 25
    // and holds -1025.
    EXPECT_EQ(GameScene::defendTime, 1012);
    EXPECT_EQ(GameScene::bulletNum, -1013);
    EXPECT_EQ(GameScene::fireNum, 1014);
    EXPECT_EQ(GameScene::DefenceNun, -1015);
    EXPECT_EQ(GameScene::isDouble, 1016);
    EXPECT_EQ(GameScene::payLevel, -1017);
    EXPECT_EQ(GameScene::overLevel0, 1018);
    EXPECT_EQ(HeroType::dps[1][0], -1025);
    EXPECT_EQ(Build::isBuyZhuanbei[5][4], -1079);
    EXPECT_EQ(MainMenuScene::dangday, 1130);

    std::string first = encode(saved());
    EXPECT_EQ(first, encode(pattern));
    Shop::resetProgressToDefaults();
    // Proves that the reset really changed the values; otherwise a read that does nothing would
    // pass the comparison below.
    ASSERT_EQ(GameScene::moneys, 2000);
    ASSERT_EQ(Shop::readFromRMS_isBuy(0), 1);
    ASSERT_EQ(Shop::saveToRMS_isBuy(0), 1);
    std::string second = readBytes(record());
    EXPECT_EQ(second.size(), 528u);
    EXPECT_EQ(second, first) << "two saves of the same values differ";
    EXPECT_TRUE(log_.empty());
}

TEST_F(ProgressRecordTest, ShortFileTakesWholeSlotsAndLongFileIsCut) {
    struct Case {
        size_t length;
        int taken;
        bool startFromDefaults;  // else the statics hold other values first
        size_t logLines;
    };
    // 22 bytes hold five whole slots and two spare bytes, which are dropped; 527 bytes hold 131
    // slots and three spare bytes. Only the exact 528 is read without a log line. One byte more
    // still gives all 132 slots, but is logged.
    const Case cases[] = {
        {0, 0, true, 1},    {22, 5, true, 1},    {22, 5, false, 1},  {527, 131, false, 1},
        {528, 132, false, 0}, {529, 132, false, 1}, {600, 132, true, 1},
    };
    const Image fromFile = patternImage(7000);
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        Image before = c.startFromDefaults ? defaultImage() : patternImage(3000);
        Shop::resetProgressToDefaults();
        if (!c.startFromDefaults) load(before);
        // The filler makes 628 bytes, enough for the longest case of 600. None of it may reach a
        // slot.
        std::string bytes = encode(fromFile) + std::string(100, '\x7f');
        writeBytes(record(), bytes.substr(0, c.length));
        // Drops the line logged by the previous case, so that only this read is counted.
        log_.clear();

        EXPECT_EQ(Shop::readFromRMS_isBuy(0), 1);
        EXPECT_EQ(log_.size(), c.logLines);
        Image expected = before;
        // Slots past the end of a short file keep what the statics held before the read. They are
        // neither zeroed nor reset, which the cases that start from other values prove.
        for (int n = 0; n < c.taken; ++n) expected[n] = fromFile[n];
        EXPECT_EQ(saved(), expected);
    }
}

// ---- Failed saves keep the stored record ------------------------------------

class SaveFailureKeepsRecord : public ProgressRecordTest {
protected:
    // Stores a record, changes every value, and returns the stored bytes.
    std::string storeThenChange() {
        load(patternImage(1000));
        std::string stored = readBytes(record());
        // The statics now differ from the stored bytes, so a save that went through by mistake
        // would change the file and be noticed.
        Shop::resetProgressToDefaults();
        GameScene::moneys = 1;
        log_.clear();
        return stored;
    }
    // The contract of a failed save: it returns 0, logs exactly one line, leaves the old record
    // byte for byte and removes its temporary file.
    void expectFailedSaveLeft(const std::string& stored) {
        EXPECT_EQ(Shop::saveToRMS_isBuy(0), 0);
        EXPECT_EQ(log_.size(), 1u);
        EXPECT_EQ(readBytes(record()), stored);
        EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"good_rms"}) << "temporary file left";
    }
};

TEST_F(SaveFailureKeepsRecord, ReadOnlyStoredFile) {
    std::string stored = storeThenChange();
    // Replacing a file by rename needs write permission on the directory, not on the file, so this
    // mode would not stop a rename by itself.
    ASSERT_EQ(::chmod(record().c_str(), 0444), 0);
    expectFailedSaveLeft(stored);
}

TEST_F(SaveFailureKeepsRecord, ReadOnlyDirectory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only directory; see UnusableDirectory";
    std::string stored = storeThenChange();
    // Mode 0555 still lets the test list and read the directory, but no file can be created or
    // renamed in it.
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    expectFailedSaveLeft(stored);
}

TEST_F(SaveFailureKeepsRecord, UnusableDirectory) {
    // A data directory below a regular file can be created by nobody, root included.
    writeBytes(dir_ / "plain", "x");
    engine::FileUtils::shared().setWritablePath((dir_ / "plain" / "data").string());
    log_.clear();
    EXPECT_EQ(Shop::saveToRMS_isBuy(0), 0);
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_EQ(readBytes(dir_ / "plain"), "x");
    EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"plain"});
}

TEST_F(SaveFailureKeepsRecord, RenameFailsAfterTheWrites) {
    // A file can't be renamed over a directory, so the save can't succeed here. The file inside
    // shows that the directory was not emptied to make room.
    ASSERT_TRUE(fs::create_directory(record()));
    writeBytes(record() / "inside", "keep");
    log_.clear();
    EXPECT_EQ(Shop::saveToRMS_isBuy(0), 0);
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_TRUE(fs::is_directory(record()));
    EXPECT_EQ(readBytes(record() / "inside"), "keep");
    EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"good_rms"}) << "temporary file left";
}

TEST_F(SaveFailureKeepsRecord, WriteFailsMidway) {
    std::string stored = storeThenChange();
    // The size limit is set in a child process, so it can't affect the rest of the test run. The
    // child inherits the changed statics and the emptied log.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Files may grow to 100 bytes only: the flush of the 528 fails part way.
        struct rlimit limit {100, 100};
        ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // By default SIGXFSZ would kill the process; ignored, it lets the write fail with an error
        // that the save has to handle. The child's log is a copy the parent can't see, so the
        // verdict travels in the exit status. _exit skips the fixture's cleanup, which belongs to
        // the parent.
        int result = Shop::saveToRMS_isBuy(0);
        ::_exit(result == 0 && log_.size() == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "save did not fail with one log line";
    EXPECT_EQ(readBytes(record()), stored);
    // Checked in the parent: the partly written file must have been removed by the failing save
    // itself, before the child exited.
    EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"good_rms"}) << "temporary file left";
}

// ---- Things in the record's way ---------------------------------------------

TEST_F(ProgressRecordTest, StrayTemporaryDirectoryBlocksNoSave) {
    // An empty directory is gone after the saves, while one with a file in it must survive them
    // untouched and is removed by the test. In both cases the saves succeed.
    for (bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "a directory with a file in it" : "an empty directory");
        fs::remove(record());
        ASSERT_TRUE(fs::create_directory(dir_ / "good_rms.tmp"));
        if (withFile) writeBytes(dir_ / "good_rms.tmp" / "inside", "keep");
        // The second pass saves again after the first has already dealt with the stray directory.
        for (int32_t base : {1000, 2000}) {
            load(patternImage(base));  // the statics hold the pattern
            Shop::resetProgressToDefaults();
            ASSERT_EQ(Shop::readFromRMS_isBuy(0), 1);
            EXPECT_EQ(saved(), patternImage(base));
        }
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty log.
        EXPECT_TRUE(log_.empty()) << log_.front();
        if (withFile) {
            EXPECT_EQ(readBytes(dir_ / "good_rms.tmp" / "inside"), "keep");
            fs::remove_all(dir_ / "good_rms.tmp");
        }
        EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"good_rms"});
    }
}

TEST_F(ProgressRecordTest, RecordThatIsADirectoryIsNamedAsSuch) {
    ASSERT_TRUE(fs::create_directory(record()));
    GameScene::moneys = 77;
    // A directory in the record's place reads like a missing file, with result 1 and the statics
    // untouched, but it is logged. The save, in contrast, returns 0.
    EXPECT_EQ(Shop::readFromRMS_isBuy(0), 1);
    EXPECT_EQ(GameScene::moneys, 77) << "nothing was read";
    EXPECT_EQ(Shop::saveToRMS_isBuy(0), 0);
    // One line from the read and one from the save. Asserted, so that a wrong count stops the test
    // before the lines are examined.
    ASSERT_EQ(log_.size(), 2u);
    for (const std::string& line : log_) {
        EXPECT_NE(line.find(record().string() + " is not a regular file"), std::string::npos) << line;
        EXPECT_EQ(line.find("short"), std::string::npos) << line;
    }
}

// ---- A save killed at any moment leaves one whole record ---------------------

TEST_F(ProgressRecordTest, KilledSaveLeavesAWholeRecord) {
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Shop::saveToRMS_isBuy(0), 1);
    // Kill moments are spread over about two saves, whatever the disk's speed.
    auto saveMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    std::mt19937 rng(20240611);
    // If the first save took 400 microseconds, the delays range from 0 to 1000. The fixed seed
    // repeats the delays, but where in a save a kill lands still depends on timing.
    std::uniform_int_distribution<long> delay(0, 2 * saveMicros + 200);

    const int kRounds = 200;
    int killedMidWrite = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The child reports over this pipe that its first save is done, so the delay starts only
        // once this round has a record on disk.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // The round number sits above the low 20 bits, and each save adds 132 below them. The base
        // stays within its round up to i = 7943, and even round 199 fits in a positive int.
        const uint32_t roundBase = uint32_t(round) << 20;
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(10);  // never outlive a parent that failed
            ::close(ready[0]);
            // The loop has no exit; only a signal ends the child.
            for (uint32_t i = 0;; ++i) {
                uint32_t base = roundBase + i * kSlots;
                // The slots of one save are consecutive numbers, and the next save goes on where
                // they end. In round 3, save 2 starts at 3145728 + 264 = 3145992, so slot 5 holds
                // 3145997. Slots mixed from two saves would break the sequence.
                for (int n = 0; n < kSlots; ++n) Shop::slot(n) = static_cast<int>(base + uint32_t(n));
                Shop::saveToRMS_isBuy(0);
                if (i == 0) {
                    char c = 1;
                    (void)!::write(ready[1], &c, 1);
                    ::close(ready[1]);
                }
            }
        }
        ::close(ready[1]);
        char c = 0;
        // If the child dies before its first save, the read returns 0 instead of waiting forever,
        // because the parent has closed its own copy of the write end.
        bool firstSaveDone = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting for the child's end comes before the file is read, so no save can still be
        // running during the checks.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(firstSaveDone);
        // Makes sure that the kill ended the child, and not its alarm or a crash in the save.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        std::string bytes = readBytes(record());
        ASSERT_EQ(bytes.size(), 528u) << "round " << round;
        Image im = decode(bytes);
        // Slot 0 holds the base of whichever save was last completed, and its upper bits name the
        // round. The save number is left open, since any whole save of this round is right.
        uint32_t base = static_cast<uint32_t>(im[0]);
        EXPECT_EQ(base >> 20, uint32_t(round)) << "round " << round << ": not a save of this round";
        for (int n = 1; n < kSlots; ++n)
            ASSERT_EQ(static_cast<uint32_t>(im[n]) - base, uint32_t(n))
                << "round " << round << ": slot " << n << " from another save";
        // A leftover temporary file means that the kill came before the rename. It is left in
        // place, so the next round's first save has to cope with it.
        if (fs::exists(dir_ / "good_rms.tmp")) ++killedMidWrite;
    }
    // The count is reported but not asserted, because it depends on the timing of the machine.
    RecordProperty("killed_mid_write", killedMidWrite);
    std::printf("[          ] %d of %d kills hit a save before its rename\n", killedMidWrite, kRounds);
}

}  // namespace
