// The runner's string table from any bytes, then looked up.
#include <climits>
#include <cstdint>

#include "FuzzSupport.h"
#include "runner/Language.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Language* table = Language::getInstance();
    table->initFromText(fuzz::text(data, size), "fuzz language");
    for (int id : {INT_MIN, -1, 0, 1, 2, 100, INT_MAX}) table->getString(id);
    return 0;
}
