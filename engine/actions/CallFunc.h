#pragma once
// Calls a function when it runs: with no argument, with the target node, with the target and
// a user data pointer, or with an engine object that the action holds (and releases with
// itself). Its reverse calls the same function.
#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"

#include <functional>

namespace eng {

class CallFunc : public ActionInstant {
  public:
    using Function = std::function<void()>;
    using NodeFunction = std::function<void(Node* node)>;
    using NodeDataFunction = std::function<void(Node* node, void* data)>;
    using ObjectFunction = std::function<void(Ref* object)>;

    static CallFunc* create(Function function);
    static CallFunc* createWithNode(NodeFunction function);
    static CallFunc* createWithNodeAndData(NodeDataFunction function, void* data);
    static CallFunc* createWithObject(ObjectFunction function, Ref* object);

    void update(float time) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

    Ref* getObject() const { return object_.get(); }

  private:
    CallFunc() = default;

    Function function_;
    NodeFunction nodeFunction_;
    NodeDataFunction nodeDataFunction_;
    ObjectFunction objectFunction_;
    void* data_ = nullptr;
    RefPtr<Ref> object_;
};

}  // namespace eng
