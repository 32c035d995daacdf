/*
 * Reads a line-based manifest that declares pictures, frame lists, animation sets, fonts and
 * sounds, and answers questions about it. parse splits each line into words, checks them and adds
 * the result to the manifest; a faulty line is logged and the reading goes on. Looks given on
 * lines of their own are only collected, and applyNamedLooks must run after parsing to attach
 * them. The StandIns functions share one loaded manifest, which load replaces and clear empties.
 */
#include "assets/StandIns.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/FaultLog.h"
#include "base/Log.h"
#include "core/FileUtils.h"

namespace engine {
namespace {
// Splits a line into words; "..." keeps spaces; an unquoted '#' ends the line.
bool tokenize(const std::string& line, std::vector<std::string>& out) {
    // The line picture "my cat.png" 64 32 # big gives four words: picture, my cat.png, 64 and 32.
    // A '#' or quote inside a bare word, as in a#b, is an ordinary character, and "" gives an
    // empty word.
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        if (c == '#') break;
        if (c == '"') {
            size_t end = line.find('"', i + 1);
            // An unclosed quote makes the whole line faulty, though words found before it stay in
            // out.
            if (end == std::string::npos) return false;
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        out.push_back(line.substr(start, i - start));
    }
    return true;
}

// Digits only, 0..100000: no sign, no blank, and no byte after a NUL.
bool toInt(const std::string& s, int& out) {
    // Six digits are enough for 100000 and keep strtol far from overflow; the test below then
    // refuses 100001 to 999999.
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    long v = std::strtol(s.c_str(), nullptr, 10);
    if (v > 100000) return false;
    out = static_cast<int>(v);
    return true;
}

bool toDelay(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The number must fill the whole word, so "0.1s" fails. Both bounds are exclusive, and a NaN
    // fails them too. out is written even on failure, so callers must go by the result.
    return !s.empty() && end == s.c_str() + s.size() && out > 0 && out < 100;
}

// PATTERN with its single "%d" replaced by FROM..TO (plain text, no printf).
bool expand(const std::string& pattern, const std::string& from, const std::string& to,
            std::vector<std::string>& out) {
    // "run%d.png" from 1 to 3 gives run1.png, run2.png and run3.png. Numbers are not padded, so 01
    // also starts at 1.
    size_t at = pattern.find("%d");
    int a = 0, b = 0;
    if (at == std::string::npos || pattern.find("%d", at + 2) != std::string::npos) return false;
    // Both ends count, so a difference of 1000 allows at most 1001 names from one line.
    if (!toInt(from, a) || !toInt(to, b) || b < a || b - a > 1000) return false;
    for (int i = a; i <= b; ++i)
        out.push_back(pattern.substr(0, at) + std::to_string(i) + pattern.substr(at + 2));
    return true;
}

// Replaces every "%d" with the number (for looks on `frames` lines).
std::string numbered(const std::string& s, int number) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // At the last character compare sees only one character, so a lone '%' at the end is
        // copied as it is.
        if (s.compare(i, 2, "%d") == 0) {
            out += std::to_string(number);
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// words[first..] as a look, "%d" replaced by `number`; false when faulty.
// Without a vocabulary the look is not read.
bool readLook(const std::vector<std::string>& words, size_t first, int number, const StandInVocabulary* vocabulary,
              StandInLook& look) {
    look = StandInLook();
    // Having no look is not an error: the look stays empty, which callers recognise by its empty
    // kind. Without a vocabulary, wrong look words pass unnoticed as well.
    if (first >= words.size() || !vocabulary) return true;
    bool hasText = false;
    look.kind = words[first];
    // The vocabulary also tells through hasText whether this kind takes the next word as its text,
    // which then must be present.
    if (!vocabulary->lookKind(look.kind, hasText)) return false;
    size_t i = first + 1;
    if (hasText) {
        if (i >= words.size()) return false;
        look.text = numbered(words[i++], number);
    }
    for (; i < words.size(); ++i) {
        std::string m = numbered(words[i], number);
        int n = 0;
        // A modifier is one the vocabulary knows or a plain number up to 100000. "%d" is replaced
        // first, so a modifier may be just the line's running number.
        if (!vocabulary->lookModifier(m) && !toInt(m, n)) return false;
        look.modifiers.push_back(m);
    }
    return true;
}

// Built on first use. Before a load it is an empty manifest, so lookups find nothing rather than
// fail.
StandInManifest& loaded() {
    static StandInManifest m;
    return m;
}
}  // namespace

// Working from the finished manifest lets a look line stand before the frame or picture it names.
// The look goes to each frame of that name in all lists and to a picture of that name; if two
// looks share a name, the later one wins.
bool StandInManifest::applyNamedLooks(std::vector<std::string>& unknown) {
    for (const auto& named : namedLooks) {
        bool found = false;
        for (auto& list : frameLists)
            for (auto& f : list.frames)
                if (f.name == named.name) {
                    f.look = named.look;
                    found = true;
                }
        if (pictures.count(named.name)) {
            pictureLooks[named.name] = named.look;
            found = true;
        }
        // The place recorded while parsing is added, so that the message can point to the manifest
        // line.
        if (!found) unknown.push_back(named.name + " (" + named.where + ")");
    }
    return unknown.empty();
}

// Collects files only: names of single frames and animations are left out, and so are the texture
// names of frame lists.
std::set<std::string> StandInManifest::fileNames() const {
    std::set<std::string> names(sounds);
    for (const auto& l : frameLists) names.insert(l.file);
    for (const auto& s : animSets) names.insert(s.file);
    for (const auto& f : fonts) names.insert(f.file);
    for (const auto& p : pictures) names.insert(p.first);
    return names;
}

bool StandInManifest::parse(const std::string& text, const std::string& nameForLog, const StandInVocabulary* vocabulary) {
    // The open block that frame, uses and anim lines belong to. List or Set is entered only right
    // after an entry is added, which is why back() below always has an element. Picture, font and
    // sound lines close the block; look lines leave it open.
    enum class Context { None, List, Set } context = Context::None;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    FaultLog faults("stand-in manifest " + nameForLog);
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> w;
        bool good = tokenize(line, w);
        if (good && w.empty()) continue;
        const std::string kind = good ? w[0] : "";
        const size_t n = w.size();
        // A line that could not be split into words takes this empty branch and goes straight to
        // the fault report, so its partial words are not used.
        if (!good) {
        } else if (kind == "framelist" && (n == 2 || n == 3)) {
            std::string stem = w[1].substr(0, w[1].rfind('.'));
            // Without a third word, "ui/menu.plist" gets the texture "ui/menu.png".
            frameLists.push_back({w[1], n == 3 ? w[2] : stem + ".png", {}});
            context = Context::List;
        } else if (kind == "frame" && n >= 4 && context == Context::List) {
            Frame f{w[1], 0, 0, {}};
            good = toInt(w[2], f.width) && toInt(w[3], f.height) && readLook(w, 4, 0, vocabulary, f.look);
            if (good) frameLists.back().frames.push_back(f);
        } else if (kind == "frames" && n >= 6 && context == Context::List) {
            std::vector<std::string> names;
            Frame f;
            int from = 0;
            // expand has checked the start already; it is read again because the looks need the
            // number. A line starting frames run%d 3 5 makes run3, run4 and run5, and their looks
            // get 3, 4 and 5.
            good = expand(w[1], w[2], w[3], names) && toInt(w[2], from) && toInt(w[4], f.width) &&
                   toInt(w[5], f.height);
            std::vector<Frame> made;
            for (size_t i = 0; good && i < names.size(); ++i) {
                made.push_back({names[i], f.width, f.height, {}});
                good = readLook(w, 6, from + static_cast<int>(i), vocabulary, made.back().look);
            }
            // Frames are gathered aside first, so a fault in a single look adds none of the line's
            // frames.
            if (good) frameLists.back().frames.insert(frameLists.back().frames.end(), made.begin(), made.end());
        } else if (kind == "animset" && n == 2) {
            animSets.push_back({w[1], {}, {}});
            context = Context::Set;
        } else if (kind == "uses" && n == 2 && context == Context::Set) {
            animSets.back().lists.push_back(w[1]);
        } else if (kind == "anim" && n >= 4 && context == Context::Set) {
            // The frame names start at the fourth word; n >= 4 ensures there is at least one.
            Anim a{w[1], 0, std::vector<std::string>(w.begin() + 3, w.end())};
            good = toDelay(w[2], a.delay);
            if (good) animSets.back().anims.push_back(a);
        } else if (kind == "animseq" && n == 6 && context == Context::Set) {
            Anim a{w[1], 0, {}};
            good = toDelay(w[2], a.delay) && expand(w[3], w[4], w[5], a.frames);
            if (good) animSets.back().anims.push_back(a);
        } else if (kind == "picture" && n >= 4) {
            int width = 0, height = 0;
            StandInLook look;
            good = toInt(w[2], width) && toInt(w[3], height) && readLook(w, 4, 0, vocabulary, look);
            if (good) {
                pictures[w[1]] = Size(static_cast<float>(width), static_cast<float>(height));
                // An empty kind means the line gave no look or no vocabulary was there to read it,
                // so no entry is made.
                if (!look.kind.empty()) pictureLooks[w[1]] = look;
            }
            context = Context::None;
        } else if (kind == "look" && n >= 3) {
            // The manifest's name and line are kept because applyNamedLooks runs later, when the
            // line number is no longer at hand.
            NamedLook named{w[1], {}, nameForLog + " line " + std::to_string(number)};
            good = readLook(w, 2, 0, vocabulary, named.look);
            if (good) namedLooks.push_back(named);
        } else if (kind == "looks" && n >= 5) {
            std::vector<std::string> names;
            int from = 0;
            good = expand(w[1], w[2], w[3], names) && toInt(w[2], from);
            std::vector<NamedLook> made;
            for (size_t i = 0; good && i < names.size(); ++i) {
                made.push_back({names[i], {}, nameForLog + " line " + std::to_string(number)});
                good = readLook(w, 4, from + static_cast<int>(i), vocabulary, made.back().look);
            }
            if (good) namedLooks.insert(namedLooks.end(), made.begin(), made.end());
        } else if (kind == "font" && n == 3) {
            Font f{w[1], 0};
            good = toInt(w[2], f.size) && f.size > 0;
            if (good) fonts.push_back(f);
            context = Context::None;
        } else if (kind == "sound" && (n == 2 || n == 3)) {
            // The kind is checked only when it is given and a vocabulary is there; a sound without
            // one is stored as "silent".
            good = n == 2 || !vocabulary || vocabulary->soundKind(w[2]);
            if (good) {
                sounds.insert(w[1]);
                soundKinds[w[1]] = n == 3 ? w[2] : "silent";
            }
            context = Context::None;
        } else {
            // Reached by an unknown keyword, a wrong number of words, or a line outside the block
            // it needs, such as a frame with no framelist open.
            good = false;
        }
        if (!good) faults.fault(number, "faulty: %s", quoteForLog(line).c_str());
    }
    return faults.clean();
}

bool StandIns::load(const std::string& manifestPath) {
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        logLine("stand-in manifest %s cannot be read", manifestPath.c_str());
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    StandInManifest m;
    bool ok = m.parse(ss.str(), manifestPath);
    // The new manifest takes over even when ok is false, so the good lines of a faulty file still
    // count. A file that cannot be opened returns earlier and leaves the previous manifest in
    // place.
    loaded() = std::move(m);
    return ok;
}

// The result speaks only for the manifest; the search paths are set even when it cannot be read.
bool StandIns::installSearchPaths(const std::string& assetDir, const std::string& standinDir) {
    FileUtils::shared().setSearchPaths({assetDir, standinDir});
    return load(standinDir + "/manifest.txt");
}

// A declared size may be 0 by 0, the same as what is returned for an unknown name, so only found
// tells them apart.
Size StandIns::pictureSize(const std::string& name, bool& found) {
    auto it = loaded().pictures.find(name);
    found = it != loaded().pictures.end();
    return found ? it->second : Size();
}

// The full set of names is built anew on each call, which is costly inside a loop; there, fetch
// fileNames once instead.
bool StandIns::declares(const std::string& name) {
    return loaded().fileNames().count(name) > 0;
}

void StandIns::clear() { loaded() = StandInManifest(); }

}  // namespace engine
