/*
 * Turns any byte string into text without spaces or line breaks, one byte at a time, and back;
 * decoding what encode wrote gives the same bytes.
 */
#include "base/StoreKeyFormat.h"

namespace engine::storekey {
namespace {
bool written(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

void appendByte(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    if (written(c)) {
        out += static_cast<char>(c);
        return;
    }
    out += '%';
    // High four bits first: a space, 0x20, becomes %20.
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

std::string encode(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (unsigned char c : key) appendByte(out, c);
    return out;
}

bool decode(std::string_view text, std::string& key) {
    key.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            key += text[i];
            continue;
        }
        // Both digits must lie inside the text: for "a%4", i is 1 and i + 2 equals the size 3, so
        // it fails before reading past the end.
        if (i + 2 >= text.size()) return false;
        int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        key += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

}  // namespace engine::storekey
