/*
 * Turns an XML animation set into entries of the shared frame and animation caches, then builds
 * runnable actions from those entries by name. Loading makes two passes over the root's children,
 * frame lists and then animations, because animations find their frames by name in the cache the
 * first pass fills. Every check that can fail the load comes before the first cache write, so a
 * rejected file changes neither cache. The loader keeps no state of its own.
 */
#include "assets/AnimationSetLoader.h"

#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>
#include <vector>

#include "action/Animate.h"
#include "assets/Animation.h"
#include "assets/SpriteFrame.h"
#include "base/FaultLog.h"
#include "core/FileUtils.h"

namespace engine {
namespace {
// Only the exact texts "1" and "true" count as set; a missing attribute, "True" or "yes" gives
// false.
bool flag(const tinyxml2::XMLElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v && (!std::strcmp(v, "1") || !std::strcmp(v, "true"));
}

// The whole text must be a number above 0 and below 1000: "0.08" passes, while "0.08s", "0" and
// "1000" fail. NaN fails both comparisons. out may be overwritten even when the result is false.
bool positiveNumber(const char* s, float& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    out = std::strtof(s, &end);
    return !*end && out > 0 && out < 1000;
}
}  // namespace

AnimationSetLoader& AnimationSetLoader::shared() {
    static AnimationSetLoader loader;
    return loader;
}

bool AnimationSetLoader::loadSet(const std::string& xmlFile) {
    std::string text;
    if (!FileUtils::shared().readAll(xmlFile, text)) return false;
    FaultLog faults("animation set " + xmlFile);
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        faults.fault(doc.ErrorLineNum(), "damaged: %s", doc.ErrorName());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "animationset") != 0) {
        faults.fault(0, "damaged: the root element is not <animationset>");
        return false;
    }

    SpriteFrameCache& frames = SpriteFrameCache::shared();
    for (auto* e = root->FirstChildElement("framelist"); e; e = e->NextSiblingElement("framelist")) {
        const char* file = e->Attribute("file");
        if (file && *file) frames.addFramesFromFile(file);
        else faults.fault(e->GetLineNum(), "a <framelist> without a file");
    }

    for (auto* e = root->FirstChildElement("animation"); e; e = e->NextSiblingElement("animation")) {
        const char* name = e->Attribute("name");
        float delay = 0;
        if (!name || !*name || !positiveNumber(e->Attribute("delay"), delay)) {
            faults.fault(e->GetLineNum(), "animation '%s' has no name or valid delay: skipped",
                         quoteForLog(name ? name : "").c_str());
            continue;
        }
        std::vector<SpriteFrame*> list;
        for (auto* f = e->FirstChildElement("frame"); f; f = f->NextSiblingElement("frame")) {
            const char* frameName = f->Attribute("name");
            SpriteFrame* frame = nullptr;
            if (frameName && *frameName) frame = frames.frameNamed(frameName);
            else faults.fault(f->GetLineNum(), "a <frame> without a name in '%s'", quoteForLog(name).c_str());
            // A nameless frame and an unknown one both end up here. Substituting instead of
            // dropping keeps the length: three frames at 0.08 still last 0.24 s with one missing.
            if (!frame) frame = frames.frameNamed(kFallbackFrame);
            if (frame) list.push_back(frame);
        }
        if (list.empty()) {
            faults.fault(e->GetLineNum(), "animation '%s' has no frames: skipped", quoteForLog(name).c_str());
            continue;
        }
        Animation* animation = Animation::create(list, delay);
        animation->setFlipX(flag(e, "flipX"));
        animation->setFlipY(flag(e, "flipY"));
        animation->setRestoreOriginalFrame(flag(e, "restore"));
        AnimationCache::shared().add(name, animation);
    }
    // Skipped entries don't fail the load, so true can also mean that no animation was added.
    return true;
}

Animate* AnimationSetLoader::animationNamed(const std::string& name) {
    Animation* animation = AnimationCache::shared().find(name);
    if (!animation) {
        FileUtils::shared().reportMissing("animation " + name);
        return nullptr;
    }
    // Each call makes a new action, since one action object serves one node at a time; the
    // Animation behind it is shared.
    return Animate::create(animation);
}

}  // namespace engine
