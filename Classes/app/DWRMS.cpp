/*
 * Reads and writes a record as a run of 32-bit integers through the single stream curFile. The
 * constructor opens the stream, then readInt or writeInt moves through it in order, so reader and
 * writer must agree on the sequence. A write collects in memory until commit() replaces the stored
 * file, and close() ends a read or abandons a write.
 */
#include "app/DWRMS.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "core/AtomicFile.h"
#include "core/FileUtils.h"

static_assert(sizeof(int) == 4, "the record stores 32-bit ints");

FILE* DWRMS::curFile = nullptr;

namespace {
// Set between saveFile and commit/close: the stream gathers into `gathered`.
char* gathered = nullptr;
size_t gatheredSize = 0;
std::string pendingFinal;
std::string lastErrorText;

// Call this only after the stream is closed, because an open memory stream still uses this buffer.
void dropPending() {
    std::free(gathered);
    gathered = nullptr;
    gatheredSize = 0;
    pendingFinal.clear();
}
}  // namespace

DWRMS::DWRMS(const std::string& name, bool readFlag) {
    // Opening a record drops any write that was not committed.
    close();
    curFile = readFlag ? readFile(name) : saveFile(name);
}

std::string DWRMS::getFilePath(const std::string& name) {
    return engine::FileUtils::shared().writablePath() + name;
}

const std::string& DWRMS::lastError() { return lastErrorText; }

FILE* DWRMS::readFile(const std::string& name) {
    lastErrorText.clear();
    std::string path = getFilePath(name);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // An absent file is normal on a first run, so it leaves the error text empty.
        if (errno != ENOENT) lastErrorText = path + " cannot be read (" + std::strerror(errno) + ")";
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        lastErrorText = path + " is not a regular file";
        // stat succeeded and set no cause, so one is supplied for callers that read errno.
        errno = EISDIR;
        return nullptr;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) lastErrorText = path + " cannot be read (" + std::strerror(errno) + ")";
    return f;
}

FILE* DWRMS::saveFile(const std::string& name) {
    lastErrorText.clear();
    dropPending();
    FILE* f = ::open_memstream(&gathered, &gatheredSize);
    if (!f) {
        lastErrorText = "no memory for the new record (" + std::string(std::strerror(errno)) + ")";
        return nullptr;
    }
    // A non-empty path marks the open stream as a write, which commit() checks.
    pendingFinal = getFilePath(name);
    return f;
}

bool DWRMS::writeInt(int value) {
    if (!curFile) return false;
    uint32_t u = static_cast<uint32_t>(value);
    // Lowest byte first: 2000 (0x7D0) is stored as D0 07 00 00.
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
        lastErrorText = "no record write is open";
        errno = EBADF;
        return false;
    }
    FILE* f = curFile;
    // Cleared before fclose, so a failed close cannot lead close() to close the same stream again.
    curFile = nullptr;
    if (std::fclose(f) != 0) {  // sets gathered and gatheredSize
        lastErrorText = "the new record could not be gathered (" + std::string(std::strerror(errno)) + ")";
        dropPending();
        return false;
    }
    bool ok = engine::replaceFileAtomically(pendingFinal, gathered, gatheredSize, &lastErrorText);
    if (ok) lastErrorText.clear();
    dropPending();
    return ok;
}

void DWRMS::close() {
    // The stream must close before dropPending frees the buffer it writes to.
    if (curFile) std::fclose(curFile);
    curFile = nullptr;
    dropPending();
}
