#include "app/MyWorkWindow.h"

#include "app/KORVATApp.h"
#include "platform/Application.h"

MyWorkWindow::MyWorkWindow() {
    SetText(KORVATApp::GetProductName() + " " + KORVATApp::GetVersionText());
    SetOutputSizePixel(420, 160);
    measurementTimer.ChangeTimeout(1000);
    measurementTimer.SetTimeoutHdl(
        [](Timer*) { Application::Get()->PostUserEvent(UserEvents::MeasurementCycle); });
    Show();
}

MyWorkWindow::~MyWorkWindow() {
    measurementTimer.Stop();
}

void MyWorkWindow::MeasurementCycle() {
    // Nothing is connected yet: keep the timer going so that a connection is polled at once.
    if (connected)
        measurementTimer.Start();
}
