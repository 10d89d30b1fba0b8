#pragma once
// Keeps the design size a theme's root file declares, for the scale helpers.
// A plain singleton created on first use; release() starts over with the initial values.

class CInfoManager {
  public:
    static CInfoManager* shareInfoManager();
    static void release();

    // Both must be >= 0, otherwise nothing changes.
    void setScreenSize(int width, int height);
    int getScreenWidth() const { return m_screenWidth; }
    int getScreenHeight() const { return m_screenHeight; }
    // The larger of screen width / design width and screen height / design height (the second on a tie).
    float getScaleRatio(float designWidth, float designHeight) const;

  private:
    CInfoManager() = default;

    static constexpr int kInitialWidth = 480;
    static constexpr int kInitialHeight = 800;
    int m_screenWidth = kInitialWidth;
    int m_screenHeight = kInitialHeight;
    [[maybe_unused]] float m_ratio = 1.0f;  // kept with the design size; nothing reads it
};
