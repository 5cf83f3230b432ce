// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers of the journal's tests and benchmarks: a sweep recorded whole, and
// the file looked at through a connection of its own.

#include "Journal.h"
#include "JournalReader.h"
#include "JournalSchema.h"
#include "JournalSql.h"
#include "SqlConnection.h"


// A calibration that differs with seed.
inline Vantrel::TCalibrationData RigCalibration(int seed = 0)
{
    Vantrel::TCalibrationData cb;
    cb.XTalFreq = 25003600 + seed;
    cb.Slope = 0.0168 + seed * 1e-4;
    for (size_t k = 0; k < cb.ZeroLevel.size(); ++k)
        cb.ZeroLevel[k] = qint32(700 + k + seed);
    return cb;
}

// The raw count the rig records at point i of pass (0 plain, 1 series).
inline qint32 RigRaw(int pass, qint32 i)
{
    return pass == 0 ? 300 + (i * 7) % 400 : 500 + (i * 3) % 300;
}

// Records a sweep from start in intervals steps of step Hz, with the series
// pass when rx; the outcome as given.
inline void RecordRigSweep(Vantrel::TJournal &j, qint32 intervals, bool rx, const QString &outcome = "complete",
                           const Vantrel::TCalibrationData &cb = RigCalibration(), qint32 start = 1000000,
                           qint32 step = 10000)
{
    Vantrel::TJournalSweep s{"/dev/ttyUSB0", "V1.3 Sim", start, start + intervals * step, intervals, 0, rx, rx};
    j.BeginSweep(s, cb);
    for (int pass = 0; pass < (rx ? 2 : 1); ++pass)
        for (qint32 i = 0; i <= intervals; ++i)
            j.AddReading(pass, i, start + i * step, RigRaw(pass, i));
    j.EndSweep(outcome);
}

inline qint64 RigCount(const QString &path, const QString &table)
{
    Vantrel::TSqlConnection c(path, true);
    return Vantrel::Scalar(c.Db(), QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
}
