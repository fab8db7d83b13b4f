#pragma once
// The keys live below the application shell, where the session and the dialogs read them too.
#include "platform/SettingsKeys.h"
