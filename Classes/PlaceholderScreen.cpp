/*
 * Centres a title at three quarters of the layer's height, picking the language once, when the
 * title is made.
 */
#include "PlaceholderScreen.h"

#include "iTools.h"
#include "scene/LabelTTF.h"

void addPlaceholderTitle(engine::Layer* layer, const std::string& chinese, const std::string& english) {
    engine::Size win = layer->getContentSize();
    auto* title = engine::LabelTTF::create(iTools::isEnglish ? english : chinese, "", 40);
    title->setPosition(win.width / 2, win.height * 0.75f);
    layer->addChild(title);
}
