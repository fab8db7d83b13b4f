// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The journal's record of a measurement the session handed over: what reached the program,
// when, from which instrument, and what each selected function gave and types.

#include "app/TypeSteps.h"
#include "journal/MeasurementRecord.h"

struct Measurement;

MeasurementRecord JournalRecordOf(const Measurement& measurement, const Separators& separators);
// A printout has no functions: its block and the instrument it came from.
MeasurementRecord JournalRecordOfPrintout(const OutputSteps& steps, const std::string& instrument,
                                          const Separators& separators);
