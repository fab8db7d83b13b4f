#pragma once
// The system tick count and the event-processing wait built on it.

// Milliseconds since an arbitrary start; wraps at 2^32.
unsigned long GetTickCount();
// Processes pending events until at least ms milliseconds have passed.
void WaitMilliseconds(unsigned long ms);
