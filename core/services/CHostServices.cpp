/*
 * Calls static Java methods through JNI, following one pattern: look the method up, call it, clear
 * a pending exception, release the lookup. Calls that carry an action name share one argument
 * shape, which ActionArguments builds and deletes, and differ in the return type. A failed lookup
 * returns early with the call's fallback value. Calls without arguments go through callStaticVoid,
 * which also tells the recorder.
 */
#include "core/services/CHostServices.h"

#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kTag = "HostServices";
// JNI finds a method by its name and full signature, return type included, so each kind of result
// needs its own constant although the parameters are the same.
constexpr const char* kActionSignatureVoid = "(Ljava/lang/String;[Ljava/lang/String;)V";
constexpr const char* kActionSignatureString = "(Ljava/lang/String;[Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* kActionSignatureBoolean = "(Ljava/lang/String;[Ljava/lang/String;)Z";
constexpr const char* kMethodHelper = "co/quelm/extension/QMMethodHelper";
constexpr const char* kInsideMethodHelper = "co/quelm/extension/QMInsideMethodHelper";

// The action name and argument array of a helper call, deleted when the call is done.
struct ActionArguments {
    JNIEnv* env;
    jstring action;
    jobjectArray args;
    ActionArguments(JNIEnv* e, const std::string& name, const std::vector<std::string>& texts)
        : env(e),
          action(eng::JniHelper::newString(e, name)),
          args(eng::JniHelper::newStringArray(e, texts)) {}
    // Local references otherwise last until control returns to Java, and a native thread that
    // makes many calls before that could fill the reference table.
    ~ActionArguments() {
        eng::JniHelper::deleteLocalRef(env, action);
        eng::JniHelper::deleteLocalRef(env, args);
    }
    // A copy would delete the same two references a second time.
    ActionArguments(const ActionArguments&) = delete;
    ActionArguments& operator=(const ActionArguments&) = delete;
};

CHostServices::CallRecorder g_callRecorder = nullptr;

void callStaticVoid(const char* className, const char* method) {
    // Comes before the lookup, since the early return below would hide a method the host lacks.
    if (g_callRecorder) g_callRecorder(className, method);
    eng::JniMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, className, method, "()V")) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    // Few JNI functions may be called while an exception is pending, so it is cleared before
    // anything else is done with env.
    eng::JniHelper::clearException(info.env, method);
    eng::JniHelper::release(info);
}

void callActionVoid(const char* className, const std::string& action, const std::vector<std::string>& args) {
    eng::JniMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, className, "runMethodGetVoid", kActionSignatureVoid))
        return;
    {
        // The inner block makes the arguments' destructor run before the lookup is released.
        ActionArguments arguments(info.env, action, args);
        info.env->CallStaticVoidMethod(info.classID, info.methodID, arguments.action, arguments.args);
        eng::JniHelper::clearException(info.env, "runMethodGetVoid");
    }
    eng::JniHelper::release(info);
}

}  // namespace

void CHostServices::setCallRecorder(CallRecorder recorder) {
    g_callRecorder = recorder;
}

// The listener is passed on as it is; its reference still belongs to the caller.
void CHostServices::onEngineInitialized(jobject listener) {
    eng::JniMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, "com/wq/fyr/extra/NativeCallbackCenter",
                                             "onEngineInitialized",
                                             "(Lcom/wq/fyr/extra/OnNativeCallbackListener;)V"))
        return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, listener);
    eng::JniHelper::clearException(info.env, "onEngineInitialized");
    eng::JniHelper::release(info);
}

void CHostServices::runMethodGetVoid(const std::string& action, const std::vector<std::string>& args) {
    ENG_LOG_DEBUG(kTag, "runMethodGetVoid %s", action.c_str());
    callActionVoid(kMethodHelper, action, args);
}

// The "..." text comes back in two cases: the method was not found, or it was found and threw.
std::string CHostServices::runMethodGetString(const std::string& action,
                                              const std::vector<std::string>& args) {
    ENG_LOG_DEBUG(kTag, "runMethodGetString %s", action.c_str());
    eng::JniMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, kMethodHelper, "runMethodGetString",
                                             kActionSignatureString))
        return kMissingString;
    std::string result = kMissingString;
    {
        ActionArguments arguments(info.env, action, args);
        auto text = static_cast<jstring>(
            info.env->CallStaticObjectMethod(info.classID, info.methodID, arguments.action, arguments.args));
        // After an exception the returned reference has no meaning, so the text is converted only
        // when there was none.
        if (!eng::JniHelper::clearException(info.env, "runMethodGetString")) {
            result = eng::JniHelper::jstring2string(info.env, text);
        }
        // The returned string is a local reference of its own, which ActionArguments does not
        // cover.
        eng::JniHelper::deleteLocalRef(info.env, text);
    }
    eng::JniHelper::release(info);
    return result;
}

// The caller must compare length with capacity: a 20-byte text with capacity 16 copies 16 bytes
// and sets length to 20. No terminating zero is added. A Java null counts as found, with length 0,
// while an exception gives false.
bool CHostServices::runMethodGetSecret(const std::string& action, char* buffer, std::size_t capacity,
                                       std::size_t& length) {
    ENG_LOG_DEBUG(kTag, "runMethodGetString %s", action.c_str());
    // Set before the first return, so a false result leaves length at 0.
    length = 0;
    eng::JniMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, kMethodHelper, "runMethodGetString",
                                             kActionSignatureString))
        return false;
    bool found = false;
    {
        ActionArguments arguments(info.env, action, {});
        auto text = static_cast<jstring>(
            info.env->CallStaticObjectMethod(info.classID, info.methodID, arguments.action, arguments.args));
        if (!eng::JniHelper::clearException(info.env, "runMethodGetString")) {
            found = true;
            const char* chars = text ? info.env->GetStringUTFChars(text, nullptr) : nullptr;
            if (chars) {
                // Counts bytes of the VM's modified UTF-8, not characters, and so matches what
                // memcpy copies.
                length = static_cast<std::size_t>(info.env->GetStringUTFLength(text));
                std::memcpy(buffer, chars, length < capacity ? length : capacity);
                // Chars obtained from the VM must be given back, or they stay allocated.
                info.env->ReleaseStringUTFChars(text, chars);
            } else if (text) {
                // A null here for a non-null string means that the VM ran out of memory and left
                // an exception pending. The text exists but could not be read, so the result is
                // false.
                eng::JniHelper::clearException(info.env, "GetStringUTFChars");
                found = false;
            }
        }
        eng::JniHelper::deleteLocalRef(info.env, text);
    }
    eng::JniHelper::release(info);
    return found;
}

// False can mean that Java answered false, that the method was not found or that it threw; callers
// cannot tell these apart.
bool CHostServices::runMethodGetBoolean(const std::string& action, const std::vector<std::string>& args) {
    ENG_LOG_DEBUG(kTag, "runMethodGetBoolean %s", action.c_str());
    eng::JniMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, kMethodHelper, "runMethodGetBoolean",
                                             kActionSignatureBoolean))
        return false;
    bool result = false;
    {
        ActionArguments arguments(info.env, action, args);
        const jboolean value =
            info.env->CallStaticBooleanMethod(info.classID, info.methodID, arguments.action, arguments.args);
        // The exception test comes first, as the value means nothing after a throw.
        result = !eng::JniHelper::clearException(info.env, "runMethodGetBoolean") && value == JNI_TRUE;
    }
    eng::JniHelper::release(info);
    return result;
}

void CHostServices::runInsideMethodGetVoid(const std::string& action, const std::vector<std::string>& args) {
    ENG_LOG_DEBUG(kTag, "QMInsideMethodHelper runMethodGetVoid %s", action.c_str());
    callActionVoid(kInsideMethodHelper, action, args);
}

// Here the name is the Java method itself, which must take no arguments and return void, not an
// action handed to a helper.
void CHostServices::lockScreenAction(const char* method) {
    ENG_LOG_DEBUG(kTag, "ActLockScreen %s", method);
    callStaticVoid("com/wq/lockscreen/ActLockScreen", method);
}

void CHostServices::vantorOpenDialog() {
    callStaticVoid("co/quelm/vantor/ui/ActLockScreen", "openDialog");
}

// The Java side takes both fractions as strings, so 0.5 travels as "0.500000".
void CHostServices::reflashPosistion(float xFraction, float yFraction) {
    eng::JniMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, "co/quelm/vantor/diy/font/combine/ActFontDiyCombine",
                                             "reflashPosistion", "(Ljava/lang/String;Ljava/lang/String;)V"))
        return;
    // The longest finite float needs 48 characters as "%f": a sign, 39 digits, the point, six
    // decimals and the terminating zero.
    char x[64], y[64];
    std::snprintf(x, sizeof x, "%f", static_cast<double>(xFraction));
    std::snprintf(y, sizeof y, "%f", static_cast<double>(yFraction));
    jstring jx = eng::JniHelper::newString(info.env, x);
    jstring jy = eng::JniHelper::newString(info.env, y);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, jx, jy);
    eng::JniHelper::clearException(info.env, "reflashPosistion");
    eng::JniHelper::deleteLocalRef(info.env, jx);
    eng::JniHelper::deleteLocalRef(info.env, jy);
    eng::JniHelper::release(info);
}
