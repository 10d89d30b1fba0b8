#pragma once
// The battery as the host last reported it with "BatteryChange": the task queue writes it and
// the battery widgets poll it, both on the render thread. A plain singleton; the level is a
// percentage and starts at 100, not charging.
class CBatteryState {
  public:
    static constexpr int kInitialLevel = 100;

    static CBatteryState& shared();

    void set(int level, bool charging);
    // Back to the initial state.
    void reset() { set(kInitialLevel, false); }
    int getLevel() const { return m_iLevel; }
    bool isCharging() const { return m_bCharging; }

  private:
    CBatteryState() = default;

    int m_iLevel = kInitialLevel;
    bool m_bCharging = false;
};
