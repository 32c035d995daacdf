#include "app/DWRMS.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileUtils.h"

static_assert(sizeof(int) == 4, "the record stores 32-bit ints");

FILE* DWRMS::curFile = nullptr;

namespace {
// Set between saveFile and commit/close.
std::string pendingTemp;
std::string pendingFinal;

void dropPending() {
    if (!pendingTemp.empty()) ::unlink(pendingTemp.c_str());
    pendingTemp.clear();
    pendingFinal.clear();
}

bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}
}  // namespace

DWRMS::DWRMS(const std::string& name, bool readFlag) {
    close();
    curFile = readFlag ? readFile(name) : saveFile(name);
}

std::string DWRMS::getFilePath(const std::string& name) {
    return engine::FileUtils::shared().writablePath() + name;
}

FILE* DWRMS::readFile(const std::string& name) {
    return std::fopen(getFilePath(name).c_str(), "rb");
}

FILE* DWRMS::saveFile(const std::string& name) {
    dropPending();
    std::string path = getFilePath(name);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) {
        errno = EACCES;
        return nullptr;
    }
    std::string temp = path + ".tmp";
    ::unlink(temp.c_str());  // a stale one may be read-only
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return nullptr;
    pendingTemp = temp;
    pendingFinal = path;
    return f;
}

bool DWRMS::writeInt(int value) {
    if (!curFile) return false;
    uint32_t u = static_cast<uint32_t>(value);
    unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                          static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    return std::fwrite(b, 1, 4, curFile) == 4;
}

bool DWRMS::readInt(int& value) {
    if (!curFile) return false;
    unsigned char b[4];
    if (std::fread(b, 1, 4, curFile) != 4) return false;
    uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    value = static_cast<int>(u);  // wraps to negative (two's complement)
    return true;
}

bool DWRMS::commit() {
    if (!curFile || pendingFinal.empty()) {
        errno = EBADF;
        return false;
    }
    FILE* f = curFile;
    curFile = nullptr;
    bool ok = std::fflush(f) == 0 && !std::ferror(f) && ::fsync(::fileno(f)) == 0;
    int err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(pendingTemp.c_str(), pendingFinal.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        dropPending();
        errno = err;
        return false;
    }
    std::string dir = pendingFinal.substr(0, pendingFinal.rfind('/') + 1);
    pendingTemp.clear();  // renamed: nothing left to drop
    pendingFinal.clear();
    // Without this the rename itself may not survive a power cut.
    return syncDirectory(dir.empty() ? "." : dir);
}

void DWRMS::close() {
    if (curFile) std::fclose(curFile);
    curFile = nullptr;
    dropPending();
}
