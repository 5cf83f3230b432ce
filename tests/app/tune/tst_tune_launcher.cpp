// SPDX-License-Identifier: GPL-3.0-or-later
// "Tune" in the main window over the simulator: the tune window opens
// measuring (button and F5), the other commands are refused and disabled
// meanwhile, and closing it, Escape in either window or closing the main
// window give them back; the frequencies it takes from the main window; the
// SWR uncertainty of one detector count.
#include "FormRig.h"
#include "SimRig.h"
#include "WaitFor.h"

#include "ExchangeGuard.h"
#include "GraphM.h"
#include "TuneForm.h"
#include "TuneUncertainty.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <stdexcept>

using namespace Vantrel;

namespace {

// Finds a QLabel child by object name. A missing label yields a "<no name>" text instead of a null
// dereference, so comparisons fail with a readable message.
QString Text(const QWidget &form, const char *name)
{
    const auto *l = form.findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

} // namespace

class TestTuneLauncher : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFormRig> R;

    TMainForm &OpenSimulator(TSimLoadKind load, bool withRX = false)
    {
        TMainForm &f = R->Create();
        // The range is set to 20 points, which the 21-point track check after New relies on. R and
        // |X| are shown only when asked. The form is shown so key clicks have a window to reach.
        R->OpenCalibrated().SetLoad({load});
        f.Settings.range_points = 20;
        f.Settings.R_vis = f.Settings.X_vis = withRX;
        f.show();
        return f;
    }

    // Tunes on F5 and waits for readings in the window.
    TTuneForm &Tune(TMainForm &f)
    {
        // F5 only reaches an active window, so an inactive one aborts the test at once instead of
        // timing out later.
        f.activateWindow();
        if (!QTest::qWaitForWindowActive(&f))
            qFatal("the main window is not active: F5 would go nowhere");
        QTest::keyClick(&f, Qt::Key_F5);
        TTuneForm *form = f.Tune().Form();
        if (!form || !f.Sweeps().Tuning())
            qFatal("F5 did not tune");
        // The test waits for at least three readings. On failure it reports the tune window's
        // "message" label.
        if (!WaitFor([&] { return form->History().Points().size() >= 3; }))
            qFatal("no readings: %s", qPrintable(Text(*form, "message")));
        return *form;
    }

    // Every listed command, the tune button included, must be in the same enabled state.
    static void CheckCommandsEnabled(TMainForm &f, bool enabled)
    {
        for (QWidget *w : std::initializer_list<QWidget *>{f.runButton, f.newButton, f.openButton, f.btnClearAll,
                                                           f.btnKeepLast, f.btnDispMode, f.calibrationButton,
                                                           f.btnStartStop, f.Tune().Button()})
            QCOMPARE(w->isEnabled(), enabled);
    }

private slots:
    void init() { R = std::make_unique<TFormRig>(); }
    void cleanup() { R.reset(); }

    void tuneMeasuresTheLoad_data()
    {
        QTest::addColumn<bool>("withRX");
        QTest::newRow("SWR only") << false;
        QTest::newRow("with R and |X|") << true;
    }

    void tuneMeasuresTheLoad()
    {
        QFETCH(bool, withRX);
        TMainForm &f = OpenSimulator(TSimLoadKind::Ohm100, withRX);
        TTuneForm &form = Tune(f);
        QVERIFY(form.isVisible());
        // No track yet: the middle of the sweep range.
        QCOMPARE(form.Frequency(), qint32((f.Settings.range_start + qint64(f.Settings.range_stop)) / 2));
        // A 100 ohm load on a 50 ohm system reads SWR 2.0. One count of uncertainty at that point
        // shows as "± 0.0".
        QVERIFY(WaitFor([&] { return Text(form, "swr").startsWith(QStringLiteral("2.0")); }));
        QVERIFY2(Text(form, "swr").contains(QStringLiteral(" \u00b1 0.0")), qPrintable(Text(form, "swr")));
        if (withRX)
            QVERIFY2(WaitFor([&] { return std::abs(Text(form, "r").section(u' ', 1, 1).toDouble() - 100) < 5; }),
                     qPrintable(Text(form, "r")));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("r"))->isVisible(), withRX);
        // Steps go to the worker: the readings follow the new frequency.
        form.SetStep(100000);
        const qint32 before = form.Frequency();
        form.StepBy(1);
        QCOMPARE(form.Frequency(), before + 100000);
        const size_t seen = form.History().Points().size();
        QVERIFY(WaitFor([&] { return form.History().Points().size() > seen + 2; }));
        QVERIFY2(R->Errors.isEmpty(), qPrintable(R->Errors.join(u'|')));
    }

    void otherExchangesAreRefusedWhileTuning()
    {
        TMainForm &f = OpenSimulator(TSimLoadKind::Ohm100);
        Tune(f);
        CheckCommandsEnabled(f, false);
        QVERIFY(f.IsBusy());
        // Reached anyway: refused, no exchange, no track, no error box.
        f.NewClick();
        f.RunClick();
        f.btnStartStopClick();
        f.OpenClick();
        QVERIFY(!f.Tune().Open());
        QCOMPARE(f.GraphM->Curves()->Count(), 0);
        QVERIFY(!f.Sweeps().Repeating());
        QVERIFY(f.Analyzer.IsOpen());
        QVERIFY(f.Sweeps().Tuning());
        QVERIFY2(R->Errors.isEmpty(), qPrintable(R->Errors.join(u'|')));
    }

    void stoppingGivesTheCommandsBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape in the tune window") << "escape tune";
        QTest::newRow("the tune window closed") << "close tune";
        QTest::newRow("Escape in the main window") << "escape main";
    }

    void stoppingGivesTheCommandsBack()
    {
        QFETCH(QString, how);
        TMainForm &f = OpenSimulator(TSimLoadKind::Ohm100);
        TTuneForm &form = Tune(f);
        if (how == QStringLiteral("escape tune"))
            QTest::keyClick(&form, Qt::Key_Escape);
        else if (how == QStringLiteral("close tune"))
            QVERIFY(form.close());
        else
            QTest::keyClick(&f, Qt::Key_Escape);
        // Each way of stopping must end tuning, hide the window, release the exchange and
        // re-enable the commands. No reading may arrive during the 200 ms wait that follows.
        QVERIFY(!f.Sweeps().Tuning());
        QVERIFY(!form.isVisible());
        QVERIFY(!ExchangeBusy());
        CheckCommandsEnabled(f, true);
        const size_t shown = form.History().Points().size();
        QTest::qWait(200);
        QCOMPARE(form.History().Points().size(), shown); // no reading after the stop

        // The analyzer answers the next command with its own reply, and the
        // next Tune measures again.
        f.NewClick();
        QVERIFY2(R->Errors.isEmpty(), qPrintable(R->Errors.join(u'|')));
        // 20 range points give a 21-point track.
        QCOMPARE(f.GraphM->Curves()->Items(0)->Count(), 21);
        Tune(f);
        QVERIFY(form.isVisible());
    }

    void closingTheMainWindowStopsTuning()
    {
        TMainForm &f = OpenSimulator(TSimLoadKind::Ohm100);
        Tune(f);
        // Closing the main window must also end tuning and release the exchange.
        QVERIFY(f.close());
        QVERIFY(!f.Sweeps().Tuning());
        QVERIFY(!ExchangeBusy());
    }

    void theButtonTunesAndIsRefusedDuringTheRepeatMode()
    {
        TMainForm &f = OpenSimulator(TSimLoadKind::Ohm100);
        f.btnStartStopClick();
        QVERIFY(f.Sweeps().Repeating());
        // During the repeat mode the tune button is disabled and F5 starts nothing. After
        // stopping, a real mouse click starts tuning.
        QVERIFY(!f.Tune().Button()->isEnabled());
        QTest::keyClick(&f, Qt::Key_F5);
        QVERIFY(!f.Sweeps().Tuning());
        f.btnStartStopClick();
        QVERIFY(!f.Sweeps().Repeating());
        QTest::mouseClick(f.Tune().Button(), Qt::LeftButton);
        QVERIFY(f.Sweeps().Tuning());
    }

    void frequenciesFromTheMainWindow()
    {
        TMainForm &f = OpenSimulator(TSimLoadKind::Dipole);
        TTuneLauncher &t = f.Tune();
        // Before any sweep or marker there is no frequency to offer.
        QCOMPARE(t.LowestSwrFrequency(), std::nullopt);
        QCOMPARE(t.MarkerFrequency(), std::nullopt);

        f.Settings.range_start = 6000000;
        f.Settings.range_stop = 8000000;
        f.NewClick();
        const std::optional<qint32> lowest = t.LowestSwrFrequency();
        QVERIFY(lowest);
        QVERIFY2(std::abs(*lowest - 7100000) <= 200000, qPrintable(QString::number(*lowest)));
        // With a track present, the start frequency is the lowest-SWR point rather than the middle
        // of the range.
        QCOMPARE(t.StartFrequency(), *lowest);

        f.GraphM->AddMarker(6500000.4, 1.5);
        f.GraphM->AddMarker(7300000, 1.5);
        // With several markers, the last one placed is used.
        QCOMPARE(t.MarkerFrequency(), 7300000); // the last placed

        QCOMPARE(t.CheckFrequency(QStringLiteral("7100000")), 7100000);
        // "50000" and non-numbers throw runtime_error, as does anything above the analyzer's
        // MaxFreq.
        for (const char *text : {"50000", "abc"})
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, t.CheckFrequency(QString::fromLatin1(text)));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, t.CheckFrequency(QString::number(f.Analyzer.MaxFreq + 1)));

        // The tune window opens at the dip, and its buttons take them.
        TTuneForm &form = Tune(f);
        QCOMPARE(form.Frequency(), *lowest);
        // The "marker" and "lowest" buttons jump to the same frequencies the launcher offers.
        form.findChild<QPushButton *>(QStringLiteral("marker"))->click();
        QCOMPARE(form.Frequency(), 7300000);
        form.findChild<QPushButton *>(QStringLiteral("lowest"))->click();
        QCOMPARE(form.Frequency(), *lowest);
    }

    void uncertaintyOfOneCount_data()
    {
        QTest::addColumn<double>("swr");
        QTest::newRow("SWR 2") << 2.0;
        QTest::newRow("SWR 1.2") << 1.2;
        QTest::newRow("SWR 5") << 5.0;
    }

    void uncertaintyOfOneCount()
    {
        QFETCH(double, swr);
        TCalibrationData cb;
        cb.Slope = 0.1; // dB per count
        const qint32 freq = 7100000;
        // Only the zero level of the bin for this frequency is set, to 3000. The same bin is the
        // one used for the reading.
        const qint32 zero = cb.ZeroLevel[size_t(FreqToIndex(freq) - 1)] = 3000;
        const double g = (swr - 1) / (swr + 1);
        const double rl = 20 * std::log10(g);
        TTuneReading r;
        r.Freq = freq;
        r.Count = kTuneBurst;
        // At SWR 2, g = 1/3 and rl ≈ −9.54 dB, so MeanCount ≈ 3000 − 95.4 + 0.3. The extra 0.3
        // puts it between two whole counts.
        r.MeanCount = zero + rl / cb.Slope + 0.3; // an average, between two counts
        // One count either way: the slope times dSWR/dRL, d SWR/d gamma =
        // 2/(1-g)^2 and d gamma/d RL = g ln10/20.
        const double want = cb.Slope * 2 / ((1 - g) * (1 - g)) * g * std::log(10.0) / 20;
        // At SWR 2 the expected value is 0.1 × 2/(2/3)² × (1/3) × ln10/20 ≈ 0.0173. The result
        // must be within 5% of it.
        const std::optional<double> u = TuneSwrUncertainty(cb, r);
        QVERIFY(u);
        QVERIFY2(std::abs(*u - want) < 0.05 * want, qPrintable(QStringLiteral("%1, want %2").arg(*u).arg(want)));

        // None at the cap, and none for an empty burst.
        r.MeanCount = zero;
        // A mean count equal to the zero level gives no value, and so does a burst with no
        // readings.
        QCOMPARE(TuneSwrUncertainty(cb, r), std::nullopt);
        r.MeanCount = zero + rl / cb.Slope;
        r.Count = 0;
        QCOMPARE(TuneSwrUncertainty(cb, r), std::nullopt);
    }
};

QTEST_MAIN(TestTuneLauncher)
#include "tst_tune_launcher.moc"
