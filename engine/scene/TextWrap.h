// TextWrap: breaks a text into lines no wider than a width; the one rule
// for every text given a box, used by the canvas that draws it (measuring
// with its fonts) and by the label that sizes it (measuring its estimate).
//
// Depends on: scene/Utf8.
// Decisions:
// - Lines break at '\n'. Inside a line a break may come after a run of
//   spaces, or before and after a wide (CJK) character; the spaces at a
//   break are dropped.
// - A piece without a break that is wider than the width by itself breaks
//   before the character that would overflow: every line holds at least one
//   character, so nothing spills and nothing is lost.
// - A width that is not positive (or not finite) wraps nothing: the lines
//   are the text's '\n' lines.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

using TextMeasure = std::function<float(const std::string& utf8)>;

std::vector<std::string> wrapLines(const std::string& utf8, float width, const TextMeasure& measure);

}  // namespace engine
