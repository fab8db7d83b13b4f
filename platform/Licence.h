// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The licence as the program and tarvolin-probe state it under their version line.

inline constexpr const char LicenceNotice[] =
    "Copyright (C) 2026 the Tarvolin developers\n"
    "License GPLv3+: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
