// SPDX-License-Identifier: GPL-3.0-or-later
// The tune window: its texts, scale and history, the frequency controls, the
// tone keys, and a run on the simulated analyzer.
#include "AnalyzerSim.h"
#include "ExchangeGuard.h"
#include "SimCalibration.h"
#include "SimPort.h"
#include "SwrBar.h"
#include "SwrHistory.h"
#include "TonePitch.h"
#include "TuneForm.h"
#include "TuneTexts.h"
#include "WaitFor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

using namespace Vantrel;

namespace {

// Looks a label up by object name and returns its text; a missing label yields "<no name>" instead
// of a null dereference, so a comparison fails with a readable value.
QString Text(const QWidget &form, const char *name)
{
    const auto *l = form.findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// Only frequency, SWR and return loss vary between tests; Count is always 15 and every other field
// keeps its default.
TTuneReading Reading(qint32 freq, double swr, double rl)
{
    TTuneReading r;
    r.Freq = freq;
    r.SWR = swr;
    r.RL = rl;
    r.Count = 15;
    return r;
}

} // namespace

class TestTuneForm : public QObject
{
    Q_OBJECT
private slots:
    // Column u below zero stands for "no uncertainty". The rows show the rounding: 1.4249 gives
    // "1.42", and 9.994 gives "9.99" rather than rounding up. At 10 the text becomes "> 10", and
    // an uncertainty of 0.5 is then dropped.
    void swrText_data()
    {
        QTest::addColumn<double>("swr");
        QTest::addColumn<double>("u"); // < 0: none
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << 1.4249 << -1.0 << "1.42";
        QTest::newRow("with its uncertainty") << 1.42 << 0.0213 << "1.42 \u00b1 0.02";
        QTest::newRow("just below the cap") << 9.994 << -1.0 << "9.99";
        QTest::newRow("at the cap") << 10.0 << -1.0 << "> 10";
        QTest::newRow("at the cap, no uncertainty") << 10.0 << 0.5 << "> 10";
    }

    void swrText()
    {
        QFETCH(double, swr);
        QFETCH(double, u);
        // Turns the negative marker into std::nullopt, so SwrText sees either no uncertainty or a
        // real one.
        QTEST(SwrText(swr, u < 0 ? std::nullopt : std::optional<double>(u)), "text");
    }

    void otherTexts()
    {
        QCOMPARE(ReturnLossText(-9.5424), QStringLiteral("-9.54 dB"));
        QCOMPARE(OhmText(48.26, false), QStringLiteral("48.3 \u03a9"));
        QCOMPARE(OhmText(48.26, true), QStringLiteral("\u2014"));
        // Hertz are shown as kilohertz with three decimals and a space between thousands: 7100000
        // Hz gives 7100.000 kHz, written "7 100.000 kHz". At 100500 there is no thousands group to
        // split.
        QCOMPARE(FreqText(7100000), QStringLiteral("7 100.000 kHz"));
        QCOMPARE(FreqText(145999999), QStringLiteral("145 999.999 kHz"));
        QCOMPARE(FreqText(100500), QStringLiteral("100.500 kHz"));
    }

    void scaleAndHistory()
    {
        // The fraction runs from 0 at SWR 1 to 1 at SWR 10, with 2 at the middle. Values below 1,
        // such as 0.5, clamp to 0.
        QCOMPARE(SwrScaleFraction(1.0), 0.0);
        QCOMPARE(SwrScaleFraction(2.0), 0.5);
        QCOMPARE(SwrScaleFraction(10.0), 1.0);
        QCOMPARE(SwrScaleFraction(0.5), 0.0);
        // Readings older than a minute before the newest go.
        TSwrHistory h;
        // Times are in milliseconds. At newest 60000 the point at 0 is exactly a minute old and
        // stays. At 60001 it is older and goes, which leaves 2.0 first. At 200000 every earlier
        // point is over a minute old.
        h.Add(0, 3);
        h.Add(30000, 2);
        h.Add(60000, 1.5);
        QCOMPARE(int(h.Points().size()), 3);
        h.Add(60001, 1.4);
        QCOMPARE(int(h.Points().size()), 3);
        QCOMPARE(h.Points().front().Swr, 2.0);
        h.Add(200000, 1.1);
        QCOMPARE(int(h.Points().size()), 1);
    }

    void digitsAreBigAndScale()
    {
        // At least 72 pt for the SWR in a 1366 x 768 window, smaller in a
        // smaller one.
        TTuneForm form{QAudioDevice()};
        // A window of 1366 x 768 must give at least 72 pt, and half that size (683 x 384) must
        // shrink the font below big/1.5. QTRY waits because the font is refitted after the resize
        // is processed.
        form.resize(1366, 768);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QLabel *swr = form.findChild<QLabel *>(QStringLiteral("swr"));
        const double big = swr->font().pointSizeF();
        QVERIFY2(big >= 72, qPrintable(QString::number(big)));
        form.resize(683, 384);
        QTRY_VERIFY(swr->font().pointSizeF() < big / 1.5);
        // The widest SWR text fits.
        form.resize(1366, 768);
        // Returning to the first size must restore exactly the first font size.
        QTRY_COMPARE(swr->font().pointSizeF(), big);
        form.ShowReading(Reading(7100000, 1.42, -15.1));
        // "8.88 ± 0.88" serves as the widest SWR text; its width at this font must fit inside the
        // label.
        QVERIFY(swr->fontMetrics().horizontalAdvance(QStringLiteral("8.88 \u00b1 0.88")) < swr->width());
    }

    void readingsShown()
    {
        TTuneForm form{QAudioDevice()};
        form.SetFrequency(7100000);
        // Gives an uncertainty of 0.02 only below SWR 2, so the "±" appears for 1.4249 and not for
        // readings from 2 up.
        form.SwrUncertainty = [](const TTuneReading &r) { return r.SWR < 2 ? std::optional<double>(0.02) : std::nullopt; };
        form.ShowReading(Reading(7100000, 1.4249, -15.13));
        QCOMPARE(Text(form, "swr"), QStringLiteral("1.42 \u00b1 0.02"));
        QCOMPARE(Text(form, "rl"), QStringLiteral("-15.13 dB"));
        QCOMPARE(Text(form, "freq"), QStringLiteral("7 100.000 kHz"));
        QCOMPARE(form.findChild<TSwrBar *>()->Swr(), 1.4249);
        // The tone pitch follows the shown SWR through TonePitch.
        QCOMPARE(form.Tone().Pitch(), TonePitch(1.4249));
        // A reading of another frequency (asked for before a step) is not shown.
        form.ShowReading(Reading(7110000, 3.0, -6));
        QCOMPARE(Text(form, "swr"), QStringLiteral("1.42 \u00b1 0.02"));
        QCOMPARE(int(form.History().Points().size()), 1);
        // At the cap.
        form.ShowReading(Reading(7100000, 10, -0.5));
        QCOMPARE(Text(form, "swr"), QStringLiteral("> 10"));
    }

    void rxShownWithCaps()
    {
        TTuneForm form{QAudioDevice()};
        form.SetFrequency(7100000);
        form.show();
        // R and |X| stay hidden until SetShowRX(true) is called.
        QVERIFY(form.findChild<QLabel *>(QStringLiteral("r"))->isHidden());
        form.SetShowRX(true);
        QVERIFY(form.findChild<QLabel *>(QStringLiteral("rxNote"))->isVisible());
        TTuneReading r = Reading(7100000, 1.5, -14);
        r.HasRX = true;
        r.RLSeries = -5;
        r.RX = {72.5, 12.25};
        form.ShowReading(r);
        QCOMPARE(Text(form, "r"), QStringLiteral("R 72.5 \u03a9"));
        // 12.25 is shown with one decimal, as 12.3.
        QCOMPARE(Text(form, "x"), QStringLiteral("|X| 12.3 \u03a9"));
        // With the plain return loss at -0.05, R and |X| both show a dash instead of numbers.
        r.RL = -0.05; // the plain reading at the circles' cap
        form.ShowReading(r);
        QCOMPARE(Text(form, "r"), QStringLiteral("R \u2014"));
        QCOMPARE(Text(form, "x"), QStringLiteral("|X| \u2014"));
    }

    void frequencySteps_data()
    {
        QTest::addColumn<qint32>("step");
        QTest::addColumn<QString>("how");
        QTest::addColumn<qint32>("expected");
        // "=" counts as "+" because they share a key when shift is not held.
        QTest::newRow("+ key, 10 kHz") << 10000 << "+" << 7110000;
        QTest::newRow("= key (+ unshifted), 1 kHz") << 1000 << "=" << 7101000;
        QTest::newRow("- key, 100 kHz") << 100000 << "-" << 7000000;
        // 240 is two notches of 120. In the next row, two half notches of -60 add up to one step
        // down of 10 kHz.
        QTest::newRow("wheel up two notches, 1 kHz") << 1000 << "wheel+240" << 7102000;
        QTest::newRow("wheel down, half notches add up") << 10000 << "wheel-60-60" << 7090000;
        // From 7100000, the first "+" of 100 kHz reaches 7200000. CheckFrequency throws only above
        // that, so 7200000 is accepted. The next two steps are refused and the frequency stays.
        QTest::newRow("past the limit: refused") << 100000 << "+++" << 7200000;
    }

    void frequencySteps()
    {
        QFETCH(qint32, step);
        QFETCH(QString, how);
        TTuneForm form{QAudioDevice()};
        // The check parses the text as hertz and throws above 7.2 MHz. The thrown message must
        // appear in the "message" label.
        form.CheckFrequency = [](const QString &text) {
            const qint32 hz = text.toInt();
            if (hz > 7200000)
                throw std::runtime_error("Stop frequency above the limit");
            return hz;
        };
        form.SetFrequency(7100000);
        form.SetStep(step);
        QCOMPARE(form.Step(), step);
        QList<qint32> told;
        // Records every FrequencyChanged value, so the test can check the last one the form
        // reported.
        connect(&form, &TTuneForm::FrequencyChanged, this, [&](qint32 hz) { told << hz; });
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto wheel = [&](int delta) {
            QWheelEvent e(QPointF(10, 10), form.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&form, &e);
        };
        if (how.startsWith("wheel")) {
            // The lookahead splits before each sign and keeps the sign with its number. "+240"
            // stays one piece, and "-60-60" becomes "-60" and "-60".
            for (const QString &d : how.mid(5).split(QRegularExpression("(?=[+-])"), Qt::SkipEmptyParts))
                wheel(d.toInt());
        } else {
            for (QChar c : how)
                QTest::keyClick(&form, c.toLatin1());
        }
        QFETCH(qint32, expected);
        QCOMPARE(form.Frequency(), expected);
        QCOMPARE(Text(form, "freq"), FreqText(expected));
        // When no signal was sent, the starting frequency stands in for the last reported value.
        QCOMPARE(told.isEmpty() ? 7100000 : told.last(), expected);
        if (QTest::currentDataTag() == QByteArray("past the limit: refused"))
            QCOMPARE(Text(form, "message"), QStringLiteral("Stop frequency above the limit"));
    }

    void windowKeysWhileTheFrequencyBoxHasTheFocus()
    {
        // The box opens with the focus; the step and tone keys must not
        // become text in it.
        TTuneForm form{QAudioDevice()};
        form.SetFrequency(7100000);
        form.SetStep(10000);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("freqEdit"));
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        // With a 10 kHz step, "+ + -" is a net of one step, giving 7110000. The keys step the
        // frequency instead of being typed into the box.
        QTest::keyClick(edit, '+');
        QTest::keyClick(edit, '+');
        QTest::keyClick(edit, '-');
        QCOMPARE(form.Frequency(), 7110000);
        QTest::keyClick(edit, 'm');
        QVERIFY(form.Tone().On());
        // The box shows the stepped frequency in hertz, and "m" switched the tone without adding
        // text.
        QCOMPARE(edit->text(), QStringLiteral("7110000"));
        // Digits still go in.
        QTest::keyClick(edit, '5');
        // A digit is still typed, and is appended to the existing text.
        QCOMPARE(edit->text(), QStringLiteral("71100005"));
    }

    void typedAndTakenFrequencies()
    {
        TTuneForm form{QAudioDevice()};
        form.SetFrequency(7100000);
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("freqEdit"));
        edit->setText(QStringLiteral("14200000"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(form.Frequency(), 14200000);
        // "14.2 MHz" is not taken: the frequency stays at 14200000 and a message explains why.
        edit->setText(QStringLiteral("14.2 MHz"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(form.Frequency(), 14200000);
        QVERIFY(!Text(form, "message").isEmpty());

        // The buttons take their frequency from the main window, or say
        // there is none.
        form.findChild<QPushButton *>(QStringLiteral("lowest"))->click();
        // Without a LowestSwrFrequency callback, the button only reports that there is nothing to
        // take.
        QCOMPARE(Text(form, "message"), QStringLiteral("No track to take the lowest SWR from"));
        form.LowestSwrFrequency = [] { return std::optional<qint32>(7093000); };
        form.MarkerFrequency = [] { return std::optional<qint32>(3650000); };
        form.findChild<QPushButton *>(QStringLiteral("lowest"))->click();
        QCOMPARE(form.Frequency(), 7093000);
        // A frequency that is accepted clears the earlier message.
        QCOMPARE(Text(form, "message"), QString());
        form.findChild<QPushButton *>(QStringLiteral("marker"))->click();
        QCOMPARE(form.Frequency(), 3650000);
    }

    void toneKeyWithoutAudioDevice()
    {
        // M switches the tone; without a sound card the window says so once
        // and goes on.
        TTuneForm form{QAudioDevice()};
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(!form.Tone().On());
        QTest::keyClick(&form, Qt::Key_M);
        QVERIFY(form.Tone().On());
        const QLabel *note = form.findChild<QLabel *>(QStringLiteral("toneNote"));
        // With a default (empty) audio device, turning the tone on still marks it on, and a note
        // says so.
        QCOMPARE(note->text(), QString::fromUtf8(kNoAudioDevice));
        QVERIFY(note->isVisible());
        QTest::keyClick(&form, Qt::Key_M);
        QVERIFY(!form.Tone().On());
        QTest::keyClick(&form, Qt::Key_M);
        QVERIFY(form.Tone().On());
        form.findChild<QSlider *>(QStringLiteral("volume"))->setValue(30);
        // The slider's 0..100 value becomes a 0..1 volume: 30 gives 0.3.
        QCOMPARE(form.Tone().Volume(), 0.3);
    }

    void tunesOnTheSimulator()
    {
        // The dipole at its dip, stepped up and back, then 100 ohm on the jack
        // while it runs; Escape stops the worker.
        TSimPort rig{TSimOptions{}};
        TAnalyzerSim &sim = rig.Sim;
        sim.SetLoad({TSimLoadKind::Dipole});
        {
            // The worker and form live in an inner block, so they end before the simulated port
            // (rig) closes.
            TTuneThread worker(CalibrationOf(sim), 7100000, false);
            TTuneForm form{QAudioDevice()};
            form.Attach(&worker);
            form.SetStep(100000);
            form.resize(1366, 768);
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            worker.Start();
            auto swrShown = [&] { return Text(form, "swr").toDouble(); };
            // Waits until at least three readings have arrived before taking the SWR at the dip.
            QVERIFY(WaitFor([&] { return form.History().Points().size() >= 3; }));
            const double atDip = swrShown();
            QVERIFY2(atDip < 1.3, qPrintable(Text(form, "swr")));
            QTest::keyClick(&form, Qt::Key_Plus);
            // One 100 kHz step from 7100000 gives 7200000.
            QCOMPARE(Text(form, "freq"), QStringLiteral("7 200.000 kHz"));
            QVERIFY(WaitFor([&] { return swrShown() > atDip + 0.2; }));
            QTest::keyClick(&form, Qt::Key_Minus);
            // Stepping back must bring the shown SWR to within 0.01 of the value at the dip.
            QVERIFY(WaitFor([&] { return std::abs(swrShown() - atDip) < 0.01; }));
            sim.SetLoad({TSimLoadKind::Ohm100});
            // Swapping the load to 100 ohm while running must bring the shown text to exactly
            // "2.00".
            QVERIFY(WaitFor([&] { return Text(form, "swr") == QStringLiteral("2.00"); }));
            QVERIFY(form.History().Points().size() >= 6); // every reading shown went on the chart
            // An exchange is in progress while the worker runs, and none remains once Escape has
            // stopped it and closed the window.
            QVERIFY(ExchangeBusy());
            QTest::keyClick(&form, Qt::Key_Escape);
            QVERIFY(worker.Ended());
            QVERIFY(!form.isVisible());
            QVERIFY(!ExchangeBusy());
        }
    }
};

QTEST_MAIN(TestTuneForm)
#include "tst_tuneform.moc"
