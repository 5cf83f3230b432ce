// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImportedTrack.h"

#include <QByteArrayView>

// Touchstone 1.x one-port files (.s1p) of vector network analyzers.
namespace Vantrel {

// The S11 data of an .s1p text: the option line ("# Hz|kHz|MHz|GHz S
// RI|MA|DB R <ohms>", any order, any case; GHz, MA and R 50 when not given;
// only the first option line counts), "!" comments, then one line per
// frequency with S11 as real/imaginary, magnitude/angle or dB/angle.
// S11 is renormalised from the file's reference resistance to 50 ohm; the
// points hold the return loss and the load's R and |X|. Raises TParseError
// naming the first wrong line.
TImportedTrack ParseTouchstone(QByteArrayView text);

} // namespace Vantrel
