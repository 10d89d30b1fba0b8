#pragma once
// The digital clock: hours and minutes as "HH:MM" drawn from a digit atlas picture, refreshed
// every second while on stage. The slide-unlock layer shows it with the packaged atlas
// ("nums_font.png"); theme resources of kind "ClockNumber" bring an atlas of their own, cut into
// 11 equal cells "0"–"9" and ":".
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"

#include <string>

namespace eng {
class LabelAtlas;
}

class QMClock : public eng::Node {
  public:
    static constexpr const char* kBuiltInAtlas = "nums_font.png";
    static constexpr int kBuiltInCellWidth = 81;
    static constexpr int kBuiltInCellHeight = 131;
    static constexpr int kResourceCells = 11;
    static constexpr float kRefreshSeconds = 1.0f;

    // With the packaged atlas.
    static QMClock* create();
    // With a resource's atlas of width × height pixels (11 cells in a row).
    static QMClock* create(const std::string& picture, int width, int height);
    ~QMClock() override;

    void initSpr();
    // The current local time as the clock shows it.
    eng::String* getCurrentTime();
    void onUpdate(float dt);

    void onEnter() override;
    void onExit() override;

    eng::LabelAtlas* getAtlas() const { return m_pAtlas.get(); }

    // 24-hour "HH:MM", both zero-padded.
    static std::string timeText(int hour, int minute);
    // How long a refresh of the atlas finds nothing to change: 0 when it shows an old minute,
    // else until the minute turns.
    static double secondsUntilTimeChanges(const eng::LabelAtlas* shown);

  private:
    QMClock() = default;

    eng::RefPtr<eng::LabelAtlas> m_pAtlas;
    bool m_bAtlasSupplied = false;
    std::string m_sAtlasPath;
    int m_iWidth = 0;
    int m_iHeight = 0;
};
