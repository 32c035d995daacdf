// make_standin_maps: writes the runner's stand-in chunk maps (".tmx", CSV
// layer data) from the templates in assets/standin/maps.
//
// Usage: make_standin_maps MAPS_DIR OUT_DIR
//   MAPS_DIR holds tileset.txt (the tiles and their properties),
//   templates.txt (15 x 25 cell grids) and chunks.txt (which template each
//   chunk file takes); each file's header describes its format.
// Decisions:
// - Every tile is its own picture (a tileset of single pictures), so each
//   stand-in tile can have a look of its own in the picture manifest.
// - A fill cell takes the fill tile of its depth below the nearest ground top
//   above it (the tileset gives fill no properties: a hole is deep).
// - Enemy places are plain objects with the map file's own "x" and "y" (top
//   left origin); the loader turns them to lower-left points.
// - Any fault in the input is reported with its file and line and the
//   program exits 1 (the build stops) without writing a partial map set.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Grid size in cells and the side of a square tile, so a map measures 800 x 480. readTemplates
// holds each grid to this size, which is what lets cellsOf index rows and columns without checks.
constexpr int kColumns = 25, kRows = 15, kTile = 32;

// One picture of the tileset. The id is also its index in the vector readTileset returns;
// properties keep the order of the input line.
struct Tile {
    int id = 0;
    std::string picture;
    std::vector<std::pair<std::string, std::string>> properties;
};

// The layers listed here are those the map gets, in this order, unless the template has a "layers"
// line of its own. rows runs from the top of the map down.
struct Template {
    std::vector<std::string> layers{"root", "hinder", "jewel"};
    std::vector<std::string> rows;
};

// One line of chunks.txt: the pattern yields count file names, numbered from 1, and the templates
// are dealt out to them in turn.
struct ChunkList {
    std::string pattern;
    int count = 0;
    std::vector<std::string> templates;
};

// Set by fault and tested once in main, after all three inputs are read. The readers carry on past
// a fault, so one run can report several.
bool failed = false;

void fault(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "make_standin_maps: %s: %s\n", where.c_str(), what.c_str());
    failed = true;
}

// An unreadable file is recorded as a fault and yields no lines, so callers need no check of their
// own.
std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file);
    if (!in) fault(file.string(), "cannot be read");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// '#' is not a grid cell letter, so no valid grid row can be mistaken for a comment.
bool skippable(const std::string& line) { return line.empty() || line[0] == '#'; }

std::vector<Tile> readTileset(const fs::path& file) {
    std::vector<Tile> tiles;
    std::vector<std::string> lines = readLines(file);
    for (size_t n = 0; n < lines.size(); ++n) {
        if (skippable(lines[n])) continue;
        std::istringstream words(lines[n]);
        std::string keyword;
        Tile t;
        words >> keyword >> t.id >> t.picture;
        std::string where = file.string() + " line " + std::to_string(n + 1);
        // The stream has to be tested here, before the property loop below runs it to its end and
        // leaves it failed. Comparing the id with the tiles read so far rules out gaps and
        // repeats; after a rejected line the following ids no longer match and are reported too.
        if (keyword != "tile" || words.fail() || t.picture.empty() ||
            t.id != static_cast<int>(tiles.size())) {
            fault(where, "expected \"tile ID PICTURE [KEY=VALUE...]\" with ids counting from 0");
            continue;
        }
        for (std::string kv; words >> kv;) {
            size_t eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) {
                fault(where, "a property is KEY=VALUE: " + kv);
                continue;
            }
            // The split is at the first '=', so a=b=c gives key a and value b=c. An empty value is
            // accepted, an empty key is not, and blanks cannot occur in either.
            t.properties.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        }
        tiles.push_back(t);
    }
    return tiles;
}

std::map<std::string, Template> readTemplates(const fs::path& file) {
    std::map<std::string, Template> templates;
    std::vector<std::string> lines = readLines(file);
    // Points into the map. Inserting into a std::map does not move its elements, so the pointer
    // stays good as templates are added.
    Template* current = nullptr;
    std::string currentName;
    // Checks the template just ended; called at each new header and once more after the loop for
    // the last one. n is the 0-based index of the line that follows, which equals the 1-based
    // number of the template's last line.
    auto finish = [&](size_t n) {
        if (current && current->rows.size() != kRows)
            fault(file.string() + " line " + std::to_string(n), "template " + currentName + " has " +
                                                                      std::to_string(current->rows.size()) +
                                                                      " rows, not 15");
    };
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        std::string where = file.string() + " line " + std::to_string(n + 1);
        if (skippable(line)) continue;
        if (line.rfind("template ", 0) == 0) {
            finish(n);
            currentName = line.substr(9);
            // A repeated name reaches the same entry, so its rows are added to the first 15 and
            // the row count check reports 30.
            current = &templates[currentName];
            continue;
        }
        if (!current) {
            fault(where, "a grid row before any \"template NAME\"");
            continue;
        }
        if (line.rfind("layers ", 0) == 0) {
            std::istringstream words(line.substr(7));
            // Clearing the defaults first makes the line the full list of layers, not an addition.
            // Tiles meant for a layer left out are dropped in cellsOf.
            current->layers.clear();
            for (std::string w; words >> w;) current->layers.push_back(w);
            continue;
        }
        // Runs after the header and "layers" tests, so whatever else is on a line must be a grid
        // row. A rejected row is not stored, and its template is then also reported as short.
        if (line.size() != kColumns || line.find_first_not_of(".GFLRS123Brse") != std::string::npos) {
            fault(where, "a grid row is 25 cells of . G F L R S 1 2 3 B r s e");
            continue;
        }
        current->rows.push_back(line);
    }
    finish(lines.size());
    return templates;
}

std::vector<ChunkList> readChunkLists(const fs::path& file, const std::map<std::string, Template>& templates) {
    std::vector<ChunkList> lists;
    std::vector<std::string> lines = readLines(file);
    for (size_t n = 0; n < lines.size(); ++n) {
        if (skippable(lines[n])) continue;
        std::string where = file.string() + " line " + std::to_string(n + 1);
        std::istringstream words(lines[n]);
        std::string keyword;
        ChunkList list;
        words >> keyword >> list.pattern >> list.count;
        for (std::string t; words >> t;) {
            // The unknown name is still added, so the test below does not report the same line
            // again for having no templates. It is never looked up, because main stops on the
            // fault.
            if (!templates.count(t)) fault(where, "no template named " + t);
            list.templates.push_back(t);
        }
        // A count that is not a number reads as 0 and is caught here. Without %d, every chunk of
        // the list would get the same file name.
        if (keyword != "list" || list.count <= 0 || list.templates.empty() ||
            list.pattern.find("%d") == std::string::npos) {
            fault(where, "expected \"list PATTERN COUNT TEMPLATE...\"");
            continue;
        }
        lists.push_back(list);
    }
    return lists;
}

// ---- Writing a map ---------------------------------------------------------------

// Tile ids of the tileset (0-based), by what the grid names.
enum TileId { kGround = 0, kFill1 = 1, kLedge = 5, kRock = 6, kSpikes = 7, kJewel1 = 8, kGrass = 11 };
// Fill tiles take ids 1 to 4, between kGround and kLedge. A larger depth would run into the
// ledge's id, so both constants have to change together with the tileset.
constexpr int kFillDepths = 4;

struct Cells {
    std::map<std::string, std::vector<int>> layers;  // map ids (0 = empty), row-major
    std::vector<std::pair<int, int>> enemies;        // map-file x, y
};

// Turns the letters of a grid into tile numbers per layer and a list of enemy points. Needs a full
// grid of 15 rows of 25 cells, as checked by readTemplates.
Cells cellsOf(const Template& t) {
    Cells c;
    for (const std::string& name : t.layers) c.layers[name].assign(kColumns * kRows, 0);
    // Writes one cell, or does nothing when the template lacks the layer. The stored number is the
    // tile id plus 1, matching firstgid="1" in mapText and leaving 0 for empty: ground, tile 0, is
    // stored as 1.
    auto put = [&](const char* layer, int row, int column, int tileId) {
        auto it = c.layers.find(layer);
        if (it != c.layers.end()) it->second[row * kColumns + column] = tileId + 1;
    };
    // Goes down one column at a time, because the depth of a fill cell is counted from the last
    // ground top above it in the same column.
    for (int column = 0; column < kColumns; ++column) {
        int groundRow = -1;
        for (int row = 0; row < kRows; ++row) {
            char k = t.rows[row][column];
            // The small letters r, s and e stand on ground of their own: the cell gets a ground
            // tile as well as its rock, spikes or enemy. Capital R and S place the obstacle alone.
            bool groundTop = k == 'G' || k == 'r' || k == 's' || k == 'e';
            if (groundTop) {
                groundRow = row;
                put("root", row, column, kGround);
            }
            if (k == 'F') {
                // With ground in row 8, fill in row 9 has depth 1 and takes tile 1, while row 14
                // has depth 6, is capped at 4 and takes tile 4. Fill with no ground above it
                // counts as depth 1. Empty cells in between do not reset the count.
                int depth = groundRow < 0 ? 1 : row - groundRow;
                if (depth > kFillDepths) depth = kFillDepths;
                put("root", row, column, kFill1 + depth - 1);
            }
            if (k == 'L') put("hinder", row, column, kLedge);
            if (k == 'R' || k == 'r') put("hinder", row, column, kRock);
            if (k == 'S' || k == 's') put("hinder", row, column, kSpikes);
            if (k == 'B') put("hinder", row, column, kGrass);
            // '1', '2' and '3' become tiles 8, 9 and 10, just short of kGrass at 11.
            if (k >= '1' && k <= '3') put("jewel", row, column, kJewel1 + (k - '1'));
            // The cell's lower-left corner, in the file's top-left origin.
            if (k == 'e') c.enemies.emplace_back(column * kTile, (row + 1) * kTile);
        }
    }
    return c;
}

// Makes text fit for a double-quoted XML attribute. Working one character at a time keeps the '&'
// of a replacement from being escaped again.
std::string escape(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '&') out += "&amp;";
        else if (ch == '<') out += "&lt;";
        else if (ch == '"') out += "&quot;";
        else out += ch;
    }
    return out;
}

std::string mapText(const Template& t, const std::vector<Tile>& tiles) {
    Cells cells = cellsOf(t);
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.0\" orientation=\"orthogonal\" width=\"" << kColumns << "\" height=\"" << kRows
      << "\" tilewidth=\"" << kTile << "\" tileheight=\"" << kTile << "\">\n"
      << " <tileset firstgid=\"1\" name=\"runner\" tilewidth=\"" << kTile << "\" tileheight=\"" << kTile
      << "\" tilecount=\"" << tiles.size() << "\" columns=\"0\">\n";
    for (const Tile& tile : tiles) {
        x << "  <tile id=\"" << tile.id << "\">\n";
        if (!tile.properties.empty()) {
            x << "   <properties>\n";
            for (const auto& [key, value] : tile.properties)
                x << "    <property name=\"" << escape(key) << "\" value=\"" << escape(value) << "\"/>\n";
            x << "   </properties>\n";
        }
        x << "   <image width=\"" << kTile << "\" height=\"" << kTile << "\" source=\"" << escape(tile.picture)
          << "\"/>\n  </tile>\n";
    }
    x << " </tileset>\n";
    // Follows the template's own list, since the map in Cells is sorted by name and would lose the
    // order of the layers.
    for (const std::string& name : t.layers) {
        const std::vector<int>& ids = cells.layers[name];
        x << " <layer name=\"" << escape(name) << "\" width=\"" << kColumns << "\" height=\"" << kRows
          << "\">\n  <data encoding=\"csv\">\n";
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                x << ids[row * kColumns + column];
                // A comma follows each cell but the very last, also at the ends of rows: 374
                // commas for 375 cells, so no empty value trails the data.
                if (row != kRows - 1 || column != kColumns - 1) x << ',';
            }
            x << '\n';
        }
        x << "  </data>\n </layer>\n";
    }
    x << " <objectgroup name=\"enemy\">\n";
    // Object ids start at 1 in each map and follow the scan in cellsOf, left to right by column
    // and then downwards.
    int id = 1;
    for (const auto& [ex, ey] : cells.enemies)
        x << "  <object id=\"" << id++ << "\" x=\"" << ex << "\" y=\"" << ey << "\" width=\"0\" height=\"0\"/>\n";
    x << " </objectgroup>\n</map>\n";
    return x.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_standin_maps MAPS_DIR OUT_DIR\n");
        return 2;
    }
    fs::path in = argv[1], out = argv[2];
    std::vector<Tile> tiles = readTileset(in / "tileset.txt");
    std::map<std::string, Template> templates = readTemplates(in / "templates.txt");
    std::vector<ChunkList> lists = readChunkLists(in / "chunks.txt", templates);
    // Past this point rows are indexed unchecked and templates.at throws on an unknown name, so
    // faulty input has to end the run here, before the output directory is touched.
    if (failed) return 1;

    // All texts are built in memory before the first file is opened. When two lists produce the
    // same name, the later one replaces the earlier.
    std::map<std::string, std::string> maps;
    for (const ChunkList& list : lists) {
        for (int i = 1; i <= list.count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, list.pattern.c_str(), i);
            // Chunks count from 1 and the vector from 0. With templates A and B and a count of 5,
            // the files take A, B, A, B, A.
            const std::string& t = list.templates[static_cast<size_t>(i - 1) % list.templates.size()];
            maps[name] = mapText(templates.at(t), tiles);
        }
    }
    std::error_code ec;
    // The error code is not looked at: if the directory cannot be made, opening the first map
    // fails and is reported below.
    fs::create_directories(out, ec);
    for (const auto& [name, text] : maps) {
        std::ofstream file(out / name, std::ios::binary);
        file << text;
        if (!file) {
            std::fprintf(stderr, "make_standin_maps: %s: cannot be written\n", (out / name).string().c_str());
            return 1;
        }
    }
    // Written last, so a run that stopped at a map it could not write does not renew the stamp.
    std::ofstream(out / "maps.stamp") << maps.size() << " maps\n";
    return 0;
}
