/*
 * Shows a quit question that slides in and out over the title scene. Entering the scene builds the
 * content out of view, comein brings it down, and a button ends the app or calls backout. The
 * slide-out finishes in callback_func, which detaches the toast from its scene. The cover is
 * switched off and on along the way.
 */
#include "runner/GameExitOut.h"

#include "action/Actions.h"
#include "core/Director.h"
#include "core/TouchDispatcher.h"
#include "garage/ScreenFactory.h"
#include "runner/GameBigScene.h"
#include "runner/GameVaskCover.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

GameExitOut* GameExitOut::create() { return createScreenLayer(new GameExitOut()); }

bool GameExitOut::init() { return true; }

void GameExitOut::onEnter() {
    engine::Layer::onEnter();
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(engine::kMenuTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // Comes after the touch registration above, so that the menu built here registers later than
    // the toast.
    initContent();
}

void GameExitOut::onExit() {
    setTouchEnabled(false);
    engine::Layer::onExit();
}

bool GameExitOut::touchBegan(engine::Touch*) { return true; }

void GameExitOut::initContent() {
    // Entering again keeps the first content instead of stacking a second board and menu.
    if (content_) return;
    content_ = engine::Node::create();
    content_->setAnchorPoint(engine::Vec2(0, 0));
    content_->setPosition(0, 0);
    addChild(content_);
    engine::Sprite* board = engine::Sprite::create("toastBoard.png");
    board->setPosition(400, 280);
    content_->addChild(board);
    engine::Sprite* title = engine::Sprite::create("toastTitle3.png");
    title->setPosition(396, 280);
    content_->addChild(title);

    auto action = [this](engine::Node* sender) { sureOrCancer(sender); };
    engine::MenuItemImage* sure = engine::MenuItemImage::create("toastSure.png", "toastSureLock.png", action);
    sure->setPosition(293, 197);
    sure->setTag(kSureTag);
    engine::MenuItemImage* cancel = engine::MenuItemImage::create("toastCancer.png", "toastCancerLock.png", action);
    cancel->setPosition(497, 197);
    cancel->setTag(kCancelTag);
    engine::Menu* menu = engine::Menu::create(sure, cancel);
    menu->setPosition(0, 0);
    content_->addChild(menu);
    // The holder starts 500 up, which puts the board at y 780; comein slides the holder to 0 and
    // the board to 280.
    content_->setPositionY(kHiddenY);
}

void GameExitOut::comein() {
    if (!content_) return;
    // The cover is disabled before the slide starts, so its buttons cannot act while the board is
    // still moving.
    switchCover(false);
    content_->runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, 0)));
}

void GameExitOut::backout() {
    if (!content_) return;
    switchCover(true);
    // Removal waits for the end of the move, as the callback is the second step of the sequence.
    content_->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, kHiddenY)),
                                                 engine::CallFunc::create([this] { callback_func(); })));
}

void GameExitOut::sureOrCancer(engine::Node* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    // Both buttons share one callback, so the tag tells them apart; a sender that is no menu item
    // has already been turned away.
    if (item->getTag() == kSureTag) engine::Director::shared().end();
    if (item->getTag() == kCancelTag) backout();
}

void GameExitOut::callback_func() {
    // The scene must be told first: once removed, the toast has no parent to ask and may already
    // be destroyed.
    if (auto* home = dynamic_cast<GameBigScene*>(getParent())) home->forgetOutLayer();
    removeFromParentAndCleanup(true);
}

void GameExitOut::switchCover(bool on) {
    auto* home = dynamic_cast<GameBigScene*>(getParent());
    if (home && home->cover()) home->cover()->setWindowEnable(on);
}
