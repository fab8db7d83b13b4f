// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/XvfbServer.h"

// The Xvfb of this test run; null or not Ok when it could not start.
XvfbServer* TestServer();
