// Loading one runner-sized tiled map (25 x 15 cells of 32, three tile layers
// half full, an object group) from memory, per layer encoding: the loader's
// share of placing a chunk, whose goal is at most 1 ms in all.
//
// BM_StoreWrite: one changed value written at a frame's end (crash-safe
// replace with its two fsyncs) into a temporary directory.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/Log.h"
#include "Base64Encode.h"
#include "base/Ref.h"
#include "assets/TiledMap.h"
#include "core/KeyValueStore.h"

namespace {

// chunkMap writes the same size into its XML as the literals 25 and 15, so a change here has to be
// made there too.
constexpr int kColumns = 25, kRows = 15;

// Builds the layer's cells as csv text and as raw bytes in one loop, then wraps the form that
// encoding picks: 0 csv, 1 base64, any other value zlib plus base64. Cells alternate between empty
// and filled, and layer shifts the pattern by one: cell 3 holds id 4 in layer 0 and 0 in layer 1.
std::string layerData(int encoding, int layer) {
    std::string csv, bytes;
    for (int i = 0; i < kColumns * kRows; ++i) {
        uint32_t id = (i + layer) % 2 ? uint32_t(1 + (i % 8)) : 0;
        csv += std::to_string(id) + (i + 1 < kColumns * kRows ? "," : "");
        // Each id takes four bytes, lowest first, so the 375 cells make 1500 bytes.
        for (int b = 0; b < 4; ++b) bytes.push_back(char((id >> (8 * b)) & 0xff));
    }
    if (encoding == 0) return "<data encoding=\"csv\">" + csv + "</data>";
    if (encoding == 1) return "<data encoding=\"base64\">" + base64(bytes) + "</data>";
    // size goes in as the room available, the worst case for this input, and compress sets it to
    // the length really written; the resize below cuts off the unused tail.
    uLongf size = compressBound(uLong(bytes.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
             uLong(bytes.size()));
    packed.resize(size);
    return "<data encoding=\"base64\" compression=\"zlib\">" + base64(packed) + "</data>";
}

// All three layers share one encoding. The tileset covers ids 1 to 8, just the range layerData
// produces.
std::string chunkMap(int encoding) {
    std::string text =
        "<map orientation=\"orthogonal\" width=\"25\" height=\"15\" tilewidth=\"32\" tileheight=\"32\">"
        "<tileset firstgid=\"1\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"8\" columns=\"4\">"
        "<image source=\"tiles.png\" width=\"128\" height=\"64\"/>"
        "<tile id=\"0\"><properties><property name=\"rootY\" value=\"0\"/><property name=\"rootX\" value=\"-1\"/></properties></tile>"
        "<tile id=\"4\"><properties><property name=\"jewelType\" value=\"2\"/></properties></tile></tileset>";
    const char* names[] = {"root", "hinder", "jewel"};
    for (int l = 0; l < 3; ++l)
        text += std::string("<layer name=\"") + names[l] + "\" width=\"25\" height=\"15\">" + layerData(encoding, l) + "</layer>";
    text += "<objectgroup name=\"enemy\">";
    for (int i = 0; i < 4; ++i)
        text += "<object x=\"" + std::to_string(100 * i) + "\" y=\"200\"><properties><property name=\"x\" value=\"" +
                std::to_string(100 * i) + "\"/><property name=\"y\" value=\"280\"/></properties></object>";
    return text + "</objectgroup></map>";
}

void BM_LoadChunkMap(benchmark::State& state) {
    engine::setLogEcho(false);
    const std::string text = chunkMap(int(state.range(0)));
    for (auto _ : state) {
        engine::RefPtr<engine::TiledMap> map(engine::TiledMap::createFromText(text, "bench.tmx"));
        benchmark::DoNotOptimize(map.get());
        state.PauseTiming();
        // Draining each round keeps autoreleased objects from piling up, and the pause keeps that
        // out of the result. map is still in scope here, so its own release falls into the timed
        // part.
        engine::AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 0 ? "csv" : state.range(0) == 1 ? "base64" : "base64+zlib");
}
BENCHMARK(BM_LoadChunkMap)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_StoreWrite(benchmark::State& state) {
    engine::setLogEcho(false);
    // The process id in the name keeps two runs at the same time out of each other's directory.
    std::string dir = (std::filesystem::temp_directory_path() / ("store-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    store.open(dir);
    for (int k = 0; k < 40; ++k) store.setInt("key" + std::to_string(k), k);
    int i = 0;
    for (auto _ : state) {
        // The counter gives a new value each round, so every endFrame has a change to write.
        store.setInt("moneyCount", ++i);
        store.endFrame();
    }
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
