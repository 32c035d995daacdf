/*
 * Checks the target, creates a temporary file, then writes, syncs, closes and renames it in that
 * order, with the directory sync last. The system calls report through errno, so a failing step's
 * value is saved before clean-up calls can overwrite it. The first failure decides the message.
 */
#include "core/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

bool failErrno(std::string* error, const std::string& what, const std::string& path, int err) {
    return fail(error, what + " " + path + " (" + std::strerror(err) + ")");
}

// "data/save" gives "data", "/save" gives "/" and plain "save" gives ".".
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Clears "<path>.tmp" when something is there; false when it is still in the way.
bool clearTemporary(const std::string& temp) {
    struct stat st {};
    // lstat looks at a link itself, so the link is removed and its target stays. Only ENOENT means
    // the name is free.
    if (::lstat(temp.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) return ::rmdir(temp.c_str()) == 0;
    return ::unlink(temp.c_str()) == 0;
}

// Opens the temporary file; `temp` receives its name.
int openTemporary(const std::string& path, std::string& temp, std::string* error) {
    temp = path + ".tmp";
    if (clearTemporary(temp)) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name that reappeared after the clearing. Only that case goes on to the
        // unique name; other errors end here.
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0) failErrno(error, "cannot create", temp, errno);
            return fd;
        }
    }
    // Something we may not remove sits at the usual name: step around it.
    std::string unique = path + ".tmp-XXXXXX";
    // mkostemp fills in the X's inside the string and creates the file with mode 0600, which is
    // widened next.
    int fd = ::mkostemp(unique.data(), O_CLOEXEC);
    if (fd < 0) {
        failErrno(error, "cannot create a temporary file beside", path, errno);
        return -1;
    }
    ::fchmod(fd, 0644);
    temp = unique;
    return fd;
}

bool writeAll(int fd, const unsigned char* p, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            // Interrupted before any byte was taken, so the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A zero return sets no errno, and the caller's message needs one.
            errno = EIO;
            return false;
        }
        // write may take less than asked: 4 of 10 bytes moves p on by 4 and leaves 6.
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    // close may change errno, but the caller reports the fsync error.
    errno = err;
    return ok;
}

}  // namespace

bool replaceFileAtomically(const std::string& path, const void* data, size_t size, std::string* error) {
    struct stat st {};
    // A failed stat, as for a path that does not exist yet, is no refusal; the later steps decide.
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return fail(error, path + " is not a regular file; it is left as it is");
        if ((st.st_mode & S_IWUSR) == 0) return fail(error, path + " is read-only");
    }
    std::string temp;
    int fd = openTemporary(path, temp, error);
    if (fd < 0) return false;
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size);
    int err = errno;
    const char* what = "cannot write";
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
        what = "cannot sync";
    }
    // Runs after a failed write too, to free the descriptor, but its error counts only when
    // nothing failed earlier.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
        what = "cannot close";
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
        what = "cannot rename the new file over";
        ::unlink(temp.c_str());
        return failErrno(error, what, path, err);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return failErrno(error, what, temp, err);
    }
    if (!syncDirectory(directoryOf(path)))
        return failErrno(error, "replaced, but cannot sync the directory of", path, errno);
    return true;
}

}  // namespace engine
