// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntervalCsv.h"
#include "ReadingInterval.h"

#include <QtTest>

using namespace Vantrel;

class TestIntervalCsv : public QObject {
    Q_OBJECT
private slots:
    // The row holds six cells: SWR low and high, then R low and high, then X low and high. Without
    // the second reading only the SWR cells are filled.
    void cells()
    {
        TCalibrationData cb;
        cb.Slope = 0.02;
        cb.ZeroLevel[13] = 2300; // 14 MHz band
        const qint32 freq = 14000000;
        // A German locale must not turn the points into commas.
        QLocale::setDefault(QLocale("de_DE"));
        const auto plainOnly = IntervalCsvCells(cb, freq, 1900, std::nullopt);
        const auto both = IntervalCsvCells(cb, freq, 1900, 1880);
        // 0.02 × (2290 - 2300) = -0.2 dB, so the SWR shows the cap of 10 and the R and X cells
        // stay empty.
        const auto outOfRange = IntervalCsvCells(cb, freq, 2290, 2280); // SWR 10
        QLocale::setDefault(QLocale::c());

        const TReadingInterval plain = ReadingInterval(cb, freq, 1900);
        const auto rx = RXInterval(cb, freq, 1900, 1880);
        QVERIFY(rx);
        const auto num = [](double v) { return QString::number(v, 'g', 6); };
        QCOMPARE(plainOnly, (std::array<QString, 6>{num(plain.SWR.Low), num(plain.SWR.High)}));
        QCOMPARE(both, (std::array<QString, 6>{num(plain.SWR.Low), num(plain.SWR.High), num(rx->R.Low),
                                                num(rx->R.High), num(rx->X.Low), num(rx->X.High)}));
        QVERIFY(both[2].contains(u'.') && !both[2].contains(u','));
        QCOMPARE(outOfRange[1], QString("10"));
        QVERIFY(outOfRange[2].isEmpty() && outOfRange[5].isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIntervalCsv)
#include "tst_intervalcsv.moc"
