// SPDX-License-Identifier: GPL-3.0-or-later
// Sweeps read from files: Touchstone one-port files of known loads, the
// program's own CSV read back, and the one-line errors of malformed files.
#include "Conversions.h"
#include "DataCsv.h"
#include "DataFile.h"
#include "ErrorOf.h"
#include "FileFaults.h"
#include "TrackCsv.h"
#include "Touchstone.h"

#include <QtTest>

#include <cmath>
#include <complex>
#include <numbers>

using namespace Vantrel;
using cplx = std::complex<double>;

namespace {

// Return loss in dB of load z, always against 50 ohm, whatever reference the file used. For
// example, z = 100 gives Gamma = 50/150 = 1/3 and 20 log10(1/3) ≈ -9.54 dB. A matched 50 ohm load
// gives log10(0), which is minus infinity.
double ReturnLossOf(cplx z)
{
    return 20 * std::log10(std::abs((z - 50.0) / (z + 50.0)));
}

// One data line of S11 for the load z in a system of reference ref, in the
// given format.
QByteArray DataLine(const QByteArray &freq, cplx z, double ref, const QByteArray &format)
{
    // The reflection coefficient in the file's own reference. For example, z = 100 with ref = 75
    // gives 25/175 = 1/7, not the 1/3 it would be at 50 ohm.
    const cplx s = (z - ref) / (z + ref);
    // MA and DB lines carry the angle in degrees, so the radians from std::arg are converted here.
    const double deg = std::arg(s) * 180 / std::numbers::pi;
    // RI writes the real and imaginary parts as they stand; the MA and DB branches below replace
    // both numbers.
    double a = s.real(), b = s.imag();
    if (format == "MA")
        a = std::abs(s), b = deg;
    else if (format == "DB")
        a = 20 * std::log10(std::abs(s)), b = deg;
    // Seventeen significant digits let each double round-trip, so the 1e-9 tolerances test the
    // parser rather than the formatting. A tab between the two values checks that tabs separate
    // fields as spaces do.
    return freq + ' ' + QByteArray::number(a, 'g', 17) + '\t' + QByteArray::number(b, 'g', 17) + '\n';
}

} // namespace

class TestImport : public QObject
{
    Q_OBJECT
private slots:
    // Six rows: RI, MA and DB, each with a 50 and a 75 ohm reference, named like "RI, R 75".
    void touchstoneKnownLoads_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<double>("ref");
        for (const char *f : {"RI", "MA", "DB"})
            for (double ref : {50.0, 75.0})
                QTest::newRow(qPrintable(QStringLiteral("%1, R %2").arg(f).arg(ref))) << QByteArray(f) << ref;
    }

    void touchstoneKnownLoads()
    {
        QFETCH(QByteArray, format);
        QFETCH(double, ref);
        const std::vector<cplx> loads{{100, 0}, {25, 0}, {50, 50}, {30, -40}, {200, 120}};
        // The option line is lower-cased, has a trailing comment and follows a comment line, so
        // case, comments and header lines are all exercised. The loads sit at 7 to 11 MHz.
        QByteArray text = "! a vector analyzer's file\n# mhz s " + format.toLower() + " r " + QByteArray::number(ref) +
                          "  ! trailing comment\n";
        for (size_t i = 0; i < loads.size(); ++i)
            text += DataLine(QByteArray::number(7 + int(i)), loads[i], ref, format);
        const TImportedTrack track = ParseTouchstone(text);
        QCOMPARE(track.Points.size(), loads.size());
        for (size_t i = 0; i < loads.size(); ++i) {
            const TImportedPoint &p = track.Points[i];
            const cplx z = loads[i];
            // The option line says MHz, so load i must come back at (7 + i) * 1e6 Hz.
            QCOMPARE(p.Freq, (7 + double(i)) * 1e6);
            QVERIFY(p.ReturnLoss && p.R && p.X);
            // Even with a 75 ohm file, the parsed return loss must equal the 50 ohm value of the
            // same load, so the parser re-references to 50 ohm.
            QVERIFY(std::abs(*p.ReturnLoss - ReturnLossOf(z)) < 1e-9);
            QVERIFY(std::abs(RLToSWR(*p.ReturnLoss) - RLToSWR(ReturnLossOf(z))) < 1e-9);
            // The two-circle computation on exact readings of the same load.
            const TRX rx = CalcRX(ReturnLossOf(z), ReturnLossOf(z + 51.0));
            // The expected R and X are what CalcRX yields from the return losses of z and of z +
            // 51. The parser's values must agree with that to 1e-6, a looser bound than for the
            // return loss.
            QVERIFY2(std::abs(*p.R - rx.R) < 1e-6, qPrintable(QString::number(*p.R)));
            QVERIFY2(std::abs(*p.X - rx.X) < 1e-6, qPrintable(QString::number(*p.X)));
        }
    }

    void touchstoneDefaults()
    {
        // No option line: GHz, magnitude and angle, 50 ohm. 1/3 at 0 degrees is 100 ohm.
        const TImportedTrack t = ParseTouchstone("0.5 0.3333333333333333 0\r\n1.5 0 0\r\n");
        // CRLF line endings are accepted, and the two data lines give two points.
        QCOMPARE(t.Points.size(), size_t(2));
        QCOMPARE(t.Points[0].Freq, 0.5e9);
        // Magnitude 1/3 at 0 degrees in 50 ohm is (1 + 1/3) / (1 - 1/3) * 50 = 100 ohm resistive.
        QVERIFY(std::abs(*t.Points[0].R - 100) < 1e-9);
        QVERIFY(std::abs(*t.Points[0].X) < 1e-9);
        // Magnitude 0 means Gamma = 0, whose return loss is log10(0), i.e. infinite.
        QVERIFY(std::isinf(*t.Points[1].ReturnLoss)); // a perfect match
        // Only the first option line counts; an open has no finite R.
        const TImportedTrack open = ParseTouchstone("# Hz RI\n# GHz DB\n100 1 0\n");
        // 100 Hz shows the Hz unit of the first option line held. Had the GHz DB line counted,
        // this would be 1e11 Hz and "1" a level in dB.
        QCOMPARE(open.Points[0].Freq, 100.0);
        // RI "1 0" is Gamma = 1, a full reflection, so the return loss is 0 dB.
        QCOMPARE(*open.Points[0].ReturnLoss, 0.0);
        QVERIFY(!open.Points[0].R);
    }

    // Each error names the 1-based line where parsing stopped.
    void malformedFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("letters") << QByteArray("# MHz S RI\n1 0 0\n2 x 0\n") << "line 3: not a number: \"x\"";
        QTest::newRow("two-port line") << QByteArray("!c\n1 0 0 0 0 0 0 0 0\n")
                                       << "line 2: a one-port line has 3 numbers, this one 9";
        QTest::newRow("unknown option") << QByteArray("# MHz S XY R 50\n") << "line 1: unknown option \"XY\"";
        QTest::newRow("Z parameters") << QByteArray("# MHz Z RI\n") << "line 1: Z parameters are not supported, only S";
        QTest::newRow("R without value") << QByteArray("# MHz S RI R\n") << "line 1: R without a resistance";
        QTest::newRow("zero reference") << QByteArray("# MHz S RI R 0\n") << "line 1: reference resistance not above 0";
        QTest::newRow("descending") << QByteArray("2 0 0\r\n1 0 0\r\n") << "line 2: frequency not above the one before";
        QTest::newRow("negative magnitude") << QByteArray("1 -0.5 0\n") << "line 1: negative magnitude";
        QTest::newRow("infinite") << QByteArray("1 inf 0\n") << "line 1: not a number: \"inf\"";
        QTest::newRow("no data") << QByteArray("! only a comment\n# MHz\n") << "line 3: no data";
        QTest::newRow("empty") << QByteArray() << "line 1: no data";
        QTest::newRow("Touchstone 2") << QByteArray("[Version] 2.0\n") << "line 1: Touchstone 2 keywords are not supported";
    }

    // The text ErrorOf gives for the failing parse must equal the row's message exactly, line
    // prefix included.
    void malformedFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QCOMPARE(ErrorOf([&] { ParseTouchstone(text); }), error);
    }

    // SWR mode, with a second track that has only the main column, checks that absent R and X stay
    // absent.
    void savedCsvReadsBack()
    {
        // SWR mode, one track with R and X, one without; names that need quoting.
        std::vector<TCsvTrack> tracks(2);
        // A comma and double quotes in the name force the writer to quote the field and escape the
        // quotes.
        tracks[0].Name = QStringLiteral("1, \"dipole\"");
        tracks[0].Main = std::vector<TGraphPoint>{{7000000, 1.5}, {7100000, 1.02}, {7200000, 3.75}};
        tracks[0].R = std::vector<TGraphPoint>{{7000000, 38.5}, {7100000, 50.9}, {7200000, 120.25}};
        tracks[0].X = std::vector<TGraphPoint>{{7000000, 12.5}, {7100000, 0}, {7200000, 60.125}};
        tracks[1].Name = QStringLiteral("2");
        tracks[1].Main = std::vector<TGraphPoint>{{1000000, 1.0}, {2000000, 10}};
        // The tracks are written in SWR mode, so the reader must turn SWR back into return loss.
        const QByteArray csv = TracksCsv(tracks, TDispMode::SWR);

        TFaultyFolder folder(0);
        // The CSV goes through a real file so that ReadDataFile, not only the CSV parser, is
        // exercised.
        QVERIFY(folder.Put("saved.csv", csv));
        const std::vector<TImportedTrack> back = ReadDataFile(folder.Path("saved.csv"));
        QCOMPARE(back.size(), size_t(2));
        for (size_t t = 0; t < 2; ++t) {
            QCOMPARE(back[t].Name, tracks[t].Name);
            QCOMPARE(back[t].Points.size(), tracks[t].Main->size());
            for (size_t i = 0; i < back[t].Points.size(); ++i) {
                const TImportedPoint &p = back[t].Points[i];
                QCOMPARE(p.Freq, (*tracks[t].Main)[i].X);
                QVERIFY(p.ReturnLoss);
                const double swr = (*tracks[t].Main)[i].Y;
                // SWR comes back through return loss, so only a relative match of 1e-5 is
                // required; for SWR 10 that is 1e-4.
                QVERIFY2(std::abs(RLToSWR(*p.ReturnLoss) - swr) < 1e-5 * swr, qPrintable(QString::number(swr)));
                // Only the first track was given R and X.
                QCOMPARE(p.R.has_value(), t == 0);
                if (t == 0) {
                    QCOMPARE(*p.R, (*tracks[0].R)[i].Y);
                    QCOMPARE(*p.X, (*tracks[0].X)[i].Y);
                }
            }
        }
        // SWR 1 is written with an empty return loss: it comes back as a perfect match.
        QVERIFY(std::isinf(*back[1].Points[0].ReturnLoss));
    }

    // Each row pairs malformed CSV with the one-line error it must raise.
    void malformedCsv_data()
    {
        // The accepted header line with the CRLF ending the writer uses.
        const QByteArray h = QByteArray(kCsvHeader) + "\r\n";
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("other header") << QByteArray("a,b\r\n1,2\r\n") << "line 1: not a \"Save data\" header";
        QTest::newRow("short row") << h + "1,1000,2\r\n" << "line 2: 3 fields, not 7";
        QTest::newRow("bad frequency") << h + "1,1000,2,,,,\r\n1,1e6,2,,,,\r\n"
                                       << "line 3: frequency_hz is not a frequency: \"1e6\"";
        QTest::newRow("bad value") << h + "1,1000,,-3.5x,,,\r\n" << "line 2: return_loss_db is not a number: \"-3.5x\"";
        // An SWR below 1 is out of range and is rejected rather than converted.
        QTest::newRow("SWR below 1") << h + "1,1000,0.5,,,,\r\n" << "line 2: SWR or Gamma out of range";
        QTest::newRow("open quote") << h + "\"1,1000,,,,,\r\n\r\n" << "line 2: quoted field not closed";
        QTest::newRow("after a quoted line break") << h + "\"a\nb\",1000,,,,,\r\n2,x,,,,,\r\n"
                                                   << "line 4: frequency_hz is not a frequency: \"x\"";
        // A header with no rows reports no data on the line after it.
        QTest::newRow("header only") << h << "line 2: no data";
        // A header with the two interval columns is accepted, and then each row must have 9 fields
        // instead of 7.
        QTest::newRow("row without the interval columns")
            << QByteArray(kCsvHeader) + ",swr_low,swr_high\r\n1,1000,2,,,,\r\n" << "line 2: 7 fields, not 9";
        // A header with fewer columns is not taken for the saved-data header.
        QTest::newRow("header cut short") << QByteArray("track,frequency_hz,swr\r\n1,1000,2\r\n")
                                          << "line 1: not a \"Save data\" header";
    }

    void malformedCsv()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QCOMPARE(ErrorOf([&] { ParseDataCsv(text); }), error);
    }

    void fileErrorsNameTheFile()
    {
        TFaultyFolder folder(0);
        QVERIFY(folder.Put("bad.S1P", "# MHz S RI\n1 0 0\n\n2 0\n"));
        QCOMPARE(ErrorOf([&] { ReadDataFile(folder.Path("bad.S1P")); }),
                 folder.Path("bad.S1P") + ": line 4: a one-port line has 3 numbers, this one 2");
        QVERIFY(folder.Put("load.s1p", "1 0 0\n"));
        // An imported track is named after the file's base name, without its suffix.
        QCOMPARE(ReadDataFile(folder.Path("load.s1p")).at(0).Name, QStringLiteral("load"));
        // A missing file also reports its path first, whatever the reason text.
        QVERIFY(ErrorOf([&] { ReadDataFile(folder.Path("none.csv")); }).startsWith(folder.Path("none.csv") + ": "));
    }
};

// The import tests need no GUI, so they run under a core application.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
