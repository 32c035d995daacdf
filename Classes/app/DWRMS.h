// DWRMS: the record file, raw 32-bit integers in and out of one file in the
// app's data directory.
//
// Owns: DWRMS::curFile, the one record file open at a time (null when none),
// and, while a write is open, the name of its temporary file.
// Depends on: engine::FileUtils (the data directory), engine's AtomicFile.
// Decisions:
// - An object is only a way to run the constructor, which opens the file;
//   everything else is static and works on curFile.
// - A write never touches the stored file: saveFile gathers the bytes in
//   memory, commit() hands them to engine::replaceFileAtomically (temporary
//   file, sync, rename, directory sync; see AtomicFile.h for what it does
//   with a stored file that is read-only or not a file, and with whatever is
//   in the temporary file's way). close() without commit() drops them, so an
//   abandoned or failed write leaves the stored file as it was.
// - A stored name that is not a regular file (a directory, say) is not read:
//   readFile gives null and lastError() says so.
// - Integers are little-endian on disk whatever the host is.
// - Nothing here logs; failures come back as false/null with lastError()
//   naming the file and the cause, and the caller logs one line.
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
    // "rb" on the stored file; null when absent (lastError() empty) or when
    // it is not a regular file or cannot be read (lastError() says which).
    static FILE* readFile(const std::string& name);
    // A stream gathering the new record in memory; null only when memory
    // runs out.
    static FILE* saveFile(const std::string& name);
    // Why the last readFile, saveFile or commit failed; "" after a success.
    static const std::string& lastError();
    static bool isExist() { return curFile != nullptr; }

    // False when not all 4 bytes were written.
    static bool writeInt(int value);
    // False, leaving `value` as it was, when fewer than 4 bytes remain.
    static bool readInt(int& value);

    // Ends a write: the gathered bytes replace the stored file. False (no
    // temporary file left, the stored file untouched unless the final
    // directory sync failed) on any failure.
    static bool commit();
    // Closes curFile; an uncommitted write's temporary file is removed.
    static void close();
};
