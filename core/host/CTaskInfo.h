#pragma once
// One host request on its way to the render thread: a type, its parameters and the Java
// listener to call back. Host threads build a task from plain strings only (no engine objects,
// which belong to the render thread's autorelease pool) and hand it over under the queue
// mutex; the render thread turns the parameters into engine objects when it executes the task.
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Dictionary;
}

enum TaskType {
    kTaskType_Command = 0,
    kTaskType_ReloadSence = 1,
    kTaskType_InitSurfaceView = 2,
    kTaskType_ScreenShoot = 3,
    kTaskType_ReloadUnlockSence = 4,
    kTaskType_ChangeFontInfo = 5,
    kTaskType_ReleaseSence = 6,
};

class CTaskInfo : public eng::Ref {
  public:
    // Render thread: an empty task marked for automatic release.
    static CTaskInfo* create();
    // Any thread: an empty task owned by the returned pointer alone (nothing is autoreleased).
    static eng::RefPtr<CTaskInfo> createDetached();
    ~CTaskInfo() override;

    int getType() const { return m_type; }
    void setType(int type) { m_type = type; }

    // --- Parameters ----------------------------------------------------------------------
    void setString(std::string_view key, std::string value);
    void setStringArray(std::string_view key, std::vector<std::string> values);
    void setInteger(std::string_view key, int value);
    bool hasKey(std::string_view key) const { return find(key) != nullptr; }
    // Empty text (or an empty list, or 0) when the key is missing or holds another kind.
    const std::string& stringForKey(std::string_view key) const;
    const std::vector<std::string>& arrayForKey(std::string_view key) const;
    // An integer parameter, or the leading number of a text parameter.
    int intForKey(std::string_view key) const;
    // Render thread: the parameters as an engine dictionary (text → String, lists → Array of
    // String, integers → Integer), autoreleased.
    eng::Dictionary* createDictionary() const;

    // --- Listener ------------------------------------------------------------------------
    // Keeps a global reference to listener (nothing for null).
    void setListener(JNIEnv* env, jobject listener);
    jobject getListener() const { return m_listener; }
    // Deletes the global reference: after the task's last callback, or when it is dropped.
    void deleteListener();

  private:
    CTaskInfo() = default;

    struct Param {
        enum class Kind { Text, TextArray, Integer } kind = Kind::Text;
        std::string key;
        std::string text;
        std::vector<std::string> texts;
        int integer = 0;
    };
    const Param* find(std::string_view key) const;
    Param& slot(std::string_view key);

    int m_type = kTaskType_Command;
    std::vector<Param> m_params;
    jobject m_listener = nullptr;
};
