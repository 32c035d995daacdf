/*
 * Turns the text of an XML property list into a tree of PlistValue nodes, and reads the brace
 * notation used for points, sizes and rectangles. load fetches the text and hands it to parse,
 * which lets tinyxml2 build a document and then walks it recursively with readValue. Errors travel
 * up as a message plus a line number and are logged once, in parse. The brace readers work
 * separately, on strings a caller has already taken out of the tree.
 */
#include "assets/PropertyList.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

#include "base/FaultLog.h"
#include "core/FileUtils.h"

namespace engine {

// The pointer leads into this value's own map, so it lasts only as long as that entry does.
const PlistValue* PlistValue::get(const std::string& key) const {
    if (type != Type::Dict) return nullptr;
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

// A string needs only to start with a number: "12px" gives 12, while "px" gives the fallback. This
// is looser than parseNumber, which refuses both. Arrays and dicts give the fallback.
double PlistValue::asNumber(double fallback) const {
    switch (type) {
    case Type::Integer: return static_cast<double>(integer);
    case Type::Real: return real;
    case Type::Bool: return boolean ? 1 : 0;
    case Type::String: {
        char* end = nullptr;
        double v = std::strtod(string.c_str(), &end);
        return end != string.c_str() ? v : fallback;
    }
    default: return fallback;
    }
}

// Only these six spellings count, and case matters: "True" or "2" held as a string gives the
// fallback, though an integer 2 is true.
bool PlistValue::asBool(bool fallback) const {
    switch (type) {
    case Type::Bool: return boolean;
    case Type::Integer: return integer != 0;
    case Type::Real: return real != 0;
    case Type::String:
        if (string == "true" || string == "YES" || string == "1") return true;
        if (string == "false" || string == "NO" || string == "0") return false;
        return fallback;
    default: return fallback;
    }
}

namespace plist {
namespace {
// GetText returns null for an element without text, such as an empty string tag, and the callers
// need a real C string.
const char* textOf(const tinyxml2::XMLElement* e) { return e->GetText() ? e->GetText() : ""; }

// Whole-string number parse: trailing junk is damage, not a value.
bool parseNumber(const char* s, bool integer, PlistValue& out) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    // An empty or blank number element is refused here, since strtoll and strtod would quietly
    // give 0 for it.
    if (!*s) return false;
    char* end = nullptr;
    // The conversions report a value out of range through errno but never reset it, so an old
    // error would make a good number look bad.
    errno = 0;
    if (integer) out.integer = std::strtoll(s, &end, 10);
    else out.real = std::strtod(s, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    return *end == '\0' && errno == 0;
}

std::string quoted(const char* text) { return "'" + quoteForLog(text) + "'"; }

// Returns an empty string on success, else what was wrong, and where in `line`.
std::string readValue(const tinyxml2::XMLElement* e, PlistValue& out, int& line) {
    const char* tag = e->Name();
    // Set before anything can fail. As the recursion shares this one variable, an error deep in
    // the tree leaves it at the element that caused it, not at the outer container.
    line = out.line = e->GetLineNum();
    if (!std::strcmp(tag, "string") || !std::strcmp(tag, "date") || !std::strcmp(tag, "data")) {
        out.type = PlistValue::Type::String;
        out.string = textOf(e);
    } else if (!std::strcmp(tag, "integer")) {
        out.type = PlistValue::Type::Integer;
        if (!parseNumber(textOf(e), true, out)) return "bad integer " + quoted(textOf(e));
    } else if (!std::strcmp(tag, "real")) {
        out.type = PlistValue::Type::Real;
        if (!parseNumber(textOf(e), false, out)) return "bad real " + quoted(textOf(e));
    } else if (!std::strcmp(tag, "true") || !std::strcmp(tag, "false")) {
        out.type = PlistValue::Type::Bool;
        out.boolean = tag[0] == 't';
    } else if (!std::strcmp(tag, "array")) {
        out.type = PlistValue::Type::Array;
        for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            // The child is filled in place. The recursive call grows only the child's own
            // containers, so the reference from back() stays valid throughout.
            out.array.emplace_back();
            std::string err = readValue(c, out.array.back(), line);
            if (!err.empty()) return err;
        }
    } else if (!std::strcmp(tag, "dict")) {
        out.type = PlistValue::Type::Dict;
        for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            line = c->GetLineNum();
            if (std::strcmp(c->Name(), "key") != 0) return "<" + quoteForLog(c->Name()) + "> where a <key> belongs";
            // Children are taken in pairs, c the key and v its value. Setting c to v at the end
            // makes the loop's own step move on to the next key.
            const tinyxml2::XMLElement* v = c->NextSiblingElement();
            if (!v) return "key " + quoted(textOf(c)) + " without a value";
            PlistValue value;
            std::string err = readValue(v, value, line);
            if (!err.empty()) return err;
            out.dict[textOf(c)] = std::move(value);
            c = v;
        }
    } else {
        return "unknown element <" + quoteForLog(tag) + ">";
    }
    return "";
}

// Reads up to `n` numbers from "{a,b}" / "{{a,b},{c,d}}" once the braces are
// dropped; demands the exact brace shape so "{1,2" is refused.
bool parseNumbers(const std::string& s, const char* shape, float* values, int n) {
    // Each 'n' in the shape takes a number and any other character must match exactly. With shape
    // "{n,n}", "{ 3, 4.5 }" becomes "{3,4.5}": the position goes 1, 2, 3, 6, 7, which is its full
    // length, so it is accepted.
    std::string compact;
    for (char c : s)
        if (c != ' ' && c != '\t') compact += c;
    size_t pos = 0;
    int index = 0;
    for (const char* p = shape; *p; ++p) {
        if (*p == 'n') {
            // The test on index keeps a shape with more numbers than n from writing past the
            // caller's array.
            if (index >= n || pos >= compact.size()) return false;
            const char* start = compact.c_str() + pos;
            char* end = nullptr;
            values[index++] = std::strtof(start, &end);
            if (end == start) return false;
            pos += static_cast<size_t>(end - start);
        } else {
            if (pos >= compact.size() || compact[pos] != *p) return false;
            ++pos;
        }
    }
    return pos == compact.size() && index == n;
}
}  // namespace

bool parse(const std::string& text, const std::string& nameForLog, PlistValue& out) {
    FaultLog faults("damaged property list " + nameForLog);
    tinyxml2::XMLDocument doc;
    // tinyxml2's own message quotes the file; its name and line do not.
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        faults.fault(doc.ErrorLineNum(), "%s", doc.ErrorName());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // The usual wrapper is <plist>; a bare value is accepted too.
    if (root && !std::strcmp(root->Name(), "plist")) root = root->FirstChildElement();
    if (!root) {
        faults.fault(0, "no value");
        return false;
    }
    // Built aside and moved over at the end, so a damaged list leaves the caller's value
    // untouched.
    PlistValue value;
    int line = 0;
    std::string err = readValue(root, value, line);
    if (!err.empty()) {
        faults.fault(line, "%s", err.c_str());
        return false;
    }
    out = std::move(value);
    return true;
}

bool load(const std::string& name, PlistValue& out) {
    std::string text;
    if (!FileUtils::shared().readAll(name, text)) return false;
    return parse(text, name, out);
}

bool parseVec2(const std::string& s, Vec2& out) {
    // Left unset on purpose of cost only to be read after success, which parseNumbers reports only
    // when it has filled all the slots.
    float v[2];
    if (!parseNumbers(s, "{n,n}", v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}

bool parseSize(const std::string& s, Size& out) {
    float v[2];
    if (!parseNumbers(s, "{n,n}", v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}

bool parseRect(const std::string& s, Rect& out) {
    float v[4];
    if (!parseNumbers(s, "{{n,n},{n,n}}", v, 4)) return false;
    // The numbers arrive in reading order: "{{2,4},{30,20}}" gives origin 2,4 and size 30 by 20.
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}
}  // namespace plist

}  // namespace engine
