// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wait cursor for the length of an instrument operation, put back however it ends; it goes
// through the prompter like every other sign the instrument layer gives.

#include "platform/Prompter.h"

using WaitCursor = BusyIndicator;
