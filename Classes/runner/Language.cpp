/*
 * Turns XML text into a map from id to text and answers lookups from it. Both init calls go
 * through parse and then fillFrom; init first reads the file's bytes through getXmlRootElement,
 * while initFromText starts from bytes at hand. The parsed document lives only as long as the init
 * call, since fillFrom copies what it keeps. Until an init has filled the one shared table,
 * getString answers with an empty text.
 */
#include "runner/Language.h"

#include <tinyxml2.h>

#include <climits>
#include <cstdlib>

#include "base/Log.h"
#include "core/FileUtils.h"

namespace {

constexpr const char* kEntryStart = "lang";

// Leading decimal digits as the C library reads them, clamped to int.
int leadingInt(const char* text) {
    // strtol gives a long, which may be wider than int, so the range is checked before the cast:
    // "3000000000" becomes 2147483647 whatever the width of long.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::unique_ptr<tinyxml2::XMLDocument> parse(const std::string& text, const std::string& nameForLog) {
    auto document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        engine::logLine("****************AnimationManager::getXmlRootElement [%s] ERROR****************",
                        nameForLog.c_str());
        return nullptr;
    }
    return document;
}

}  // namespace

Language* Language::instance_ = nullptr;

Language* Language::getInstance() {
    if (!instance_) instance_ = new Language();
    return instance_;
}

std::unique_ptr<tinyxml2::XMLDocument> Language::getXmlRootElement(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    std::string bytes;
    if (!engine::FileUtils::shared().readAll(fileName, bytes)) {
        engine::logLine("****************AnimationManager::getXmlRootElement [%s] ERROR****************",
                        fileName.c_str());
        return nullptr;
    }
    return parse(bytes, fileName);
}

bool Language::init(const std::string& fileName) {
    std::unique_ptr<tinyxml2::XMLDocument> document = getXmlRootElement(fileName);
    return document && fillFrom(*document);
}

bool Language::initFromText(const std::string& text, const std::string& nameForLog) {
    std::unique_ptr<tinyxml2::XMLDocument> document = parse(text, nameForLog);
    return document && fillFrom(*document);
}

bool Language::fillFrom(const tinyxml2::XMLDocument& document) {
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) {
        engine::logLine("****************Language::init RootElement is NULL!s****************");
        return false;
    }
    // A reload replaces the table rather than merging into it: ids found only in the earlier file
    // are gone afterwards.
    table_.clear();
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(kEntryStart); entry;
         entry = entry->NextSiblingElement()) {
        const char* name = entry->Attribute("name");
        const char* value = entry->Attribute("value");
        if (!name || !value) continue;
        // name and value point into the document's own memory; the map stores a std::string copy,
        // so the table outlives the document.
        table_[leadingInt(name)] = value;
    }
    return true;
}

std::string Language::getString(int id) const {
    auto found = table_.find(id);
    return found == table_.end() ? std::string() : found->second;
}
