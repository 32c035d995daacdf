// StoreKeyFormat: how the key-value store (core/KeyValueStore.h) writes a
// key's bytes in its file, and reads them back. It is the store's file
// format; it sits in base/ only so that the fault log (base/FaultLog.h) can
// quote file text the same way without base/ including core/.
//
// Owns: nothing. Depends on: nothing.
// Decisions:
// - Control bytes, the space, '%' and bytes above 0x7e are written as %XX in
//   upper-case hex; every other byte as itself. So a key never holds a space
//   or a line break on disk, and "TYPE KEY VALUE" splits at its spaces.
// - Reading takes upper- or lower-case hex; a '%' without two hex digits
//   after it makes the key unreadable.
// - This is what existing files hold: changing it breaks the stores players
//   have. The fault log may quote differently only by not calling it.
#pragma once
#include <string>
#include <string_view>

namespace engine::storekey {

// One byte of a key, appended to `out` as the file holds it.
void appendByte(std::string& out, unsigned char c);
std::string encode(std::string_view key);
// False when `text` holds a broken %XX; `key` is then unspecified.
bool decode(std::string_view text, std::string& key);

}  // namespace engine::storekey
