// A picture file's header (PNG or JPEG) read for its size, as whole-picture
// frames are sized; a size read must be finite and not negative.
#include <cmath>
#include <cstdint>

#include "FuzzSupport.h"
#include "assets/SpriteFrame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratch("fuzz-picture.png", data, size);
    engine::Size s;
    if (engine::readPictureSize(path, s)) {
        if (!std::isfinite(s.width) || !std::isfinite(s.height) || s.width < 0 || s.height < 0)
            fuzz::fail("a picture's size is negative or not finite");
    }
    return 0;
}
