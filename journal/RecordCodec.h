// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The block and the functions of a measurement as the journal stores them: length-prefixed
// fields ("<length>:<bytes>"), so that any byte of a typed text survives. Decoding refuses
// anything that is not exactly such a field list.

#include "journal/MeasurementRecord.h"

#include <string>
#include <vector>

std::string EncodeSteps(const OutputSteps& steps);
bool DecodeSteps(const std::string& data, OutputSteps& steps);

std::string EncodeFunctions(const std::vector<JournalFunction>& functions);
bool DecodeFunctions(const std::string& data, std::vector<JournalFunction>& functions);
