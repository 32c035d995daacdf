// logoScene: the two-picture logo splash that leads to the main menu; nothing
// in the game opens it.
//
// Owns: its children (white backdrop, the logo picture shown now).
// Depends on: the engine's layers, sprites, scheduler and director;
// MainMenuScene (where it leads).
// Decisions: each picture stays 1 s (one-shot schedules, so a late frame
// cannot fire a step twice); the menu replaces the splash without a
// transition.
#pragma once
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

class logoScene : public engine::Layer {
public:
    static constexpr float kPictureSeconds = 1.0f;

    static engine::Scene* scene();
    static logoScene* create();
    bool init();

    // First picture's end: the second picture.
    void updateLoad(float dt);
    // Second picture's end: the main menu.
    void updateLoad1(float dt);

    engine::Sprite* logo = nullptr;
};
