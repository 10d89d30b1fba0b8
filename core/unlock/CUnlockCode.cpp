#include "core/unlock/CUnlockCode.h"

#include "core/services/CHostServices.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* kTag = "Unlock";
}

void wipeSecret(void* data, std::size_t size) {
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

CUnlockCode::CUnlockCode(std::size_t capacity) : m_capacity(std::min(capacity, kMaxDigits)) {}

CUnlockCode::~CUnlockCode() {
    clear();
}

bool CUnlockCode::append(int digit) {
    if (digit < 0 || digit > 9 || m_length >= m_capacity) return false;
    m_digits[m_length++] = static_cast<char>('0' + digit);
    return true;
}

bool CUnlockCode::removeLast() {
    if (m_length == 0) return false;
    m_digits[--m_length] = 0;
    return true;
}

void CUnlockCode::clear() {
    wipeSecret(m_digits, sizeof m_digits);
    m_length = 0;
}

bool CUnlockCode::equals(const char* stored, std::size_t storedLength) const {
    if (!stored || storedLength != m_length) return false;
    // Every digit is looked at, so the time taken does not tell how much of a guess was right.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < m_length; ++i)
        difference |= static_cast<unsigned char>(stored[i] ^ m_digits[i]);
    return difference == 0;
}

bool CUnlockCode::matchesHostCode(const char* action, const char* owner) const {
    // One byte more than any entry can hold: a longer stored text is known not to match.
    char stored[kMaxDigits + 1];
    std::size_t length = 0;
    const bool found = CHostServices::runMethodGetSecret(action, stored, sizeof stored, length);
    const std::size_t held = std::min(length, sizeof stored);
    const bool fallback = length == std::strlen(CHostServices::kMissingString) &&
                          std::memcmp(stored, CHostServices::kMissingString, length) == 0;
    bool match = false;
    if (!found || length == 0 || fallback) {
        // Fail closed: without a stored code nothing the user enters may unlock.
        ENG_LOG_ERROR(kTag, "%s: the host has no stored code, the attempt cannot unlock", owner);
    } else if (length <= kMaxDigits) {
        match = equals(stored, held);
    }
    wipeSecret(stored, sizeof stored);
    return match;
}
