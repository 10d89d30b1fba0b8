#pragma once
// A stand-in Java VM for the unlock tests: the host-service calls go through the real JNI
// helper into a function table that records each static call ("QMMethodHelper.runMethodGetVoid
// Vibrate") and answers the string and boolean calls from what the test set. With the helper
// class missing, the lookups fail the way a host without it does. One at a time; it installs
// itself in the JNI helper while alive.
#include <jni.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace unlocktest {

class FakeHost {
  public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    void setString(const std::string& action, const std::string& value) { strings_[action] = value; }
    void setBoolean(const std::string& action, bool value) { booleans_[action] = value; }
    // The host has no co/quelm/extension/QMMethodHelper class.
    void setHelperMissing(bool missing) { helperMissing_ = missing; }

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Calls of one action name, whatever the method.
    std::size_t count(const std::string& action) const;
    // Local references created and not yet deleted.
    int liveLocalRefs() const { return liveRefs_; }

    // Expected-call spellings.
    static std::string voidCall(const std::string& action) {
        return "QMMethodHelper.runMethodGetVoid " + action;
    }
    static std::string stringCall(const std::string& action) {
        return "QMMethodHelper.runMethodGetString " + action;
    }
    static std::string booleanCall(const std::string& action) {
        return "QMMethodHelper.runMethodGetBoolean " + action;
    }

    // --- used by the function table -----------------------------------------------------------
    struct Object {
        enum Kind { Class, String, Array } kind;
        std::string text;               // class name or string value
        std::vector<Object*> elements;  // array elements
    };
    struct Method {
        std::string className, name, signature;
    };
    static FakeHost* current();
    Object* make(Object::Kind kind, const std::string& text);
    Method* method(const std::string& className, const std::string& name, const std::string& signature);
    void release(Object*) { --liveRefs_; }
    bool isHelperMissing() const { return helperMissing_; }
    // A call through a method of an unexpected signature is recorded with the signature, so
    // that the comparison with the expected calls fails.
    void record(const Method& method, const std::string& action);
    JNIEnv* envForTests() { return &env_; }
    std::string answerString(const std::string& action) const;
    bool answerBoolean(const std::string& action) const;
    bool pending = false;

  private:
    static std::string shortName(const std::string& className);

    JNINativeInterface_ functions_{};
    JNIInvokeInterface_ invoke_{};
    JNIEnv env_{};
    JavaVM vm_{};
    std::deque<Object> objects_;
    std::deque<Method> methods_;
    std::map<std::string, std::string> strings_;
    std::map<std::string, bool> booleans_;
    std::vector<std::string> calls_;
    bool helperMissing_ = false;
    int liveRefs_ = 0;
};

}  // namespace unlocktest
