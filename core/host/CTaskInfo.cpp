#include "core/host/CTaskInfo.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/JniHelper.h"

#include <cstdlib>

CTaskInfo* CTaskInfo::create() {
    auto* task = new CTaskInfo();
    task->autorelease();
    return task;
}

eng::RefPtr<CTaskInfo> CTaskInfo::createDetached() {
    eng::RefPtr<CTaskInfo> task(new CTaskInfo());
    task->release();  // the RefPtr holds the only reference now
    return task;
}

CTaskInfo::~CTaskInfo() {
    deleteListener();
}

const CTaskInfo::Param* CTaskInfo::find(std::string_view key) const {
    for (const Param& param : m_params)
        if (param.key == key) return &param;
    return nullptr;
}

CTaskInfo::Param& CTaskInfo::slot(std::string_view key) {
    for (Param& param : m_params)
        if (param.key == key) return param = Param{Param::Kind::Text, std::string(key), {}, {}, 0};
    m_params.push_back(Param{Param::Kind::Text, std::string(key), {}, {}, 0});
    return m_params.back();
}

void CTaskInfo::setString(std::string_view key, std::string value) {
    Param& param = slot(key);
    param.text = std::move(value);
}

void CTaskInfo::setStringArray(std::string_view key, std::vector<std::string> values) {
    Param& param = slot(key);
    param.kind = Param::Kind::TextArray;
    param.texts = std::move(values);
}

void CTaskInfo::setInteger(std::string_view key, int value) {
    Param& param = slot(key);
    param.kind = Param::Kind::Integer;
    param.integer = value;
}

const std::string& CTaskInfo::stringForKey(std::string_view key) const {
    // The result is a reference, so the fallback must outlive the call; a local string would
    // dangle.
    static const std::string empty;
    const Param* param = find(key);
    return param && param->kind == Param::Kind::Text ? param->text : empty;
}

const std::vector<std::string>& CTaskInfo::arrayForKey(std::string_view key) const {
    static const std::vector<std::string> empty;
    const Param* param = find(key);
    return param && param->kind == Param::Kind::TextArray ? param->texts : empty;
}

int CTaskInfo::intForKey(std::string_view key) const {
    const Param* param = find(key);
    if (!param) return 0;
    if (param->kind == Param::Kind::Integer) return param->integer;
    // Reads decimal digits up to the first other character: "12px" gives 12 and "abc" gives 0. A
    // size sent as text therefore works like one sent as an integer.
    if (param->kind == Param::Kind::Text)
        return static_cast<int>(std::strtol(param->text.c_str(), nullptr, 10));
    return 0;
}

eng::Dictionary* CTaskInfo::createDictionary() const {
    eng::Dictionary* dictionary = eng::Dictionary::create();
    for (const Param& param : m_params) {
        switch (param.kind) {
            case Param::Kind::Text:
                dictionary->setObject(eng::String::create(param.text), param.key);
                break;
            case Param::Kind::TextArray: {
                eng::Array* array = eng::Array::createWithCapacity(param.texts.size());
                for (const std::string& text : param.texts) array->addObject(eng::String::create(text));
                dictionary->setObject(array, param.key);
                break;
            }
            case Param::Kind::Integer:
                dictionary->setObject(eng::Integer::create(param.integer), param.key);
                break;
        }
    }
    return dictionary;
}

void CTaskInfo::setListener(JNIEnv* env, jobject listener) {
    deleteListener();
    if (!env || !listener) return;
    m_listener = env->NewGlobalRef(listener);
    if (eng::JniHelper::clearException(env, "NewGlobalRef of a task listener")) m_listener = nullptr;
}

void CTaskInfo::deleteListener() {
    if (!m_listener) return;
    if (JNIEnv* env = eng::JniHelper::getEnv()) env->DeleteGlobalRef(m_listener);
    m_listener = nullptr;
}
