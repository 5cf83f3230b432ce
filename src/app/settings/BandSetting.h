// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether the graph shows the uncertainty band: the key "show" of the
// section "Uncertainty" of the program's INI file, apart from "Settings".
namespace Vantrel {

// Off when the file, the section or the key is missing or not an integer.
bool LoadShowUncertainty(const QString &path);

// Writes the key, keeping every other line of the file; throws "Unable to
// write to <path>. <reason>" and leaves the file as it was.
void SaveShowUncertainty(const QString &path, bool show);

} // namespace Vantrel
