// AppShell: the app object. Starts the game (progress record, switches,
// menu assets, first scene), and answers the background and foreground
// callbacks. Exactly one exists, for the life of the process.
//
// Depends on: the engine's director, audio and key-value store, the
// progress record (Shop), the activity bridge (Activity), the race layer
// (GameScene) for the pause on return.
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

    // The menus' start-up frame lists and animation sets, in load order (a
    // list already loaded is kept). Also for screens that empty the frame
    // cache before a race and must bring these back.
    static void loadStartAssets();

private:
    bool launchRunner();
    SceneFactory runnerFirstScene_;
};
