// Application: the base of the one app object; the platform calls its launch,
// background and foreground callbacks.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;

    // Runs the launch callback; false when it refused to start.
    bool run() { return launch(); }
    // The living app, or nullptr.
    static Application* shared();
};

}  // namespace engine
