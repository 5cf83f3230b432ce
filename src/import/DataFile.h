// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImportedTrack.h"

#include <QString>

#include <vector>

namespace Vantrel {

// The tracks of a data file: a Touchstone one-port file when its name ends
// in ".s1p" (any case; the track takes the file's base name), otherwise a
// "Save data" CSV file. Raises one line: "<file>: line N: <what is wrong>",
// or the file's name and why it cannot be read.
std::vector<TImportedTrack> ReadDataFile(const QString &path);

} // namespace Vantrel
