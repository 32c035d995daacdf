// Index: thresholds / the word table / pictures' pixels / the frame in design
// points / words / opaque cover / the checks / legibility / describing a
// finding.
#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "base/Log.h"
#include "render/PictureStore.h"
#include "render/Premultiplied.h"
#include "scene/LabelAtlas.h"
#include "scene/LabelBMFont.h"
#include "scene/LabelTTF.h"
#include "scene/Node.h"
#include "scene/TextBlock.h"

using engine::Affine;
using engine::Rect;
using engine::Vec2;

namespace {

// [SECTION] Thresholds

constexpr int kOpaqueAlpha = 191;         // 75%
constexpr int kReadableOpacity = 64;      // a quarter
constexpr float kCoveredShare = 0.30f;
constexpr float kOverlapShare = 0.15f;
constexpr float kHiddenShare = 0.9f;      // a word this covered is not seen: it overlaps nothing
constexpr float kOutsideSlack = 2;        // design points
constexpr float kLineLeading = 0.1f;      // of the font size, above and below each line's ink
constexpr float kGlyphWidth = 0.5f;      // of the line height: what hiding one character takes
constexpr float kOverlapDepth = 0.3f;     // of the line height, across and down
constexpr int kMaxSamplesAcross = 96, kMaxSamplesDown = 16;
constexpr float kLegibleContrast = 2.0f;  // luminance ratio of a word's colour to what lies beneath
constexpr float kOutlineContrast = 3.0f;  // a word's own light and dark: it carries an outline
constexpr int kBeneathAlpha = 64;         // a picture this opaque at a point is what lies there
constexpr int kMaxInkAcross = 32, kMaxInkDown = 8;

}  // namespace

// [SECTION] The word table

WordTable readWordTable(const std::string& path) {
    WordTable t;
    std::ifstream in(path);
    if (!in) engine::logLine("layout check: no word table at %s; pictures' words are not checked", path.c_str());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
        PictureWord w;
        float x = 0, y = 0, iw = 0, ih = 0;
        if (fields.size() != 4 || std::sscanf(fields[1].c_str(), "%f %f", &w.pictureW, &w.pictureH) != 2 ||
            std::sscanf(fields[2].c_str(), "%f %f %f %f", &x, &y, &iw, &ih) != 4) {
            engine::logLine("layout check: bad word table line \"%s\"; skipped", line.c_str());
            continue;
        }
        w.ink = Rect(x, y, iw, ih);
        w.text = fields[3];
        t[fields[0]].push_back(w);
    }
    return t;
}

namespace {

// [SECTION] Pictures' pixels

// Decoded once a process, by the one reader the drawing uses.
engine::PictureStore& pictures() {
    static engine::PictureStore store;
    return store;
}

// A premultiplied 0xAARRGGBB pixel as a colour with its alpha.
engine::Color4 unpremultiplied(uint32_t p) {
    const uint32_t s = engine::unpremultiply(p);
    return engine::Color4{static_cast<uint8_t>(s >> 16), static_cast<uint8_t>(s >> 8), static_cast<uint8_t>(s),
                          static_cast<uint8_t>(s >> 24)};
}

// The pixel at texture coordinate (u, v), 0..1 across the piece's source
// rectangle (v = 0 at the top), as the canvas maps it; clear where the
// picture is not there or refused (the canvas draws its stand-in box).
engine::Color4 piecePixel(const engine::ImagePiece& piece, float u, float v) {
    const engine::StoredPicture& picture = pictures().picture(piece.file);
    if (picture.state != engine::StoredPicture::State::Decoded || !picture.pixels) return engine::Color4{};
    Rect src = piece.source;
    bool rotated = piece.rotated;
    if (src.size.width <= 0 || src.size.height <= 0) {
        src = Rect(0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height));
        rotated = false;
    }
    float x = rotated ? src.origin.x + (1 - v) * src.size.height : src.origin.x + u * src.size.width;
    float y = rotated ? src.origin.y + u * src.size.width : src.origin.y + v * src.size.height;
    int px = std::clamp(static_cast<int>(x), 0, picture.width - 1);
    int py = std::clamp(static_cast<int>(y), 0, picture.height - 1);
    return unpremultiplied(picture.pixels[static_cast<size_t>(py) * static_cast<size_t>(picture.width) +
                                          static_cast<size_t>(px)]);
}

// A picture's pixel as the canvas tints it: colour and alpha multiplied.
engine::Color4 tinted(engine::Color4 pixel, engine::Color4 tint) {
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); };
    return engine::Color4{mul(pixel.r, tint.r), mul(pixel.g, tint.g), mul(pixel.b, tint.b), mul(pixel.a, tint.a)};
}

// [SECTION] The frame in design points

Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

float area(const Rect& r) { return std::max(0.0f, r.size.width) * std::max(0.0f, r.size.height); }

Rect unite(const Rect& a, const Rect& b) {
    if (area(a) <= 0) return b;
    float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return Rect(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

Rect callBounds(const DrawCall& call) {
    if (call.kind != DrawCall::Kind::Triangles) return call.worldQuad();
    Rect bounds;
    for (const auto& v : call.triangles) {
        Vec2 p = call.world.apply(v.pos);
        bounds = unite(bounds, Rect(p.x, p.y, 0.001f, 0.001f));
    }
    return bounds;
}

// The frame's calls with their world transforms in design points, each with
// the clip it was drawn under (nested clips intersect, as the canvas's do),
// its bounds and its transform back to its own space, worked out once.
struct Frame {
    std::vector<DrawCall> calls;
    std::vector<Rect> clipOf, bounds;
    std::vector<Affine> toLocal;
    engine::Color4 clear;
};

Frame inDesignPoints(const DrawnFrame& drawn) {
    Frame frame{drawn.calls, {}, {}, {}, drawn.clear};
    const Affine toDesign = drawn.designToOutput.inverse();
    std::vector<Rect> clips{Rect(-1e6f, -1e6f, 2e6f, 2e6f)};
    for (DrawCall& call : frame.calls) {
        call.world = toDesign * call.world;
        if (call.kind == DrawCall::Kind::PushClip) clips.push_back(intersection(clips.back(), call.quad));
        if (call.kind == DrawCall::Kind::PopClip && clips.size() > 1) clips.pop_back();
        frame.clipOf.push_back(clips.back());
        frame.bounds.push_back(callBounds(call));
        frame.toLocal.push_back(call.world.inverse());
    }
    return frame;
}

// [SECTION] Words

struct Word {
    std::string name;
    Rect box;          // design points, inside its clip
    size_t call = 0;   // the last draw call that drew it
    const engine::Node* node = nullptr;
    float lineHeight = 0;  // design points; 0: the box's height
    // Where its colour comes from: a text label's colour, a number's own
    // glyph pixels, or none to check (a picture's outlined word).
    enum class Ink { Colour, OwnPixels, Outlined } ink = Ink::Outlined;
    engine::Color4 colour{};  // Ink::Colour

    float line() const { return lineHeight > 0 ? std::min(lineHeight, box.size.height) : box.size.height; }
    // The area that hides one character of it.
    float glyphArea() const { return kGlyphWidth * line() * line(); }
    // Whether losing `share` of its box loses it: much of it, or one character.
    bool loses(float share) const { return share >= kCoveredShare || share * area(box) >= glyphArea(); }
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

float scaleOf(const Affine& world) { return std::sqrt(std::fabs(world.a * world.d - world.b * world.c)); }

// A text label's ink: its estimated block placed in its box as the canvas
// places it, less the leading.
Rect labelInk(const engine::LabelTTF& label) {
    Rect box(0, 0, label.getContentSize().width, label.getContentSize().height);
    const engine::TextStyle& style = label.getStyle();
    engine::Size block = engine::LabelTTF::estimateSize(label.getString(), style.size, label.getDimensions().width);
    float w = std::min(block.width, box.size.width), h = std::min(block.height, box.size.height);
    Rect ink = engine::placeTextBlock(box, w, h, style.hAlign, style.vAlign);
    float lead = std::min(kLineLeading * style.size, h / 4);
    return Rect(ink.minX(), ink.minY() + lead, w, h - 2 * lead);
}

std::string fileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The words of the picture a call shows, under the name it is listed by, and
// the part of that picture the call shows (picture pixels, top left): a
// named frame whole, or a piece of a picture file by its source rectangle
// (a map tile cut from its tileset).
struct ShownWords {
    const std::vector<PictureWord>* words = nullptr;
    std::string listedAs;
    bool whole = true;
};

ShownWords shownWords(const DrawCall& call, const WordTable& table) {
    auto it = table.find(call.image.name);
    if (it != table.end()) return {&it->second, it->first, true};
    if (call.image.rotated) return {};  // an atlas's turned piece is a frame, listed by its name or not at all
    it = table.find(fileName(call.image.file));
    if (it == table.end()) return {};
    const Rect& source = call.image.source;
    return {&it->second, it->first, source.size.width <= 0 || source.size.height <= 0};
}

// The words a picture carries, or their parts, where this draw call puts them.
void pictureWords(const DrawCall& call, size_t index, const WordTable& table, std::vector<Word>& out) {
    ShownWords shown = shownWords(call, table);
    if (!shown.words) return;
    for (const PictureWord& w : *shown.words) {
        if (w.pictureW <= 0 || w.pictureH <= 0) continue;
        Rect window = shown.whole ? Rect(0, 0, w.pictureW, w.pictureH) : call.image.source;
        Rect part = intersection(w.ink, window);
        if (area(part) <= 0) continue;
        float sx = call.quad.size.width / window.size.width, sy = call.quad.size.height / window.size.height;
        float left = part.minX() - window.minX(), top = part.minY() - window.minY();
        if (call.flipX) left = window.size.width - left - part.size.width;
        if (call.flipY) top = window.size.height - top - part.size.height;
        Rect local(call.quad.minX() + left * sx, call.quad.maxY() - (top + part.size.height) * sy,
                   part.size.width * sx, part.size.height * sy);
        Word word{quoted(shown.listedAs) + " (word " + quoted(w.text) + ")", engine::transformRect(local, call.world),
                  index, call.owner};
        // A part keeps the whole word's line: losing one character of it is losing the word.
        if (!(part == w.ink)) word.lineHeight = w.ink.size.height * sy * scaleOf(call.world);
        // A look may draw a word twice (a shadow): one word.
        bool again = std::any_of(out.begin(), out.end(),
                                 [&](const Word& o) { return o.call == index && o.box == word.box; });
        if (!again) out.push_back(word);
    }
}

bool isGlyphLabel(const engine::Node* node) {
    return dynamic_cast<const engine::LabelBMFont*>(node) || dynamic_cast<const engine::LabelAtlas*>(node);
}

std::vector<Word> collectWords(const Frame& frame, const WordTable& table) {
    std::vector<Word> words;
    std::map<int, size_t> glyphLabels;  // a bitmap-font or character-map label's visit: one word
    for (size_t i = 0; i < frame.calls.size(); ++i) {
        const DrawCall& call = frame.calls[i];
        const engine::Node* node = call.owner;
        if (call.color.a < kReadableOpacity) continue;
        if (call.kind == DrawCall::Kind::Text) {
            if (auto* label = dynamic_cast<const engine::LabelTTF*>(node)) {
                Rect box = engine::transformRect(labelInk(*label), call.world);
                words.push_back(Word{quoted(label->getString()), box, i, node,
                                     label->getFontSize() * scaleOf(call.world), Word::Ink::Colour, call.color});
            }
            continue;
        }
        if (call.kind != DrawCall::Kind::Image) continue;
        std::string text;
        if (auto* bm = dynamic_cast<const engine::LabelBMFont*>(node)) text = bm->getString();
        else if (auto* atlas = dynamic_cast<const engine::LabelAtlas*>(node)) text = atlas->getString();
        else {
            pictureWords(call, i, table, words);
            continue;
        }
        auto found = glyphLabels.find(call.visit);
        if (found == glyphLabels.end()) {
            glyphLabels[call.visit] = words.size();
            words.push_back(Word{quoted(text), call.worldQuad(), i, node, 0, Word::Ink::OwnPixels});
        } else {
            Word& w = words[found->second];
            w.box = unite(w.box, call.worldQuad());
            w.call = i;
        }
    }
    // Seen only as far as its clip lets it.
    for (Word& w : words) w.box = intersection(w.box, frame.clipOf[w.call]);
    return words;
}

// [SECTION] Opaque cover

// The pixel the frame's call i puts on design point p, tinted; false where
// it draws nothing.
bool pixelAt(const Frame& frame, size_t i, Vec2 p, engine::Color4& out) {
    if (!frame.clipOf[i].containsPoint(p)) return false;
    const DrawCall& call = frame.calls[i];
    const Vec2 q = frame.toLocal[i].apply(p);
    if (call.kind == DrawCall::Kind::Triangles) {
        for (size_t t = 0; t + 2 < call.triangles.size(); t += 3) {
            const auto &a = call.triangles[t], &b = call.triangles[t + 1], &c = call.triangles[t + 2];
            float det = (b.pos.y - c.pos.y) * (a.pos.x - c.pos.x) + (c.pos.x - b.pos.x) * (a.pos.y - c.pos.y);
            if (det == 0) continue;
            float l1 = ((b.pos.y - c.pos.y) * (q.x - c.pos.x) + (c.pos.x - b.pos.x) * (q.y - c.pos.y)) / det;
            float l2 = ((c.pos.y - a.pos.y) * (q.x - c.pos.x) + (a.pos.x - c.pos.x) * (q.y - c.pos.y)) / det;
            float l3 = 1 - l1 - l2;
            if (l1 < 0 || l2 < 0 || l3 < 0) continue;
            float u = l1 * a.uv.x + l2 * b.uv.x + l3 * c.uv.x, v = l1 * a.uv.y + l2 * b.uv.y + l3 * c.uv.y;
            out = tinted(piecePixel(call.image, u, v), call.color);
            return true;
        }
        return false;
    }
    if (!call.quad.containsPoint(q) || call.quad.size.width <= 0 || call.quad.size.height <= 0) return false;
    if (call.kind == DrawCall::Kind::Fill) {
        out = call.color;
        return true;
    }
    if (call.kind != DrawCall::Kind::Image) return false;
    float u = (q.x - call.quad.minX()) / call.quad.size.width, v = (call.quad.maxY() - q.y) / call.quad.size.height;
    if (call.flipX) u = 1 - u;
    if (call.flipY) v = 1 - v;
    out = tinted(piecePixel(call.image, u, v), call.color);
    return true;
}

// Whether the frame's call i puts an opaque pixel on design point p.
bool opaqueAt(const Frame& frame, size_t i, Vec2 p) {
    engine::Color4 pixel;
    return pixelAt(frame, i, p, pixel) && pixel.a >= kOpaqueAlpha;
}

// Points spread over a box, about one every 3 design points, row by row
// from the bottom, at least 4 across and 3 down and at most the caps.
std::vector<Vec2> sampleGrid(const Rect& box, int maxAcross, int maxDown) {
    int across = std::clamp(static_cast<int>(box.size.width / 3), 4, maxAcross);
    int down = std::clamp(static_cast<int>(box.size.height / 3), 3, maxDown);
    std::vector<Vec2> points;
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i)
            points.emplace_back(box.minX() + box.size.width * (static_cast<float>(i) + 0.5f) / static_cast<float>(across),
                                box.minY() + box.size.height * (static_cast<float>(j) + 0.5f) / static_cast<float>(down));
    return points;
}

// The share of a box the frame's call i covers with opaque pixels, on a
// grid of sample points.
float coveredShare(const Rect& box, const Frame& frame, size_t i) {
    const std::vector<Vec2> points = sampleGrid(box, kMaxSamplesAcross, kMaxSamplesDown);
    const auto covered = std::count_if(points.begin(), points.end(), [&](Vec2 p) { return opaqueAt(frame, i, p); });
    return static_cast<float>(covered) / static_cast<float>(points.size());
}

std::string coverName(const DrawCall& call) {
    const engine::Node* node = call.owner;
    if (call.kind == DrawCall::Kind::Fill) {
        char colour[64];
        std::snprintf(colour, sizeof colour, "a fill rgba(%d, %d, %d, %d)", call.color.r, call.color.g, call.color.b,
                      call.color.a);
        return !node || node->getName().empty() ? colour : std::string(colour) + " named " + quoted(node->getName());
    }
    return quoted(call.image.name.empty() ? call.image.file : call.image.name);
}

}  // namespace

// [SECTION] The checks

namespace {

void outsideFindings(const std::vector<Word>& words, const Rect& screen, const std::string& moment,
                     std::vector<LayoutFinding>& out) {
    for (const Word& w : words) {
        bool past = w.box.minX() < -kOutsideSlack || w.box.minY() < -kOutsideSlack ||
                    w.box.maxX() > screen.maxX() + kOutsideSlack || w.box.maxY() > screen.maxY() + kOutsideSlack;
        float outside = 1 - area(intersection(w.box, screen)) / area(w.box);
        if (past) out.push_back({LayoutFinding::Kind::Outside, moment, w.name, "", outside, w.box, screen});
    }
}

// Marks the words that are not seen (kHiddenShare under one picture).
void coverFindings(const Frame& frame, const std::vector<Word>& words, const std::string& moment,
                   std::vector<bool>& hidden, std::vector<LayoutFinding>& out) {
    for (size_t k = 0; k < words.size(); ++k) {
        const Word& w = words[k];
        for (size_t i = w.call + 1; i < frame.calls.size(); ++i) {
            const DrawCall& call = frame.calls[i];
            bool picture = call.kind == DrawCall::Kind::Image || call.kind == DrawCall::Kind::Triangles ||
                           call.kind == DrawCall::Kind::Fill;
            // Words over words are overlaps, not covers.
            if (!picture || call.owner == w.node || call.color.a < kReadableOpacity || isGlyphLabel(call.owner))
                continue;
            const Rect& bounds = frame.bounds[i];
            if (!bounds.intersects(w.box)) continue;
            float share = coveredShare(w.box, frame, i);
            if (share >= kHiddenShare) hidden[k] = true;
            if (!w.loses(share)) continue;
            LayoutFinding f{LayoutFinding::Kind::Covered, moment, w.name, coverName(call), share, w.box, bounds};
            f.otherNode = call.owner;
            out.push_back(f);
        }
    }
}

void overlapFindings(const std::vector<Word>& words, const std::vector<bool>& hidden, const std::string& moment,
                     std::vector<LayoutFinding>& out) {
    for (size_t a = 0; a < words.size(); ++a)
        for (size_t b = a + 1; b < words.size(); ++b) {
            const Word &x = words[a], &y = words[b];
            if (x.call == y.call || hidden[a] || hidden[b]) continue;  // one picture's own lines; unseen words
            if (x.name == y.name && x.box == y.box) continue;  // the same word drawn again on itself reads as one
            Rect both = intersection(x.box, y.box);
            const Word& small = area(x.box) <= area(y.box) ? x : y;
            float depth = kOverlapDepth * small.line();
            if (both.size.width < depth || both.size.height < depth) continue;
            float shared = area(both) / area(small.box);
            if (shared >= kOverlapShare || area(both) >= small.glyphArea())
                out.push_back({LayoutFinding::Kind::Overlap, moment, x.name, y.name, shared, x.box, y.box});
        }
}

// [SECTION] Legibility

double linear(uint8_t c) {
    double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double luminance(engine::Color4 c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }
float contrast(engine::Color4 a, engine::Color4 b) {
    double la = luminance(a), lb = luminance(b);
    return static_cast<float>((std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05));
}

// `top` drawn over an opaque `under` at its own alpha.
engine::Color4 over(engine::Color4 top, engine::Color4 under) {
    float a = static_cast<float>(top.a) / 255.0f;
    auto mix = [a](uint8_t t, uint8_t u) {
        return static_cast<uint8_t>(std::lround(static_cast<float>(t) * a + static_cast<float>(u) * (1 - a)));
    };
    return engine::Color4{mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

struct Beneath {
    engine::Color4 colour;
    std::optional<size_t> top;  // the last call that drew there at kBeneathAlpha
};

// What the screen shows at p just before word `w` is drawn, leaving out
// other words (those are overlaps) and the word's own earlier glyphs.
Beneath beneath(const Frame& frame, const Word& w, Vec2 p) {
    Beneath b{frame.clear, {}};
    for (size_t i = 0; i < w.call; ++i) {
        const DrawCall& call = frame.calls[i];
        const engine::Node* owner = call.owner;
        if (call.kind == DrawCall::Kind::Text || owner == w.node || isGlyphLabel(owner) ||
            !frame.bounds[i].containsPoint(p))
            continue;
        engine::Color4 pixel;
        if (!pixelAt(frame, i, p, pixel) || pixel.a == 0) continue;
        b.colour = over(pixel, b.colour);
        if (pixel.a >= kBeneathAlpha) b.top = i;
    }
    return b;
}

struct InkSample {
    Vec2 at;
    engine::Color4 colour;  // as drawn, with its alpha
};

// The word's colour on a grid over its box: a label's colour everywhere, a
// number's where its own glyphs are opaque.
std::vector<InkSample> inkSamples(const Frame& frame, const Word& w) {
    std::vector<InkSample> samples;
    for (Vec2 p : sampleGrid(w.box, kMaxInkAcross, kMaxInkDown)) {
        if (w.ink == Word::Ink::Colour) {
            samples.push_back({p, w.colour});
            continue;
        }
        std::optional<engine::Color4> own;
        for (size_t c = 0; c <= w.call; ++c) {
            engine::Color4 pixel;
            if (frame.calls[c].owner == w.node && pixelAt(frame, c, p, pixel) && pixel.a >= kOpaqueAlpha)
                own = pixel;
        }
        if (own) samples.push_back({p, *own});
    }
    return samples;
}

// A word drawn with its own dark edge round light ink reads on anything.
bool carriesOutline(const std::vector<InkSample>& samples) {
    auto [dark, light] = std::minmax_element(samples.begin(), samples.end(), [](const InkSample& a, const InkSample& b) {
        return luminance(a.colour) < luminance(b.colour);
    });
    return contrast(dark->colour, light->colour) >= kOutlineContrast;
}

void legibilityFindings(const Frame& frame, const std::vector<Word>& words, const std::vector<bool>& hidden,
                        const Rect& screen, const std::string& moment, std::vector<LayoutFinding>& out) {
    for (size_t k = 0; k < words.size(); ++k) {
        const Word& w = words[k];
        if (hidden[k] || w.ink == Word::Ink::Outlined) continue;
        std::vector<InkSample> samples = inkSamples(frame, w);
        if (samples.empty() || (w.ink == Word::Ink::OwnPixels && carriesOutline(samples))) continue;
        size_t faint = 0;
        float faintContrast = 0;
        std::map<std::optional<size_t>, size_t> under;  // the picture beneath each faint sample
        for (const InkSample& s : samples) {
            Beneath b = beneath(frame, w, s.at);
            float c = contrast(over(s.colour, b.colour), b.colour);
            if (c >= kLegibleContrast) continue;
            ++faint;
            faintContrast += c;
            ++under[b.top];
        }
        float share = static_cast<float>(faint) / static_cast<float>(samples.size());
        if (faint == 0 || !w.loses(share)) continue;
        auto most = std::max_element(under.begin(), under.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        const std::optional<size_t>& top = most->first;
        LayoutFinding f{LayoutFinding::Kind::Illegible, moment, w.name,
                        top ? coverName(frame.calls[*top]) : "the bare screen", share, w.box,
                        top ? frame.bounds[*top] : screen};
        f.otherNode = top ? frame.calls[*top].owner : nullptr;
        f.contrast = faintContrast / static_cast<float>(faint);
        out.push_back(f);
    }
}

// One finding a pair of nodes and a kind, e.g. a word under two equal fills.
std::vector<LayoutFinding> unique(std::vector<LayoutFinding> findings) {
    std::vector<LayoutFinding> kept;
    for (auto& f : findings)
        if (std::none_of(kept.begin(), kept.end(), [&](const LayoutFinding& u) {
                return u.kind == f.kind && u.word == f.word && u.other == f.other && u.wordBox == f.wordBox;
            }))
            kept.push_back(std::move(f));
    return kept;
}

}  // namespace

std::vector<LayoutFinding> checkLayout(const DrawnFrame& drawn, const WordTable& table, const std::string& moment) {
    const Rect screen(0, 0, drawn.design.width, drawn.design.height);
    const Frame frame = inDesignPoints(drawn);
    std::vector<Word> words = collectWords(frame, table);
    // A word wholly off the screen is not seen: a board waiting to slide in.
    words.erase(std::remove_if(words.begin(), words.end(),
                               [&](const Word& w) { return area(w.box) <= 0 || !w.box.intersects(screen); }),
                words.end());
    std::vector<LayoutFinding> findings;
    std::vector<bool> hidden(words.size(), false);
    outsideFindings(words, screen, moment, findings);
    coverFindings(frame, words, moment, hidden, findings);
    overlapFindings(words, hidden, moment, findings);
    legibilityFindings(frame, words, hidden, screen, moment, findings);
    return unique(std::move(findings));
}

// [SECTION] Describing a finding

std::string describe(const LayoutFinding& f) {
    auto box = [](const Rect& r) {
        char s[96];
        std::snprintf(s, sizeof s, "(%.0f, %.0f) %.0fx%.0f", static_cast<double>(r.minX()),
                      static_cast<double>(r.minY()), static_cast<double>(r.size.width),
                      static_cast<double>(r.size.height));
        return std::string(s);
    };
    int percent = static_cast<int>(std::lround(f.share * 100));
    std::string at = f.moment + ": " + f.word + " at " + box(f.wordBox);
    switch (f.kind) {
    case LayoutFinding::Kind::Outside:
        return at + " lies " + std::to_string(percent) + "% outside the screen";
    case LayoutFinding::Kind::Overlap:
        return at + " overlaps " + f.other + " at " + box(f.otherBox) + " (" + std::to_string(percent) + "% shared)";
    case LayoutFinding::Kind::Covered:
        return at + " is " + std::to_string(percent) + "% covered by " + f.other + " drawn after it";
    case LayoutFinding::Kind::Illegible: {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.1f:1", static_cast<double>(f.contrast));
        return at + " is " + std::to_string(percent) + "% too faint to read on " + f.other +
               " beneath it (contrast " + ratio + ")";
    }
    }
    return at;
}
