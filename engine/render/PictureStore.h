// PictureStore: every picture the drawing reads, decoded once, and what each
// piece of it holds. The one place that reads picture files.
//
// For: the headless canvas (which composites the pieces' pixels), the window
// canvas (which makes textures of the pictures' pixels) and the layout check
// (which reads what a piece puts where). It has no renderer in it.
// Owns: each picture's premultiplied pixels, the pieces found in them (views
// into the picture), the copies of pieces shown mirrored or turned, and the
// decode threads while they run.
// Depends on: render/PictureFile (decoding with limits), render/PixelMemory,
// core/FileUtils (asset paths), base/FaultLog (quoting), base/Log.
// Decisions:
// - Pixels are premultiplied ARGB8888 (0xAARRGGBB in a native uint32), rows
//   from the top: what pixman composites without a conversion. They are
//   premultiplied in place on the thread that decoded them, which also finds
//   whether all are opaque, and kept once; a piece drawn upright is a view
//   into its picture, never a copy. The one exception is a piece reaching
//   past its picture's edge: a copy, clear outside the picture.
// - A piece's rectangle is rounded to whole pixels; one with no width or
//   height names the whole picture (then the atlas turn is ignored). A piece
//   stored turned a quarter clockwise in its atlas has its upright top-left
//   pixel at the stored rectangle's top right, and covers h x w pixels there.
// - A file is told by its signature, not its name. A file that is not there
//   is Missing (the frame cache has said so); one that does not decode, or
//   breaks a limit, is Refused and logged once with its reason. Both are
//   drawn as the missing-picture stand-in.
// - The refusal is logged as: render: cannot read picture "FILE" (REASON);
//   drawing a stand-in, FILE being the asset name asked for, quoted as
//   base/FaultLog quotes file text (the path stays in the StoredPicture).
// - decodeAhead shares files out to a few threads (3 helpers and the
//   caller), the biggest file first so that none is left with a big one at
//   the end. A thread that cannot start leaves its share to the caller; a
//   decode that throws refuses that picture. Nothing a picture does ends
//   the process.
// - A copy of a piece in the orientation it is shown in is made once (no
//   side past limits.maxSide); when there are more than 128, those not
//   asked for in the last two frames are freed at beginFrame.
// - A released picture keeps its size; picture() or piece() of it decodes
//   it again.
// - Used from one thread (the drawing one); only decodeAhead's helpers run
//   beside it, and they touch nothing but their own files.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "render/PictureFile.h"
#include "render/PixelMemory.h"
#include "scene/Canvas.h"

namespace engine {

// How a piece shows on the output, as bits: its upright x axis runs down or
// up the output instead of across (a quarter turn), and either axis runs
// backwards (a mirror). 0 is upright.
enum Orientation : int { kUpright = 0, kQuarterTurn = 1, kXReversed = 2, kYReversed = 4 };

// A box of pixels (x right, y down); empty when w or h is 0.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

struct StoredPicture {
    enum class State { Missing, Refused, Decoded, Released };
    State state = State::Missing;
    std::string path;  // where it was found ("" when Missing)
    int width = 0, height = 0;
    const uint32_t* pixels = nullptr;  // premultiplied, width per row; nullptr unless Decoded
    bool opaque = false;               // every pixel at full alpha
};

// A piece as it is shown.
struct StoredPiece {
    const uint32_t* pixels = nullptr;  // its top-left pixel, premultiplied
    int stride = 0;                    // pixels from one row to the next
    int width = 0, height = 0;         // as shown: a quarter turn swaps them
    bool opaque = false;               // every pixel at full alpha (a piece reaching past its picture is not)
    PixelBox content;                  // its pixels that are not fully clear, in its own pixels; empty: none
    bool copy = false;                 // its own pixels (shown mirrored or turned, or stored turned)
    // What a canvas keeps for this piece (its rasteriser's image of it);
    // freed with the piece.
    mutable std::shared_ptr<void> attachment;
};

class PictureStore {
public:
    using Decoder = std::function<DecodedPicture(const std::string& path, const PictureLimits& limits)>;
    // How decodeAhead starts a helper thread; it may throw (std::system_error,
    // as std::thread does when the system has none to give).
    using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

    explicit PictureStore(PictureLimits limits = {}, Decoder decoder = readPictureFile);
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // The picture of an asset file name, decoded on first use.
    const StoredPicture& picture(const std::string& file);
    // The piece an ImagePiece names (its source rectangle, empty for the
    // whole picture; its turn in the atlas) as shown in `orientation`;
    // nullptr when its picture is not Decoded or its copy cannot be made.
    const StoredPiece* piece(const ImagePiece& image, int orientation = kUpright);
    // Decodes the files of these names not decoded yet, several at once.
    void decodeAhead(const std::vector<std::string>& files);
    // Frees a decoded picture's pixels and pieces (a texture holds them
    // now); a later picture() decodes the file again.
    void release(const std::string& file);
    // Once a frame, before drawing: trims the copies (see above).
    void beginFrame();
    // Forgets everything (the search path changed).
    void clear();

    size_t pieceCopies() const { return copies_; }
    const PictureLimits& limits() const { return limits_; }
    // Replaces how helper threads start (a host without threads, a test).
    void setThreadStarter(ThreadStarter start) { startThread_ = std::move(start); }

private:
    struct Entry;
    // file, piece rectangle (x, y, w, h), stored turned, orientation
    using PieceKey = std::tuple<std::string, int, int, int, int, bool, int>;
    struct PieceEntry;
    struct Job;

    Entry& entryFor(const std::string& file);
    // The path of a file still to decode, or "" (then it is Missing).
    std::string locate(const std::string& file, Entry& entry);
    void runJobs(std::vector<Job>& jobs);
    void adopt(Entry& entry, Job& job);
    void makePiece(const StoredPicture& picture, const PixelBox& rect, bool rotated, int orientation,
                   PieceEntry& out) const;
    void dropPieces(const std::string& file);
    void trimCopies();

    PictureLimits limits_;
    Decoder decoder_;
    ThreadStarter startThread_;
    std::map<std::string, std::unique_ptr<Entry>> pictures_;
    std::map<PieceKey, std::unique_ptr<PieceEntry>> pieces_;
    size_t copies_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace engine
