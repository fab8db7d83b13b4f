// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ShowControls.h"

// Places a control and makes it visible in one step, and switches a whole group between shown and
// hidden.
void ShowAt(Window& control, int x, int y, int width, int height) {
    control.SetPosSizePixel(x, y, width, height);
    control.Show();
}

void ShowControls(std::initializer_list<Window*> controls, bool show) {
    for (Window* control : controls) {
        if (show)
            control->Show();
        else
            control->Hide();
    }
}
