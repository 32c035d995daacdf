// AppShell: the app object. Starts the game (progress record, switches,
// menu assets, first scene), and answers the background and foreground
// callbacks. Exactly one exists, for the life of the process.
//
// Depends on: the engine's director, audio and key-value store, and the
// game: the progress record (Shop), the switches (iTools), the host-activity
// port (Activity), the start-up assets, the main menu, and the race's pause
// on return (GameScene::pauseOnReturn). The game never includes this.
// Decisions:
// - Either start opens the key-value store in the data directory; going to
//   the background and the app's end write what it has not written yet.
// - The runner start (a first-scene factory given) sets the 800 x 480
//   design and runs that scene first; it reads no progress record and loads
//   none of the boat game's assets.
#pragma once
#include <functional>

#include "core/Application.h"

namespace engine {
class Scene;
}

class AppShell : public engine::Application {
public:
    static constexpr float kRunnerWidth = 800, kRunnerHeight = 480;
    using SceneFactory = std::function<engine::Scene*()>;

    AppShell() = default;
    // The runner start: `firstScene` is made and run at launch.
    explicit AppShell(SceneFactory firstScene) : runnerFirstScene_(std::move(firstScene)) {}
    ~AppShell() override;

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;

    // The activity's answer to "is sound on?"; false when it cannot be asked.
    bool jGameStart();

private:
    bool launchRunner();
    SceneFactory runnerFirstScene_;
};
