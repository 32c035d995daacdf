// The play scene's background strip: pictures by stage kind, the drift, the
// appended picture and cloud, and the stop when the stage is over.
#include "RunnerFixture.h"
#include "runner/VaskBackgroundScene.h"

namespace {

// Opens stages and reads the background strip's children by z-order and position while frames run.
// The strip is a separate child of the running scene, found by its tag, yet it obeys the play
// layer's isOver flag. Positions are exact because the strip drifts one unit a frame, so frame
// counts serve as distances.
class VaskBackgroundSceneTest : public RunnerFixture {
protected:
    VaskBackgroundScene* background() {
        return static_cast<VaskBackgroundScene*>(
            engine::Director::shared().getRunningScene()->getChildByTag(VaskBackgroundScene::kTag));
    }
    std::vector<float> pictureXs() {
        std::vector<float> xs;
        // Z-order 0 marks the pictures and 1 the clouds, so the clouds stay out of the list.
        for (engine::Node* c : background()->getChildren())
            if (c->getZOrder() == 0) xs.push_back(c->getPositionX());
        return xs;
    }
};

TEST_F(VaskBackgroundSceneTest, EachKindTilesItsPictureByItsWidth) {
    struct Case {
        int stage;
        const char* file;
        float width;
    };
    for (const Case& c : {Case{0, "background2.jpg", 720}, Case{4, "background.jpg", 717}, Case{5, "background3.jpg", 800}}) {
        // The countdown is skipped because the strip already moves during it, and the start
        // positions would be lost.
        openStage(c.stage, false);
        EXPECT_EQ(background()->backgroundFile, c.file);
        EXPECT_EQ(pictureXs(), (std::vector<float>{0, c.width})) << c.stage;
        EXPECT_EQ(background()->getChildrenCount(), 4) << c.stage;  // two pictures, two clouds
        for (engine::Node* child : background()->getChildren()) {
            if (child->getZOrder() == 1) {
                EXPECT_EQ(child->getPositionX(), 800) << c.stage;
            }
        }
        // Ends the stage before the next row opens its own, so that no strip is shared between
        // rows.
        engine::Director::shared().reset();
    }
}

TEST_F(VaskBackgroundSceneTest, KindZeroAppendsItsThirdPictureInFrame421CountdownIncluded) {
    openStage(0, false);
    tick(420);
    // From 0 and 720, 420 frames lead to -420 and 300. One frame later the second picture is at
    // 299 and the third is joined to its right edge, 299 + 720 = 1019.
    EXPECT_EQ(pictureXs(), (std::vector<float>{-420, 300}));
    tick();
    EXPECT_EQ(pictureXs(), (std::vector<float>{-421, 299, 1019}));
}

TEST_F(VaskBackgroundSceneTest, PicturesAndCloudsLeaveOncePastMinusTheWidth) {
    openStage(0, false);
    // The counted reference keeps the node alive after its removal, so its parent can still be
    // asked for.
    engine::RefPtr<engine::Node> first = background()->getChildren()[0];  // the first cloud
    tick(720);
    // The limit itself still counts as inside: after 720 frames the node is attached, and the next
    // frame takes it out.
    EXPECT_EQ(first->getParent(), background());
    tick(1);
    EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(VaskBackgroundSceneTest, TheStripStandsOnceTheStageIsOver) {
    openStage(2, false);
    tick(10);
    // Set by hand, so the stop is tested without the course of a lost or passed stage.
    layer->isOver = true;
    std::vector<float> before = pictureXs();
    tick(10);
    EXPECT_EQ(pictureXs(), before);
}

TEST_F(VaskBackgroundSceneTest, AnUnknownKindUsesTheSecondPicture) {
    // The strip is created alone, since the kind is passed straight to it and needs no stage.
    VaskBackgroundScene* strip = VaskBackgroundScene::create(7);
    EXPECT_EQ(strip->backgroundFile, "background.jpg");
    EXPECT_EQ(strip->backgroundWidth, 717);
}

TEST_F(VaskBackgroundSceneTest, TheUnusedLineLayerDrawsNothing) {
    LineLayer1* line = LineLayer1::create();
    ASSERT_NE(line, nullptr);
    runEmptyScene()->addChild(line);
    tick();
    EXPECT_EQ(line->getChildrenCount(), 0);
}

}  // namespace
