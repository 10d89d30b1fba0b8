/*
 * Keeps a layer's place in the touch dispatcher in step with its being on stage and touch-enabled.
 * Entering, leaving, switching touches and destruction all go through one register/unregister
 * pair, whose registered_ flag makes repeated calls harmless. Priority and swallowing are stored
 * at once and passed on to the dispatcher only while registered.
 */
#include "engine/nodes/Layer.h"

#include "engine/Director.h"

namespace eng {

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Layer::~Layer() {
    unregisterFromDispatcher();
}

bool Layer::init() {
    // Position places the bottom-left corner, while the centred anchor still makes the layer scale
    // and rotate about its middle.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2{0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Off stage only the flag changes; onEnter reads it later and registers then.
    if (!running_) return;
    if (enabled) {
        registerWithDispatcher();
    } else {
        unregisterFromDispatcher();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    if (registered_) Director::getInstance()->getTouchDispatcher()->setPriority(priority, this);
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    // The dispatcher takes swallowing at registration: register again to change it.
    if (registered_) {
        unregisterFromDispatcher();
        registerWithDispatcher();
    }
}

void Layer::onEnter() {
    // Registers before Node::onEnter, so this layer reaches the dispatcher ahead of layers among
    // its children.
    if (touchEnabled_) registerWithDispatcher();
    Node::onEnter();
}

void Layer::onExit() {
    unregisterFromDispatcher();
    Node::onExit();
}

bool Layer::onTouchBegan(Touch*) {
    return false;
}

void Layer::registerWithDispatcher() {
    if (registered_) return;
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_,
                                                                       swallowsTouches_);
    registered_ = true;
}

void Layer::unregisterFromDispatcher() {
    if (!registered_) return;
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    registered_ = false;
}

}  // namespace eng
