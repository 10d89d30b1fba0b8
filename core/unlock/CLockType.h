#pragma once
// The lock types that choose the lock screen's controls, and the one the last lock-screen build
// was made for: the scene builder records it there (COrinSence::s_IntLockType names the same
// value) and the PIN layer reads it to know whether a correct PIN puts the pattern back first.
class CLockType {
  public:
    static constexpr int kSlide = 0;
    static constexpr int kClockOnly = 1;
    static constexpr int kPattern = 2;
    static constexpr int kPin = 3;

    // The lock type of the last lock-screen build; 0 before the first.
    static int s_lastBuilt;
};
