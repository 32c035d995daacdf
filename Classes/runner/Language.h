// Language: the runner's table of texts by integer id, filled from an XML
// file (a root element whose entries start at its first "lang" child and go
// on through every following sibling, whatever its name; attributes "name",
// a decimal id, and "value", the text).
//
// Owns: the table, in the one instance that lives as long as the process.
// Depends on: tinyxml2, core/FileUtils (the file is read as bytes), base/Log.
// Decisions:
// - An id is read as the C library reads leading digits ("12abc" is 12,
//   "abc" is 0, leading blanks and a sign allowed); one beyond the int's
//   range is clamped to it rather than left undefined.
// - A later entry with the same id replaces the earlier text.
// - An entry without "name" or without "value" is skipped: there is no id
//   or no text to store.
// - A file that cannot be read, is empty or is not well-formed XML is a
//   failure: false, one log line, the table as it was. A root without a
//   "lang" child clears the table and succeeds.
// - initFromText fills the table from bytes already in memory (the same
//   rules), for callers that hold the text and for fuzzing.
#pragma once
#include <map>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

class Language {
public:
    static Language* getInstance();

    // Fills the table from the named file; false when it cannot be read,
    // parsed, or has no root element.
    bool init(const std::string& fileName);
    // The same from the file's bytes; nameForLog names them in log lines.
    bool initFromText(const std::string& text, const std::string& nameForLog);

    // The text stored for the id; empty when there is none (nothing added).
    std::string getString(int id) const;
    size_t size() const { return table_.size(); }

    // The parsed document of the named file, or nullptr (logged) when no name
    // is given or it cannot be read or parsed.
    static std::unique_ptr<tinyxml2::XMLDocument> getXmlRootElement(const std::string& fileName);

private:
    Language() = default;
    bool fillFrom(const tinyxml2::XMLDocument& document);

    static Language* instance_;
    std::map<int, std::string> table_;
};
