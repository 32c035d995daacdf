// picture_diff: compares two folders of pictures (a gallery before and
// after a change) and lists, per picture, the pixels that differ and by how
// much, with the box around the bigger differences; `--marks DIR` also
// writes each differing picture with those pixels marked in magenta.
//
//   picture_diff BEFORE_DIR AFTER_DIR [--marks DIR]
//
// Exit status 0 when every picture is there in both and the same size, 1
// otherwise (differences alone do not fail: they are for people to look at).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "render/PictureFile.h"

namespace {

// A difference this many levels or fewer, on every channel, is rounding.
constexpr int kRounding = 2;
constexpr int kBands[] = {2, 8, 32, 255};  // upper ends of the bands listed

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    bool empty() const { return x1 < x0; }
};

int channelDifference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {24, 16, 8, 0})
        most = std::max(most, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return most;
}

void writeMarks(const engine::DecodedPicture& after, const std::vector<int>& diff, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, after.width, after.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (size_t i = 0; i < diff.size(); ++i) px[i] = diff[i] > kRounding ? 0xFFFF00FFu : after.pixels[i] | 0xFF000000u;
    if (IMG_SavePNG(s, path.c_str()) != 0) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    SDL_FreeSurface(s);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BEFORE_DIR AFTER_DIR [--marks DIR]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    std::string marks = argc >= 5 && std::string(argv[3]) == "--marks" ? argv[4] : "";
    if (!marks.empty()) fs::create_directories(marks);
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(argv[1]))
        if (e.path().extension() == ".png") names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    bool whole = true;
    for (const fs::path& name : names) {
        engine::DecodedPicture before = engine::readPictureFile((fs::path(argv[1]) / name).string(), {});
        engine::DecodedPicture after = engine::readPictureFile((fs::path(argv[2]) / name).string(), {});
        if (!before.pixels || !after.pixels || before.width != after.width || before.height != after.height) {
            std::printf("%-40s MISSING or another size\n", name.c_str());
            whole = false;
            continue;
        }
        std::vector<int> diff(static_cast<size_t>(after.width) * after.height);
        int bands[4] = {}, most = 0;
        Box big;
        for (int y = 0; y < after.height; ++y)
            for (int x = 0; x < after.width; ++x) {
                size_t i = static_cast<size_t>(y) * after.width + x;
                int d = diff[i] = channelDifference(before.pixels[i], after.pixels[i]);
                if (d == 0) continue;
                most = std::max(most, d);
                for (int b = 0; b < 4; ++b)
                    if (d <= kBands[b]) {
                        ++bands[b];
                        break;
                    }
                if (d > kRounding) big.add(x, y);
            }
        if (most == 0) {
            std::printf("%-40s same\n", name.c_str());
            continue;
        }
        std::printf("%-40s differ: %d (1-2) %d (3-8) %d (9-32) %d (33+), most %d", name.c_str(), bands[0], bands[1],
                    bands[2], bands[3], most);
        if (!big.empty()) std::printf(", beyond rounding in x %d-%d y %d-%d", big.x0, big.x1, big.y0, big.y1);
        std::printf("\n");
        if (!marks.empty() && !big.empty()) writeMarks(after, diff, (fs::path(marks) / name).string());
    }
    return whole ? 0 : 1;
}
