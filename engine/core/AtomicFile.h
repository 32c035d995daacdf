// AtomicFile: the one crash-safe way this app replaces a file.
//
// Owns nothing. Depends on POSIX file calls only.
// Decisions:
// - The new bytes go to "<path>.tmp" beside the file: every write checked,
//   flushed and fsynced, then renamed over the path, then the directory is
//   fsynced so the rename itself survives a power cut. Killed at any moment,
//   the path holds the old bytes or the new ones, never a mix.
// - Any failure before the rename removes the temporary file and leaves the
//   path as it was. A failed directory sync after the rename is reported
//   (the new bytes are in place but may not survive a power cut).
// - A path that exists but is not a regular file (a directory, say) is not
//   replaced: the error names the path itself. A regular file without its
//   owner's write bit counts as read-only and is not replaced either (the
//   rename alone would get past it, and so would root).
// - Whatever sits at "<path>.tmp" is in the way and ours to clear: a file, a
//   link or an empty directory is removed. A directory with something in it
//   is left alone and a unique "<path>.tmp-XXXXXX" is used instead, so no
//   leftover ever blocks later saves.
// - The error text is one sentence naming the file and the cause; callers
//   log it in one line.
#pragma once
#include <cstddef>
#include <string>

namespace engine {

bool replaceFileAtomically(const std::string& path, const void* data, size_t size, std::string* error);

}  // namespace engine
