#pragma once
// Member lookup shared by the parser and its array items: the first member, in document order,
// whose name has exactly the same bytes. Every getter answers the caller's default when the
// member is missing or holds another type.
#include "rapidjson/document.h"

#include <cstring>

namespace jsondetail {

inline const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name) {
    if (name == nullptr || !object.IsObject()) return nullptr;
    const rapidjson::SizeType length = static_cast<rapidjson::SizeType>(std::strlen(name));
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        if (it->name.GetStringLength() == length && std::memcmp(it->name.GetString(), name, length) == 0) {
            return &it->value;
        }
    }
    return nullptr;
}

inline int intValue(const rapidjson::Value& object, const char* name, int defaultValue) {
    const rapidjson::Value* value = findMember(object, name);
    return value && value->IsInt() ? value->GetInt() : defaultValue;
}

// Only numbers the reader stored as floating point: a member written as an integer is not one.
inline double floatValue(const rapidjson::Value& object, const char* name, double defaultValue) {
    const rapidjson::Value* value = findMember(object, name);
    return value && value->IsDouble() ? value->GetDouble() : defaultValue;
}

inline const char* stringValue(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = findMember(object, name);
    return value && value->IsString() ? value->GetString() : nullptr;
}

inline bool boolValue(const rapidjson::Value& object, const char* name, bool defaultValue) {
    const rapidjson::Value* value = findMember(object, name);
    return value && value->IsBool() ? value->GetBool() : defaultValue;
}

inline const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* name) {
    if (name == nullptr || name[0] == '\0') return nullptr;
    const rapidjson::Value* value = findMember(object, name);
    return value && value->IsArray() ? value : nullptr;
}

}  // namespace jsondetail
