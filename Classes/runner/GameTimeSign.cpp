/*
 * Shows a seven-cell sign-in streak and pays its coins. showSign compares today with the stored
 * last day, settles today_ and position_ from that and draws the highlight and check marks; sign
 * relies on both values, so a showSign has to come first. Signing stores the day and the next
 * position, adds the reward and closes through signReturn, which slides the board out and switches
 * the cover back on.
 */
#include "runner/GameTimeSign.h"

#include <algorithm>
#include <ctime>

#include "action/Actions.h"
#include "base/Log.h"
#include "core/KeyValueStore.h"
#include "garage/ScreenFactory.h"
#include "runner/GameBigScene.h"
#include "runner/GameVaskCover.h"
#include "runner/RunnerState.h"

namespace {

constexpr int kHighlightTag = 1;
constexpr int kMarkZ = 1;
// Lies outside the 0..365 that dayOfYear gives, so an absent key is told apart from a sign-in on 1
// January, stored as 0.
constexpr int kNeverSigned = -1;
constexpr int kSlideTag = 7;

// tm_yday starts at 0, so 31 December is 364, or 365 in a leap year. A failed conversion counts as
// day 0.
int deviceDayOfYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_yday;
}

// A function-local static is built at first use, so the source is ready whenever it is first asked
// for or replaced.
GameTimeSign::DaySource& daySource() {
    static GameTimeSign::DaySource source = deviceDayOfYear;
    return source;
}

}  // namespace

const engine::Vec2 GameTimeSign::kCells[kDays] = {{252, 289}, {350, 289}, {449, 289}, {547, 289},
                                                   {302, 179}, {400, 179}, {499, 179}};
const engine::Vec2 GameTimeSign::kMarkOffset(42, -39);

void GameTimeSign::setDaySource(DaySource source) { daySource() = source ? std::move(source) : deviceDayOfYear; }

// A source answering 400 is read as 365, and a negative answer as 0.
int GameTimeSign::dayOfYear() { return std::clamp(daySource()(), 0, kLastDayOfYear); }

GameTimeSign* GameTimeSign::create() { return createScreenLayer(new GameTimeSign()); }

bool GameTimeSign::init() {
    setPositionX(kOffScreenX);
    store_ = &engine::KeyValueStore::shared();
    board1_ = engine::Sprite::create("signBackground1.png");
    board1_->setPosition(400, 250);
    addChild(board1_, 0);
    board2_ = engine::Sprite::create("signBackground2.png");
    board2_->setPosition(400, 240);
    addChild(board2_, 2);

    closeItem_ = engine::MenuItemImage::create("signClose.png", "signCloseLock.png",
                                               [this](engine::Node* sender) { signReturn(sender); });
    closeItem_->setPosition(622, 380);
    signItem_ = engine::MenuItemImage::create("sign.png", "signLock.png", "signDisable.png",
                                              [this](engine::Node* sender) { sign(sender); });
    signItem_->setPosition(398, 90);
    menu_ = engine::Menu::create(closeItem_, signItem_);
    menu_->setPosition(0, 0);
    menu_->setAnchorPoint(engine::Vec2(0, 0));
    addChild(menu_);

    marks_ = engine::Node::create();
    marks_->setAnchorPoint(engine::Vec2(0, 0));
    marks_->setPosition(0, 0);
    addChild(marks_);
    setKeypadEnabled(true);
    return true;
}

// ---- Show ------------------------------------------------------------------------

void GameTimeSign::showSign() {
    marks_->removeAllChildren();
    const int stored = store_->getInt(kKeyPreDay, kNeverSigned);
    const bool everSigned = stored != kNeverSigned;
    const int preDay = everSigned ? stored : kPreDayAbsent;
    position_ = store_->getInt(kKeyKeepDay, kKeepDayAbsent);
    // position_ indexes kCells and kRewards, so it has to be within 0..6 from here on.
    if (position_ < 0 || position_ >= kDays) {
        engine::logLine("sign-in: stored streak position %d is outside 0..6; taken as 0", position_);
        position_ = 0;
    }
    today_ = dayOfYear();

    // The stored position is already the next cell to sign: after the third sign-in it is 3, and
    // the highlight goes back to cell 2.
    if (today_ == preDay) {
        // Already signed today: the highlight stays on the day signed.
        if (position_ > 0)
            putHighlight(position_ - 1);
        else if (everSigned)
            putHighlight(kDays - 1);
        signItem_->setEnabled(false);
    } else {
        // With last day 41, today 42 keeps the streak, but today 43 gives 42 != 41 and restarts
        // it. The restart stays in memory until sign writes it.
        if (today_ - 1 != preDay) position_ = 0;  // a gap, the year turned, or the first sign-in
        putHighlight(position_);
        signItem_->setEnabled(true);
        switchCover(false);
        runSlide(engine::MoveTo::create(kSlideInSeconds, engine::Vec2(0, 0)));
    }
    // Position 3 checks cells 0, 1 and 2; when today is still open, cell 3 gets its mark from
    // sign.
    for (int cell = 0; cell < position_; ++cell) addMark(cell);
}

// The cast holds because putHighlight gives this tag to a Sprite and the check marks are added
// without it.
engine::Sprite* GameTimeSign::highlight() const {
    return static_cast<engine::Sprite*>(marks_->getChildByTag(kHighlightTag));
}

void GameTimeSign::putHighlight(int cell) {
    engine::Sprite* light = engine::Sprite::create(kHighlight);
    light->setPosition(kCells[cell]);
    marks_->addChild(light, kMarkZ, kHighlightTag);
}

// Cell 0 at (252, 289) gets its mark at (294, 250).
void GameTimeSign::addMark(int cell) {
    engine::Sprite* mark = engine::Sprite::create(kMark);
    mark->setPosition(kCells[cell] + kMarkOffset);
    marks_->addChild(mark, kMarkZ);
}

// ---- Sign and close ----------------------------------------------------------------

void GameTimeSign::sign(engine::Node*) {
    playRunnerEffect(kHomeClick);
    addMark(position_);
    signItem_->setEnabled(false);
    store_->setInt(kKeyPreDay, today_);
    // position_ itself does not advance, so the reward below still belongs to the cell just
    // signed: position 2 pays 800. After the seventh, (6 + 1) % 7 stores 0 and the streak begins
    // again.
    store_->setInt(kKeyKeepDay, (position_ + 1) % kDays);
    runnerAddInt(kKeyMoneyCount, kMoneyAbsent, kRewards[position_]);
    signReturn(nullptr);
}

// Serves the close button and the end of sign alike; the sender is not read, so sign can pass
// nullptr.
void GameTimeSign::signReturn(engine::Node*) {
    playRunnerEffect(kHomeClick);
    runSlide(engine::EaseIn::create(engine::MoveTo::create(kSlideOutSeconds, engine::Vec2(kOffScreenX, 0)),
                                    kSlideOutRate));
    switchCover(true);
}

void GameTimeSign::runSlide(engine::FiniteTimeAction* slide) {
    stopActionByTag(kSlideTag);
    runAction(slide)->setTag(kSlideTag);
}

// Menu and keypad change together, so neither a press nor the Back key reaches the cover behind
// the board. Under a parent that is not a GameBigScene this does nothing.
void GameTimeSign::switchCover(bool on) {
    auto* home = dynamic_cast<GameBigScene*>(getParent());
    GameVaskCover* cover = home ? home->cover() : nullptr;
    if (!cover) return;
    cover->setMenuEnabled(on);
    cover->setKeypadEnabled(on);
}
