/*
 * Builds one static scene graph that exercises sprites, labels, actions and a menu.
 * createDemoScene loads the frame lists and the animation set first, because the sprites made
 * afterwards look their pictures up by frame name. Nodes are then added to the scene from the
 * background upwards, and the repeating actions keep them moving without any update code. The
 * layout is for a design 540 wide, so x = 270 is the middle.
 */
#include "DemoScene.h"

#include <memory>
#include <string>

#include "action/Actions.h"
#include "action/Animate.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "scene/Layer.h"
#include "scene/LabelTTF.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace desktop {
namespace {

using namespace engine;

// The frame name must already be in the SpriteFrameCache, since the sprite is used at once. The
// parent takes the sprite as a child, and the returned pointer is for adding actions or further
// settings.
Sprite* placed(Node* parent, const std::string& frame, float x, float y) {
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    s->setPosition(x, y);
    parent->addChild(s);
    return s;
}

// A button: a box with a label on it (a stand-in has no pressed picture of
// its own, so the pressed one is the same box tinted darker).
MenuItem* makeButton(LabelTTF* counter) {
    LayerColor* normal = LayerColor::create(Color4{230, 120, 40, 255}, 220, 70);
    LayerColor* pressed = LayerColor::create(Color4{150, 70, 20, 255}, 220, 70);
    // The count lives in a shared_ptr held by the callback, so it outlasts this function and goes
    // away with the callback. The counter label is captured as a plain pointer and must live as
    // long as the button can be pressed; here both belong to the same scene.
    auto presses = std::make_shared<int>(0);
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, [counter, presses](Node*) {
        ++*presses;
        counter->setString("按了 " + std::to_string(*presses) + " 次 / pressed " + std::to_string(*presses));
    });
    LabelTTF* text = LabelTTF::create("按我 Press", "", 28);
    // The middle of the 220 x 70 box. The text is a child of the item, not of either box, so one
    // label serves both states.
    text->setPosition(110, 35);
    item->addChild(text, 1);
    return item;
}

}  // namespace

Scene* createDemoScene() {
    SpriteFrameCache::shared().addFramesFromFile("gonggong.plist");
    SpriteFrameCache::shared().addFramesFromFile("zhujiao.plist");
    SpriteFrameCache::shared().addFramesFromFile("feng.plist");
    AnimationSetLoader::shared().loadSet("gonggong.xml");

    Scene* scene = Scene::create();
    scene->setName("demo");
    scene->addChild(LayerColor::create(Color4{24, 64, 110, 255}));
    LayerColor* water = LayerColor::create(Color4{36, 110, 160, 255}, 540, 380);
    scene->addChild(water);

    LabelTTF* title = LabelTTF::create("赛艇引擎演示", "", 44);
    title->setPosition(270, 890);
    scene->addChild(title);
    LabelTTF* subtitle = LabelTTF::create("Boat race engine demo", "", 26);
    subtitle->setPosition(270, 840);
    subtitle->setColor(Color3{255, 220, 120});
    scene->addChild(subtitle);

    // A boat crossing the water and back, the way the race's boats move.
    Sprite* boat = placed(scene, "bramvel0.png", 90, 200);
    // The two moves are relative and cancel out, so the boat goes from x = 90 to 450 and back
    // every 4 seconds without drifting. The flips sit between the moves, so the boat turns exactly
    // at each end.
    boat->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(2.0f, Vec2(360, 0)), CallFunc::create([boat] { boat->setFlipX(true); }),
        MoveBy::create(2.0f, Vec2(-360, 0)), CallFunc::create([boat] { boat->setFlipX(false); }))));

    // Turning, fading and mirrored stand-ins, each with its name on it.
    Sprite* wheel = placed(scene, "feng1.png", 110, 560);
    wheel->runAction(RepeatForever::create(RotateBy::create(3.0f, 360)));
    Sprite* ghost = placed(scene, "feng2.png", 270, 560);
    ghost->runAction(RepeatForever::create(Sequence::create(FadeTo::create(1.0f, 60), FadeTo::create(1.0f, 255))));
    Sprite* mirrored = placed(scene, "bramvelx1.png", 430, 560);
    mirrored->setFlipX(true);
    mirrored->setScale(1.2f, 0.9f);
    mirrored->setRotation(-12);
    mirrored->setColor(Color3{255, 200, 200});

    Sprite* spark = placed(scene, "texiao (1).png", 430, 320);
    // The animation is optional: without it the spark keeps its first picture and still pulses
    // through the scale action below, which runs alongside.
    if (Animate* sparkle = AnimationSetLoader::shared().animationNamed("texiao"))
        spark->runAction(RepeatForever::create(sparkle));
    spark->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.8f, 1.3f), ScaleTo::create(0.8f, 0.8f))));

    // Made before the button, because the button's callback writes into this label.
    LabelTTF* counter = LabelTTF::create("点按钮 / tap the button", "", 22);
    counter->setPosition(270, 660);
    scene->addChild(counter);
    Menu* menu = Menu::create(makeButton(counter));
    menu->setPosition(270, 740);
    scene->addChild(menu);

    LabelTTF* hint = LabelTTF::create("← → 倾斜 tilt   Esc 返回 back", "", 20);
    hint->setPosition(270, 30);
    hint->setColor(Color3{200, 220, 255});
    scene->addChild(hint);
    return scene;
}

}  // namespace desktop
