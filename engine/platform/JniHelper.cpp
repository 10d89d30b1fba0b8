/*
 * Gives native code access to Java by finding the calling thread's JNIEnv, resolving class and
 * method IDs, and converting strings and string arrays. setJavaVM has to run first, because
 * lookups go through getEnv, which reads the shared VM pointer and attaches the thread if needed.
 * A successful lookup leaves a local class reference in the JniMethodInfo, which release deletes.
 * Strings pass through decodeOne and one of two encoders, since the VM's modified UTF-8 writes NUL
 * and characters above U+FFFF differently from standard UTF-8. Java exceptions raised on these
 * paths are cleared and reported as false, null or empty results.
 */
#include "engine/platform/JniHelper.h"

#include "engine/base/Log.h"

#include <atomic>
#include <cstdint>

namespace eng {

namespace {

constexpr const char* kTag = "JniHelper";
constexpr char32_t kReplacement = 0xFFFD;

// Atomic because setJavaVM may store it on one thread while getEnv and thread-exit destructors
// load it on others. Null until setJavaVM is called.
std::atomic<JavaVM*> g_vm{nullptr};

// Threads the helper attached itself are detached when they end; a thread that never detaches
// keeps its Java thread object alive and blocks a clean VM shutdown.
struct AttachedThread {
    bool attached = false;
    ~AttachedThread() {
        JavaVM* vm = g_vm.load();
        if (attached && vm) vm->DetachCurrentThread();
    }
};
// Set only by getEnv after its own attach. A thread that was already attached keeps false here, so
// its exit does not detach it behind its owner's back.
thread_local AttachedThread t_attached;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// One character at position i (advanced past it), or -1 for a malformed byte (advanced by one).
// The VM's form additionally allows C0 80 for NUL and encoded surrogate halves.
int32_t decodeOne(std::string_view text, std::size_t& i, bool vmForm) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    std::size_t length = 0;
    int32_t code = 0;
    // Smallest code point that needs this many bytes; a lower result is an overlong form. C1 81
    // decodes to 0x41, below 0x80, and is rejected. Lead bytes C0 and C1 are still let in above so
    // that C0 80 can reach the NUL test.
    int32_t minimum = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if (b0 >= 0xC0 && b0 <= 0xDF) {
        length = 2, code = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, code = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, code = b0 & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return -1;
    }
    if (i + length > text.size()) {
        ++i;
        return -1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (!isContinuation(byte(i + k))) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: E2 41 gives one error and then 'A'.
            ++i;
            return -1;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool nulInVmForm = vmForm && length == 2 && code == 0;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if ((code < minimum && !nulInVmForm) || code > 0x10FFFF || (surrogate && !vmForm)) {
        ++i;
        return -1;
    }
    i += length;
    return code;
}

// Does not reject surrogates: appendVmForm relies on that to write each half as three bytes.
// Callers producing standard UTF-8 must replace lone halves first.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void appendVmForm(std::string& out, char32_t code) {
    if (code == 0) {
        out += static_cast<char>(0xC0);
        out += static_cast<char>(0x80);
    } else if (code >= 0x10000) {
        // U+1F600 gives offset 0xF600; its upper bits 0x3D make D83D and its lower ten bits 0x200
        // make DE00, so the character takes six bytes instead of four.
        const char32_t offset = code - 0x10000;
        appendUtf8(out, 0xD800 + (offset >> 10));
        appendUtf8(out, 0xDC00 + (offset & 0x3FF));
    } else {
        appendUtf8(out, code);
    }
}

bool isHighSurrogate(int32_t code) {
    return code >= 0xD800 && code <= 0xDBFF;
}
bool isLowSurrogate(int32_t code) {
    return code >= 0xDC00 && code <= 0xDFFF;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm.load();
}

// The returned env belongs to the calling thread and must not be passed to another. Null means
// there is no VM, or GetEnv or the attach failed.
JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) {
        ENG_LOG_DEBUG(kTag, "no Java VM: call skipped");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        ENG_LOG_ERROR(kTag, "GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    // Attached as a daemon so that VM shutdown does not wait for this thread to end.
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        ENG_LOG_ERROR(kTag, "could not attach the thread to the Java VM");
        return nullptr;
    }
    t_attached.attached = true;
    return env;
}

bool JniHelper::clearException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    ENG_LOG_WARN(kTag, "Java exception cleared: %s", context);
    return true;
}

namespace {

// Returns a local reference the caller must delete, or null with no exception left pending.
jclass findClass(JNIEnv* env, const char* className) {
    jclass found = env->FindClass(className);
    if (env->ExceptionCheck() || !found) {
        // Cleared before going on, because most JNI calls are not allowed while an exception is
        // pending.
        env->ExceptionClear();
        if (found) env->DeleteLocalRef(found);
        ENG_LOG_WARN(kTag, "class %s not found, call skipped", className);
        return nullptr;
    }
    return found;
}

// Takes ownership of cls: on success it moves into info for release to delete, on failure it is
// deleted here. Callers reset info beforehand, so a failed lookup leaves it empty.
bool lookupMethod(JniMethodInfo& info, JNIEnv* env, jclass cls, const char* className, const char* methodName,
                  const char* signature, bool isStatic) {
    jmethodID method = isStatic ? env->GetStaticMethodID(cls, methodName, signature)
                                : env->GetMethodID(cls, methodName, signature);
    if (env->ExceptionCheck() || !method) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        ENG_LOG_WARN(kTag, "method %s.%s%s not found, call skipped", className, methodName, signature);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

}  // namespace

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    // Overwrites without deleting, so an info still holding a class must go through release before
    // it is reused.
    info = {};
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = findClass(env, className);
    if (!cls) return false;
    return lookupMethod(info, env, cls, className, methodName, signature, true);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature) {
    info = {};
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = findClass(env, className);
    if (!cls) return false;
    return lookupMethod(info, env, cls, className, methodName, signature, false);
}

bool JniHelper::getObjectMethodInfo(JniMethodInfo& info, jobject object, const char* methodName,
                                    const char* signature) {
    info = {};
    if (!object) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = env->GetObjectClass(object);
    if (env->ExceptionCheck() || !cls) {
        env->ExceptionClear();
        return false;
    }
    return lookupMethod(info, env, cls, "(class of the object)", methodName, signature, false);
}

// Must run on the thread that did the lookup, since both env and the local reference belong to it.
// The reset makes a second call harmless.
void JniHelper::release(JniMethodInfo& info) {
    if (info.env && info.classID) info.env->DeleteLocalRef(info.classID);
    info = {};
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (env->ExceptionCheck() || !chars) {
        env->ExceptionClear();
        ENG_LOG_ERROR(kTag, "could not read a Java string");
        return {};
    }
    const jsize length = env->GetStringUTFLength(text);
    // Converted into an own string before the characters are handed back to the VM, as chars is
    // invalid after the release.
    std::string result = modifiedUtf8ToUtf8(std::string_view(chars, static_cast<std::size_t>(length)));
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

jstring JniHelper::newString(JNIEnv* env, std::string_view utf8) {
    if (!env) return nullptr;
    const std::string modified = utf8ToModifiedUtf8(utf8);
    // NewStringUTF stops at the first zero byte. An embedded NUL survives because it was rewritten
    // as C0 80.
    jstring result = env->NewStringUTF(modified.c_str());
    if (clearException(env, "NewStringUTF")) return nullptr;
    return result;
}

std::vector<std::string> JniHelper::stringArray(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> result;
    if (!env || !array) return result;
    const jsize count = env->GetArrayLength(array);
    result.reserve(static_cast<std::size_t>(count));
    for (jsize k = 0; k < count; ++k) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, k));
        if (clearException(env, "String[] element")) break;
        // Null elements are dropped, so the result can be shorter than the array and its indexes
        // need not match.
        if (!element) continue;
        result.push_back(jstring2string(env, element));
        // Freed on each pass; otherwise a long array would pile up local references until the
        // native call returns.
        env->DeleteLocalRef(element);
    }
    return result;
}

jobjectArray JniHelper::newStringArray(JNIEnv* env, const std::vector<std::string>& texts) {
    if (!env) return nullptr;
    jclass stringClass = findClass(env, "java/lang/String");
    if (!stringClass) return nullptr;
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    // Deleted before the check so both outcomes release it; DeleteLocalRef is permitted with an
    // exception pending.
    env->DeleteLocalRef(stringClass);
    if (clearException(env, "NewObjectArray") || !array) return nullptr;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        jstring element = newString(env, texts[k]);
        // If newString failed, element is null and the slot stays null; the remaining texts are
        // still stored.
        env->SetObjectArrayElement(array, static_cast<jsize>(k), element);
        clearException(env, "SetObjectArrayElement");
        if (element) env->DeleteLocalRef(element);
    }
    return array;
}

void JniHelper::deleteLocalRef(JNIEnv* env, jobject object) {
    if (env && object) env->DeleteLocalRef(object);
}

std::string JniHelper::utf8ToModifiedUtf8(std::string_view utf8) {
    std::string out;
    // Only a starting size: a NUL grows from one byte to two, a malformed byte to the three of
    // U+FFFD.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const int32_t code = decodeOne(utf8, i, false);
        appendVmForm(out, code < 0 ? kReplacement : static_cast<char32_t>(code));
    }
    return out;
}

std::string JniHelper::modifiedUtf8ToUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (std::size_t i = 0; i < modified.size();) {
        int32_t code = decodeOne(modified, i, true);
        if (isHighSurrogate(code)) {
            // Looks ahead on a copy of the position. Unless a low half follows, i stays put, so
            // the high half becomes U+FFFD and the next character is decoded on its own.
            std::size_t next = i;
            const int32_t low = next < modified.size() ? decodeOne(modified, next, true) : -1;
            if (isLowSurrogate(low)) {
                // Reverses the split in appendVmForm: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                // = 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i = next;
            } else {
                code = -1;
            }
        } else if (isLowSurrogate(code)) {
            code = -1;
        }
        appendUtf8(out, code < 0 ? kReplacement : static_cast<char32_t>(code));
    }
    return out;
}

}  // namespace eng
