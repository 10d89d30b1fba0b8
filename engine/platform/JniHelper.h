#pragma once
// The one way into Java. It keeps the VM handed over at load time, finds the JNI environment
// of the calling thread (attaching threads the VM does not know yet), looks classes and
// methods up and converts strings between the engine's UTF-8 and the VM's modified UTF-8.
// A missing class or method is not an error of the caller's making: the pending Java
// exception is cleared, a line is logged and the lookup reports false, so the call is skipped.
#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The result of a method lookup. classID is a local reference owned by the caller; pass the
// info to JniHelper::release once the call is done.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
  public:
    static constexpr jint kJniVersion = JNI_VERSION_1_4;

    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The environment of this thread; a thread the VM does not know is attached as a daemon and
    // detached again when it ends. nullptr when there is no VM or attaching fails.
    static JNIEnv* getEnv();

    // Static method of a class found by name ("com/example/Name").
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    // Instance method of a class found by name.
    static bool getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature);
    // Instance method looked up on the class of object (listeners of any class).
    static bool getObjectMethodInfo(JniMethodInfo& info, jobject object, const char* methodName,
                                    const char* signature);
    // Deletes the class reference of a lookup.
    static void release(JniMethodInfo& info);

    // After a call into Java: a thrown exception is logged and cleared. Returns whether one was pending.
    static bool clearException(JNIEnv* env, const char* context);

    // Java string to UTF-8; a null reference gives "".
    static std::string jstring2string(JNIEnv* env, jstring text);
    // A new local reference; nullptr (with the exception cleared) when the VM is out of memory.
    static jstring newString(JNIEnv* env, std::string_view utf8);
    // The elements of a String[] in order; null elements are skipped.
    static std::vector<std::string> stringArray(JNIEnv* env, jobjectArray array);
    // A new String[] holding the texts (a local reference).
    static jobjectArray newStringArray(JNIEnv* env, const std::vector<std::string>& texts);
    static void deleteLocalRef(JNIEnv* env, jobject object);

    // The VM's string encoding: NUL as C0 80 and characters beyond U+FFFF as two encoded
    // surrogates. Malformed input becomes U+FFFD in both directions.
    static std::string utf8ToModifiedUtf8(std::string_view utf8);
    static std::string modifiedUtf8ToUtf8(std::string_view modified);
};

}  // namespace eng
