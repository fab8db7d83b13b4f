// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system tick count and the event-processing wait built on it.

#include <functional>

// Milliseconds since an arbitrary start; wraps at 2^32.
unsigned long GetTickCount();
// Replaces the system clock behind GetTickCount (tests step time with it); empty restores it.
void SetTickSource(std::function<unsigned long()> source);
// Processes pending events until at least ms milliseconds have passed.
void WaitMilliseconds(unsigned long ms);
