// PropertyList: reads XML property lists (".plist") into a value tree.
//
// For: frame lists and particle descriptions. Owns nothing beyond the tree it
// returns. Depends on tinyxml2, FileUtils, FaultLog.
// Decisions: <date> and <data> are read as strings (nothing here needs them);
// a dict keeps its keys sorted and a repeated key keeps its last value; an
// unknown element, a key without a value or unparsable number makes the whole
// file damaged: one log line naming the file and the line, and false (what it
// quotes of the file is escaped and cut, see FaultLog). Each value keeps its
// line, for readers that log a fault of their own about it.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {

struct PlistValue {
    enum class Type { String, Integer, Real, Bool, Array, Dict };
    Type type = Type::String;
    std::string string;
    long long integer = 0;
    double real = 0;
    bool boolean = false;
    std::vector<PlistValue> array;
    std::map<std::string, PlistValue> dict;
    int line = 0;  // where it starts in its file (0: not from a file)

    bool isDict() const { return type == Type::Dict; }
    // A dict's entry, or nullptr (also for a non-dict).
    const PlistValue* get(const std::string& key) const;
    // Lenient readers: numbers, booleans and numeric strings convert.
    double asNumber(double fallback = 0) const;
    bool asBool(bool fallback = false) const;
    const std::string& asString() const { return string; }
};

namespace plist {
// Parses a property list's text; `nameForLog` names it in the log line.
bool parse(const std::string& text, const std::string& nameForLog, PlistValue& out);
// Reads an asset through FileUtils (a missing file is reported there).
bool load(const std::string& name, PlistValue& out);

// "{x,y}" and "{{x,y},{w,h}}", spaces allowed; false for anything else.
bool parseVec2(const std::string& s, Vec2& out);
bool parseSize(const std::string& s, Size& out);
bool parseRect(const std::string& s, Rect& out);
}  // namespace plist

}  // namespace engine
