#include "assets/SpriteFrame.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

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
    f->autorelease();
    return f;
}

namespace {
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

const std::string& stringAt(const PlistValue& d, const char* key) {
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
    if (d.get("textureRect")) {  // format 3
        ok = plist::parseRect(stringAt(d, "textureRect"), rect);
        if (d.get("spriteOffset")) ok = ok && plist::parseVec2(stringAt(d, "spriteOffset"), offset);
        if (d.get("textureRotated")) rotated = d.get("textureRotated")->asBool();
        if (d.get("spriteSize")) {
            Size s;
            ok = ok && plist::parseSize(stringAt(d, "spriteSize"), s);
            rect.size = s;
        }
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
        if (original.width == 0 && original.height == 0) original = rect.size;
    } else {
        return false;
    }
    return ok && rect.size.width >= 0 && rect.size.height >= 0 && original.width >= 0 && original.height >= 0;
}

uint32_t bigEndian(const std::vector<unsigned char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

bool jpegSize(const std::vector<unsigned char>& b, Size& out) {
    size_t p = 2;
    while (p + 4 <= b.size()) {
        if (b[p] != 0xFF) return false;
        unsigned char marker = b[p + 1];
        if (marker == 0xFF) { ++p; continue; }  // fill byte
        p += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame header
        if (p + 2 > b.size()) return false;
        size_t length = bigEndian(b, p, 2);
        if (length < 2) return false;
        bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            if (length < 7 || p + 7 > b.size()) return false;
            out = Size(static_cast<float>(bigEndian(b, p + 5, 2)), static_cast<float>(bigEndian(b, p + 3, 2)));
            return true;
        }
        p += length;
    }
    return false;
}
}  // namespace

bool readPictureSize(const std::string& path, Size& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= 24 && std::equal(png, png + 8, b.begin()) && b[12] == 'I' && b[13] == 'H' && b[14] == 'D' &&
        b[15] == 'R') {
        out = Size(static_cast<float>(bigEndian(b, 16, 4)), static_cast<float>(bigEndian(b, 20, 4)));
        return true;
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) return jpegSize(b, out);
    return false;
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
        if (const PlistValue* aliases = entry.get("aliases"))
            for (const PlistValue& alias : aliases->array) frames_[alias.asString()] = f;
    }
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
        if (path.empty()) FileUtils::shared().reportMissing(file);
        return nullptr;
    }
    SpriteFrame* f = SpriteFrame::create(file, file, Rect(0, 0, size.width, size.height), false, {}, size);
    pictures_[file] = f;
    return f;
}

void SpriteFrameCache::clear() {
    frames_.clear();
    pictures_.clear();
    lists_.clear();
}

}  // namespace engine
