// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntervalCsv.h"

#include "ReadingInterval.h"

namespace Vantrel {

namespace {

// QString::number ignores the locale: always a '.' point, no grouping.
QString Cell(double v)
{
    return QString::number(v, 'g', 6);
}

} // namespace

std::array<QString, 6> IntervalCsvCells(const TCalibrationData &cb, qint32 freq, qint32 val0,
                                        std::optional<qint32> val1)
{
    const TReadingInterval plain = ReadingInterval(cb, freq, val0);
    // Only the two SWR cells are set here. The four R and |X| cells stay empty QStrings unless
    // val1 is given and RXInterval yields a value.
    std::array<QString, 6> cells{Cell(plain.SWR.Low), Cell(plain.SWR.High)};
    if (!val1)
        return cells;
    // RXInterval works out val0's interval again itself, and returns nothing where a cap or a
    // missing intersection decides.
    if (const auto rx = RXInterval(cb, freq, val0, *val1)) {
        cells[2] = Cell(rx->R.Low);
        cells[3] = Cell(rx->R.High);
        cells[4] = Cell(rx->X.Low);
        cells[5] = Cell(rx->X.High);
    }
    return cells;
}

} // namespace Vantrel
