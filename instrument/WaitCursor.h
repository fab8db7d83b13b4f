#pragma once
// The wait cursor for the length of an instrument operation, put back however it ends.

#include "platform/Application.h"

class WaitCursor {
public:
    WaitCursor() : app(Application::Get()) {}
    ~WaitCursor() {
        if (app && shown)
            app->Wait(false);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void Show() {
        if (app && !shown) {
            app->Wait(true);
            shown = true;
        }
    }

private:
    Application* app;
    bool shown = false;
};
