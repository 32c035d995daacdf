// AppShell: the app object. Starts the game (progress record, switches,
// menu assets, first scene), and answers the background and foreground
// callbacks. Exactly one exists, for the life of the process.
//
// Depends on: the engine's director and audio, the progress record (Shop),
// the activity bridge (Activity), the race layer (GameScene) for the pause
// on return.
#pragma once
#include "core/Application.h"

class AppShell : public engine::Application {
public:
    AppShell() = default;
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
};
