// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the platform layer only: 8-bit program texts to and from the toolkit's strings.

#include <QString>
#include <string>

QString ToQString(const std::string& text);
std::string FromQString(const QString& text);
