// A bitmap font (".fnt" text) parsed, then set in a label (plain, wrapped
// and centred) and drawn, kerning pairs and all.
#include <cstdint>

#include "FuzzSupport.h"
#include "assets/BitmapFont.h"
#include "scene/LabelBMFont.h"

namespace {
// Every byte value the label may look up, plus multi-byte characters.
std::string sampleText() {
    std::string s;
    for (int c = 1; c < 128; ++c) s += static_cast<char>(c);
    return s + "\n0123456789 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80";
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!engine::BitmapFont::parse(fuzz::text(data, size), "fuzz font")) return 0;
    engine::BitmapFont::clearCache();
    const std::string path = fuzz::writeScratch("fuzz-font.fnt", data, size);
    static const std::string sample = sampleText();
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(sample, path)) {
        fuzz::drawTree(label);
        label->setWidth(100);
        label->setAlignment(engine::HAlign::Center);
        fuzz::drawTree(label);
    }
    engine::BitmapFont::clearCache();
    fuzz::drainPool();
    return 0;
}
