// The runner's hero: its start, its body animations, the shield and the pet.
#include "RunnerFixture.h"
#include "action/Animate.h"

namespace {

// Puts one hero into an otherwise empty running scene, so its actions advance with tick() and no
// stage code interferes. Times are counted in frames of a sixtieth of a second.
class PlayerSpriteTest : public RunnerFixture {
protected:
    // The scene holds the hero once it is added; this is a plain pointer to it.
    PlayerSprite* hero = nullptr;
    void SetUp() override {
        RunnerFixture::SetUp();
        engine::Scene* scene = runEmptyScene();
        hero = PlayerSprite::create();
        ASSERT_NE(hero, nullptr);
        scene->addChild(hero);
    }
    std::string shown() const { return hero->frameName(); }
    // Counts shields by their anchor point, which works as long as no other child of the hero uses
    // (0.4, 0.5). It finds a shield still attached after shieldSprite has moved on to another.
    int shieldsOnHero() const {
        int n = 0;
        for (engine::Node* c : hero->getChildren()) n += c->getAnchorPoint() == engine::Vec2(0.4f, 0.5f);
        return n;
    }
};

TEST_F(PlayerSpriteTest, ANewHeroDropsInWithThreeLivesPlayingTheSecondJumpOnce) {
    EXPECT_EQ(hero->getPosition(), engine::Vec2(220, 350));
    EXPECT_EQ(hero->getAnchorPoint(), engine::Vec2(0.5f, 0.15f));
    EXPECT_EQ(hero->getTag(), PlayerSprite::kSpriteTag);
    EXPECT_EQ(hero->getZOrder(), 1);
    EXPECT_EQ(hero->lifeCount, 3);
    EXPECT_EQ(hero->jumpCount, 2);
    EXPECT_EQ(hero->power, 0);
    EXPECT_EQ(hero->shieldSprite, nullptr);
    ASSERT_TRUE(hero->petSprite);
    EXPECT_EQ(hero->petSprite->getPosition(), engine::Vec2(33, 200));
    std::vector<std::string> frames;
    for (int i = 0; i < 30; ++i) {
        tick();
        // A picture stays up for several ticks, so repeats are folded and the list keeps just the
        // changes.
        if (frames.empty() || frames.back() != shown()) frames.push_back(shown());
    }
    const std::vector<std::string> expected = {"jump_11.png", "jump_12.png", "jump_13.png", "jump_14.png",
                                               "jump_15.png", "jump_16.png", "jump_17.png", "jump_18.png"};
    EXPECT_EQ(frames, expected);
    // The jump is played once: no action is left, and the hero holds the last picture.
    EXPECT_EQ(hero->numberOfRunningActions(), 0);
}

TEST_F(PlayerSpriteTest, TheAttackLastsSixTenthsThenRunsOrFloats) {
    for (int taps : {0, 1}) {
        hero->jumpCount = taps;
        hero->playJumpAction(hero->getAttAction());
        // Six tenths of a second are 36 frames, so the attack is still there after 35 and gone
        // after one more.
        tick(35);
        EXPECT_NE(hero->getActionByTag(PlayerSprite::kAttackTag), nullptr) << taps;
        tick(1);
        EXPECT_EQ(hero->getActionByTag(PlayerSprite::kAttackTag), nullptr) << taps;
        bool running = hero->getActionByTag(PlayerSprite::kRunTag) != nullptr;
        // On the ground, with jumpCount 0, the run follows. After a jump a different action takes
        // over, and in both cases exactly one is running.
        EXPECT_EQ(running, taps == 0) << taps;
        EXPECT_EQ(hero->numberOfRunningActions(), 1) << taps;
    }
}

TEST_F(PlayerSpriteTest, BigRestartsTheCount) {
    hero->big();
    hero->bigFrames = 12;
    hero->big();
    // The count is set back to 500, not added to, which would give 512.
    EXPECT_EQ(hero->bigFrames, 500);
}

TEST_F(PlayerSpriteTest, AShieldPopsUpAtOnePointTwoAndAPickupReplacesIt) {
    hero->addProtect();
    // Held, so the replaced shield's address cannot be reused by the new one.
    engine::RefPtr<engine::Sprite> first(hero->shieldSprite);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getParent(), hero);
    EXPECT_EQ(first->getPosition(), engine::Vec2(50, 50));
    // Twelve frames are a fifth of a second, by which time the shield has reached its full scale.
    tick(12);
    EXPECT_FLOAT_EQ(first->getScale(), 1.2f);
    EXPECT_EQ(first->frameName(), "protect (9).png");
    hero->addProtect();
    EXPECT_NE(hero->shieldSprite, first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    // The old shield has left the hero, so a pickup never leaves two shields on show.
    EXPECT_EQ(shieldsOnHero(), 1);
}

TEST_F(PlayerSpriteTest, ABreakRemovesItsOwnShieldAndKeepsOneRaisedMeanwhile) {
    hero->addProtect();
    tick(12);
    hero->protectBroken();
    EXPECT_EQ(effects(), std::vector<std::string>{"broken.mp3"});
    // The shield counts as up while it breaks: it is still set after 16 frames and cleared on the
    // 17th.
    tick(16);
    EXPECT_NE(hero->shieldSprite, nullptr);  // breaking: still up
    tick(1);
    EXPECT_EQ(hero->shieldSprite, nullptr);
    EXPECT_EQ(shieldsOnHero(), 0);

    hero->addProtect();
    hero->protectBroken();
    tick(5);
    hero->addProtect();  // a pickup during the break
    engine::Sprite* raised = hero->shieldSprite;
    // Well past the 17 frames of the break. Its ending must remove the shield it began with, not
    // whatever shieldSprite points to by then, or the new one would be lost.
    tick(20);
    EXPECT_EQ(hero->shieldSprite, raised);
    EXPECT_EQ(shieldsOnHero(), 1);
}

TEST_F(PlayerSpriteTest, BreakingWithoutAShieldDoesNothing) {
    hero->protectBroken();
    tick(20);
    EXPECT_TRUE(effects().empty());
}

TEST_F(PlayerSpriteTest, ThePetHoversAndANewPetReleasesTheOld) {
    // This extra reference keeps the old pet alive after initPet(), so its count can still be
    // read. The count taken before includes it, and the hero's release lowers it by one.
    engine::RefPtr<engine::Sprite> old = hero->petSprite;
    EXPECT_NE(old->getActionByTag(PlayerSprite::kPetRunTag), nullptr);
    int before = old->referenceCount();
    hero->initPet();
    EXPECT_NE(hero->petSprite.get(), old.get());
    EXPECT_EQ(old->referenceCount(), before - 1);
}

TEST_F(PlayerSpriteTest, UnreachedPetLightEndsInThePetLoop) {
    engine::Sprite* pet = hero->petSprite.get();
    // The pet joins the scene so that its actions advance. Its hover loop is stopped first, since
    // otherwise finding the loop at the end would prove nothing.
    hero->getParent()->addChild(pet);
    pet->stopAllActions();
    pet->runAction(hero->getPetLightAction());
    // The light lasts 45 frames, three quarters of a second: no loop after 44, and the loop
    // running one frame later.
    tick(44);
    EXPECT_EQ(pet->getActionByTag(PlayerSprite::kPetRunTag), nullptr);
    tick(1);
    EXPECT_NE(pet->getActionByTag(PlayerSprite::kPetRunTag), nullptr);
}

}  // namespace
