#include "PlaceholderScreen.h"

#include "iTools.h"
#if __has_include("scene/Label.h")
#include "scene/Label.h"
#define PLACEHOLDER_HAS_LABEL 1
#endif

void addPlaceholderTitle(engine::Layer* layer, const std::string& chinese, const std::string& english) {
#ifdef PLACEHOLDER_HAS_LABEL
    engine::Size win = layer->getContentSize();
    auto* title = engine::LabelTTF::create(iTools::isEnglish ? english : chinese, "", 40);
    title->setPosition(win.width / 2, win.height * 0.75f);
    layer->addChild(title);
#endif
}
