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
//     frame NAME W H [LOOK]                one frame of the list above
//     frames PATTERN FROM TO W H [LOOK]    frames PATTERN with %d = FROM..TO
//   animset NAME.xml                       an animation set
//     uses LIST.plist                      a frame list the set loads
//     anim NAME DELAY FRAME...             an animation of listed frames
//     animseq NAME DELAY PATTERN FROM TO   frames PATTERN with %d = FROM..TO
//   picture NAME W H [LOOK]                a picture file that is not there
//   font NAME.fnt SIZE                     a bitmap font of that pixel size
//   sound NAME [SOUND]                     a sound or music file not there
//   look NAME LOOK                         the look of every frame or picture
//                                          of that name, in any file
//   looks PATTERN FROM TO LOOK             the same for PATTERN's names
//
// LOOK is KIND, then its text when the kind has one, then modifiers, e.g.
//   frame "fengmian (17).png" 220 100 button Play green
//   frames bramvelx%d.png 0 5 82 133 boat player %d
// In a `frames` or `looks` line a "%d" in the look becomes the frame's
// number, so one line can tell six boats apart. SOUND is the kind of a short
// generated sound ("silent", the default, for none). Which look kinds exist,
// which carry a text, the modifiers and the sound kinds are the generator's
// (tools/standins/Looks.h), handed to parse() as a StandInVocabulary: a new
// look is no engine edit. Without one (the run-time load, which needs names
// and sizes only) looks are not read and any sound kind is kept.
// A frame or picture without a look is drawn as a see-through outline with
// its name, so it hides nothing beneath it. A number is digits only.
// A faulty line (also a look or sound outside the vocabulary given) is
// skipped and logged with its number (through a FaultLog: the first ones,
// then a count); parse() then returns false so the generator fails the
// build, while the run-time reader keeps what it could read. A `look` line
// naming nothing declared fails the generator.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {

struct StandInLook {
    std::string kind;                    // "" for none (an outline with the name)
    std::string text;                    // for kinds that carry one
    std::vector<std::string> modifiers;  // colours, states, sides, numbers
    bool operator==(const StandInLook& o) const {
        return kind == o.kind && text == o.text && modifiers == o.modifiers;
    }
};

// The words looks and sounds may use; each answers whether it knows a word.
struct StandInVocabulary {
    bool (*lookKind)(const std::string& kind, bool& hasText);
    bool (*lookModifier)(const std::string& modifier);  // numbers are always known
    bool (*soundKind)(const std::string& kind);
};

struct StandInManifest {
    struct Frame {
        std::string name;
        int width = 0, height = 0;
        StandInLook look;
    };
    struct NamedLook {
        std::string name;
        StandInLook look;
        std::string where;  // "FILE line N", for the generator's messages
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
    std::map<std::string, StandInLook> pictureLooks;
    std::set<std::string> sounds;
    std::map<std::string, std::string> soundKinds;  // declared sound -> click, chime...
    std::vector<NamedLook> namedLooks;              // from `look` and `looks` lines

    // Every file name the manifest declares, generated or not.
    std::set<std::string> fileNames() const;
    // Looks and sound kinds are read against `vocabulary`; without one they
    // are not read (looks stay empty, sound kinds are kept as written).
    bool parse(const std::string& text, const std::string& nameForLog,
               const StandInVocabulary* vocabulary = nullptr);
    // Gives the `look` lines' looks to the frames and pictures they name;
    // false, with each name in `unknown`, when a look names nothing declared.
    bool applyNamedLooks(std::vector<std::string>& unknown);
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
