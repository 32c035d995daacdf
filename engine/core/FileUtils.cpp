/*
 * Resolves asset names to existing regular files, reads them whole, and picks and creates the data
 * directory. fullPathFor and readAll go through find and record a failure in missing_, whereas
 * find itself records nothing.
 */
#include "core/FileUtils.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "base/FaultLog.h"
#include "base/Log.h"

namespace engine {
namespace {
bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// mkdir -p; existing directories are fine.
void makeDirectories(const std::string& dir) {
    // Starts at 1 to skip a leading slash: "/a/b" makes "/a", then "/a/b".
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            std::string part = dir.substr(0, i);
            ::mkdir(part.c_str(), 0700);
        }
    }
}

std::string defaultWritablePath() {
    // The first variable that is set and not empty wins; an empty one counts as unset.
    if (const char* env = std::getenv("BOATRACE_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/boatrace";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/boatrace";
    return "./boatrace-data";
}
}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils f;
    return f;
}

std::string FileUtils::find(const std::string& name) const {
    if (name.empty()) return "";
    if (name[0] == '/') return isFile(name) ? name : "";
    for (const std::string& dir : searchPaths_) {
        // An empty search directory leaves the name relative to the working directory rather than
        // turning it into "/name".
        std::string path = dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
        if (isFile(path)) return path;
    }
    return "";
}

std::string FileUtils::fullPathFor(const std::string& name) {
    std::string path = find(name);
    if (path.empty()) reportMissing(name);
    return path;
}

bool FileUtils::readAll(const std::string& name, std::string& out) {
    std::string path = fullPathFor(name);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reportMissing(name);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

void FileUtils::reportMissing(const std::string& name) {
    // insert reports false in second for a name already recorded, which keeps the log to one line
    // per name until clearMissing.
    if (missing_.insert(name).second) logLine("missing asset: %s", quoteForLog(name).c_str());
}

std::string FileUtils::writablePath() {
    if (writable_.empty()) setWritablePath(defaultWritablePath());
    return writable_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writable_ = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    // For an empty dir, size() - 1 wraps to the largest size_t and substr yields "", so nothing is
    // created and the next writablePath call picks the default.
    makeDirectories(writable_.substr(0, writable_.size() - 1));
}

}  // namespace engine
