// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device lock: a plain application-wide flag that keeps instrument access serial across the
// nested event processing of dialogs, boxes and typed keys.

bool IsDeviceLocked();

// Acquires the lock for its lifetime, dispatching events while another holder keeps it.
class DeviceLock {
public:
    DeviceLock();
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};
