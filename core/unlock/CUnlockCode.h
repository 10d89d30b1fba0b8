#pragma once
// The digits of one unlock attempt (pattern dots or PIN keys) and their comparison with the
// code the host stores. The stored code is asked for at the moment of comparison, compared in
// time independent of where it differs and wiped at once; the entered digits are wiped
// whenever they are cleared. A stored code that is empty or the host's "..." fallback (no
// such method) matches nothing: a control without a stored code cannot unlock. Nothing here
// ever writes a digit to the log.
#include <cstddef>

class CUnlockCode {
  public:
    // At most capacity digits are held (the pattern holds 9, the PIN 8); capped at kMaxDigits.
    explicit CUnlockCode(std::size_t capacity);
    ~CUnlockCode();
    CUnlockCode(const CUnlockCode&) = delete;
    CUnlockCode& operator=(const CUnlockCode&) = delete;

    // Appends one decimal digit (0-9); false (nothing appended) when full or not a digit.
    bool append(int digit);
    // Drops the last digit; false when there is none.
    bool removeLast();
    std::size_t length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    std::size_t capacity() const { return m_capacity; }
    // Wipes the digits.
    void clear();

    // Asks the host for its stored code (its runMethodGetString(action)), read into a buffer of
    // this call that is wiped before it returns, and compares it with the entered digits
    // exactly. An empty stored code or the "..." fallback gives false with an error line naming
    // owner (never a code).
    bool matchesHostCode(const char* action, const char* owner) const;

    // The comparison itself (exact, same length), for stored texts already in hand.
    bool equals(const char* stored, std::size_t storedLength) const;

    static constexpr std::size_t kMaxDigits = 16;

  private:
    char m_digits[kMaxDigits] = {};
    std::size_t m_length = 0;
    std::size_t m_capacity;
};

// Overwrites size bytes at data in a way the compiler may not drop.
void wipeSecret(void* data, std::size_t size);
