// The property-list reader, and its point, size and rectangle strings read
// from the same bytes; every value of a parsed tree read both ways.
#include <cstdint>

#include "FuzzSupport.h"
#include "assets/PropertyList.h"

namespace {
void readAll(const engine::PlistValue& v, int depth) {
    v.asNumber();
    v.asBool();
    if (depth > 64) return;
    for (const engine::PlistValue& e : v.array) readAll(e, depth + 1);
    for (const auto& [key, e] : v.dict) {
        if (v.get(key) != &e) fuzz::fail("a dict does not find its own key");
        readAll(e, depth + 1);
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    engine::PlistValue root;
    if (engine::plist::parse(text, "fuzz plist", root)) readAll(root, 0);
    engine::Vec2 p;
    engine::Size s;
    engine::Rect r;
    engine::plist::parseVec2(text, p);
    engine::plist::parseSize(text, s);
    engine::plist::parseRect(text, r);
    return 0;
}
