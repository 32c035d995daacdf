// The launcher's --script text: every line the parser keeps must be a
// frame in range with finite numbers, and posting them all must be safe.
#include <cmath>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/Director.h"
#include "desktop/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    desktop::InputScript script;
    script.parse(fuzz::text(data, size), "fuzz script");
    for (const desktop::ScriptEvent& e : script.events()) {
        if (e.frame > desktop::kLastScriptFrame) fuzz::fail("an event's frame is beyond the last frame");
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.z)) fuzz::fail("an event holds nan or inf");
    }
    script.postDue(desktop::kLastScriptFrame);
    if (!script.finished()) fuzz::fail("events were left unposted");
    engine::Director::shared().reset();  // drops the posted events
    return 0;
}
