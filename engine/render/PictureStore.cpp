// PictureStore (see PictureStore.h for the decisions).
//
// Index: helpers / decoding / pictures / pieces / trimming and release.
#include "render/PictureStore.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <exception>
#include <filesystem>
#include <set>

#include "base/FaultLog.h"
#include "base/Log.h"
#include "core/FileUtils.h"
#include "render/Premultiplied.h"

namespace engine {
namespace {

// [SECTION] Helpers

// Threads besides the caller's that decode ahead: a race's first frame
// decoded in half the time with 3; 7 were no faster than none (they contend
// for the process's page faults).
constexpr size_t kDecodeHelpers = 3;
// Copies of their own beyond this are trimmed to the recently asked for.
constexpr size_t kPieceCopiesSoftLimit = 128;
// Frames a copy may go unasked before it can be trimmed.
constexpr uint64_t kCopyIdleFrames = 2;
// A piece's edge is clamped to this many pixels either way before rounding:
// far past any picture, and safe to add up in an int.
constexpr float kFarPixels = float(1 << 24);
constexpr int kOrientationBits = kQuarterTurn | kXReversed | kYReversed;

int wholePixels(float v) {
    if (!(v > -kFarPixels)) return v > 0 ? int(kFarPixels) : -int(kFarPixels);  // NaN goes low
    return static_cast<int>(std::lround(std::min(v, kFarPixels)));
}

// The whole pixels a piece's source names; `whole` when it names no pixels
// (then it is the whole picture).
PixelBox pieceBox(const Rect& source, int width, int height, bool& whole) {
    PixelBox r{wholePixels(source.origin.x), wholePixels(source.origin.y), wholePixels(source.size.width),
               wholePixels(source.size.height)};
    whole = r.w <= 0 || r.h <= 0;
    return whole ? PixelBox{0, 0, width, height} : r;
}

// Premultiplies in place; whether every pixel is opaque.
bool premultiplyAll(uint32_t* pixels, size_t count) {
    bool opaque = true;
    for (size_t i = 0; i < count; ++i) {
        if ((pixels[i] >> 24) == 255) continue;
        opaque = false;
        pixels[i] = premultiply(pixels[i]);
    }
    return opaque;
}

// Whether every pixel of a piece's own grid is opaque, and the box of
// those that are not fully clear.
void findContent(StoredPiece& piece) {
    bool opaque = true;
    int minX = piece.width, maxX = -1, minY = piece.height, maxY = -1;
    for (int y = 0; y < piece.height; ++y) {
        const uint32_t* row = piece.pixels + size_t(y) * piece.stride;
        for (int x = 0; x < piece.width; ++x) {
            const uint32_t alpha = row[x] >> 24;
            if (alpha != 255) opaque = false;
            if (alpha == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    piece.opaque = opaque;
    piece.content = maxX < minX ? PixelBox{} : PixelBox{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

uintmax_t fileBytes(const std::string& path) {
    std::error_code failed;
    const uintmax_t bytes = std::filesystem::file_size(path, failed);
    return failed ? 0 : bytes;
}

}  // namespace

// [SECTION] Decoding

struct PictureStore::Entry {
    StoredPicture picture;
    PixelStore pixels;
    bool looked = false;  // its file was looked for
};

struct PictureStore::PieceEntry {
    StoredPiece piece;
    PixelStore pixels;  // a copy's own
    bool made = false;  // false: its copy could not be made
    uint64_t lastUsed = 0;
};

// One file to decode and what came of it: premultiplied pixels, or why not.
struct PictureStore::Job {
    Entry* entry = nullptr;
    std::string file, path;
    uintmax_t bytes = 0;
    PixelStore pixels;
    int width = 0, height = 0;
    bool opaque = false;
    std::string error;
};

namespace {

// Decodes one job's file and premultiplies it. Safe on any thread: it
// touches only the job, and nothing it calls gets out as an exception.
template <class Job>
void decodeSafely(const PictureStore::Decoder& decoder, const PictureLimits& limits, Job& job) noexcept {
    try {
        DecodedPicture decoded = decoder(job.path, limits);
        const bool fits = decoded.width > 0 && decoded.height > 0 && decoded.width <= limits.maxSide &&
                          decoded.height <= limits.maxSide;
        if (decoded.pixels && fits) {
            job.opaque = premultiplyAll(decoded.pixels.get(), size_t(decoded.width) * decoded.height);
            job.pixels = std::move(decoded.pixels);
            job.width = decoded.width;
            job.height = decoded.height;
        } else {
            job.error = decoded.pixels ? "its size breaks the limits" : std::move(decoded.error);
        }
    } catch (const std::exception& e) {
        try {
            job.error = std::string("decoding failed: ") + e.what();
        } catch (...) {
            job.error.clear();
        }
    } catch (...) {
        job.error.clear();
    }
}

}  // namespace

PictureStore::PictureStore(PictureLimits limits, Decoder decoder)
    : limits_(limits), decoder_(std::move(decoder)),
      startThread_([](std::function<void()> work) { return std::thread(std::move(work)); }) {}

PictureStore::~PictureStore() = default;

void PictureStore::runJobs(std::vector<Job>& jobs) {
    std::atomic<size_t> next{0};
    auto work = [this, &jobs, &next] {
        for (size_t n = next++; n < jobs.size(); n = next++) decodeSafely(decoder_, limits_, jobs[n]);
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min({jobs.empty() ? 0 : jobs.size() - 1, cores - 1, kDecodeHelpers});
    std::vector<std::thread> threads;
    try {
        threads.reserve(helpers);
        for (size_t t = 0; t < helpers; ++t) {
            std::thread started = startThread_ ? startThread_(work) : std::thread();
            if (started.joinable()) threads.push_back(std::move(started));
        }
    } catch (...) {
        // A helper that cannot start leaves its share to this thread.
    }
    work();
    for (std::thread& t : threads) t.join();
}

void PictureStore::adopt(Entry& entry, Job& job) {
    StoredPicture& p = entry.picture;
    p.path = job.path;
    if (job.pixels) {
        entry.pixels = std::move(job.pixels);
        p.state = StoredPicture::State::Decoded;
        p.pixels = entry.pixels.get();
        p.width = job.width;
        p.height = job.height;
        p.opaque = job.opaque;
        return;
    }
    entry.pixels.reset();
    p = StoredPicture{StoredPicture::State::Refused, job.path};
    const std::string why = job.error.empty() ? "decoding failed" : escapeForLog(job.error);
    logLine("render: cannot read picture \"%s\" (%s); drawing a stand-in", quoteForLog(job.file).c_str(),
            why.c_str());
}

// [SECTION] Pictures

PictureStore::Entry& PictureStore::entryFor(const std::string& file) {
    std::unique_ptr<Entry>& slot = pictures_[file];
    if (!slot) slot = std::make_unique<Entry>();
    return *slot;
}

std::string PictureStore::locate(const std::string& file, Entry& entry) {
    entry.looked = true;
    std::string path = FileUtils::shared().find(file);
    if (path.empty()) {
        entry.pixels.reset();
        entry.picture = StoredPicture{};  // Missing: the frame cache said so
    }
    return path;
}

const StoredPicture& PictureStore::picture(const std::string& file) {
    Entry& entry = entryFor(file);
    if (entry.looked && entry.picture.state != StoredPicture::State::Released) return entry.picture;
    Job job;
    job.file = file;
    job.path = locate(file, entry);
    if (job.path.empty()) return entry.picture;
    decodeSafely(decoder_, limits_, job);
    adopt(entry, job);
    return entry.picture;
}

void PictureStore::decodeAhead(const std::vector<std::string>& files) {
    std::vector<Job> jobs;
    std::set<std::string> queued;
    for (const std::string& file : files) {
        Entry& entry = entryFor(file);
        if (entry.looked && entry.picture.state != StoredPicture::State::Released) continue;
        if (!queued.insert(file).second) continue;
        Job job;
        job.file = file;
        job.path = locate(file, entry);
        if (job.path.empty()) continue;
        job.entry = &entry;
        job.bytes = fileBytes(job.path);
        jobs.push_back(std::move(job));
    }
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.bytes > b.bytes; });
    runJobs(jobs);
    for (Job& job : jobs) adopt(*job.entry, job);
}

// [SECTION] Pieces

const StoredPiece* PictureStore::piece(const ImagePiece& image, int orientation) {
    const StoredPicture& pic = picture(image.file);
    if (pic.state != StoredPicture::State::Decoded) return nullptr;
    bool whole = false;
    const PixelBox r = pieceBox(image.source, pic.width, pic.height, whole);
    const bool rotated = image.rotated && !whole;
    orientation &= kOrientationBits;
    std::unique_ptr<PieceEntry>& slot = pieces_[PieceKey{image.file, r.x, r.y, r.w, r.h, rotated, orientation}];
    if (!slot) {
        slot = std::make_unique<PieceEntry>();
        makePiece(pic, r, rotated, orientation, *slot);
        if (slot->piece.copy) ++copies_;
    }
    slot->lastUsed = frame_;
    return slot->made ? &slot->piece : nullptr;
}

void PictureStore::makePiece(const StoredPicture& pic, const PixelBox& r, bool rotated, int orientation,
                             PieceEntry& out) const {
    // The pixels it covers in the picture: a piece stored turned lies h x w there.
    const int storedW = rotated ? r.h : r.w, storedH = rotated ? r.w : r.h;
    const bool inside = r.x >= 0 && r.y >= 0 && r.x + storedW <= pic.width && r.y + storedH <= pic.height;
    StoredPiece& pc = out.piece;
    if (!rotated && orientation == kUpright && inside) {
        pc.pixels = pic.pixels + size_t(r.y) * pic.width + r.x;
        pc.stride = pic.width;
        pc.width = r.w;
        pc.height = r.h;
        if (pic.opaque) {
            pc.opaque = true;
            pc.content = PixelBox{0, 0, r.w, r.h};
        } else {
            findContent(pc);
        }
        out.made = true;
        return;
    }
    const bool quarter = orientation & kQuarterTurn;
    const int copyW = quarter ? r.h : r.w, copyH = quarter ? r.w : r.h;
    if (copyW > limits_.maxSide || copyH > limits_.maxSide) return;
    out.pixels = allocatePixels(size_t(copyW) * copyH);
    if (!out.pixels) return;
    for (int cy = 0; cy < copyH; ++cy) {
        uint32_t* row = out.pixels.get() + size_t(cy) * copyW;
        for (int cx = 0; cx < copyW; ++cx) {
            // The upright piece's pixel (u, v) shown here...
            int u = quarter ? cy : cx, v = quarter ? cx : cy;
            if (orientation & kXReversed) u = r.w - 1 - u;
            if (orientation & kYReversed) v = r.h - 1 - v;
            // ...is stored there; one stored turned a quarter clockwise has
            // its upright top left at its stored top right.
            const int sx = rotated ? r.x + r.h - 1 - v : r.x + u, sy = rotated ? r.y + u : r.y + v;
            const bool in = sx >= 0 && sy >= 0 && sx < pic.width && sy < pic.height;
            row[cx] = in ? pic.pixels[size_t(sy) * pic.width + sx] : 0;
        }
    }
    pc.pixels = out.pixels.get();
    pc.stride = copyW;
    pc.width = copyW;
    pc.height = copyH;
    pc.copy = true;
    findContent(pc);
    out.made = true;
}

// [SECTION] Trimming and release

void PictureStore::beginFrame() {
    ++frame_;
    trimCopies();
}

void PictureStore::trimCopies() {
    if (copies_ <= kPieceCopiesSoftLimit) return;
    for (auto it = pieces_.begin(); it != pieces_.end();) {
        if (it->second->piece.copy && it->second->lastUsed + kCopyIdleFrames < frame_) {
            --copies_;
            it = pieces_.erase(it);
        } else {
            ++it;
        }
    }
}

void PictureStore::dropPieces(const std::string& file) {
    auto it = pieces_.lower_bound(PieceKey{file, INT_MIN, INT_MIN, INT_MIN, INT_MIN, false, INT_MIN});
    while (it != pieces_.end() && std::get<0>(it->first) == file) {
        if (it->second->piece.copy) --copies_;
        it = pieces_.erase(it);
    }
}

void PictureStore::release(const std::string& file) {
    auto it = pictures_.find(file);
    if (it == pictures_.end() || it->second->picture.state != StoredPicture::State::Decoded) return;
    dropPieces(file);
    Entry& entry = *it->second;
    entry.pixels.reset();
    entry.picture.pixels = nullptr;
    entry.picture.opaque = false;
    entry.picture.state = StoredPicture::State::Released;
}

void PictureStore::clear() {
    pieces_.clear();
    copies_ = 0;
    pictures_.clear();
}

}  // namespace engine
