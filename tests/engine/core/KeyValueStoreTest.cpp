// The key-value store: absent values, its key format, the file's round trip and format,
// one write a frame, damaged files, unwritable directories, and a writer
// killed at random moments.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FreshStore.h"
#include "base/StoreKeyFormat.h"
#include "core/Director.h"
#include "core/KeyValueStore.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// Reads in binary so that bytes are compared exactly as stored. A file that cannot be opened gives
// an empty string, because the iterator of a failed stream equals the end iterator at once.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The stream is flushed and closed when it goes out of scope on
// return, so a store opened on the next line reads the full text. Directories are not created
// here.
void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Directory iteration has no defined order, so the names are sorted to let a test compare the
// exact list. Comparing the whole list also catches a leftover temporary file.
std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Points the data directory at a temporary one for each test and remembers it in dir_, so that a
// test can inspect, damage or block the file behind the store's back.
class KeyValueStoreTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir_ = useTempDataDir("kvstore");
    }
    fs::path file() const { return dir_ / KeyValueStore::kFileName; }
    fs::path dir_;
};

TEST_F(KeyValueStoreTest, FreshStoreReadsEveryAbsentValue) {
    KeyValueStore& s = freshStore();
    // Without a default, an absent flag reads false and an absent number 0. With one, the caller's
    // default comes back.
    EXPECT_FALSE(s.getBool("isPetHava"));
    EXPECT_TRUE(s.getBool("isSoundOn", true));
    EXPECT_EQ(s.getInt("bolus"), 0);
    EXPECT_EQ(s.getInt("moneyCount", 500), 500);
    s.setInt("moneyCount", 520);
    s.setBool("isGuide", false);
    EXPECT_EQ(s.getInt("moneyCount", 500), 520);
    EXPECT_FALSE(s.getBool("isGuide", true));
    // Reading a key as the other type.
    EXPECT_TRUE(s.getBool("moneyCount"));
    // The default of 7 tells the two cases apart: a stored false converts to 0, while a key
    // treated as absent would give 7.
    EXPECT_EQ(s.getInt("isGuide", 7), 0);
    // Setting a key as the other type replaces its type too. Any number but 0 reads as true,
    // negative ones included.
    s.setInt("isGuide", -3);
    EXPECT_EQ(s.getInt("isGuide"), -3);
    EXPECT_TRUE(s.getBool("isGuide"));
}

// The key format is what every store on disk holds: these bytes, exactly.
TEST(StoreKeyFormat, WritesSpaceControlPercentAndHighBytesAsUpperCaseHex) {
    struct Case {
        std::string key, written;
    } cases[] = {
        {"moneyCount", "moneyCount"},
        {"a b%c", "a%20b%25c"},
        {"!~\"#", "!~\"#"},
        {std::string("\0\x1f\x7e\x7f\x80\xff", 6), "%00%1F~%7F%80%FF"},
        {"line\r\n", "line%0D%0A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::storekey::encode(c.key), c.written);
        std::string back;
        ASSERT_TRUE(engine::storekey::decode(c.written, back)) << c.written;
        EXPECT_EQ(back, c.key);
    }
}

TEST(StoreKeyFormat, EveryByteRoundTripsAndNoWrittenKeyHoldsASpaceOrBreak) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string written = engine::storekey::encode(all);
    EXPECT_EQ(written.find_first_of(" \n\r\t"), std::string::npos) << written;
    std::string back;
    ASSERT_TRUE(engine::storekey::decode(written, back));
    EXPECT_EQ(back, all);
}

TEST(StoreKeyFormat, ReadsLowerCaseHexAndRefusesABrokenEscape) {
    std::string key;
    EXPECT_TRUE(engine::storekey::decode("a%2fb%ff", key));
    EXPECT_EQ(key, "a/b\xff");
    for (const char* broken : {"bad%2key", "end%", "end%4", "%G0", "%0g"})
        EXPECT_FALSE(engine::storekey::decode(broken, key)) << broken;
}

TEST_F(KeyValueStoreTest, ValuesSurviveANewStoreInSortedVersionedFile) {
    KeyValueStore& s = freshStoreIn(dir_.string());
    // The smallest 32-bit integer is written as a subtraction because 2147483648 does not fit an
    // int literal.
    s.setInt("moneyCount", -2147483647 - 1);
    s.setBool("isTask0Done", true);
    // Fields are parted by spaces and entries by newlines, and % starts an escape, so a key
    // holding all three has to be escaped: %20, %25 and %0A in the text below.
    s.setInt("a key with spaces%\n", 2147483647);
    s.setBool("isGuide", false);
    ASSERT_TRUE(s.flush());
    // Entries are ordered by key and not by type, which is why an int line comes before and after
    // the bool lines. The last line ends in a newline too; a missing one marks a file that was cut
    // short.
    EXPECT_EQ(readText(file()),
              "keyvalues 1\n"
              "int a%20key%20with%20spaces%25%0A 2147483647\n"
              "bool isGuide false\n"
              "bool isTask0Done true\n"
              "int moneyCount -2147483648\n");
    KeyValueStore& again = freshStoreIn(dir_.string());
    EXPECT_EQ(again.size(), 4u);
    // The defaults passed here differ from the stored values, so an entry lost on the way through
    // the file cannot pass by luck.
    EXPECT_EQ(again.getInt("moneyCount", 500), -2147483647 - 1);
    EXPECT_EQ(again.getInt("a key with spaces%\n"), 2147483647);
    EXPECT_TRUE(again.getBool("isTask0Done"));
    EXPECT_FALSE(again.getBool("isGuide", true));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(KeyValueStoreTest, OneWriteAFrameAndOnlyAfterAChange) {
    KeyValueStore& s = freshStoreIn(dir_.string());
    runEmptyScene();
    // Frames without a change write nothing, so the file is not even created.
    tick(3);
    EXPECT_EQ(s.writeCount(), 0);
    EXPECT_FALSE(fs::exists(file()));
    // Fifty-one sets fall within one frame. The next tick must turn them into a single write that
    // holds the last value, 49.
    for (int i = 0; i < 50; ++i) s.setInt("moneyCount", i);
    s.setBool("isGuide", false);
    EXPECT_FALSE(fs::exists(file())) << "written before the frame ended";
    tick();
    EXPECT_EQ(s.writeCount(), 1);
    EXPECT_NE(readText(file()).find("int moneyCount 49\n"), std::string::npos);
    // Idle frames after a write must not write again: the pending change was used up by the first
    // tick.
    tick(5);
    EXPECT_EQ(s.writeCount(), 1);
    s.setInt("moneyCount", 49);  // the same value changes nothing
    tick();
    EXPECT_EQ(s.writeCount(), 1);
    // A paused engine still takes menu presses, and their writes.
    engine::Director::shared().pause();
    s.setInt("moneyCount", 50);
    tick();
    EXPECT_EQ(s.writeCount(), 2);
}

TEST_F(KeyValueStoreTest, DamagedFileKeepsReadableEntriesAndACopy) {
    const std::string damaged =
        "keyvalues 1\n"
        "int moneyCount 900\n"
        "int bolus 12ab\n"               // not an integer
        "bool isGuide maybe\n"           // not a flag
        "float speed 1.5\n"              // unknown type
        "int taskIndex 99999999999\n"    // beyond 32 bits
        "garbage\n"                      // no fields
        "int bad%2key 1\n"               // broken escape
        "bool isPetHava true\n"
        "int defense 3";                 // cut short
    writeText(file(), damaged);
    KeyValueStore& s = freshStoreIn(dir_.string());
    EXPECT_EQ(s.getInt("moneyCount", 500), 900);
    EXPECT_TRUE(s.getBool("isPetHava"));
    // Of the nine lines after the version line, two can be read. The other seven are dropped, with
    // one message for each.
    EXPECT_EQ(s.size(), 2u);
    EXPECT_EQ(logLines.size(), 7u);
    // Each message has to name the file, so that the log alone tells which one was damaged.
    for (const std::string& l : logLines) EXPECT_NE(l.find(file().string()), std::string::npos) << l;
    // The copy holds the original bytes, unreadable lines included, so what the store drops can
    // still be recovered by hand.
    EXPECT_EQ(readText(dir_ / "keyvalues.txt.damaged"), damaged);
    // Saving rewrites the main file from the readable entries plus the new one, and must leave the
    // copy alone.
    s.setInt("bolus", 1);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readText(dir_ / "keyvalues.txt.damaged"), damaged);
    EXPECT_EQ(readText(file()), "keyvalues 1\nint bolus 1\nbool isPetHava true\nint moneyCount 900\n");
}

TEST_F(KeyValueStoreTest, AFileOfBlankLinesLogsTheFirstFaultsAndKeepsTheEntriesAround) {
    const std::string text = "keyvalues 1\nint moneyCount 900\n" + std::string(100000, '\n') + "bool isGuide true\n";
    writeText(file(), text);
    KeyValueStore& s = freshStoreIn(dir_.string());
    EXPECT_EQ(s.getInt("moneyCount"), 900);
    EXPECT_TRUE(s.getBool("isGuide"));
    ASSERT_EQ(logLines.size(), 21u);
    EXPECT_NE(logLines[0].find(file().string() + " line 3: dropped"), std::string::npos) << logLines[0];
    EXPECT_EQ(logLines[20], file().string() + ": 99980 more faults not logged (100000 in all)");
    EXPECT_EQ(readText(dir_ / "keyvalues.txt.damaged"), text);
}

TEST_F(KeyValueStoreTest, WrongVersionLineOrEmptyFileIsLoggedNotFatal) {
    struct Case {
        const char* text;
        size_t entries;
    } cases[] = {{"", 0}, {"keyvalues 7\nint a 1\n", 1}, {"int a 1\nint b 2\n", 2}};
    for (const Case& c : cases) {
        writeText(file(), c.text);
        // Cleared for each case, since the count below is for this load alone.
        logLines.clear();
        KeyValueStore& s = freshStoreIn(dir_.string());
        EXPECT_EQ(s.size(), c.entries) << c.text;
        EXPECT_EQ(logLines.size(), 1u) << c.text;
        // The copy from the case before is replaced, so it matches the latest damaged file.
        EXPECT_EQ(readText(dir_ / "keyvalues.txt.damaged"), c.text);
    }
}

TEST_F(KeyValueStoreTest, UnwritableDirectoryKeepsValuesAndLogsOncePerRun) {
    // A data directory below a regular file can be created by nobody, root included.
    writeText(dir_ / "plain", "x");
    KeyValueStore& s = freshStoreIn((dir_ / "plain" / "data").string());
    // Drops whatever opening the store may have logged, so that only failed writes are counted.
    logLines.clear();
    runEmptyScene();
    // The value changes in each frame, so each tick has something to save and fails. Five failures
    // in a row give a single message.
    for (int i = 0; i < 5; ++i) {
        s.setInt("moneyCount", 600 + i);
        tick();
    }
    EXPECT_FALSE(s.flush());
    // A failed write does not lose the value: the last one set, 600 + 4, is still in memory.
    EXPECT_EQ(s.getInt("moneyCount"), 604);
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"plain"});

    // The path becomes usable: the values follow, and a new failure is a new run.
    fs::remove(dir_ / "plain");
    fs::create_directories(dir_ / "plain" / "data");
    // No value was set since the failure, so flush() succeeds by writing the change that was still
    // pending.
    EXPECT_TRUE(s.flush());
    EXPECT_NE(readText(dir_ / "plain" / "data" / KeyValueStore::kFileName).find("int moneyCount 604"),
              std::string::npos);
    fs::remove_all(dir_ / "plain");
    writeText(dir_ / "plain", "x");
    s.setInt("moneyCount", 1);
    tick();
    EXPECT_EQ(logLines.size(), 3u);  // failed, saved again, failed
}

TEST_F(KeyValueStoreTest, KilledWriterLeavesAWholeEarlierOrLaterState) {
    // The fixed seed repeats the same delays on each run, though scheduling still shifts the exact
    // moment of the kill. The delays are in microseconds, up to 3 ms.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> delay(0, 3000);
    // The rounds share one directory, so each writer goes on from the state the killed one before
    // it left behind.
    for (int round = 0; round < 60; ++round) {
        // The child uses this pipe to say that its first frame is done. Until then there may be no
        // file to check.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child never leaves this block: its loop has no end, so it cannot run on into the
        // parent's checks. It lives until the parent kills it, or until the alarm does if the
        // parent is gone.
        if (pid == 0) {
            ::alarm(10);
            ::close(ready[0]);
            KeyValueStore& s = freshStoreIn(dir_.string());
            runEmptyScene();
            int start = s.getInt("counter");
            for (int i = start + 1;; ++i) {
                // Every key of a frame holds the same number: a mix of two frames shows.
                for (int k = 0; k < 20; ++k) s.setInt("key" + std::to_string(k), i);
                s.setInt("counter", i);
                tick();
                // Sent after the first tick, so at least one full state has been through a write
                // before the parent starts its delay.
                if (i == start + 1) {
                    char c = 1;
                    (void)!::write(ready[1], &c, 1);
                    ::close(ready[1]);
                }
            }
        }
        ::close(ready[1]);
        char c = 0;
        // Blocks until the child has reported. The parent closed its own write end first;
        // otherwise a child that died early would leave this read waiting instead of returning 0.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waits until the writer is really gone, so that nothing touches the file while it is
        // being checked, and reaps the process.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        logLines.clear();
        KeyValueStore& s = freshStoreIn(dir_.string());
        // A half-written file would be reported as damaged when loaded, so a silent load is part
        // of the check.
        ASSERT_TRUE(logLines.empty()) << "round " << round << ": " << logLines.front();
        int counter = s.getInt("counter");
        ASSERT_GT(counter, 0) << "round " << round;
        // If frames 41 and 42 were mixed, the counter could read 42 while some key still read 41.
        for (int k = 0; k < 20; ++k) ASSERT_EQ(s.getInt("key" + std::to_string(k)), counter) << "round " << round;
    }
}

}  // namespace
