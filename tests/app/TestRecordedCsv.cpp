// SPDX-License-Identifier: GPL-3.0-or-later
// "Save data" from the recorded readings: the same dipole sweep writes the
// same file in every display mode; read back with Python's csv module, every
// quantity is the raw readings' and the interval columns hold it; the
// program's own reader still reads it; nothing visible, nothing saved.
#include "FormRig.h"
#include "PythonCsv.h"
#include "SimRig.h"

#include "Conversions.h"
#include "DataCsv.h"
#include "GraphM.h"
#include "IntervalCsv.h"
#include "RecordedData.h"
#include "SaveData.h"

#include <QtTest>

using namespace Vantrel;

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The low and high cells of an interval: both empty, or numbers around the
// value (when there is one).
bool Around(const QJsonValue &low, const QJsonValue &high, const QJsonValue &value)
{
    if (low.toString().isEmpty() || high.toString().isEmpty())
        return low.toString().isEmpty() && high.toString().isEmpty();
    const double lo = low.toString().toDouble(), hi = high.toString().toDouble();
    if (value.toString().isEmpty())
        return lo <= hi;
    const double v = value.toString().toDouble();
    return lo <= v * (1 + 1e-5) && v <= hi * (1 + 1e-5);
}

} // namespace

class TestRecordedCsv : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFormRig> R;

    TMainForm &OpenSimulator()
    {
        TMainForm &f = R->Create();
        R->OpenAroundTheDip(40);
        f.SimLoadForm()->Choose(TSimLoadKind::Dipole);
        return f;
    }

private slots:
    void init() { R = std::make_unique<TFormRig>(); }
    void cleanup() { R.reset(); }

    void sameRowsInEveryMode()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is not installed: no CSV reader to check the file against");
        TMainForm &f = OpenSimulator();
        QStringList files;
        for (TDispMode mode : {TDispMode::SWR, TDispMode::Gamma, TDispMode::ReturnLoss}) {
            f.DispModeClick(mode); // the tracks go; the captions carry the mode's symbol
            f.NewClick();
            f.GraphM->Curves()->Items(0)->SetCaption(QStringLiteral("Dipole, 40 m"));
            files << R->Dir.filePath(QStringLiteral("mode%1.csv").arg(int(mode)));
            SaveRecordingsCsv(VisibleRecordings(f.Readings(), *f.GraphM->Curves()), files.back());
        }
        QVERIFY2(R->Errors.isEmpty(), qPrintable(R->Errors.join(u'|')));
        const QByteArray swrFile = ReadAll(files[0]);
        QCOMPARE(ReadAll(files[1]), swrFile);
        QCOMPARE(ReadAll(files[2]), swrFile);

        const QJsonArray rows = ReadCsvWithPython(files[0]);
        QCOMPARE(rows.size(), 1 + 41);
        QCOMPARE(rows[0].toArray().size(), 13);
        const QString header = QString::fromLatin1(kCsvHeader) + u',' + QString::fromLatin1(kIntervalCsvColumns);
        QCOMPARE(QString::fromUtf8(swrFile.left(swrFile.indexOf('\r'))), header);

        const TTrackRecord rec = *f.Readings().Newest(*f.GraphM->Curves());
        const auto values = RecomputeSweep(rec.Cb, rec.Points, TDispMode::ReturnLoss);
        int emptyRX = 0;
        for (int i = 0; i < 41; ++i) {
            const QJsonArray row = rows[i + 1].toArray();
            QCOMPARE(row.size(), 13);
            QCOMPARE(row[0].toString(), QStringLiteral("Dipole, 40 m"));
            QCOMPARE(row[1].toString(), QString::number(values[size_t(i)].Freq));
            QVERIFY2(SixDigits(row[3], values[size_t(i)].Main), qPrintable(row[3].toString()));
            QVERIFY2(SixDigits(row[2], RLToSWR(values[size_t(i)].Main)), qPrintable(row[2].toString()));
            QVERIFY2(SixDigits(row[5], values[size_t(i)].RX->R), qPrintable(row[5].toString()));
            QVERIFY2(SixDigits(row[6], values[size_t(i)].RX->X), qPrintable(row[6].toString()));
            QVERIFY2(Around(row[7], row[8], row[2]), qPrintable(row[7].toString() + u' ' + row[8].toString()));
            QVERIFY(!row[7].toString().isEmpty());
            QVERIFY(Around(row[9], row[10], row[5]));
            QVERIFY(Around(row[11], row[12], row[6]));
            emptyRX += row[9].toString().isEmpty() ? 1 : 0;
        }
        QVERIFY2(emptyRX < 41, "every R interval out of range"); // the dipole's resonance is in range

        // The program's own reader takes the extra columns.
        const std::vector<TImportedTrack> back = ParseDataCsv(swrFile);
        QCOMPARE(back.size(), size_t(1));
        QCOMPARE(back[0].Points.size(), size_t(41));
        QCOMPARE(back[0].Name, QStringLiteral("Dipole, 40 m"));
        QVERIFY(std::abs(*back[0].Points[20].ReturnLoss - values[20].Main) < 1e-4 * std::abs(values[20].Main));
    }

    // A hidden curve's column is empty; the quantities behind the intervals stay.
    void hiddenCurveColumnEmpty()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is not installed: no CSV reader to check the file against");
        TMainForm &f = OpenSimulator();
        f.NewClick();
        f.GraphM->Curves()->Items(1)->SetVisible(false); // R
        const QString path = R->Dir.filePath(QStringLiteral("hidden.csv"));
        SaveRecordingsCsv(VisibleRecordings(f.Readings(), *f.GraphM->Curves()), path);
        const QJsonArray rows = ReadCsvWithPython(path);
        QCOMPARE(rows.size(), 42);
        for (int i = 1; i < rows.size(); ++i) {
            QVERIFY(rows[i].toArray()[5].toString().isEmpty());
            QVERIFY(!rows[i].toArray()[6].toString().isEmpty());
        }
    }

    // Nothing visible: a one-line error and no dialog, no file.
    void nothingToSave_data()
    {
        QTest::addColumn<bool>("track");
        QTest::newRow("no track") << false;
        QTest::newRow("every curve hidden") << true;
    }
    void nothingToSave()
    {
        QFETCH(bool, track);
        TMainForm &f = OpenSimulator();
        if (track) {
            f.NewClick();
            for (int i = 0; i < f.GraphM->Curves()->Count(); ++i)
                f.GraphM->Curves()->Items(i)->SetVisible(false);
        }
        f.SaveDataClick();
        QCOMPARE(R->Errors, QStringList{QStringLiteral("Nothing to save: no visible track")});
    }
};

QTEST_MAIN(TestRecordedCsv)
#include "TestRecordedCsv.moc"
