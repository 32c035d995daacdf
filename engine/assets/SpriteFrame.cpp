#include "assets/SpriteFrame.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "assets/PictureHeader.h"
#include "assets/PropertyList.h"
#include "assets/StandIns.h"
#include "base/FaultLog.h"
#include "base/Log.h"
#include "core/FileUtils.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& name, const std::string& textureFile, const Rect& rect,
                                 bool rotated, Vec2 offset, Size originalSize) {
    auto* f = new SpriteFrame();
    f->name_ = name;
    f->textureFile_ = textureFile;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    // The caller gets no reference of its own: whoever wants to keep the frame must hold one, as
    // the cache does through RefPtr.
    f->autorelease();
    return f;
}

namespace {
// The slash stays on, so "ui/menu.plist" gives "ui/" and a file name can be appended directly. A
// path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

const std::string& stringAt(const PlistValue& d, const char* key) {
    // A reference is returned, so the fallback for an absent key must outlive the call.
    static const std::string empty;
    const PlistValue* v = d.get(key);
    return v ? v->asString() : empty;
}

float numberAt(const PlistValue& d, const char* key) {
    const PlistValue* v = d.get(key);
    return v ? static_cast<float>(v->asNumber()) : 0.0f;
}

// One frame entry of any format; false when its geometry is unreadable.
bool readFrame(const PlistValue& d, Rect& rect, bool& rotated, Vec2& offset, Size& original) {
    rotated = false;
    offset = {};
    bool ok = true;
    // The format is told by which key is present, not by a format number in the metadata. The
    // order of the tests decides if an entry has keys of several formats.
    if (d.get("textureRect")) {  // format 3
        ok = plist::parseRect(stringAt(d, "textureRect"), rect);
        if (d.get("spriteOffset")) ok = ok && plist::parseVec2(stringAt(d, "spriteOffset"), offset);
        if (d.get("textureRotated")) rotated = d.get("textureRotated")->asBool();
        if (d.get("spriteSize")) {
            Size s;
            ok = ok && plist::parseSize(stringAt(d, "spriteSize"), s);
            // spriteSize overrides the size in textureRect: "{{2,4},{30,20}}" with a spriteSize of
            // "{28,20}" keeps the origin 2,4 but becomes 28 by 20.
            rect.size = s;
        }
        // An entry that names no source size counts as untrimmed, so its original size is the
        // final rect size. This must come after spriteSize has been applied.
        original = rect.size;
        if (d.get("spriteSourceSize")) ok = ok && plist::parseSize(stringAt(d, "spriteSourceSize"), original);
    } else if (d.get("frame")) {  // formats 1 and 2
        ok = plist::parseRect(stringAt(d, "frame"), rect);
        if (d.get("offset")) ok = ok && plist::parseVec2(stringAt(d, "offset"), offset);
        if (d.get("rotated")) rotated = d.get("rotated")->asBool();
        original = rect.size;
        if (d.get("sourceSize")) ok = ok && plist::parseSize(stringAt(d, "sourceSize"), original);
    } else if (d.get("width")) {  // format 0
        rect = Rect(numberAt(d, "x"), numberAt(d, "y"), numberAt(d, "width"), numberAt(d, "height"));
        offset = {numberAt(d, "offsetX"), numberAt(d, "offsetY")};
        original = {numberAt(d, "originalWidth"), numberAt(d, "originalHeight")};
        // Absent keys read as 0, so two zeros mean that no original size was given.
        if (original.width == 0 && original.height == 0) original = rect.size;
    } else {
        return false;
    }
    // Zero sizes pass and negative ones do not. A NaN, which strtof can produce from text, fails
    // these comparisons too.
    return ok && rect.size.width >= 0 && rect.size.height >= 0 && original.width >= 0 && original.height >= 0;
}

}  // namespace

bool readPictureSize(const std::string& path, Size& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The whole file is read because a JPEG's frame header may sit behind long metadata segments,
    // at no fixed distance from the start.
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const PictureHeader header = readPictureHeader(b.data(), b.size());
    if (!header.sized) return false;
    out = Size(static_cast<float>(header.width), static_cast<float>(header.height));
    return true;
}

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addFramesFromFile(const std::string& plistName) {
    if (isListLoaded(plistName)) return true;
    PlistValue root;
    if (!plist::load(plistName, root)) return false;
    const PlistValue* frames = root.get("frames");
    if (!frames || !frames->isDict()) {
        logLine("damaged frame list %s: no frames dictionary", plistName.c_str());
        return false;
    }
    std::string texture;
    if (const PlistValue* meta = root.get("metadata")) {
        texture = stringAt(*meta, "textureFileName");
        if (texture.empty()) texture = stringAt(*meta, "realTextureFileName");
    }
    // With no name in the metadata, "ui/menu.plist" gives "ui/menu.png", which already has its
    // directory. A metadata name gets the list's directory only if it has no slash itself; with
    // one it is used as written.
    if (texture.empty()) texture = plistName.substr(0, plistName.rfind('.')) + ".png";
    else if (texture.find('/') == std::string::npos) texture = directoryOf(plistName) + texture;

    FaultLog faults("frame list " + plistName);
    for (const auto& [name, entry] : frames->dict) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        if (!entry.isDict() || !readFrame(entry, rect, rotated, offset, original)) {
            faults.fault(entry.line, "damaged frame \"%s\": skipped", quoteForLog(name).c_str());
            continue;
        }
        SpriteFrame* f = SpriteFrame::create(name, texture, rect, rotated, offset, original);
        frames_[name] = f;
        // Aliases share the one frame object, so name() on a frame found by alias still gives the
        // entry's own name.
        if (const PlistValue* aliases = entry.get("aliases"))
            for (const PlistValue& alias : aliases->array) frames_[alias.asString()] = f;
    }
    // Recorded only here, so a list that could not be read is tried again on the next call, while
    // one with some skipped frames counts as loaded.
    lists_.insert(plistName);
    return true;
}

void SpriteFrameCache::addFrame(SpriteFrame* frame) {
    if (frame) frames_[frame->name()] = frame;
}

SpriteFrame* SpriteFrameCache::findFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::frameNamed(const std::string& name) {
    SpriteFrame* f = findFrame(name);
    if (!f) FileUtils::shared().reportMissing(name);
    return f;
}

SpriteFrame* SpriteFrameCache::frameForPicture(const std::string& file) {
    auto it = pictures_.find(file);
    if (it != pictures_.end()) return it->second.get();
    Size size;
    bool known = false;
    std::string path = FileUtils::shared().find(file);
    if (!path.empty()) {
        known = readPictureSize(path, size);
        if (!known) logLine("damaged picture %s: no readable PNG or JPEG header", path.c_str());
    }
    if (!known) size = StandIns::pictureSize(file, known);
    if (!known) {
        // An unreadable file was already logged above, so only one that was not found is reported
        // missing.
        if (path.empty()) FileUtils::shared().reportMissing(file);
        return nullptr;
    }
    SpriteFrame* f = SpriteFrame::create(file, file, Rect(0, 0, size.width, size.height), false, {}, size);
    // Only successes are stored; after a failure the next call searches again.
    pictures_[file] = f;
    return f;
}

void SpriteFrameCache::clear() {
    frames_.clear();
    pictures_.clear();
    // If the list names stayed, addFramesFromFile would return true for a list whose frames are
    // gone.
    lists_.clear();
}

}  // namespace engine
