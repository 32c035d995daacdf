// Scene: the root of a screen's tree; the director runs one at a time.
// It covers the design area and is placed by its lower-left corner.
#pragma once
#include "scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene();
};

}  // namespace engine
