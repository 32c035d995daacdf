// GallerySupport: what every gallery file shares. A gallery file adds its
// moments as tests of a fixture derived from GalleryFixture; each `shoot`
// writes the running screen as a numbered PNG into the gallery directory and
// holds what that one drawing drew to the layout check (LayoutCheck.h), with
// the stand-in generator's word table.
//
// Owns: the program's options and its main():
//   --out DIR          where the pictures go (default "gallery")
//   --layout-report    print every layout finding of every moment; never fail on them
//   --layout           fail on every layout finding (ctest gallery_layout)
// Without a layout option the check runs and its findings are counted in
// one closing line, so the pictures alone never fail on them.
// Depends on: EngineFixture, Screenshot, RecordingCanvas, LayoutCheck,
// core/Director, the game's classes the intended covers name, the stand-in
// directory (BOATRACE_STANDIN_DIR).
// Decisions: what a screen covers on purpose (a dimmer, a board sliding in)
// is one table, kIntendedCovers in GallerySupport.cpp, each naming its
// covering node (by what it is, or by its picture), never a colour, and
// saying why.
#pragma once
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LayoutCheck.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace gallery {

// The layout findings of a drawn frame at `moment`, less the intended covers.
std::vector<LayoutFinding> layoutFindings(const DrawnFrame& frame, const std::string& moment);
// Writes the running screen as MOMENT.png and checks its layout (see above).
void shoot(const std::string& moment);
// The running scene's first child: a screen's own layer.
engine::Node* runningLayer();
// Whether a finding is one the table of intended covers explains.
bool intended(const LayoutFinding& finding);
// The stand-in generator's word table, read once a process.
const WordTable& standInWords();

}  // namespace gallery

// A clean engine for a gallery moment; asserts at the end that no asset was
// missing on the way.
class GalleryFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs `scene` and `frames` frames of it.
    void open(engine::Scene* scene, int frames);
    void shoot(const std::string& moment) { gallery::shoot(moment); }
};
