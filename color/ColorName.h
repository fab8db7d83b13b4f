// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour name of a measured spectrum, and the observer tables with the operator's notice.

#include <string>

#include "color/Cielab.h"
#include "color/Observer.h"

// CIELAB under D65 and the 2° observer, sorted into a class and named from "FarbTexte".
std::string ColorNameText(const TaggedSpectrum& spectrum);

// The observer table; for a code without tables the operator is told, and the table is zero.
ObserverTable ObserverTableWithNotice(int code);
