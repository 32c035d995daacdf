// SpriteFrame and SpriteFrameCache: named rectangles of textures, read from
// frame lists (".plist"), and whole-picture frames.
//
// Owns: the cache holds a reference to every frame it knows, by name, and to
// every whole-picture frame it made, by file name.
// Depends on PropertyList, PictureHeader, StandIns, FileUtils, Log.
// Decisions:
// - rect() is the frame's area in the texture in pixels, with its upright
//   size; when rotated() the area it covers in the texture is that size with
//   width and height swapped (the packer turned it 90 degrees).
// - Frame-list keys of formats 0 to 3 are read (frame/offset/rotated/
//   sourceColorRect/sourceSize and spriteSize/spriteOffset/spriteSourceSize/
//   textureRect/textureRotated/aliases, and the old x/y/width/height).
// - The texture is metadata's textureFileName, else the list's name with
//   ".png"; it is taken relative to the list's own directory.
// - A list loads once; asking again returns true at once. A frame name given
//   by two lists keeps the later one. A damaged entry is logged and skipped;
//   the rest of its list loads.
// - frameForPicture reads a picture's size from its PNG or JPEG header (no
//   image library here); a picture that is not there takes its size from the
//   stand-in manifest; otherwise it is reported missing.
#pragma once
#include <map>
#include <set>
#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& name, const std::string& textureFile, const Rect& rect,
                               bool rotated, Vec2 offset, Size originalSize);

    const std::string& name() const { return name_; }
    const std::string& textureFile() const { return textureFile_; }
    const Rect& rect() const { return rect_; }
    bool rotated() const { return rotated_; }
    // Centre of the trimmed picture relative to the untrimmed one's, y up.
    Vec2 offset() const { return offset_; }
    // The untrimmed size: the content size a sprite gets.
    Size originalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    std::string name_, textureFile_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // False (logged) for a missing or damaged list.
    bool addFramesFromFile(const std::string& plist);
    bool isListLoaded(const std::string& plist) const { return lists_.count(plist) > 0; }
    void addFrame(SpriteFrame* frame);
    // The frame, or nullptr after reporting the name missing (once).
    SpriteFrame* frameNamed(const std::string& name);
    // The frame or nullptr, silently.
    SpriteFrame* findFrame(const std::string& name) const;
    // A frame covering a whole picture file, or nullptr (reported missing).
    SpriteFrame* frameForPicture(const std::string& file);
    void clear();

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, RefPtr<SpriteFrame>> pictures_;
    std::set<std::string> lists_;
};

// Width and height from a PNG (IHDR) or JPEG (SOF) file's header.
bool readPictureSize(const std::string& path, Size& out);

}  // namespace engine
