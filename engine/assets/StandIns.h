// StandIns: the manifest that describes our stand-in assets, and what the
// engine learns from it at run time.
//
// For: running every screen without the real art. The manifests (every
// assets/standin/*.txt: manifest.txt first, then the others in name order;
// each part of the game keeps its own file) are the compact source;
// tools/make_standins turns them into frame lists, animation sets and bitmap
// fonts in the build's "standin-assets" directory and writes them there,
// joined, as manifest.txt. Each file is read on its own: an entry never
// continues from the file before, and a name declared in two files fails
// the build. Pictures and
// sounds are never generated: they exist only as manifest entries, so the
// engine knows a stand-in picture's size and that a stand-in sound is not
// missing.
// Owns: the loaded manifest (one process-wide copy). Depends on FileUtils, Log.
//
// Search order (installSearchPaths): real files in assets/ first, the
// generated stand-ins second, so real art dropped into assets/ under the same
// name wins, file by file.
//
// Manifest format, one entry a line; '#' starts a comment; a name with spaces
// is written in double quotes; indentation is only for the eye:
//   framelist NAME.plist [TEXTURE.png]     a frame list (texture: NAME.png)
//     frame NAME W H                       one frame of the list above
//     frames PATTERN FROM TO W H           frames PATTERN with %d = FROM..TO
//   animset NAME.xml                       an animation set
//     uses LIST.plist                      a frame list the set loads
//     anim NAME DELAY FRAME...             an animation of listed frames
//     animseq NAME DELAY PATTERN FROM TO   frames PATTERN with %d = FROM..TO
//   picture NAME W H                       a picture file that is not there
//   font NAME.fnt SIZE                     a bitmap font of that pixel size
//   sound NAME                             a sound or music file not there
// A faulty line is logged with its number and skipped; parse() then returns
// false so the generator fails the build, while the run-time reader keeps
// what it could read.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {

struct StandInManifest {
    struct Frame {
        std::string name;
        int width = 0, height = 0;
    };
    struct FrameList {
        std::string file, texture;
        std::vector<Frame> frames;
    };
    struct Anim {
        std::string name;
        float delay = 0;
        std::vector<std::string> frames;
    };
    struct AnimSet {
        std::string file;
        std::vector<std::string> lists;
        std::vector<Anim> anims;
    };
    struct Font {
        std::string file;
        int size = 0;
    };
    std::vector<FrameList> frameLists;
    std::vector<AnimSet> animSets;
    std::vector<Font> fonts;
    std::map<std::string, Size> pictures;
    std::set<std::string> sounds;

    // Every file name the manifest declares, generated or not.
    std::set<std::string> fileNames() const;
    bool parse(const std::string& text, const std::string& nameForLog);
};

class StandIns {
public:
    // Replaces the loaded manifest; false (logged) when missing or faulty.
    static bool load(const std::string& manifestPath);
    // Search paths [assetDir, standinDir] and standinDir/manifest.txt.
    static bool installSearchPaths(const std::string& assetDir, const std::string& standinDir);
    static Size pictureSize(const std::string& name, bool& found);
    // Whether the manifest declares a file of this name (e.g. a sound).
    static bool declares(const std::string& name);
    static void clear();
};

}  // namespace engine
