#include "core/widgets/ClockLayer.h"

#include "core/services/Layout.h"
#include "core/widgets/QMNewClock.h"
#include "core/widgets/QMNewDate.h"

namespace QM {

void addClockLayer(eng::Node* layer) {
    // Neither gets a scale of its own: their texts scale themselves with the screen.
    QMNewClock* clock = QMNewClock::create();
    clock->setPosition(qmp(0.05f, 0.12f));
    layer->addChild(clock);

    QMNewDate* date = QMNewDate::create();
    date->setPosition(qmp(0.1f, 0.15f));
    layer->addChild(date);
}

}  // namespace QM
