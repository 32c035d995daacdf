// The stand-in manifest, read against the generator's vocabulary: whatever
// it holds, every entry the reader keeps must be one the generator can draw
// (sizes and delays in range, known look kinds with their texts, known
// modifiers and sounds), and the run-time reader (no vocabulary) must answer
// for every picture it kept.
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "assets/StandIns.h"
#include "standins/Looks.h"

namespace {
using engine::StandInLook;
using engine::StandInManifest;

bool sizeInRange(int v) { return v >= 0 && v <= 100000; }

// The empty check is needed because find_first_not_of also answers npos for an empty string. "12"
// passes; "-1", "1.5" and "" do not.
bool wholeNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

void checkLook(const StandInLook& look) {
    // An empty kind stands for no look at all, so a text or modifier beside it would belong to
    // nothing.
    if (look.kind.empty()) {
        if (!look.text.empty() || !look.modifiers.empty()) fuzz::fail("a look without a kind has a text or modifiers");
        return;
    }
    // lookKind fills hasText for the kind it finds. The rule runs one way: a kind without a text
    // must have none, while a kind that takes one may still have it empty.
    bool hasText = false;
    if (!standins::vocabulary().lookKind(look.kind, hasText)) fuzz::fail("an unknown look kind was kept");
    if (!hasText && !look.text.empty()) fuzz::fail("a look kind without a text kept one");
    // A modifier passes either as a word of the vocabulary or as a bare number such as "12".
    for (const std::string& m : look.modifiers)
        if (!standins::vocabulary().lookModifier(m) && !wholeNumber(m)) fuzz::fail("an unknown modifier was kept");
}

void checkManifest(const StandInManifest& m) {
    for (const auto& list : m.frameLists)
        for (const auto& f : list.frames) {
            if (!sizeInRange(f.width) || !sizeInRange(f.height)) fuzz::fail("a frame's size is out of range");
            checkLook(f.look);
        }
    // NaN answers false to both comparisons, so the range test alone would let it through;
    // isfinite catches it. Both ends are excluded: 0 and 100 fail.
    for (const auto& set : m.animSets)
        for (const auto& a : set.anims)
            if (!std::isfinite(a.delay) || a.delay <= 0 || a.delay >= 100) fuzz::fail("an animation's delay is out of range");
    for (const auto& f : m.fonts)
        if (f.size <= 0) fuzz::fail("a font's size is not positive");
    for (const auto& [name, size] : m.pictures)
        if (!sizeInRange(static_cast<int>(size.width)) || !sizeInRange(static_cast<int>(size.height)))
            fuzz::fail("a picture's size is out of range");
    for (const auto& [name, look] : m.pictureLooks) checkLook(look);
    for (const auto& named : m.namedLooks) checkLook(named.look);
    // The names and their kinds sit in two containers, so a sound can lack its kind; a missing
    // entry fails just as an unknown kind does.
    for (const std::string& s : m.sounds) {
        auto kind = m.soundKinds.find(s);
        if (kind == m.soundKinds.end() || !standins::vocabulary().soundKind(kind->second))
            fuzz::fail("a sound without a known kind was kept");
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StandInManifest m;
    m.parse(fuzz::text(data, size), "fuzz manifest", &standins::vocabulary());
    checkManifest(m);
    // Applying the named looks may change looks already checked, so the same rules are run over
    // the manifest again. The names collected in `unknown` are not a failure here.
    std::vector<std::string> unknown;
    m.applyNamedLooks(unknown);
    checkManifest(m);
    const std::set<std::string> names = m.fileNames();
    for (const auto& picture : m.pictures)
        if (!names.count(picture.first)) fuzz::fail("a picture is missing from the file names");

    // The run-time reader, from a file and without the vocabulary, answers
    // as a parse without it did.
    StandInManifest plain;
    plain.parse(fuzz::text(data, size), "fuzz manifest");
    // Without a vocabulary every frame's look must equal a default-made one, whatever the text
    // said.
    for (const auto& list : plain.frameLists)
        for (const auto& f : list.frames)
            if (!(f.look == StandInLook())) fuzz::fail("a look was read without a vocabulary");
    engine::StandIns::load(fuzz::writeScratch("manifest.txt", data, size));
    for (const auto& [name, declared] : plain.pictures) {
        bool found = false;
        engine::Size got = engine::StandIns::pictureSize(name, found);
        if (!found || got != declared) fuzz::fail("the loaded manifest answers another size than it read");
        if (!engine::StandIns::declares(name)) fuzz::fail("the loaded manifest does not declare a picture it read");
    }
    // StandIns is shared by the whole process, and the fuzzer runs many inputs in one process, so
    // this input's pictures must not stay for the next.
    engine::StandIns::clear();
    return 0;
}
