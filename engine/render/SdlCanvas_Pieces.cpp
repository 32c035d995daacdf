// SdlCanvas, pictures and their pieces: loading a picture into the output's
// format, what a piece holds, the oriented copies, and a piece drawn as a
// copy into whole pixels (see SdlCanvas.h for the decisions).
//
// Index: helpers / pictures / pieces / compositing through pixman /
// drawing a piece as a copy.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>
#include <pixman.h>

#include "base/FaultLog.h"
#include "base/Log.h"
#include "core/FileUtils.h"
#include "render/PictureFile.h"
#include "render/PngReader.h"
#include "render/SdlCanvas.h"

namespace engine {
namespace {

// [SECTION] Helpers

// An orientation is how a piece shows on the output, as bits: its upright
// x axis runs down or up the output instead of across (a quarter turn),
// and either axis runs backwards (a mirror). 0 is upright.
constexpr int kQuarter = 1, kXReversed = 2, kYReversed = 4;
// Threads besides the caller's that decode a scene's first pictures: a race's
// first frame decoded in half the time with 3; 7 were no faster than none
// (they contend for the process's page faults).
constexpr size_t kPreloadHelpers = 3;
// Copies of their own beyond this are trimmed to the recently drawn.
constexpr size_t kPieceCopiesSoftLimit = 128;
// A transform entry this small against the others is no turn at all.
constexpr float kNoTurn = 1e-5f;
// An on-screen side this close to the piece's own pixel count is that count.
constexpr float kSameSize = 0.01f;

SDL_FPoint outputPoint(const Affine& t, float x, float y) {
    Vec2 p = t.apply(Vec2(x, y));
    return SDL_FPoint{p.x, p.y};
}

// Whole-pixel edges of one side from lo to hi: a side of the piece's own
// size keeps it, placed at the nearest whole pixel; else both edges round.
void wholeEdges(float lo, float hi, int own, int& at, int& size) {
    at = static_cast<int>(std::lround(lo));
    size = std::fabs(hi - lo - static_cast<float>(own)) < kSameSize ? own
                                                                     : static_cast<int>(std::lround(hi)) - at;
}

uint32_t pixelAt(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

uint32_t premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((argb >> 16) & 255) << 16) | (scale((argb >> 8) & 255) << 8) | scale(argb & 255);
}

// A premultiplied image of an ARGB8888 surface's size, all clear, or nullptr.
pixman_image_t* clearImageFor(const SDL_Surface* s) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, s->w, s->h, nullptr, 0);
}

// Premultiplies the pixels (x, y, w, h) of an ARGB8888 surface into the same
// pixels of an image of its size, clipped to the surface.
void premultiplyInto(const SDL_Surface* s, int x, int y, int w, int h, pixman_image_t* image) {
    auto* data = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
    const int stride = pixman_image_get_stride(image);
    for (int py = std::max(0, y); py < std::min(s->h, y + h); ++py) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + py * s->pitch);
        auto* to = reinterpret_cast<uint32_t*>(data + py * stride);
        for (int px = std::max(0, x); px < std::min(s->w, x + w); ++px) to[px] = premultiply(row[px]);
    }
}

// Whether a piece's source names no pixels: then it is the whole picture.
bool namesWhole(const Rect& source) {
    return std::lround(source.size.width) <= 0 || std::lround(source.size.height) <= 0;
}

// The whole pixels of a picture a piece's source names.
SDL_Rect pieceRect(const Rect& source, int pictureW, int pictureH) {
    if (namesWhole(source)) return SDL_Rect{0, 0, pictureW, pictureH};
    return SDL_Rect{static_cast<int>(std::lround(source.origin.x)), static_cast<int>(std::lround(source.origin.y)),
                    static_cast<int>(std::lround(source.size.width)), static_cast<int>(std::lround(source.size.height))};
}

bool everyPixelOpaque(const uint32_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if ((pixels[i] >> 24) != 255) return false;
    return true;
}

}  // namespace

// [SECTION] Pictures

namespace {
bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}
}  // namespace

SdlCanvas::Picture& SdlCanvas::picture(const std::string& file) {
    auto it = pictures_.find(file);
    if (it != pictures_.end()) return it->second;
    Picture& p = pictures_[file];
    std::string path = FileUtils::shared().find(file);
    if (path.empty()) return p;  // a stand-in; the frame cache reported it if it had to
    // One reader for every format; a file it refuses is not retried elsewhere.
    DecodedPicture decoded = readPictureFile(path, PictureLimits{});
    PngPixels png{std::move(decoded.pixels), decoded.width, decoded.height, std::move(decoded.error)};
    if (!adoptPng(p, path, png))
        logLine("render: cannot read picture \"%s\" (%s); drawing a stand-in", quoteForLog(path).c_str(),
                png.error.empty() ? "no memory for its surface" : png.error.c_str());
    return p;
}

bool SdlCanvas::adoptPng(Picture& p, const std::string& path, PngPixels& png) {
    if (!png.pixels) return false;
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormatFrom(png.pixels.get(), png.width, png.height, 32,
                                                           png.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!argb) return false;
    p.store = std::move(png.pixels);
    p.pixels = argb;
    p.path = path;
    p.width = png.width;
    p.height = png.height;
    return true;
}

void SdlCanvas::preload(const std::vector<ImagePiece>& pieces) {
    std::vector<std::pair<std::string, std::string>> todo;  // file, path
    std::map<std::string, size_t> index;                    // file: its place in todo
    std::vector<std::vector<Rect>> upright;                 // by todo: pieces drawn straight from it
    for (const ImagePiece& piece : pieces) {
        if (pictures_.count(piece.file)) continue;
        auto found = index.find(piece.file);
        if (found == index.end()) {
            std::string path = FileUtils::shared().find(piece.file);
            if (path.empty() || !endsWithPng(path)) continue;
            found = index.emplace(piece.file, todo.size()).first;
            todo.emplace_back(piece.file, path);
            upright.emplace_back();
        }
        if (!piece.rotated) upright[found->second].push_back(piece.source);
    }
    if (todo.size() < 2) return;  // nothing to share out
    // The biggest first, so no thread is left with a big one at the end.
    std::vector<uintmax_t> bytes(todo.size());
    std::vector<size_t> order(todo.size());
    for (size_t i = 0; i < todo.size(); ++i) {
        std::error_code failed;
        bytes[i] = std::filesystem::file_size(todo[i].second, failed);
        if (failed) bytes[i] = 0;
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&bytes](size_t a, size_t b) { return bytes[a] > bytes[b]; });
    // When compositing, the pieces drawn are premultiplied here too, off the caller's thread.
    const bool compositing = targetImage_ != nullptr;
    std::vector<PngPixels> decoded(todo.size());
    std::vector<Picture> made(todo.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t n = next++; n < todo.size(); n = next++) {
            size_t i = order[n];
            decoded[i] = readPng(todo[i].second, PictureLimits{});
            if (decoded[i].pixels && compositing) prepareImage(made[i], decoded[i], upright[i]);
        }
    };
    size_t helpers = std::min<size_t>(todo.size(), std::max(1u, std::thread::hardware_concurrency())) - 1;
    helpers = std::min(helpers, kPreloadHelpers);
    std::vector<std::thread> threads;
    try {
        for (size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // A helper that cannot start leaves its share to this thread.
    }
    work();
    for (std::thread& t : threads) t.join();
    // A file that failed is left to load as drawn, which says why.
    for (size_t i = 0; i < todo.size(); ++i) {
        if (adoptPng(made[i], todo[i].second, decoded[i]))
            pictures_[todo[i].first] = std::move(made[i]);
        else
            freePicture(made[i]);
    }
}

bool SdlCanvas::makeClearImage(Picture& p, int width, int height) {
    p.imageStore = allocatePixels(static_cast<size_t>(width) * height);
    if (p.imageStore)
        p.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, p.imageStore.get(), width * 4);
    if (!p.image) p.imageStore.reset();
    return p.image != nullptr;
}

void SdlCanvas::prepareImage(Picture& p, PngPixels& png, const std::vector<Rect>& upright) {
    uint32_t* pixels = png.pixels.get();
    p.opaque = everyPixelOpaque(pixels, static_cast<size_t>(png.width) * png.height);
    p.imageIsPixels = p.opaque;
    if (p.opaque)
        p.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, png.width, png.height, pixels, png.width * 4);
    if (p.opaque || !makeClearImage(p, png.width, png.height)) return;
    SDL_Surface view{};  // just what premultiplyInto reads
    view.w = png.width;
    view.h = png.height;
    view.pitch = png.width * 4;
    view.pixels = pixels;
    for (const Rect& source : upright) {
        SDL_Rect r = pieceRect(source, png.width, png.height);
        if (p.premultiplied.insert({r.x, r.y, r.w, r.h}).second) premultiplyInto(&view, r.x, r.y, r.w, r.h, p.image);
    }
}

SDL_Texture* SdlCanvas::textureOf(Picture& p) {
    if (p.texture || !p.pixels || p.textureFailed) return p.texture;
    p.texture = SDL_CreateTextureFromSurface(renderer_, p.pixels);
    if (!p.texture) {
        p.textureFailed = true;
        logLine("render: cannot make a texture of %s (%s); it is not drawn", p.path.c_str(), SDL_GetError());
    }
    return p.texture;
}

SDL_Texture* SdlCanvas::textureFor(Picture& p, const Piece& pc) { return pc.ownsTexture ? pc.texture : textureOf(p); }

// [SECTION] Pieces

namespace {
// What the pixels (x, y, w, h) of an ARGB8888 surface hold: whether every
// one is opaque (pixels outside the surface are not), and the box of those
// that are not fully clear, in surface pixels.
template <class Piece>
void findContent(const SDL_Surface* s, int x, int y, int w, int h, Piece& out) {
    int x0 = std::max(0, x), y0 = std::max(0, y), x1 = std::min(s->w, x + w), y1 = std::min(s->h, y + h);
    bool opaque = x0 == x && y0 == y && x1 == x + w && y1 == y + h;
    int minX = x1, maxX = x0 - 1, minY = y1, maxY = y0 - 1;
    for (int py = y0; py < y1; ++py) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + py * s->pitch);
        for (int px = x0; px < x1; ++px) {
            uint32_t alpha = row[px] >> 24;
            if (alpha != 255) opaque = false;
            if (alpha == 0) continue;
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
        }
    }
    out.opaque = opaque;
    bool any = maxX >= minX;
    out.cx = any ? minX : 0;
    out.cy = any ? minY : 0;
    out.cw = any ? maxX - minX + 1 : 0;
    out.ch = any ? maxY - minY + 1 : 0;
}
}  // namespace

SdlCanvas::Piece& SdlCanvas::piece(const std::string& file, const Picture& p, const Rect& source, bool rotated,
                                   int orientation) {
    const SDL_Rect r = pieceRect(source, p.width, p.height);
    const int x = r.x, y = r.y, w = r.w, h = r.h;
    if (namesWhole(source)) rotated = false;
    PieceKey key{file, x, y, w, h, rotated, orientation};
    auto it = pieces_.find(key);
    if (it != pieces_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    Piece& pc = pieces_[key];
    pc.lastUsed = frame_;
    if (orientation == 0 && !rotated) {  // drawn straight from the picture
        pc.drawable = true;
        pc.x = x;
        pc.y = y;
        pc.w = w;
        pc.h = h;
        bool inside = x >= 0 && y >= 0 && x + w <= p.width && y + h <= p.height;
        if (p.opaque && inside) {
            pc.opaque = true;
            pc.cx = x, pc.cy = y, pc.cw = w, pc.ch = h;
        } else {
            findContent(p.pixels, x, y, w, h, pc);
        }
        return pc;
    }
    bool quarter = orientation & kQuarter;
    int copyW = quarter ? h : w, copyH = quarter ? w : h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, copyW, copyH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return pc;
    for (int cy = 0; cy < copyH; ++cy) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + cy * out->pitch);
        for (int cx = 0; cx < copyW; ++cx) {
            // The upright piece's pixel (u, v) shown here...
            int u = quarter ? cy : cx, v = quarter ? cx : cy;
            if (orientation & kXReversed) u = w - 1 - u;
            if (orientation & kYReversed) v = h - 1 - v;
            // ...is stored there; one stored turned a quarter clockwise has
            // its upright top left at its stored top right.
            int sx = rotated ? x + h - 1 - v : x + u, sy = rotated ? y + u : y + v;
            bool inside = sx >= 0 && sy >= 0 && sx < p.width && sy < p.height;
            row[cx] = inside ? pixelAt(p.pixels, sx, sy) : 0;
        }
    }
    pc.texture = SDL_CreateTextureFromSurface(renderer_, out);
    pc.ownsTexture = pc.drawable = pc.texture != nullptr;
    pc.w = copyW;
    pc.h = copyH;
    findContent(out, 0, 0, copyW, copyH, pc);
    if (targetImage_ && pc.ownsTexture) {
        pc.image = clearImageFor(out);
        if (pc.image) premultiplyInto(out, 0, 0, copyW, copyH, pc.image);
    }
    SDL_FreeSurface(out);
    if (pc.ownsTexture) ++pieceCopies_;
    return pc;
}

void SdlCanvas::freePiece(Piece& pc) {
    if (pc.ownsTexture) SDL_DestroyTexture(pc.texture);
    if (pc.ownsTexture && pc.image) pixman_image_unref(pc.image);
    pc = Piece();
}

void SdlCanvas::freePicture(Picture& p) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.pixels) SDL_FreeSurface(p.pixels);
    if (p.image) pixman_image_unref(p.image);
    p = Picture();
}

void SdlCanvas::trimPieces() {
    if (pieceCopies_ <= kPieceCopiesSoftLimit) return;
    for (auto it = pieces_.begin(); it != pieces_.end();) {
        if (it->second.ownsTexture && it->second.lastUsed + 2 < frame_) {
            freePiece(it->second);
            --pieceCopies_;
            it = pieces_.erase(it);
        } else {
            ++it;
        }
    }
}

// [SECTION] Compositing through pixman

SDL_Rect SdlCanvas::visibleRect() const {
    if (clips_.empty()) return SDL_Rect{0, 0, outputW_, outputH_};
    const PixelClip& c = clips_.back();
    return SDL_Rect{c.x, c.y, c.w, c.h};
}

void SdlCanvas::attachTarget(SDL_Surface* target) {
    if (targetImage_) pixman_image_unref(targetImage_);
    targetImage_ = nullptr;
    target_ = target && target->format->format == SDL_PIXELFORMAT_ARGB8888 ? target : nullptr;
    if (!target_) return;
    targetImage_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, target_->w, target_->h,
                                            static_cast<uint32_t*>(target_->pixels), target_->pitch);
    if (!targetImage_) {
        logLine("render: pixman cannot take the %dx%d output; drawing through SDL alone", target_->w, target_->h);
        target_ = nullptr;
    }
}

bool SdlCanvas::composite(Picture& p, Piece& pc, const SDL_Rect& src, const SDL_Rect& dst, Color4 tint,
                          bool plainCopy) {
    // Premultiplied and straight pixels agree only over an opaque frame.
    bool fullColour = tint.r == 255 && tint.g == 255 && tint.b == 255;
    // A fixed-point scale holds up to this shrink or stretch, with room to spare.
    constexpr int kLargestScale = 1024;
    bool scalable = src.w < dst.w * kLargestScale && dst.w < src.w * kLargestScale && src.h < dst.h * kLargestScale &&
                    dst.h < src.h * kLargestScale;
    if (!targetImage_ || !fullColour || clear_.a != 255 || !scalable) return false;
    if (!pc.image) {
        if (pc.ownsTexture) return false;  // a copy gets its image when it is made
        bool whole = pc.x == 0 && pc.y == 0 && pc.w == p.width && pc.h == p.height;
        if (!p.image) {
            // An opaque picture drawn whole (water, a backdrop) is premultiplied as it is.
            p.imageIsPixels = whole && pc.opaque;
            if (p.imageIsPixels)
                p.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, p.width, p.height,
                                                   static_cast<uint32_t*>(p.pixels->pixels), p.pixels->pitch);
            else
                makeClearImage(p, p.width, p.height);
            if (!p.image) return false;
        }
        if (!p.imageIsPixels && p.premultiplied.insert({pc.x, pc.y, pc.w, pc.h}).second)
            premultiplyInto(p.pixels, pc.x, pc.y, pc.w, pc.h, p.image);
        pc.image = p.image;
    }
    SDL_RenderFlush(renderer_);  // what SDL has queued lies below
    pixman_image_t* mask = nullptr;
    if (tint.a != 255) {
        pixman_color_t opacity{0, 0, 0, static_cast<uint16_t>(tint.a * 257)};
        mask = pixman_image_create_solid_fill(&opacity);
    }
    bool scaled = src.w != dst.w || src.h != dst.h;
    if (scaled) {
        // Output pixel centres, counted from the piece's on-screen corner, map
        // back into the piece; the nearest pixel is taken.
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        t.matrix[0][0] = pixman_double_to_fixed(double(src.w) / dst.w);
        t.matrix[1][1] = pixman_double_to_fixed(double(src.h) / dst.h);
        t.matrix[0][2] = pixman_int_to_fixed(src.x);
        t.matrix[1][2] = pixman_int_to_fixed(src.y);
        pixman_image_set_transform(pc.image, &t);
        pixman_image_set_filter(pc.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    SDL_Rect view = visibleRect();
    SDL_Rect drawn;
    if (SDL_IntersectRect(&dst, &view, &drawn)) {
        int sx = (scaled ? 0 : src.x) + drawn.x - dst.x, sy = (scaled ? 0 : src.y) + drawn.y - dst.y;
        pixman_image_composite32(plainCopy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, pc.image, mask, targetImage_, sx, sy, 0,
                                 0, drawn.x, drawn.y, drawn.w, drawn.h);
    }
    if (scaled) pixman_image_set_transform(pc.image, nullptr);
    if (mask) pixman_image_unref(mask);
    return true;
}

bool SdlCanvas::compositeFill(const SDL_FRect& r, Color4 color) {
    if (!targetImage_ || clear_.a != 255) return false;
    // The pixels SDL's software fill would cover: it truncates the rectangle.
    SDL_Rect whole{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)}, drawn;
    SDL_Rect view = visibleRect();
    if (!SDL_IntersectRect(&whole, &view, &drawn)) return true;
    SDL_RenderFlush(renderer_);
    auto premultiplied = [&color](uint8_t c) { return static_cast<uint16_t>((c * color.a + 127) / 255 * 257); };
    pixman_color_t fill{premultiplied(color.r), premultiplied(color.g), premultiplied(color.b),
                        static_cast<uint16_t>(color.a * 257)};
    pixman_rectangle16_t box{static_cast<int16_t>(drawn.x), static_cast<int16_t>(drawn.y),
                             static_cast<uint16_t>(drawn.w), static_cast<uint16_t>(drawn.h)};
    pixman_image_fill_rectangles(color.a == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, targetImage_, &fill, 1, &box);
    return true;
}

// [SECTION] Drawing a piece as a copy

bool SdlCanvas::copyPiece(const std::string& file, Picture& p, const Rect& source, bool rotated,
                          const Rect& quad, const Affine& world, Color4 tint, bool flipX, bool flipY) {
    // A turn of 90 degrees leaves a cosine of about 1e-8, not 0.
    float size = std::fabs(world.a) + std::fabs(world.b) + std::fabs(world.c) + std::fabs(world.d);
    auto none = [size](float v) { return std::fabs(v) <= kNoTurn * size; };
    bool straight = none(world.b) && none(world.c), quarter = none(world.a) && none(world.d);
    if (!straight && !quarter) return false;
    // Where the upright piece's top left, top right and bottom left land.
    float left = flipX ? quad.maxX() : quad.minX(), right = flipX ? quad.minX() : quad.maxX();
    float top = flipY ? quad.minY() : quad.maxY(), bottom = flipY ? quad.maxY() : quad.minY();
    SDL_FPoint o = outputPoint(world, left, top), ox = outputPoint(world, right, top),
               oy = outputPoint(world, left, bottom);
    int orientation = straight ? (ox.x < o.x ? kXReversed : 0) | (oy.y < o.y ? kYReversed : 0)
                               : kQuarter | (ox.y < o.y ? kXReversed : 0) | (oy.x < o.x ? kYReversed : 0);
    float farX = ox.x + oy.x - o.x, farY = ox.y + oy.y - o.y;
    // Far off the output (or not a number) it is left to the geometry, which clips in floating point.
    constexpr float kFar = 1 << 20;
    for (float c : {o.x, o.y, farX, farY})
        if (!(std::fabs(c) < kFar)) return false;
    Piece& pc = piece(file, p, source, rotated, orientation);
    if (!pc.drawable) return true;
    SDL_Rect dst;
    wholeEdges(std::min(o.x, farX), std::max(o.x, farX), pc.w, dst.x, dst.w);
    wholeEdges(std::min(o.y, farY), std::max(o.y, farY), pc.h, dst.y, dst.h);
    if (dst.w <= 0 || dst.h <= 0 || pc.cw == 0) return true;
    SDL_Rect src{pc.x, pc.y, pc.w, pc.h};
    if (dst.w == pc.w && dst.h == pc.h) {
        // At its own size: only where what it holds meets what is visible.
        SDL_Rect view = visibleRect();
        SDL_Rect content{dst.x + pc.cx - pc.x, dst.y + pc.cy - pc.y, pc.cw, pc.ch}, drawn;
        if (!SDL_IntersectRect(&content, &view, &drawn)) return true;
        src = SDL_Rect{pc.x + drawn.x - dst.x, pc.y + drawn.y - dst.y, drawn.w, drawn.h};
        dst = drawn;
    }
    bool plainCopy = pc.opaque && tint.a == 255;
    if (!plainCopy || !coversRows(dst.x, dst.x + dst.w, dst.y, dst.y + dst.h)) clearIfPending();
    if (composite(p, pc, src, dst, tint, plainCopy)) return true;
    SDL_Texture* texture = textureFor(p, pc);
    if (!texture) return true;
    SDL_SetTextureBlendMode(texture, plainCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    return true;
}

}  // namespace engine
