#include "runner/PlayVaskMenu.h"

PlayVaskMenu* PlayVaskMenu::create() {
    PlayVaskMenu* menu = new PlayVaskMenu();
    if (!menu->init()) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool PlayVaskMenu::init() {
    setTag(kTag);
    return true;
}
