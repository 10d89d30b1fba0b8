/*
 * Keeps a slot for each of four function forms; each factory fills one, and update() calls
 * whichever is set.
 */
#include "engine/actions/CallFunc.h"

#include "engine/nodes/Node.h"

namespace eng {

namespace {

CallFunc* autoreleased(CallFunc* action) {
    action->autorelease();
    return action;
}

}  // namespace

CallFunc* CallFunc::create(Function function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return autoreleased(action);
}

CallFunc* CallFunc::createWithNode(NodeFunction function) {
    auto* action = new CallFunc();
    action->nodeFunction_ = std::move(function);
    return autoreleased(action);
}

CallFunc* CallFunc::createWithNodeAndData(NodeDataFunction function, void* data) {
    auto* action = new CallFunc();
    action->nodeDataFunction_ = std::move(function);
    // Kept as a plain pointer that the action does not free: what it points to must outlive the
    // last call, including calls made by clones.
    action->data_ = data;
    return autoreleased(action);
}

CallFunc* CallFunc::createWithObject(ObjectFunction function, Ref* object) {
    auto* action = new CallFunc();
    action->objectFunction_ = std::move(function);
    action->object_ = object;
    return autoreleased(action);
}

void CallFunc::update(float) {
    // The function may stop this action or remove the target; keep what the call needs alive.
    RefPtr<CallFunc> self(this);
    // Holds the node as it was on entry, so a stop() during the call, which clears target_, does
    // not change what is passed.
    RefPtr<Node> target(target_);
    // An empty std::function tests false, so unfilled slots are skipped.
    if (function_) function_();
    if (nodeFunction_) nodeFunction_(target.get());
    if (nodeDataFunction_) nodeDataFunction_(target.get(), data_);
    if (objectFunction_) objectFunction_(object_.get());
}

CallFunc* CallFunc::clone() const {
    // Copies every slot, so it works for each form; the copy shares the data pointer and holds its
    // own reference on the object.
    auto* action = new CallFunc();
    action->function_ = function_;
    action->nodeFunction_ = nodeFunction_;
    action->nodeDataFunction_ = nodeDataFunction_;
    action->objectFunction_ = objectFunction_;
    action->data_ = data_;
    action->object_ = object_;
    return autoreleased(action);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

}  // namespace eng
