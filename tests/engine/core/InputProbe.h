// InputProbe: a layer that writes every input it receives into a shared
// log ("name what"), for tests that assert who got what, in which order.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "scene/Layer.h"

class InputProbe : public engine::Layer {
public:
    using Log = std::vector<std::string>;
    static InputProbe* create(Log* log, const std::string& name, engine::TouchMode mode = engine::TouchMode::OneByOne) {
        auto* p = new InputProbe(log, name);
        p->autorelease();
        p->setTouchMode(mode);
        return p;
    }

    bool claims = true;
    // Run inside touchBegan / touchesBegan, after the note.
    std::function<void()> onBegan;

    bool touchBegan(engine::Touch* t) override {
        note("began");
        if (onBegan) onBegan();
        return claims;
    }
    void touchMoved(engine::Touch*) override { note("moved"); }
    void touchEnded(engine::Touch*) override { note("ended"); }
    void touchCancelled(engine::Touch*) override { note("cancelled"); }
    void touchesBegan(const std::vector<engine::Touch*>&) override {
        note("began*");
        if (onBegan) onBegan();
    }
    void touchesMoved(const std::vector<engine::Touch*>&) override { note("moved*"); }
    void touchesEnded(const std::vector<engine::Touch*>&) override { note("ended*"); }
    void touchesCancelled(const std::vector<engine::Touch*>&) override { note("cancelled*"); }
    void didAccelerate(const engine::Acceleration& a) override { note("tilt " + std::to_string(static_cast<int>(a.x * 10))); }
    void keyBackClicked() override { note("back"); }

private:
    InputProbe(Log* log, const std::string& name) : log_(log) { setName(name); }
    void note(const std::string& what) { log_->push_back(getName() + " " + what); }
    Log* log_;
};
