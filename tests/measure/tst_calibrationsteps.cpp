// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration steps against the simulated analyzer, without a window:
// what goes on the wire, what lands in the record, the slope's checks and the
// crystal frequency's.
#include "SimPort.h"

#include "CalibrationSteps.h"
#include "Conversions.h"
#include "ErrorOf.h"

#include <QtTest>

using namespace Vantrel;

namespace {

// A value no step writes, marking levels a step must leave alone.
constexpr qint32 kUntouched = -7;

// The slope is also set, to 0.5, so any change to it by step 1 shows.
TCalibrationData Untouched()
{
    TCalibrationData cb;
    cb.ZeroLevel.fill(kUntouched);
    cb.Slope = 0.5;
    return cb;
}

} // namespace

class TestCalibrationSteps : public QObject
{
    Q_OBJECT

private slots:
    void openLevels_data()
    {
        QTest::addColumn<QByteArray>("firmware");
        QTest::addColumn<int>("mhz");
        QTest::newRow("150 MHz analyzer") << QByteArray("SWR 1.2.150") << 150;
        QTest::newRow("60 MHz analyzer") << QByteArray("1.0.60.lite") << 60;
    }

    void openLevels()
    {
        QFETCH(QByteArray, firmware);
        QFETCH(int, mhz);
        TSimPort rig(firmware);
        rig.Sim.SetLoad(TSimLoad{TSimLoadKind::Ohm100, 0, 0}); // step 1 reads whatever is on the jack
        TCalibrationData cb = Untouched();
        TProgressLog progress;

        // The maximum frequency is given in hertz, so 60 becomes 60000000.
        MeasureOpenLevels(cb, mhz * 1000000, progress);

        // Step 1 sets 1 MHz and then asks for one run of `mhz` readings starting at 1 MHz. Each
        // command ends in a carriage return.
        QCOMPARE(rig.Sim.ReceivedBytes(), "f 1000000\rr 1000000 " + QByteArray::number(mhz) + '\r');
        for (int k = 1; k <= 150; ++k)
            QCOMPARE(cb.ZeroLevel[size_t(k - 1)], k <= mhz ? rig.Sim.RawCount(k * 1000000, false) : kUntouched);
        QCOMPARE(cb.Slope, 0.5);
        // One "show", one line per megahertz and one "close": 152 calls for 150 MHz and 62 for 60
        // MHz.
        QCOMPARE(progress.Calls.size(), mhz + 2);
        QCOMPARE(progress.Calls.first(), QStringLiteral("show Calibration"));
        QCOMPARE(progress.Calls[1], QStringLiteral("Measured at 1 MHz"));
        QCOMPARE(progress.Calls[mhz], QStringLiteral("Measured at %1 MHz").arg(mhz));
        QCOMPARE(progress.Calls.last(), QStringLiteral("close"));
    }

    // A failure part-way keeps what was read and closes the progress.
    void openLevelsFailures_data()
    {
        QTest::addColumn<qint32>("maxFreq");
        QTest::addColumn<int>("hangUpAfter"); // -1: the analyzer stays
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("error");
        // A top frequency below 1 MHz gives a count of zero readings, which is refused before any
        // level is stored.
        QTest::newRow("no analyzer identified") << 999999 << -1 << 0 << "Invalid count value";
        QTest::newRow("analyzer gone after 10 readings") << 150000000 << 10 << 10 << "Port Not Open";
    }

    void openLevelsFailures()
    {
        QFETCH(qint32, maxFreq);
        QFETCH(int, hangUpAfter);
        QFETCH(int, stored);
        TSimPort rig;
        if (hangUpAfter >= 0)
            rig.Sim.HangUpAfter(hangUpAfter);
        TCalibrationData cb = Untouched();
        TProgressLog progress;

        QTEST(ErrorOf([&] { MeasureOpenLevels(cb, maxFreq, progress); }), "error");

        QCOMPARE(rig.Commands(1).value(0), QByteArray("f 1000000"));
        for (int k = 1; k <= 150; ++k)
            QCOMPARE(cb.ZeroLevel[size_t(k - 1)], k <= stored ? rig.Sim.OpenLevel(k) : kUntouched);
        // The progress is closed on failure too, and the call count is the stored levels plus show
        // and close.
        QCOMPARE(progress.Depth, 0);
        QCOMPARE(progress.Calls.size(), stored + 2);
    }

    // Step 1 then step 2 on the simulator: the slope makes the 100 ohm load
    // read SWR 2.00 at every megahertz.
    void slopeGivesSwr2()
    {
        TSimPort rig;
        TCalibrationData cb;
        TProgressLog progress;
        MeasureOpenLevels(cb, 150000000, progress);
        rig.Sim.SetLoad(TSimLoad{TSimLoadKind::Ohm100, 0, 0});
        // Clearing the log leaves only step 2's bytes for the check below.
        rig.Sim.ClearLog();

        MeasureSlope(cb);

        // Step 2 reads a single point at 1 MHz.
        QCOMPARE(rig.Sim.ReceivedBytes(), QByteArray("f 1000000\rr 0 1\r"));
        const qint32 reading = rig.Sim.RawCount(1000000, false);
        // Step 2's slope is the 100 ohm return loss divided by how far the 1 MHz reading falls
        // below the stored open level.
        QCOMPARE(cb.Slope, kLoad100ReturnLoss / (rig.Sim.OpenLevel(1) - reading));
        for (int k = 1; k <= 150; ++k) {
            const qint32 hz = k * 1000000;
            // The single 1 MHz slope must give SWR 2.00 at every band once rounded to hundredths.
            // A 100 ohm load on 50 ohms has Gamma 1/3, and (1 + 1/3) / (1 - 1/3) = 2.
            QCOMPARE(qRound(RLToSWR(cb.Cvt2RL(hz, rig.Sim.RawCount(hz, false))) * 100), 200);
        }
    }

    void slopeFromLevels_data()
    {
        QTest::addColumn<qint32>("open");
        QTest::addColumn<qint32>("load");
        QTest::addColumn<double>("slope");
        QTest::addColumn<QString>("error");
        // 9.542 / (600 - 400) = 0.04771.
        QTest::newRow("600 and 400") << 600 << 400 << 9.542 / 200 << "";
        QTest::newRow("equal") << 600 << 600 << 0.0 << "Floating point division by zero";
        QTest::newRow("100 ohm above open")
            << 600 << 601 << 0.0
            << "The 100 ohm reading (601) is above the open-load level (600): the load or the step 1 data is wrong";
        // INT_MAX minus INT_MIN is 4294967295, which fits only if the difference is formed wider
        // than 32 bits.
        QTest::newRow("no overflow of the difference") << 2147483647 << -2147483647 - 1 << 9.542 / 4294967295.0 << "";
    }

    void slopeFromLevels()
    {
        QFETCH(qint32, open);
        QFETCH(qint32, load);
        double slope = 0;
        // The assignment is skipped when SlopeFromLevels throws, so the refused rows expect the
        // starting 0.
        QTEST(ErrorOf([&] { slope = SlopeFromLevels(open, load); }), "error");
        QTEST(slope, "slope");
    }

    // A refused reading leaves the slope as it was.
    void refusedSlopeKeepsSlope_data()
    {
        // Sets the stored 1 MHz level to the reading plus the offset: equal for 0, one below the
        // reading for -1.
        QTest::addColumn<int>("openOffset"); // the stored 1 MHz level against the 100 ohm reading
        QTest::addColumn<QString>("error");
        QTest::newRow("equal") << 0 << "Floating point division by zero";
        QTest::newRow("above") << -1 << "The 100 ohm reading";
    }

    void refusedSlopeKeepsSlope()
    {
        QFETCH(int, openOffset);
        QFETCH(QString, error);
        TSimPort rig;
        rig.Sim.SetLoad(TSimLoad{TSimLoadKind::Ohm100, 0, 0});
        TCalibrationData cb = Untouched();
        cb.ZeroLevel[0] = rig.Sim.RawCount(1000000, false) + openOffset;
        // Only the start of the message is checked, because the rest holds the reading and the
        // level.
        QVERIFY(ErrorOf([&] { MeasureSlope(cb); }).startsWith(error));
        QCOMPARE(cb.Slope, 0.5);
    }

    void xtalFreq_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QString>("error");
        // The accepted range is 10 to 50 MHz inclusive. The rows sit on both edges and one past
        // each.
        QTest::newRow("lowest") << "10000000" << 10000000 << "";
        QTest::newRow("highest") << "50000000" << 50000000 << "";
        QTest::newRow("one below") << "9999999" << 0 << "Invalid frequency value";
        QTest::newRow("one above") << "50000001" << 0 << "Invalid frequency value";
        QTest::newRow("empty") << "" << 0 << "'' is not a valid integer value";
        QTest::newRow("with a unit") << "25 MHz" << 0 << "'25 MHz' is not a valid integer value";
        // 2^32 does not fit in 32 bits and is refused as text, not wrapped.
        QTest::newRow("beyond 32 bits") << "4294967296" << 0 << "'4294967296' is not a valid integer value";
    }

    void xtalFreq()
    {
        QFETCH(QString, text);
        qint32 value = 0;
        QTEST(ErrorOf([&] { value = XtalFreqFromText(text); }), "error");
        QTEST(value, "value");
    }
};

QTEST_GUILESS_MAIN(TestCalibrationSteps)
#include "tst_calibrationsteps.moc"
