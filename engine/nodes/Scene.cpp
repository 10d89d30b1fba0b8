/*
 * Gives the scene root the window size that the director reports when init() runs; nothing here
 * updates it after that.
 */
#include "engine/nodes/Scene.h"

#include "engine/Director.h"

namespace eng {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2{0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
