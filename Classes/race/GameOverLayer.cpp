/*
 * Runs the result overlay as a chain of timed steps. initMoney builds the board, buttons and
 * hidden labels and pops them in; call0 then shows the labels and adds the stars; one star's
 * callback schedules moneyShedule, which counts the three results up and may add the record badge.
 * The labels are shared through the race layer's pointers, so counting needs a race around the
 * overlay. Both buttons end in leave, which lets only the first press through.
 */
#include "race/GameOverLayer.h"

#include "garage/ScreenFactory.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "garage/BuyGood.h"
#include "race/GameScene.h"
#include "garage/HeroType.h"
#include "action/Actions.h"
#include "action/Animate.h"
#include "assets/AnimationSetLoader.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "app/NativeEntry.h"
#include "core/Director.h"
#include "core/Transitions.h"
#include "app/iTools.h"
#include "scene/LabelBMFont.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "garage/ScreenKit.h"

namespace {
using engine::Node;
using engine::Vec2;

// The overlay whose set-up registered the revive handlers last.
GameOverLayer* handlerOwner = nullptr;

std::string number(int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", value);
    return buf;
}

// One roll-up step: the counter moves towards its target, never past the
// int range; the label shows the smaller of the two.
int rollTowards(int shown, int step, int target) {
    // The result may pass the target: 95 with step 10 and target 100 becomes 105 and then stays,
    // so callers cap what they print. The sum is made in long long because an int sum could
    // overflow before the limit applies.
    if (shown < target) shown = static_cast<int>(std::min<long long>(static_cast<long long>(shown) + step, INT_MAX));
    return shown;
}

struct Star {
    Vec2 pos;
    float scale;
    float rotation;
    float hiddenFor;  // 0: shown at once
    int then;         // 0 callxing0, 1 callxing1, 5 callxing5
};
// Just one row has `then` 1 and one has 5, so the count-up is scheduled once and the sweep is
// added once. Giving 1 to no row would leave the results at 0.
const Star kStars[6] = {
    {{100, 693}, 0.9f, -17, 0, 0},     {{73, 817}, 0.6f, -12, 0.2f, 0}, {{281, 913}, 0.5f, 0, 0.3f, 1},
    {{419, 890}, 0.6f, 5, 0.4f, 0},    {{499, 764}, 0.8f, 15, 0.5f, 0}, {{429, 676}, 0.9f, -15, 0.6f, 5},
};
}  // namespace

GameOverLayer* GameOverLayer::create() { return createScreenLayer(new GameOverLayer()); }

GameOverLayer::~GameOverLayer() {
    // A newer overlay may have registered its handlers before this one is destroyed; the owner
    // test keeps this destructor from clearing them.
    if (handlerOwner == this) {
        handlerOwner = nullptr;
        setReviveHandlers({}, {});
    }
}

bool GameOverLayer::init() {
    pointsShown = 0;
    recordState = 0;
    timeShown = 0;
    coinsShown = 0;
    setReviveHandlers(&GameScene::sendSuccessLogic0, &GameScene::sendMessageCancel0);
    handlerOwner = this;
    return true;
}

void GameOverLayer::initMoney() {
    const float W = engine::Director::shared().getWinSize().width;
    engine::Sprite* halo = engine::Sprite::createWithSpriteFrameName("xuanzhuan01_01.png");
    halo->setPosition(W / 2, 640);
    addChild(halo);
    // One full turn every 10 seconds, without end.
    halo->runAction(engine::RepeatForever::create(engine::RotateBy::create(10, 360)));
    engine::Sprite* board = engine::Sprite::createWithSpriteFrameName("score_board.png");
    board->setPosition(W / 2, 525);
    addChild(board);
    engine::Sprite* wave = engine::Sprite::createWithSpriteFrameName("langhua_basic.png");
    wave->setPosition(W / 2, 717);
    addChild(wave);

    againButton = engine::MenuItemSprite::createWithFrameNames("again_button01.png", "again_button02.png", "",
                                                               [this](Node* s) { callbackreplay(s); });
    againButton->setPosition(382, 139);
    backButton = engine::MenuItemSprite::createWithFrameNames("back_button01.png", "back_button02.png", "",
                                                              [this](Node* s) { callbackBack(s); });
    backButton->setPosition(160, 139);
    menu = engine::Menu::create(againButton, backButton);
    menu->setPosition(0, 0);
    addChild(menu, 2, kMenuTag);

    // Not yet in the scene: the labels go to the running race.
    GameScene* race = GameScene::gameLayer;
    const Vec2 labelPos[3] = {{235, 518}, {238, 410}, {232, 285}};
    engine::LabelBMFont* labels[3];
    for (int i = 0; i < 3; ++i) {
        labels[i] = engine::LabelBMFont::create(number(0), "score_num.fnt");
        // The left-middle anchor keeps the first digit in place while the number grows during the
        // count-up.
        labels[i]->setAnchorPoint({0, 0.5f});
        labels[i]->setPosition(labelPos[i]);
        // Hidden until call0, so the zeros do not show while the board pops.
        labels[i]->setVisible(false);
        addChild(labels[i], 10);
    }
    // call0 and moneyShedule read the labels back from the race, so without one they stay hidden
    // and nothing is counted.
    if (race) {
        race->resultPointsLabel = labels[0];
        race->resultTimeLabel = labels[1];
        race->resultCoinsLabel = labels[2];
    } else {
        engine::logLine("result overlay: no race layer holds the result labels");
    }

    // This covers the children added so far, so anything that should pop must be added above. The
    // stars come later, in call0, and keep their own scales.
    for (Node* child : getChildren()) {
        child->setScale(1.2f);
        child->runAction(engine::ScaleTo::create(kPopSeconds, 1));
    }
    // The delay equals the pop time, so call0 runs as the children reach scale 1.
    runAction(engine::Sequence::create(engine::DelayTime::create(kPopSeconds),
                                       engine::CallFunc::create([this](Node* n) { call0(n); })));
}

void GameOverLayer::call0(Node*) {
    // Without a race the labels are skipped, but the stars still run.
    if (GameScene* race = GameScene::raceOf(this)) {
        engine::LabelBMFont* labels[] = {race->resultPointsLabel, race->resultTimeLabel, race->resultCoinsLabel};
        for (engine::LabelBMFont* label : labels)
            if (label) label->setVisible(true);
    }
    for (const Star& s : kStars) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("stars-big02_08.png");
        star->setPosition(s.pos);
        star->setScale(s.scale);
        star->setRotation(s.rotation);
        addChild(star);
        // Codes other than 1 and 5 fall to callxing0, which the other two also call first.
        void (GameOverLayer::*then)(Node*) = s.then == 1   ? &GameOverLayer::callxing1
                                             : s.then == 5 ? &GameOverLayer::callxing5
                                                           : &GameOverLayer::callxing0;
        auto* done = engine::CallFunc::create([this, then](Node* n) { (this->*then)(n); });
        engine::Animate* twinkle = engine::AnimationSetLoader::shared().animationNamed("xingxing");
        // Each branch ends in `done`, with or without the animation, so a missing "xingxing" does
        // not stop the count-up from starting.
        if (s.hiddenFor > 0) {
            star->setVisible(false);
            if (twinkle)
                star->runAction(engine::Sequence::create(engine::DelayTime::create(s.hiddenFor),
                                                         engine::Show::create(), twinkle, done));
            else
                star->runAction(
                    engine::Sequence::create(engine::DelayTime::create(s.hiddenFor), engine::Show::create(), done));
        } else if (twinkle) {
            star->runAction(engine::Sequence::create(twinkle, done));
        } else {
            star->runAction(done);
        }
    }
}

void GameOverLayer::callxing0(Node* star) {
    if (!star) return;
    // Two separate loops run together: a fade cycle of 1 second and a turn forward and back of 6
    // seconds.
    star->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f))));
    star->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateBy::create(3, 360), engine::RotateBy::create(3, -360))));
}

void GameOverLayer::callxing1(Node* star) {
    callxing0(star);
    // The count-up is scheduled on the overlay, not on the star, so callbackreplay can pause it
    // with the overlay's own actions.
    schedule("GameOverLayer::moneyShedule", [this](float dt) { moneyShedule(dt); });
}

void GameOverLayer::callxing5(Node* star) {
    callxing0(star);
    engine::Sprite* sweep = engine::Sprite::createWithSpriteFrameName("saoguang_scre_01.png");
    sweep->setPosition(270, 600);
    addChild(sweep);
    if (engine::Animate* sao = engine::AnimationSetLoader::shared().animationNamed("sao"))
        sweep->runAction(engine::RepeatForever::create(sao));
}

void GameOverLayer::moneyShedule(float) {
    GameScene* race = GameScene::raceOf(this);
    // All three labels are needed before any counter moves, so the results start counting
    // together.
    if (!race || !race->resultPointsLabel || !race->resultTimeLabel || !race->resultCoinsLabel) return;
    const int points = GameScene::fenshu;
    pointsShown = rollTowards(pointsShown, kPointsStep, points);
    if (pointsShown < points) {
        race->resultPointsLabel->setString(number(pointsShown));
    } else {
        race->resultPointsLabel->setString(number(points));
        // recordState goes from 0 while counting, to 1 when the points are complete, to 2 once the
        // badge is added. This function keeps being called after that, and state 2 prevents a
        // second badge. Equal scores give none, as the comparison is strict.
        if (recordState == 0) recordState = 1;
        if (recordState == 1 && GameScene::mubiaoScore < points) {
            recordState = 2;
            engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("record_basic.png");
            badge->setPosition(270, 682);
            badge->setScale(1.5f);
            addChild(badge, 1, kBadgeTag);
            badge->runAction(engine::ScaleTo::create(0.5f, 1));
        }
    }
    timeShown = rollTowards(timeShown, kTimeStep, race->fullComboTime);
    // The smaller value is printed because the counter's last step can pass the target.
    race->resultTimeLabel->setString(number(std::min(timeShown, race->fullComboTime)));
    coinsShown = rollTowards(coinsShown, kCoinsStep, GameScene::levelMoney);
    race->resultCoinsLabel->setString(number(std::min(coinsShown, GameScene::levelMoney)));
}

void GameOverLayer::callbackreplay(Node*) {
    if (leaving_) return;
    // Pausing freezes the count-up and the overlay's own actions before the scene change begins.
    pauseSchedulerAndActions();
    ScreenKit::playClick();
    leave(true);
}

void GameOverLayer::callbackBack(Node*) {
    if (leaving_) return;
    leave(false);
}

void GameOverLayer::leave(bool toShop) {
    // The flag is set before the next scene is built, and the menu is disabled as well, because
    // the overlay stays on screen during the fade and another press would start a second
    // replacement.
    leaving_ = true;
    if (menu) menu->setEnabled(false);
    GameScene::isDIanhua = 0;
    if (iTools::isMusic2) engine::AudioEngine::shared().stopBackgroundMusic();
    // The replay button leads to BuyGood's scene, the back button to HeroType's.
    engine::Scene* next = toShop ? BuyGood::scene() : HeroType::scene();
    engine::Director::shared().replaceScene(engine::TransitionFade::create(kLeaveFade, next));
}
