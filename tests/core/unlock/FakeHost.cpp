/*
 * Answers JNI calls with plain functions that keep their state in the one live FakeHost. The
 * constructor puts them into the function tables and hands the VM to the JNI helper; from then on
 * each call finds the host through a global pointer. Object references and method ids are pointers
 * to entries in the host's deques. A static call takes the action name from its first argument,
 * records a line and, if it returns a value, looks the answer up by that name. Table entries not
 * filled in stay null, so code under test can use only the JNI functions set here.
 */
#include "tests/core/unlock/FakeHost.h"

#include "engine/platform/JniHelper.h"

#include <cstdarg>
#include <map>

namespace unlocktest {

namespace {

// Set by the constructor and cleared by the destructor. Apart from getEnvOk, the functions below
// use it unchecked, so JNI calls may be made only while a host is alive.
FakeHost* g_current = nullptr;

using Object = FakeHost::Object;

// A reference is the address of an Object in disguise, so only handles that came from make() may
// be passed in.
Object* object(jobject o) {
    return reinterpret_cast<Object*>(o);
}
template <typename T>
T handle(Object* o) {
    return reinterpret_cast<T>(o);
}

// A missing class is reported the JNI way, by a null result with an exception pending until it is
// cleared. Other names still resolve, each lookup giving a new reference to be deleted.
jclass JNICALL findClass(JNIEnv*, const char* name) {
    FakeHost* host = FakeHost::current();
    if (host->isHelperMissing() && std::string(name) == "co/quelm/extension/QMMethodHelper") {
        host->pending = true;
        return nullptr;
    }
    return handle<jclass>(host->make(Object::Class, name));
}

jboolean JNICALL exceptionCheck(JNIEnv*) {
    return FakeHost::current()->pending ? JNI_TRUE : JNI_FALSE;
}
void JNICALL exceptionClear(JNIEnv*) {
    FakeHost::current()->pending = false;
}
// Only the count goes down; the Object stays in the deque until the host is destroyed. Null is
// ignored, as JNI allows.
void JNICALL deleteLocalRef(JNIEnv*, jobject o) {
    if (o) FakeHost::current()->release(object(o));
}

// The lookup succeeds for whatever name and signature it is given; a wrong signature shows up
// later, in record().
jmethodID JNICALL getStaticMethodID(JNIEnv*, jclass cls, const char* name, const char* signature) {
    return reinterpret_cast<jmethodID>(FakeHost::current()->method(object(cls)->text, name, signature));
}

// Reads just the first variable argument; the string array after it is neither read nor recorded.
std::string actionOf(va_list args) {
    auto* action = object(va_arg(args, jobject));
    return action ? action->text : std::string("(null)");
}

void JNICALL callStaticVoidV(JNIEnv*, jclass, jmethodID id, va_list args) {
    FakeHost::current()->record(*reinterpret_cast<FakeHost::Method*>(id), actionOf(args));
}
// The result is a new local reference that the caller must delete. An action without a set answer
// gives an empty string, not null.
jobject JNICALL callStaticObjectV(JNIEnv*, jclass, jmethodID id, va_list args) {
    FakeHost* host = FakeHost::current();
    const std::string action = actionOf(args);
    host->record(*reinterpret_cast<FakeHost::Method*>(id), action);
    return handle<jobject>(host->make(Object::String, host->answerString(action)));
}
jboolean JNICALL callStaticBooleanV(JNIEnv*, jclass, jmethodID id, va_list args) {
    FakeHost* host = FakeHost::current();
    const std::string action = actionOf(args);
    host->record(*reinterpret_cast<FakeHost::Method*>(id), action);
    return host->answerBoolean(action) ? JNI_TRUE : JNI_FALSE;
}

jstring JNICALL newStringUTF(JNIEnv*, const char* text) {
    return handle<jstring>(FakeHost::current()->make(Object::String, text));
}
// Points straight into the Object's text, hence no copy is reported and the release function has
// nothing to free.
const char* JNICALL getStringUTFChars(JNIEnv*, jstring s, jboolean* isCopy) {
    if (isCopy) *isCopy = JNI_FALSE;
    return object(s)->text.c_str();
}
jsize JNICALL getStringUTFLength(JNIEnv*, jstring s) {
    return static_cast<jsize>(object(s)->text.size());
}
void JNICALL releaseStringUTFChars(JNIEnv*, jstring, const char*) {}

jobjectArray JNICALL newObjectArray(JNIEnv*, jsize length, jclass, jobject) {
    Object* array = FakeHost::current()->make(Object::Array, "");
    array->elements.assign(static_cast<std::size_t>(length), nullptr);
    return handle<jobjectArray>(array);
}
// Storing an element does not change the reference count, so the caller still has to delete its
// own reference. An index out of range throws from at().
void JNICALL setObjectArrayElement(JNIEnv*, jobjectArray array, jsize index, jobject value) {
    object(array)->elements.at(static_cast<std::size_t>(index)) = object(value);
}
jsize JNICALL getArrayLength(JNIEnv*, jarray array) {
    return static_cast<jsize>(object(array)->elements.size());
}

jint JNICALL getEnvOk(JavaVM*, void** env, jint);

}  // namespace

FakeHost* FakeHost::current() {
    return g_current;
}

FakeHost::FakeHost() {
    functions_.FindClass = findClass;
    functions_.ExceptionCheck = exceptionCheck;
    functions_.ExceptionClear = exceptionClear;
    functions_.DeleteLocalRef = deleteLocalRef;
    functions_.GetStaticMethodID = getStaticMethodID;
    functions_.CallStaticVoidMethodV = callStaticVoidV;
    functions_.CallStaticObjectMethodV = callStaticObjectV;
    functions_.CallStaticBooleanMethodV = callStaticBooleanV;
    functions_.NewStringUTF = newStringUTF;
    functions_.GetStringUTFChars = getStringUTFChars;
    functions_.GetStringUTFLength = getStringUTFLength;
    functions_.ReleaseStringUTFChars = releaseStringUTFChars;
    functions_.NewObjectArray = newObjectArray;
    functions_.SetObjectArrayElement = setObjectArrayElement;
    functions_.GetArrayLength = getArrayLength;
    env_.functions = &functions_;
    invoke_.GetEnv = getEnvOk;
    vm_.functions = &invoke_;
    // Set before the VM is handed over, because getEnvOk reports a detached thread while there is
    // no current host. The destructor undoes the two in reverse order.
    g_current = this;
    eng::JniHelper::setJavaVM(&vm_);
}

FakeHost::~FakeHost() {
    eng::JniHelper::setJavaVM(nullptr);
    g_current = nullptr;
}

namespace {
jint JNICALL getEnvOk(JavaVM*, void** env, jint) {
    *env = FakeHost::current() ? FakeHost::current()->envForTests() : nullptr;
    return *env ? JNI_OK : JNI_EDETACHED;
}
}  // namespace

// A deque does not move its elements when it grows at the end, so handles given out earlier stay
// valid. Classes, strings and arrays all count as one live reference each.
FakeHost::Object* FakeHost::make(Object::Kind kind, const std::string& text) {
    objects_.push_back(Object{kind, text, {}});
    ++liveRefs_;
    return &objects_.back();
}

FakeHost::Method* FakeHost::method(const std::string& className, const std::string& name,
                                   const std::string& signature) {
    methods_.push_back(Method{className, name, signature});
    return &methods_.back();
}

void FakeHost::record(const Method& method, const std::string& action) {
    static const std::map<std::string, std::string> kSignatures{
        {"runMethodGetVoid", "(Ljava/lang/String;[Ljava/lang/String;)V"},
        {"runMethodGetString", "(Ljava/lang/String;[Ljava/lang/String;)Ljava/lang/String;"},
        {"runMethodGetBoolean", "(Ljava/lang/String;[Ljava/lang/String;)Z"},
    };
    std::string call = shortName(method.className) + "." + method.name + " " + action;
    // A method name outside the table is marked with its signature just like a known one with the
    // wrong signature.
    auto it = kSignatures.find(method.name);
    if (it == kSignatures.end() || it->second != method.signature)
        call += " (signature " + method.signature + ")";
    calls_.push_back(call);
}

// Compares the text after the last space: "QMMethodHelper.runMethodGetVoid Vibrate" counts for
// "Vibrate". A call recorded with a signature note ends in that note, so it is not counted, and an
// action that contains a space never matches.
std::size_t FakeHost::count(const std::string& action) const {
    std::size_t n = 0;
    for (const auto& call : calls_) {
        const auto space = call.rfind(' ');
        if (space != std::string::npos && call.substr(space + 1) == action) ++n;
    }
    return n;
}

std::string FakeHost::answerString(const std::string& action) const {
    auto it = strings_.find(action);
    return it == strings_.end() ? std::string() : it->second;
}

// An action without a set answer is false.
bool FakeHost::answerBoolean(const std::string& action) const {
    auto it = booleans_.find(action);
    return it != booleans_.end() && it->second;
}

std::string FakeHost::shortName(const std::string& className) {
    const auto slash = className.rfind('/');
    return slash == std::string::npos ? className : className.substr(slash + 1);
}

}  // namespace unlocktest
