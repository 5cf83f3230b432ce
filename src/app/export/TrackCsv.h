// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"
#include "DisplayValue.h"
#include "GraphPoint.h"
#include "Recompute.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// The "Save data" text: tracks as comma-separated values (RFC 4180, UTF-8,
// CR LF line ends, one header row).

namespace Vantrel {

// What one track gives to the file: the points of its main curve, R curve
// and X curve, each absent when the track has no such curve (or it is not
// to be written).
struct TCsvTrack {
    QString Name;
    std::optional<std::vector<TGraphPoint>> Main, R, X;
    // Cells after the usual ones by frequency, each with its leading comma
    // (see TracksCsv's extraColumns).
    std::map<double, QString> Extra;
};

inline constexpr const char *kCsvHeader = "track,frequency_hz,swr,return_loss_db,gamma,r_ohm,x_abs_ohm";

// One row per frequency of each track, in frequency order, tracks in their
// order. The main curve's values are of mode; SWR, return loss and Gamma are
// all derived from them, R and |X| taken at the same frequency. Frequencies
// are whole hertz, values have 6 significant digits and a '.' point whatever
// the locale; a column the track does not hold at that frequency is empty,
// and so is a return loss of -infinity (a perfect match). extraColumns, when
// given, are header names added at the end, filled from each track's Extra
// (empty cells at a frequency it has none for).
QByteArray TracksCsv(const std::vector<TCsvTrack> &tracks, TDispMode mode, const char *extraColumns = nullptr);

// What a recorded track gives to the file: its raw readings, the calibration
// they were taken with, and which of its curves are written.
struct TCsvRecording {
    QString Name;
    TCalibrationData Cb;
    std::vector<TRawPoint> Points;
    bool Main = true, R = false, X = false;
};

// The tracks as TracksCsv writes them, every quantity computed from the raw
// readings (so the same sweep gives the same rows whatever the display mode),
// and after them how sure each point is (kIntervalCsvColumns).
QByteArray RecordingsCsv(const std::vector<TCsvRecording> &tracks);

// A field as RFC 4180 wants it: quoted (with inner quotes doubled) when it
// holds a comma, a quote or a line break.
QString CsvField(const QString &text);

} // namespace Vantrel
