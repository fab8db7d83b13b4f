// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The internal error report for objects that start-up always creates.

#include <string>

std::string FormatLocation(const std::string& module, const std::string& date,
                           const std::string& time, int line);
// Shows "Internal ERROR!" with the location when the pointer is null; nothing otherwise.
void CheckPointer(const void* pointer, const std::string& module, const std::string& date,
                  const std::string& time, int line);
#define CHECK_POINTER(ptr, module) CheckPointer((ptr), (module), __DATE__, __TIME__, __LINE__)
