// The clock layer of lock types 1, 2 and 3: time and date near the top-left corner. Neither
// gets a scale of its own: their texts scale themselves with the screen.
#include "core/scene/COrinSence.h"
#include "core/scene/Layout.h"
#include "core/widgets/QMNewClock.h"
#include "core/widgets/QMNewDate.h"

void COrinSence::addClockLayer() {
    QMNewClock* clock = QMNewClock::create();
    clock->setPosition(qmp(0.05f, 0.12f));
    addChild(clock);

    QMNewDate* date = QMNewDate::create();
    date->setPosition(qmp(0.1f, 0.15f));
    addChild(date);
}
