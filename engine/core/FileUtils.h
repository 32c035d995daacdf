// FileUtils: where asset files are found and where the app may write.
//
// Owns: the asset search path, the writable data directory, and the set of
// asset names that were asked for but not found.
// Decisions: an absolute name is used as it is; a relative one is looked up
// in each search directory in order. A missing name is logged once
// ("missing asset: NAME") and remembered, so a test can assert that a whole
// road through the game missed nothing.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& shared();

    void setSearchPaths(std::vector<std::string> dirs) { searchPaths_ = std::move(dirs); }
    void addSearchPath(const std::string& dir) { searchPaths_.push_back(dir); }
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // Full path of an existing asset, or "" (without logging).
    std::string find(const std::string& name) const;
    // Full path of an existing asset, or "" after recording it as missing.
    std::string fullPathFor(const std::string& name);
    bool exists(const std::string& name) const { return !find(name).empty(); }
    // Whole file, or false after recording it as missing.
    bool readAll(const std::string& name, std::string& out);

    void reportMissing(const std::string& name);
    const std::set<std::string>& missing() const { return missing_; }
    void clearMissing() { missing_.clear(); }

    // The app's private data directory, ending in '/'; created when missing.
    std::string writablePath();
    void setWritablePath(const std::string& dir);

private:
    std::vector<std::string> searchPaths_;
    std::set<std::string> missing_;
    std::string writable_;
};

}  // namespace engine
