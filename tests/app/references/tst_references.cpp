// SPDX-License-Identifier: GPL-3.0-or-later
// Reference tracks in the main window: files opened as references, the
// history's sweeps shown as references, and what the track commands see.
#include "FormRig.h"
#include "WaitFor.h"

#include "Conversions.h"
#include "GraphM.h"
#include "Journal.h"
#include "JournalReader.h"
#include "ReferenceCurves.h"
#include "SaveData.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace Vantrel;

namespace {

// S11 0.1 at 7 MHz (-20 dB), 0.2 at 7.1 MHz, a perfect match at 7.05 MHz.
const QByteArray kLoadS1p = "! a test load\n# MHz S RI R 50\n7.0 0.1 0\n7.05 0 0\n7.1 0.2 0\n";

// Every zero level is 1000 and the slope is 0.1 dB per count. Raw 800 and 900 therefore read (800
// − 1000) × 0.1 = −20 dB and −10 dB, which is what the history test expects.
TCalibrationData FlatCalibration()
{
    TCalibrationData cb;
    cb.ZeroLevel.fill(1000);
    cb.Slope = 0.1;
    return cb;
}

// Collects the Y of each point in curve order, so a whole curve can be compared with one expected
// list.
std::vector<double> Values(const TCurve &c)
{
    std::vector<double> v;
    for (int i = 0; i < c.Count(); ++i)
        v.push_back(c.Points(i).Y);
    return v;
}

} // namespace

class TestReferences : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFormRig> R;

    // The file is written into the rig's directory and its full path is returned. Tests compare
    // that path with the journal's Source and with the prefix of error messages.
    QString PutFile(const QString &name, const QByteArray &text)
    {
        const QString path = R->Dir.filePath(name);
        R->Write(path, text);
        return path;
    }

    // Journal writes are waited for before a fresh reader opens the file. Otherwise rows still
    // pending could be missing from the page, which holds up to 100 rows.
    std::vector<TSweepRow> JournalRows(TMainForm &f)
    {
        f.Journal()->WaitWritten();
        return TJournalReader(f.Journal()->Path(), false).Page({}, 0, 100);
    }

private slots:
    void init()
    {
        // A new rig for each test, with the journal placed in its directory, so every test starts
        // with an empty journal. cleanup destroys it again.
        R = std::make_unique<TFormRig>();
        R->Files.Journal = R->Dir.path();
    }
    void cleanup() { R.reset(); }

    void openedFileIsAJournalledReference()
    {
        TMainForm &f = R->Create();
        const QString path = PutFile(QStringLiteral("load.s1p"), kLoadS1p);
        f.References().OpenDataFile(path);
        QVERIFY2(R->Errors.isEmpty(), qPrintable(R->Errors.join(u'|')));
        // A reference goes to ExtraCurves, never to the live Curves. It is captioned with the file
        // name without its extension and drawn in the first palette colour.
        QCOMPARE(f.GraphM->Curves()->Count(), 0);
        QCOMPARE(f.GraphM->ExtraCurves()->Count(), 1); // R and X are not shown
        const TCurve &c = *f.GraphM->ExtraCurves()->Items(0);
        QCOMPARE(c.Caption(), QStringLiteral("load"));
        const TRgb rgb = ReferenceColor(0);
        QCOMPARE(c.Color(), QColor(rgb.R, rgb.G, rgb.B));
        const std::vector<double> swr = Values(c);
        QCOMPARE(swr.size(), size_t(3));
        // S11 0.1 is −20 dB, and the perfect match at 7.05 MHz gives SWR exactly 1.
        QVERIFY(qFuzzyCompare(swr[0], RLToSWR(-20)));
        QCOMPARE(swr[1], 1.0);

        const std::vector<TSweepRow> rows = JournalRows(f);
        QCOMPARE(rows.size(), size_t(1));
        // Opening the file also journals it as one imported row whose Source is the file's path.
        QCOMPARE(rows[0].Source, path);
        QCOMPARE(rows[0].Outcome, QString::fromLatin1(kSweepImported));
    }

    void malformedFileAddsNothing()
    {
        TMainForm &f = R->Create();
        f.References().OpenDataFile(PutFile(QStringLiteral("load.s1p"), kLoadS1p));
        const QString bad = PutFile(QStringLiteral("bad.s1p"), "# MHz S RI\n7.0 0.1 0\n7.1 0.2\n");
        f.References().OpenDataFile(bad);
        QCOMPARE(R->Errors.size(), 1);
        QVERIFY2(R->Errors[0].startsWith(bad + QStringLiteral(": line 3: ")), qPrintable(R->Errors[0]));
        QCOMPARE(f.GraphM->ExtraCurves()->Count(), 1);
        QCOMPARE(f.References().References().Count(), 1);
        QCOMPARE(JournalRows(f).size(), size_t(1));
    }

    void modeChangeKeepsTheReferences()
    {
        TMainForm &f = R->Create();
        f.References().OpenDataFile(PutFile(QStringLiteral("load.s1p"), kLoadS1p));
        f.AddGraph();
        f.GraphM->Curves()->Items(0)->AddPoint(7e6, 2);
        // Switching mode clears the live tracks but recomputes the reference: −20 dB at 7 MHz and
        // 20·log10(0.2) ≈ −13.98 dB at 7.1 MHz.
        f.DispModeClick(TDispMode::ReturnLoss);
        QCOMPARE(f.GraphM->Curves()->Count(), 0); // the live tracks go, as ever
        QCOMPARE(f.GraphM->ExtraCurves()->Count(), 1);
        const std::vector<double> rl = Values(*f.GraphM->ExtraCurves()->Items(0));
        QVERIFY(qFuzzyCompare(rl[0], -20.0));
        QVERIFY(qFuzzyCompare(rl[2], 20 * std::log10(0.2)));

        // R and X shown: each reference gets its R and |X| curves too.
        f.rCurveAction->setChecked(true);
        // The handler is called directly after checking the action, so it sees the new state. Each
        // reference then gains R and |X| curves on the right axis, making three extra curves.
        f.RCurveClick();
        f.xCurveAction->setChecked(true);
        f.XCurveClick();
        QCOMPARE(f.GraphM->ExtraCurves()->Count(), 3);
        QCOMPARE(f.GraphM->ExtraCurves()->Items(1)->Axis(), axRight);
        // For a real S11 of 0.1, R = 50 × (1 + 0.1) / (1 − 0.1) ≈ 61.1 ohm.
        QCOMPARE(f.GraphM->ExtraCurves()->Items(1)->Points(0).Y, 50 * 1.1 / 0.9); // R of S11 0.1

        // ClearClick empties both the drawn extra curves and the reference list.
        f.References().ClearClick();
        QCOMPARE(f.GraphM->ExtraCurves()->Count(), 0);
        QCOMPARE(f.References().References().Count(), 0);
    }

    void invisibleToTheTrackCommands()
    {
        TMainForm &f = R->Create();
        R->OpenAroundTheDip(20);
        f.DispModeClick(TDispMode::SWR);
        f.NewClick();
        f.NewClick();
        // Each sweep adds three live curves here, so two sweeps give 6. The text and marker count
        // captured next are the baseline to compare against after the reference is opened.
        QCOMPARE(f.GraphM->Curves()->Count(), 6);
        f.InfoClick();
        const QString info = f.lbStat->text();
        const size_t markers = f.GraphM->Markers.size();
        QVERIFY(!info.isEmpty());

        // The reference's perfect match at 7.05 MHz would be the lowest SWR.
        f.References().OpenDataFile(PutFile(QStringLiteral("load.s1p"), kLoadS1p));
        QCOMPARE(f.GraphM->ExtraCurves()->Count(), 3); // with its R and |X|, as they are shown
        // Markers and Info are redone with the reference present. The text and marker count stay
        // the same, so the reference's lower SWR point is ignored. VisibleTracks and the tracks
        // list still count only live tracks.
        f.ClearMarkersClick();
        f.InfoClick();
        QCOMPARE(f.lbStat->text(), info);
        QCOMPARE(f.GraphM->Markers.size(), markers);
        QCOMPARE(VisibleTracks(*f.GraphM->Curves(), true, true).size(), size_t(2));
        QCOMPARE(f.TracksForm()->List()->model()->rowCount(), 6);

        // Keep last and clear all act on the live curves alone. The reference's three curves
        // survive both.
        f.btnKeepLastClick();
        QCOMPARE(f.GraphM->Curves()->Count(), 3);
        QCOMPARE(f.GraphM->ExtraCurves()->Count(), 3);
        f.btnClearAllClick();
        QCOMPARE(f.GraphM->Curves()->Count(), 0);
        QCOMPARE(f.GraphM->ExtraCurves()->Count(), 3);

        // The repeat mode keeps its tracks limit by the live tracks alone.
        f.TrackLimitClick(2);
        // The test waits until nine live curves have appeared. After stopping, the live curves
        // number at most nine and come in whole groups of three, while the reference stays intact.
        f.btnStartStopClick();
        QVERIFY(f.Sweeps().Repeating());
        QVERIFY(WaitFor([&] { return f.GraphM->Curves()->Count() >= 9; }, 20000));
        f.btnStartStopClick();
        QVERIFY(WaitFor([&] { return !f.Sweeps().Repeating(); }, 20000));
        QVERIFY(f.GraphM->Curves()->Count() <= 9);
        QCOMPARE(f.GraphM->Curves()->Count() % 3, 0);
        QCOMPARE(f.GraphM->ExtraCurves()->Count(), 3);
        QCOMPARE(f.GraphM->ExtraCurves()->Items(0)->Caption(), QStringLiteral("load"));
    }

    void historyShowsAndSavesRecordedSweeps()
    {
        qRegisterMetaType<std::vector<qint64>>();
        TMainForm &f = R->Create();
        TJournal &journal = *f.Journal();
        // One recorded sweep with readings 800 and 900 under the flat calibration, then one
        // imported 14 MHz track. WaitWritten lets the history window see both rows.
        journal.BeginSweep({QStringLiteral("Simulator"), QStringLiteral("sim"), 7000000, 7100000, 1, 0, false, false},
                           FlatCalibration());
        journal.AddReading(0, 0, 7000000, 800);
        journal.AddReading(0, 1, 7100000, 900);
        journal.EndSweep(QString::fromLatin1(kJournalComplete));
        TImportedTrack other{QStringLiteral("twenty"), {{14.0e6, -6.0, {}, {}}, {14.2e6, -7.0, {}, {}}}};
        journal.RecordImported(QStringLiteral("twenty.csv"), other);
        journal.WaitWritten();
        f.DispModeClick(TDispMode::ReturnLoss);

        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Ctrl+H opens the history window through the main window, so the window must be active
        // first.
        QTest::keyClick(&f, Qt::Key_H, Qt::ControlModifier);
        THistoryForm *h = f.References().HistoryForm();
        QVERIFY(h && h->isVisible());
        QCOMPARE(h->Model().rowCount(), 2);

        // Newest first: the recorded sweep is row 1.
        h->View()->selectRow(1);
        h->ReferenceButton()->click();
        QVERIFY2(R->Errors.isEmpty(), qPrintable(R->Errors.join(u'|')));
        QCOMPARE(f.GraphM->ExtraCurves()->Count(), 1);
        // Showing the recorded sweep recomputes it in return-loss mode: −20 and −10 dB. Its
        // caption matches the history's first column for that row.
        QCOMPARE(Values(*f.GraphM->ExtraCurves()->Items(0)), (std::vector<double>{-20, -10}));
        QCOMPARE(f.GraphM->ExtraCurves()->Items(0)->Caption(), h->Model().index(1, 0).data().toString());

        const QString csv = R->Dir.filePath(QStringLiteral("out.csv"));
        f.References().SaveDataTo(h->SelectedIds(), csv);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Splitting at '\n' leaves an empty last element after the final line end, hence 4 parts
        // for two data rows.
        QCOMPARE(lines.size(), 4); // header, two rows, the empty rest after the last line end
        QCOMPARE(lines[0].trimmed(), QByteArray(kCsvHeader));
        // For 7 MHz at −20 dB the row holds SWR 1.1/0.9 ≈ 1.22222, RL −20 and gamma 0.1, followed
        // by empty fields.
        QVERIFY2(lines[1].contains(",7000000,1.22222,-20,0.1,,"), lines[1].constData());

        // The filter knows the amateur bands by name.
        h->FilterBox()->setText(QStringLiteral("40 m"));
        QCOMPARE(h->Model().rowCount(), 1);
        h->FilterBox()->setText(QStringLiteral("20 m"));
        QCOMPARE(h->Model().rowCount(), 1);
        QCOMPARE(h->Model().index(0, 1).data().toString(), QStringLiteral("twenty"));
    }
};

QTEST_MAIN(TestReferences)
#include "tst_references.moc"
