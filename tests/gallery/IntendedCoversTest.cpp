// The gallery's intended covers name their covering nodes, never a colour:
// the race pause's dimmer lets the words it dims pass, while a fill of the
// very same colour that anything else lays over a word is still a finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GallerySupport.h"
#include "RecordingCanvas.h"
#include "Screenshot.h"
#include "core/Director.h"
#include "race/PauseLayer.h"
#include "scene/LabelTTF.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace {

using engine::Vec2;

class IntendedCovers : public GalleryFixture {
protected:
    engine::LabelTTF* label(const std::string& text, Vec2 at, int z) {
        engine::LabelTTF* l = engine::LabelTTF::create(text, "", 24);
        l->setPosition(at);
        scene->addChild(l, z);
        return l;
    }
    // The check's findings of the running screen, drawn once, and those the
    // gallery keeps (less the intended covers).
    void check() {
        RecordingCanvas recording;
        FrameWatcher watcher{recording, {}, {}};
        captureScreen(kScreenshotClear, &watcher);
        const DrawnFrame frame{recording.calls, watcher.designToOutput, watcher.clear,
                               engine::Director::shared().getWinSize()};
        all = checkLayout(frame, gallery::standInWords(), "moment");
        kept = gallery::layoutFindings(frame, "moment");
    }
    static const LayoutFinding* coverOf(const std::vector<LayoutFinding>& findings, const std::string& word) {
        auto it = std::find_if(findings.begin(), findings.end(), [&](const LayoutFinding& f) {
            return f.kind == LayoutFinding::Kind::Covered && f.word == word;
        });
        return it == findings.end() ? nullptr : &*it;
    }

    engine::Scene* scene = nullptr;
    std::vector<LayoutFinding> all, kept;
};

TEST_F(IntendedCovers, ThePausesDimmerIsExemptAndAnotherFillOfItsColourIsNot) {
    scene = runEmptyScene();
    label("Score", Vec2(100, 900), 0);  // the race's, under the pause
    PauseLayer* pause = PauseLayer::create();
    ASSERT_NE(pause, nullptr);
    scene->addChild(pause, 1);
    label("Coins", Vec2(100, 60), 2);  // over the pause, under a fill of the dimmer's colour
    const engine::Color3 c = pause->dim->getColor();
    engine::LayerColor* lookAlike =
        engine::LayerColor::create(engine::Color4{c.r, c.g, c.b, pause->dim->getOpacity()}, 200, 100);
    lookAlike->setPosition(Vec2(0, 10));
    scene->addChild(lookAlike, 3);
    tick();
    check();

    const LayoutFinding* dimmed = coverOf(all, "\"Score\"");
    ASSERT_NE(dimmed, nullptr) << "the dimmer covers the race's word";
    EXPECT_EQ(dimmed->otherNode, pause->dim);
    EXPECT_TRUE(gallery::intended(*dimmed));
    EXPECT_EQ(coverOf(kept, "\"Score\""), nullptr);

    const LayoutFinding* hidden = coverOf(kept, "\"Coins\"");
    ASSERT_NE(hidden, nullptr) << "a fill of the dimmer's colour is no dimmer";
    EXPECT_EQ(hidden->other, dimmed->other) << "both fills look the same";
    EXPECT_EQ(hidden->otherNode, lookAlike);
    EXPECT_FALSE(gallery::intended(*hidden));
}

}  // namespace
