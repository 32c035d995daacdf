// The crash-safe replace: whatever sits where the temporary file goes is
// cleared or stepped around, a target that cannot be replaced is named in
// the error, and no failure leaves a temporary file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened gives an empty string rather than an error, so
// comparing the result with non-empty text also proves that the file exists.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that is flushed and closed at the end of the statement, so a caller
// can change permissions or replace the file straight afterwards.
void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Directory iteration has no fixed order, so the names are sorted to make them comparable with a
// literal list. Subdirectories are listed by name but not entered.
std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // dir_ may only be taken from it after the call.
        std::string tmpl = (fs::temp_directory_path() / "atomic-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of the fixture.
        fs::remove_all(dir_, ec);
    }
    bool replace(const std::string& text, std::string* error) {
        return engine::replaceFileAtomically((dir_ / "record").string(), text.data(), text.size(), error);
    }
    fs::path dir_;
};

// Each case puts a different obstacle at "record.tmp" and then saves twice over it.
TEST_F(AtomicFileTest, WhateverIsInTheTemporaryFilesWayNeverBlocksASave) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& temp, const fs::path& dir)> make;
        std::vector<std::string> left;  // what stays beside "record"
    } cases[] = {
        {"a stale read-only file", [](const fs::path& t, const fs::path&) { writeText(t, "old"); fs::permissions(t, fs::perms::owner_read); }, {}},
        {"an empty directory", [](const fs::path& t, const fs::path&) { fs::create_directory(t); }, {}},
        {"a link to another file", [](const fs::path& t, const fs::path& d) { writeText(d / "other", "keep"); fs::create_symlink(d / "other", t); }, {"other"}},
        {"a named pipe", [](const fs::path& t, const fs::path&) { ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0); }, {}},
        {"a directory with a file in it", [](const fs::path& t, const fs::path&) { fs::create_directory(t); writeText(t / "inside", "keep"); }, {"record.tmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        c.make(dir_ / "record.tmp", dir_);
        // The first save meets the obstacle with no record present; the second meets an existing
        // record plus whatever the first one left behind, such as the directory that still holds a
        // file.
        for (const char* text : {"first", "second"}) {
            std::string error;
            ASSERT_TRUE(replace(text, &error)) << error;
            EXPECT_EQ(readText(dir_ / "record"), text);
        }
        // For the link case this becomes {"other", "record"}, for the filled directory {"record",
        // "record.tmp"}, and for the rest just {"record"}. A leftover temporary under another name
        // would make the lists differ.
        std::vector<std::string> expected = c.left;
        expected.push_back("record");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(entriesOf(dir_), expected);
        // Writing through the link instead of removing it would have put "first" or "second" into
        // the other file.
        if (fs::exists(dir_ / "other")) {
            EXPECT_EQ(readText(dir_ / "other"), "keep");
        }
        // Only the filled directory is still here. The name list does not look inside it, so its
        // content is checked separately.
        if (fs::is_directory(dir_ / "record.tmp")) {
            EXPECT_EQ(readText(dir_ / "record.tmp" / "inside"), "keep");
        }
    }
}

TEST_F(AtomicFileTest, TargetThatCannotBeReplacedIsNamedAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* cause;
    } cases[] = {
        {"a directory", [](const fs::path& p) { fs::create_directory(p); writeText(p / "inside", "keep"); }, "is not a regular file"},
        {"a read-only file", [](const fs::path& p) { writeText(p, "stored"); fs::permissions(p, fs::perms::owner_read); }, "is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        c.make(dir_ / "record");
        std::string error;
        EXPECT_FALSE(replace("new", &error));
        // The path and cause must be adjacent, as in ".../record is read-only", so a message that
        // names only the temporary file does not pass.
        EXPECT_NE(error.find((dir_ / "record").string() + " " + c.cause), std::string::npos) << error;
        EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"record"});
    }
    // The directory is rebuilt for each case, so this sees the last one. The read-only file must
    // therefore stay at the end of the table.
    EXPECT_EQ(readText(dir_ / "record"), "stored");
}

// "plain" is a regular file used as a parent directory, so nothing can be created beneath it,
// neither the record nor a temporary file.
TEST_F(AtomicFileTest, UnusableDirectoryFailsWithItsNameAndLeavesNothing) {
    writeText(dir_ / "plain", "x");
    std::string error;
    std::string path = (dir_ / "plain" / "record").string();
    EXPECT_FALSE(engine::replaceFileAtomically(path, "abc", 3, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"plain"});
    EXPECT_EQ(readText(dir_ / "plain"), "x");
}

}  // namespace
