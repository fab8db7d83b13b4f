// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands work from another thread to the GUI thread: at once (PostToGuiThread) or waiting for it
// to be done (RunOnGuiThread). The instrument session uses it for boxes, dialogs and typing.

#include <functional>

bool IsGuiThread();

// Runs work on the GUI thread some time later; dropped once the GUI calls are closed.
void PostToGuiThread(std::function<void()> work);

// Runs work on the GUI thread and returns when it is done; on the GUI thread itself it runs at
// once. False when it did not run because the GUI calls were closed (the program is ending).
bool RunOnGuiThread(const std::function<void()>& work);

// At the end of the program: every waiting and later call returns false without running, so a
// worker that waits for the GUI can finish while the GUI thread waits for the worker.
void CloseGuiCalls();
// True from CloseGuiCalls to the next OpenGuiCalls: a box that returns then was closed by the
// end of the program, not answered.
bool GuiCallsClosed();
// Opens them, on the GUI thread; again after CloseGuiCalls for a test that starts another
// session.
void OpenGuiCalls();
