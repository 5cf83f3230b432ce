// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImportedTrack.h"

#include <QByteArrayView>

#include <vector>

// The program's own "Save data" CSV read back.
namespace Vantrel {

// The tracks of a "Save data" text (its header row, then "track,
// frequency_hz, swr, return_loss_db, gamma, r_ohm, x_abs_ohm" rows, RFC 4180
// quoting, CR LF or LF line ends), in the order the tracks first appear.
// A point's return loss comes from its return-loss column, or from Gamma or
// SWR where that is empty. Raises TParseError naming the first wrong line.
std::vector<TImportedTrack> ParseDataCsv(QByteArrayView text);

} // namespace Vantrel
