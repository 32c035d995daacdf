// DWRMS: the record file, raw 32-bit integers in and out of one file in the
// app's data directory.
//
// Owns: DWRMS::curFile, the one record file open at a time (null when none),
// and, while a write is open, the name of its temporary file.
// Depends on: engine::FileUtils (the data directory).
// Decisions:
// - An object is only a way to run the constructor, which opens the file;
//   everything else is static and works on curFile.
// - A write never touches the stored file: saveFile opens "<name>.tmp" beside
//   it, commit() flushes, fsyncs, closes, renames it over the name and fsyncs
//   the directory. close() without commit() drops the temporary file, so an
//   abandoned or failed write leaves the stored file as it was.
// - A stored file without its owner's write bit counts as read-only and is
//   not replaced (the rename alone would get past it, and so would root).
// - Integers are little-endian on disk whatever the host is.
// - Nothing here logs; failures come back as false/null with errno set, and
//   the caller logs one line.
#pragma once
#include <cstdio>
#include <string>

class DWRMS {
public:
    // Opens `name` for reading (readFlag) or a fresh write; see curFile.
    DWRMS(const std::string& name, bool readFlag);

    static FILE* curFile;

    // Data directory (ends in '/') followed by the name.
    static std::string getFilePath(const std::string& name);
    // "rb" on the stored file; null when absent or unreadable.
    static FILE* readFile(const std::string& name);
    // "wb" on the temporary file beside the stored one; null on failure or
    // when the stored file is read-only.
    static FILE* saveFile(const std::string& name);
    static bool isExist() { return curFile != nullptr; }

    // False when not all 4 bytes were written.
    static bool writeInt(int value);
    // False, leaving `value` as it was, when fewer than 4 bytes remain.
    static bool readInt(int& value);

    // Ends a write: the temporary file replaces the stored one. False (the
    // temporary file removed, the stored file untouched unless the final
    // directory sync failed) on any failure.
    static bool commit();
    // Closes curFile; an uncommitted write's temporary file is removed.
    static void close();
};
