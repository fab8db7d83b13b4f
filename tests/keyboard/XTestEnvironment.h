#pragma once

#include "tests/support/XvfbServer.h"

// The Xvfb of this test run; null or not Ok when it could not start.
XvfbServer* TestServer();
