/*
 * Builds the stage choice in two steps: init makes the parts that last (map, empty menu, pulsing
 * board), and showChoose refills menu and board from the stored progress at each show. The link
 * between them is selected_, a stage number counted from 1, with 0 for none: showChoose and
 * indexChosse set it along with the board's place and picture, and choose starts that stage. init
 * must have succeeded before showChoose, which uses store_, menu_ and board_ untested. The screen
 * is left by replacing the scene, pushing the shop over it, or shrinking the layer and giving
 * input back to the cover.
 */
#include "runner/GameStageFirst.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "action/Actions.h"
#include "assets/TiledMap.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/KeyValueStore.h"
#include "core/Transitions.h"
#include "garage/ScreenFactory.h"
#include "runner/GameBigScene.h"
#include "runner/GameVaskCover.h"
#include "runner/RunnerState.h"
#include "runner/VaskPayer.h"
#include "runner/VaskSceneShop.h"

namespace {

std::string stagePictureName(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "task%d.png", stage);
    return name;
}

}  // namespace

const engine::Vec2 GameStageFirst::kStagePicturePosition(82, 35);

GameStageFirst* GameStageFirst::create() { return createScreenLayer(new GameStageFirst()); }

bool GameStageFirst::init() {
    store_ = &engine::KeyValueStore::shared();
    map_ = engine::TiledMap::create(kMapFile);  // a missing or damaged map is logged by the loader
    if (map_) {
        addChild(map_);
        tasks_ = map_->objectGroupNamed(kTaskGroup);
        if (!tasks_) engine::logLine("stage choice: %s has no \"%s\" group; no stage can be chosen", kMapFile, kTaskGroup);
    }
    menu_ = engine::Menu::create();
    // Markers are placed in the menu's space and the board in the layer's; moveBoardOver copies
    // one to the other, which is right only while the menu sits at (0, 0).
    menu_->setPosition(0, 0);
    menu_->setAnchorPoint(engine::Vec2(0, 0));
    addChild(menu_);
    setPositionX(kOffScreenX);

    board_ = engine::Sprite::create("taskBoard.png");
    board_->setAnchorPoint(engine::Vec2(0, 0));
    board_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.2f, kBoardPulseScale), engine::ScaleTo::create(0.2f, 1.0f))));
    addChild(board_, kBoardZ);
    return true;
}

// Stages count from 1 and slots from 0, so stage 24 reads markers_[23]; 0 or 25 gives nullptr.
engine::MenuItemSprite* GameStageFirst::marker(int stage) const {
    return stage >= 1 && stage <= kMaxMarkers ? markers_[stage - 1] : nullptr;
}

// A stored 30 becomes 24 and a stored 0 becomes 1; the store itself is not rewritten.
int GameStageFirst::storedTaskIndex() const {
    const int stored = store_->getInt(kKeyTaskIndex, kTaskIndexAbsent);
    const int index = std::clamp(stored, 1, kMaxMarkers);
    if (index != stored) engine::logLine("stage choice: stored taskIndex %d is outside 1..24; taken as %d", stored, index);
    return index;
}

// ---- Show ----------------------------------------------------------------------------

void GameStageFirst::showChoose() {
    setScale(0);
    runScaling(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f)));
    menu_->removeAllChildren();
    // The old markers went with the menu's children, so their pointers must be cleared before
    // marker() can hand one out.
    std::fill(std::begin(markers_), std::end(markers_), nullptr);

    const int objects = tasks_ ? static_cast<int>(tasks_->objects().size()) : 0;
    const int taskIndex = storedTaskIndex();

    returnItem_ = engine::MenuItemImage::create("chooseReturn.png", "chooseReturnLock.png",
                                                [this](engine::Node* sender) { chooseReturn(sender); });
    returnItem_->setPosition(700, 400);
    startItem_ = engine::MenuItemImage::create("chooseMenu.png", "chooseLock.png",
                                               [this](engine::Node* sender) { choose(sender); });
    startItem_->setPosition(606, 60);
    shopItem_ = engine::MenuItemImage::create("chooseShop.png", "chooseShopLock.png",
                                              [this](engine::Node* sender) { shop(sender); });
    shopItem_->setPosition(430, 60);
    for (engine::MenuItemSprite* item : {returnItem_, startItem_, shopItem_}) menu_->addChild(item);

    board_->removeAllChildren();
    stagePicture_ = nullptr;
    selected_ = 0;
    // With 10 objects and a taskIndex of 12, 10 markers are made and none is current, so the
    // fallback after the loop selects stage 10. Without a group objects is 0, the loop never runs
    // and tasks_ is not dereferenced.
    const int shown = std::min({objects, taskIndex, kMaxMarkers});
    for (int s = 1; s <= shown; ++s) {
        const bool current = s == taskIndex;
        engine::MenuItemSprite* item = engine::MenuItemImage::create(
            current ? kCurrentMarker : kOpenMarker, "", [this](engine::Node* sender) { indexChosse(sender); });
        if (current) {
            selected_ = s;
            putStagePicture(s);
        }
        const engine::PropertyMap& object = tasks_->objects()[s - 1];
        item->setTag(s);
        item->setAnchorPoint(engine::Vec2(0.5f, 0.1f));
        item->setPosition(static_cast<float>(engine::propertyInt(object, "x")),
                          static_cast<float>(engine::propertyInt(object, "y")));
        // Runs for every marker, so the last one keeps the board. That is also the selected one:
        // the current stage, when shown, is the loop's last.
        moveBoardOver(item);
        menu_->addChild(item);
        markers_[s - 1] = item;
    }
    if (selected_ == 0 && shown > 0) {
        selected_ = shown;
        putStagePicture(shown);
    }
    startItem_->setEnabled(selected_ > 0);
    setKeypadEnabled(true);
}

void GameStageFirst::runScaling(engine::FiniteTimeAction* scaling) {
    // Stops only the tagged scaling; the tag goes on the eased wrapper, since that is the action
    // the layer runs.
    stopActionByTag(kScalingTag);
    engine::Action* eased = runAction(engine::EaseIn::create(scaling, kEaseRate));
    eased->setTag(kScalingTag);
}

// Clears the board first, so it never holds two pictures.
void GameStageFirst::putStagePicture(int stage) {
    board_->removeAllChildren();
    stagePicture_ = engine::Sprite::create(stagePictureName(stage));
    stagePicture_->setPosition(kStagePicturePosition);
    board_->addChild(stagePicture_);
}

void GameStageFirst::moveBoardOver(const engine::Node* marker) {
    board_->setPosition(marker->getPosition() + engine::Vec2(0, kBoardLift));
}

// ---- Buttons ---------------------------------------------------------------------------

void GameStageFirst::indexChosse(engine::Node* sender) {
    playRunnerEffect(kHomeClick);
    if (!sender) return;
    selected_ = sender->getTag();
    moveBoardOver(sender);
    putStagePicture(selected_);
}

void GameStageFirst::choose(engine::Node*) {
    playRunnerEffect(kHomeClick);
    engine::logLine("Enter GameStageLayer::choose start");
    if (selected_ < 1) return;
    engine::logLine("stage choice: stage %d (index %d)", selected_, selected_ - 1);
    // The selection counts from 1 and the stage index from 0: stage 1 is built as index 0.
    engine::Scene* stage = VaskPayer::GameScene(selected_ - 1);
    if (!stage) {
        engine::logLine("stage choice: stage %d could not be built", selected_);
        return;
    }
    engine::Director::shared().replaceScene(engine::TransitionFade::create(kStartFade, stage));
}

void GameStageFirst::shop(engine::Node*) {
    engine::Scene* shopScene = VaskSceneShop::getShopScene();
    // Pushed, not replaced, so this scene and its selection are still there when the shop is
    // popped.
    if (shopScene) engine::Director::shared().pushScene(shopScene);
}

void GameStageFirst::chooseReturn(engine::Node*) {
    playRunnerEffect(kHomeClick);
    runScaling(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.5f, 0.0f)));
    auto* home = dynamic_cast<GameBigScene*>(getParent());
    GameVaskCover* cover = home ? home->cover() : nullptr;
    if (!cover) return;
    cover->setMenuEnabled(true);
    cover->setKeypadEnabled(true);
}
