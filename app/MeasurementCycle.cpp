#include "app/MyWorkWindow.h"

void MyWorkWindow::MeasurementCycle() {
    // Keeps the timer going while connected, so that the next tick polls again.
    if (connected)
        measurementTimer.Start();
}
