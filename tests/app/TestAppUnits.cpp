// SPDX-License-Identifier: GPL-3.0-or-later
// Settings file, firmware identification, range box checks, display-mode
// tables and the digit editor's arithmetic: the main window's pure units.
#include "AmateurBands.h"
#include "AppSettings.h"
#include "BandSetting.h"
#include "ErrorOf.h"
#include "FileFaults.h"
#include "DispMode.h"
#include "FirmwareId.h"
#include "FreqDigits.h"
#include "GraphReadout.h"
#include "IntervalText.h"
#include "NumberText.h"
#include "RangeCheck.h"
#include "Tracks.h"

#include <QFile>
#include <QTemporaryDir>

#include <QtTest>

using namespace Vantrel;

class TestAppUnits : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;

    // Each test's files live in FDir, a temporary directory that is removed along with the test
    // object.
    QString Path(const char *name) const { return FDir.filePath(QString::fromLatin1(name)); }

    static void Write(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    // A file that cannot be opened reads as an empty array, so a file that is not there compares
    // as empty.
    static QByteArray Read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void missingFileGivesDefaults()
    {
        const TAppSettings s = TAppSettings::Load(Path("none.ini"));
        QCOMPARE(s.range_start, 1000000);
        QCOMPARE(s.range_stop, 30000000);
        QCOMPARE(s.range_points, 100);
        QCOMPARE(s.track_limit, 4);
        QCOMPARE(s.port, QString());
        QCOMPARE(s.disp_mode, TDispMode::SWR);
        QCOMPARE(s.R_vis, false);
        QCOMPARE(s.X_vis, false);
    }

    void readsValues_data()
    {
        // The "[Other]" section that readsValues writes ahead of each body also holds
        // range_start=5; only the Settings section may be read.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("rVis");
        QTest::addColumn<QString>("port");
        QTest::newRow("plain") << QByteArray("range_start=2000000\nrange_points=50\ndisp_mode=2\nR_vis=1\nport=/dev/ttyUSB0\n")
                               << 2000000 << 50 << 2 << true << "/dev/ttyUSB0";
        // Both 0x and 0X prefixes are read as hex: 0x1E8480 is 2000000 and 0X10 is 16. Any nonzero
        // R_vis counts as true.
        QTest::newRow("hex and nonzero bool") << QByteArray("range_start=0x1E8480\nrange_points=0X10\nR_vis=7\n")
                                              << 2000000 << 16 << 0 << true << "";
        // Each value that does not parse falls back to its own default; "12k" is not read as 12.
        QTest::newRow("garbage gives defaults") << QByteArray("range_start=12k\nrange_points=\nR_vis=yes\ndisp_mode=0xZZ\n")
                                                << 1000000 << 100 << 0 << false << "";
        // Mode values outside the table, such as 3 and -1, give SWR (0).
        QTest::newRow("mode out of table") << QByteArray("disp_mode=3\n") << 1000000 << 100 << 0 << false << "";
        QTest::newRow("negative mode") << QByteArray("disp_mode=-1\n") << 1000000 << 100 << 0 << false << "";
        // Zero intervals are refused, so range_points keeps its default of 100.
        QTest::newRow("zero intervals") << QByteArray("range_points=0\n") << 1000000 << 100 << 0 << false << "";
        // Key names match in any case, spaces around "=" are dropped, and CR before LF is trimmed.
        QTest::newRow("key case, spaces, CRLF") << QByteArray("RANGE_START = 3000000\r\nRange_Points=7\r\n")
                                                << 3000000 << 7 << 0 << false << "";
    }

    void readsValues()
    {
        QFETCH(QByteArray, body);
        const QString path = Path("read.ini");
        Write(path, "[Other]\nrange_start=5\n[Settings]\n" + body);
        const TAppSettings s = TAppSettings::Load(path);
        QTEST(s.range_start, "start");
        QTEST(s.range_points, "points");
        QTEST(int(s.disp_mode), "mode");
        QTEST(s.R_vis, "rVis");
        QTEST(s.port, "port");
    }

    // Hand-edited limits outside the menu are held to its ends; one between
    // its entries stays.
    void trackLimitIsHeldToTheMenu_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("limit");
        // Out-of-range values are held to the menu's ends: the 32-bit top gives 30, and zero or a
        // negative gives 1.
        QTest::newRow("32-bit top") << QByteArray("2147483647") << 30;
        QTest::newRow("negative") << QByteArray("-1") << 1;
        QTest::newRow("zero") << QByteArray("0") << 1;
        QTest::newRow("between entries") << QByteArray("5") << 5;
        QTest::newRow("largest entry") << QByteArray("30") << 30;
    }

    void trackLimitIsHeldToTheMenu()
    {
        QFETCH(QByteArray, text);
        const QString path = Path("limit.ini");
        Write(path, "[Settings]\ntrack_limit=" + text + "\n");
        QTEST(int(TAppSettings::Load(path).track_limit), "limit");
    }

    void roundTripKeepsForeignLines()
    {
        const QString path = Path("keep.ini");
        // The file has a comment, other sections, a Settings key the program does not own, and one
        // owned key (range_stop).
        Write(path, "; a comment\n[Window]\nleft=10\n\n[Settings]\nrange_stop=1\nmy_key=abc\n\n[Tail]\nx=1\n");
        TAppSettings s;
        s.range_start = 1234567;
        s.range_stop = 7654321;
        s.range_points = 33;
        s.track_limit = 6;
        s.port = QStringLiteral("/dev/rfcomm0");
        s.disp_mode = TDispMode::Gamma;
        s.R_vis = true;
        s.X_vis = false;
        s.Save(path);

        const TAppSettings back = TAppSettings::Load(path);
        QCOMPARE(back.range_start, s.range_start);
        QCOMPARE(back.range_stop, s.range_stop);
        QCOMPARE(back.range_points, s.range_points);
        QCOMPARE(back.track_limit, s.track_limit);
        QCOMPARE(back.port, s.port);
        QCOMPARE(back.disp_mode, s.disp_mode);
        QCOMPARE(back.R_vis, s.R_vis);
        QCOMPARE(back.X_vis, s.X_vis);

        const QByteArray text = Read(path);
        // range_stop is rewritten where it stood and my_key is kept. The missing keys are added at
        // the end of Settings, before its blank line, and everything outside Settings is
        // unchanged.
        QCOMPARE(text, QByteArray("; a comment\n[Window]\nleft=10\n\n[Settings]\nrange_stop=7654321\nmy_key=abc\n"
                                  "range_start=1234567\nrange_points=33\ntrack_limit=6\nport=/dev/rfcomm0\n"
                                  "disp_mode=1\nR_vis=1\nX_vis=0\n\n[Tail]\nx=1\n"));
    }

    // Lines the program does not own come back byte for byte, also where
    // they are not UTF-8 (Latin-1 here) or hold an invalid sequence.
    void foreignBytesKeptByteForByte()
    {
        const QString path = Path("bytes.ini");
        // The head and tail hold bytes that are not valid UTF-8; Save must copy them untouched and
        // rewrite only its own keys.
        const QByteArray head = "; caf\xE9 au lait\n[Autre]\nnom=\xE9t\xE9\n\xC3(\xFF\n\n[Settings]\n";
        const QByteArray tail = "note=d\xE9j\xE0 vu\n";
        Write(path, head + "range_start=5\n" + tail);
        TAppSettings s;
        s.port = QStringLiteral("/dev/ttyS\u00e9");
        s.Save(path);
        // range_start goes back to the default 1000000 because s is a default object. The new keys
        // follow the foreign note line, and the port is written in UTF-8.
        QCOMPARE(Read(path), head + "range_start=1000000\n" + tail +
                                 "range_stop=30000000\nrange_points=100\ntrack_limit=4\nport=/dev/ttyS\xC3\xA9\n"
                                 "disp_mode=0\nR_vis=0\nX_vis=0\n");
        // Loading decodes the UTF-8 port text back into the same QString.
        QCOMPARE(TAppSettings::Load(path).port, s.port);
    }

    void newFileHasKeysInOrder()
    {
        const QString path = Path("new.ini");
        TAppSettings().Save(path);
        // In a new file the Settings section holds every key in a fixed order, and the empty port
        // is written as "port=".
        QCOMPARE(Read(path), QByteArray("[Settings]\nrange_start=1000000\nrange_stop=30000000\nrange_points=100\n"
                                        "track_limit=4\nport=\ndisp_mode=0\nR_vis=0\nX_vis=0\n"));
    }

    // The band's switch lives in a section of its own: saving it leaves the
    // "Settings" section byte for byte, and saving the settings leaves it.
    void bandSettingInItsOwnSection()
    {
        const QString path = Path("band.ini");
        // With no file the switch reads as off.
        QVERIFY(!LoadShowUncertainty(path));
        TAppSettings().Save(path);
        const QByteArray settings = Read(path);
        SaveShowUncertainty(path, true);
        // The Uncertainty section is appended after a blank line, and the Settings bytes before it
        // stay as they were.
        QCOMPARE(Read(path), settings + "\n[Uncertainty]\nshow=1\n");
        QVERIFY(LoadShowUncertainty(path));
        TAppSettings s;
        s.range_points = 7;
        s.Save(path);
        // Saving the settings keeps the Uncertainty section, and the switch still reads as on.
        QVERIFY(LoadShowUncertainty(path));
        QCOMPARE(TAppSettings::Load(path).range_points, 7);
        SaveShowUncertainty(path, false);
        QVERIFY(!LoadShowUncertainty(path));
        QCOMPARE(TAppSettings::Load(path).range_points, 7);
        // Only a numeric value turns the switch on; "yes" reads as off.
        Write(path, "[Uncertainty]\nshow=yes\n");
        QVERIFY(!LoadShowUncertainty(path));
        const QString bad = Path("missing-dir/band.ini");
        // A missing directory makes the save throw. The message is "Unable to write to", the path,
        // and the system's text for ENOENT.
        QCOMPARE(ErrorOf([&] { SaveShowUncertainty(bad, true); }), "Unable to write to " + bad + ". " + qt_error_string(ENOENT));
    }

    void unwritableFileFails()
    {
        const QString path = Path("missing-dir/x.ini");
        QCOMPARE(ErrorOf([&] { TAppSettings().Save(path); }), "Unable to write to " + path + ". " + qt_error_string(ENOENT));
    }

    // A save that cannot complete says why and leaves the old file byte for
    // byte; where only new files are refused, the file is rewritten in place.
    void saveUnderFileFaults_data()
    {
        // Each row gives a fault set and the expected reason text; an empty reason means the save
        // must succeed.
        AddSaveFaultRows();
    }

    void saveUnderFileFaults()
    {
        QFETCH(int, faults);
        QFETCH(QString, reason);
        // The old file is put in place before Start applies the faults. When Start gives a reason,
        // the faults cannot be set up here and the row is skipped.
        TFaultyFolder folder(faults);
        const QByteArray old = "; mine\n[Settings]\nrange_start=5\n";
        QVERIFY(folder.Put("vantrel.ini", old));
        if (const QString why = folder.Start(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString path = folder.Path("vantrel.ini");
        TAppSettings s;
        s.range_start = 7;
        const QString error = ErrorOf([&] { s.Save(path); });
        if (reason.isEmpty()) {
            QCOMPARE(error, QString());
            QCOMPARE(TAppSettings::Load(path).range_start, 7);
            // The save succeeded in place: the new value reads back and the foreign comment line
            // is still first.
            QVERIFY(ReadAll(path).startsWith("; mine\n"));
        } else {
            QCOMPARE(error, QStringLiteral("Unable to write to %1. %2").arg(path, reason));
            // On failure the old bytes remain exactly as they were.
            QCOMPARE(ReadAll(path), old);
        }
        // Whether the save fails or succeeds, nothing but vantrel.ini is left in the folder.
        QCOMPARE(folder.Files(), QStringList{"vantrel.ini"});
    }

    void firmwareId_data()
    {
        // id is the line without a leading "SWR " prefix. maxFreq is the third field in MHz, or
        // 150 MHz when that field gives nothing usable.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("maxFreq");
        QTest::addColumn<bool>("hasLite");
        QTest::addColumn<bool>("lite");
        QTest::newRow("prefix") << "SWR 1.0.150" << "1.0.150" << 150000000 << true << false;
        QTest::newRow("lite") << "1.0.60.lite" << "1.0.60.lite" << 60000000 << true << true;
        // 200 MHz is above the 150 MHz ceiling, so the ceiling is used.
        QTest::newRow("ceiling") << "SWR 1.0.200" << "1.0.200" << 150000000 << true << false;
        QTest::newRow("huge field") << "1.0.5000" << "1.0.5000" << 150000000 << true << false;
        // Negative fields came up in fuzzing: -3000 MHz in 32 bits of Hz used to
        // wrap round to 1.29 GHz, above the ceiling. Below 1 MHz is no number.
        QTest::newRow("negative field beyond 32 bits") << "1.0.-3000" << "1.0.-3000" << 150000000 << true << false;
        QTest::newRow("negative field") << "1.0.-1" << "1.0.-1" << 150000000 << true << false;
        QTest::newRow("zero field") << "1.0.0" << "1.0.0" << 150000000 << true << false;
        // 1 MHz is the smallest field taken; 0 and negative values give the 150 MHz default.
        QTest::newRow("1 MHz field") << "1.0.1" << "1.0.1" << 1000000 << true << false;
        QTest::newRow("32-bit top") << "1.0.2147483647" << "1.0.2147483647" << 150000000 << true << false;
        QTest::newRow("not a number") << "1.0.abc" << "1.0.abc" << 150000000 << true << false;
        // A third field that is empty ("1.0.") counts as no field. Empty first and second fields
        // ("..60") do not stop 60 from being read.
        QTest::newRow("two parts") << "1.0" << "1.0" << 150000000 << false << false;
        QTest::newRow("trailing dot") << "1.0." << "1.0." << 150000000 << false << false;
        QTest::newRow("empty parts count") << "..60" << "..60" << 60000000 << true << false;
        QTest::newRow("empty") << "" << "" << 150000000 << false << false;
        // The lower-case prefix stays in the id, yet the third field still gives 50 MHz.
        QTest::newRow("prefix is case-sensitive") << "swr 1.0.50" << "swr 1.0.50" << 50000000 << true << false;
        // Only ".lite" in lower case sets Lite.
        QTest::newRow("lite is case-sensitive") << "1.0.60.Lite" << "1.0.60.Lite" << 60000000 << true << false;
    }

    void firmwareId()
    {
        QFETCH(QString, line);
        const TFirmwareId f = ParseFirmwareId(line);
        QTEST(f.Id, "id");
        QTEST(int(f.MaxFreq), "maxFreq");
        QTEST(f.HasLiteField(), "hasLite");
        QTEST(f.Lite, "lite");
    }

    void rangeBox_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("points");
        QTest::addColumn<int>("maxFreq");
        QTest::addColumn<QString>("error");
        // Starts below 100000 Hz are refused, and stop may not pass maxFreq. With maxFreq 0, any
        // stop fails.
        const int m = 150000000;
        QTest::newRow("ok") << "1000000" << "30000000" << "100" << m << "";
        QTest::newRow("lowest start") << "100000" << "200000" << "1" << m << "";
        QTest::newRow("start = stop") << "5000000" << "5000000" << "10" << m << "";
        QTest::newRow("stop = max") << "1000000" << "150000000" << "10" << m << "";
        QTest::newRow("start too low") << "99999" << "200000" << "1" << m << "Invalid start freq";
        QTest::newRow("stop above max") << "1000000" << "150000001" << "10" << m << "Invalid stop freq";
        QTest::newRow("not identified") << "1000000" << "2000000" << "10" << 0 << "Invalid stop freq";
        QTest::newRow("reversed") << "5000000" << "1000000" << "10" << m << "Invalid start/stop freq";
        QTest::newRow("no intervals") << "1000000" << "2000000" << "0" << m << "Invalid points count";
        QTest::newRow("empty edit") << "1000000" << "" << "10" << m << "'' is not a valid integer value";
        QTest::newRow("text") << "1 MHz" << "2000000" << "10" << m << "'1 MHz' is not a valid integer value";
        // The texts are read before any check, so a bad points text wins.
        QTest::newRow("bad points first") << "5" << "1" << "x" << m << "'x' is not a valid integer value";
    }

    void rangeBox()
    {
        QFETCH(QString, start);
        QFETCH(QString, stop);
        QFETCH(QString, points);
        QFETCH(int, maxFreq);
        QFETCH(QString, error);
        try {
            const TSweepRange r = CheckRange(start, stop, points, maxFreq);
            // On success the row's error must be empty, so a row that expects an error fails when
            // nothing is thrown.
            QCOMPARE(QString(), error);
            QCOMPARE(r.Start, start.toInt());
            QCOMPARE(r.Stop, stop.toInt());
            QCOMPARE(r.Points, points.toInt());
        } catch (const std::runtime_error &e) {
            // The exception text must match the expected message exactly.
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
    }

    // The band list: the bands that fit under the analyzer's top frequency,
    // each widened by a tenth of its width and held at that top, and each
    // one a range the range box accepts.
    void bandList_data()
    {
        QTest::addColumn<int>("maxFreq");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("lastStart");
        QTest::addColumn<int>("lastStop");
        const QStringList hf{"160 m", "80 m", "60 m", "40 m", "30 m", "20 m", "17 m", "15 m", "12 m", "10 m"};
        // Each band is widened by a tenth of its width on both sides. For 2 m, 144 to 148 MHz,
        // that is 0.4 MHz, giving 143.6 to 148.4 MHz. For 6 m, 50 to 54 MHz, it gives 49.6 to 54.4
        // MHz.
        QTest::newRow("150 MHz") << 150000000 << hf + QStringList{"6 m", "2 m"} << 143600000 << 148400000;
        QTest::newRow("60 MHz") << 60000000 << hf + QStringList{"6 m"} << 49600000 << 54400000;
        // 6 m's own top of 54 MHz is above 53 MHz, so 6 m is dropped. The last band is then 10 m,
        // 28.0 to 29.7 MHz, widened by 0.17 MHz.
        QTest::newRow("6 m top beyond the analyzer") << 53000000 << hf << 27830000 << 29870000;
        // 10 m still fits at 29.8 MHz because its own top is 29.7 MHz; only its widened stop of
        // 29.87 MHz is cut to 29.8 MHz.
        QTest::newRow("widened top held at MaxFreq") << 29800000 << hf << 27830000 << 29800000;
        QTest::newRow("not identified") << 0 << QStringList() << 0 << 0;
    }
    void bandList()
    {
        QFETCH(int, maxFreq);
        QFETCH(QStringList, names);
        QFETCH(int, lastStart);
        QFETCH(int, lastStop);
        const std::vector<TBand> bands = BandsUpTo(maxFreq);
        QStringList got;
        for (const TBand &b : bands) {
            got << b.Name;
            // Every band must be a range that CheckRange accepts with 100 intervals under the same
            // maxFreq.
            QCOMPARE(ErrorOf([&] {
                         CheckRange(QString::number(b.Start), QString::number(b.Stop), QStringLiteral("100"), maxFreq);
                     }),
                     QString());
        }
        QCOMPARE(got, names);
        // With no bands, back() and the indexed checks below would read past the end.
        if (bands.empty())
            return;
        QCOMPARE(bands.back().Start, lastStart);
        QCOMPARE(bands.back().Stop, lastStop);
        // 40 m, 7.0 .. 7.3 MHz, and 30 m, 50 kHz wide.
        QCOMPARE(bands[3].Start, 6970000);
        QCOMPARE(bands[3].Stop, 7330000);
        // The 30 m band, 10.1 to 10.15 MHz, is widened by 5 kHz on each side.
        QCOMPARE(bands[4].Start, 10095000);
        QCOMPARE(bands[4].Stop, 10155000);
    }

    void dispModeCaption_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("r");
        QTest::addColumn<bool>("x");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("perTrack");
        // perTrack is one curve for the mode, plus one each for R and X when they are shown.
        QTest::newRow("swr") << 0 << false << false << "SWR" << 1;
        QTest::newRow("gamma x") << 1 << false << true << "Gamma X" << 2;
        QTest::newRow("rl r") << 2 << true << false << "Return loss R" << 2;
        QTest::newRow("rl r+x") << 2 << true << true << "Return loss R+X" << 3;
    }

    void dispModeCaption()
    {
        QFETCH(int, mode);
        QFETCH(bool, r);
        QFETCH(bool, x);
        QTEST(DispModeCaption(TDispMode(mode), r, x), "caption");
        QTEST(CurvesPerTrack(r, x), "perTrack");
    }

    // The C library's table lookup is defined for 8-bit values only; every
    // UTF-16 code unit must get an answer, and only ASCII digits a yes.
    void hexDigitTestCoversEveryCharacter()
    {
        QString accepted;
        // The counter is char32_t so it can reach 0x10000 and end the loop; a 16-bit counter would
        // wrap back to 0 and never stop.
        for (char32_t c = 0; c <= 0xFFFF; ++c)
            if (IsHexDigit(QChar(c)))
                accepted += QChar(c);
        QCOMPARE(accepted, QStringLiteral("0123456789ABCDEFabcdef"));
        // A single non-ASCII character after the hex digits makes the whole text unreadable, not
        // only its tail.
        QCOMPARE(ParseIntOrHex(QStringLiteral("0x1") + QChar(0x374C)), std::nullopt);
        // 0x1f is 1 × 16 + 15 = 31.
        QCOMPARE(ParseIntOrHex(QStringLiteral("0x1f")), 31);
    }

    // The readout's frequencies in "#,##0": groups of three with the
    // locale's separator, Latin digits.
    void freqFormatUsesLocaleGrouping()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(GroupedHz(1000000) + " - " + GroupedHz(30000000), QStringLiteral("1,000,000 - 30,000,000"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(GroupedHz(1000000), QStringLiteral("1.000.000"));
        QLocale::setDefault(QLocale(QStringLiteral("en_IN")));
        // en_IN's own grouping is not in threes, yet the readout still groups by three. The .4 is
        // rounded away, leaving 10,000,000.
        QCOMPARE(MarkerText({10000000.4, 1.5}, TDispMode::SWR), QStringLiteral("10,000,000Hz, 1.5"));
        QLocale::setDefault(QLocale(QStringLiteral("ar_EG")));
        // ar_EG uses its own separator here, but the digits must stay Latin.
        QVERIFY(MarkerText({1234.0, 1.5}, TDispMode::SWR).startsWith(QStringLiteral("1") + QLocale().groupSeparator() + "234Hz"));
        // The C locale is restored so that later tests format as before.
        QLocale::setDefault(QLocale::c());
    }

    // The panel text of an edit text, and that its nine digits, each weighted
    // by its position's place value, spell the value again.
    void freqPanelText_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("panel");
        // Nine digits in groups of MHz, kHz and Hz, with a point between each group; unreadable
        // text gives zero.
        QTest::newRow("start") << "1000000" << "001.000.000";
        QTest::newRow("stop") << "30000000" << "030.000.000";
        QTest::newRow("all places") << "123456789" << "123.456.789";
        QTest::newRow("zero") << "0" << "000.000.000";
        QTest::newRow("not a number") << "1 MHz" << "000.000.000";
        QTest::newRow("empty") << "" << "000.000.000";
        // Clamped into the nine digits, so no position loses its place value.
        QTest::newRow("negative") << "-5000" << "000.000.000";
        // Values above nine digits are held at 999999999. Text beyond 32 bits does not parse and
        // gives 0.
        QTest::newRow("ten digits") << "1234567890" << "999.999.999";
        QTest::newRow("beyond 32 bits") << "99999999999" << "000.000.000";
    }

    void freqPanelText()
    {
        QFETCH(QString, edit);
        QFETCH(QString, panel);
        const qint32 v = FreqDigits::FromEditText(edit);
        QCOMPARE(FreqDigits::PanelText(v), panel);
        // For example, "030.000.000" has place value 10000000 at column 1, and 3 × 10000000 =
        // 30000000. Points, at columns 3 and 7, have place value 0.
        qint64 spelled = 0;
        for (int col = 0; col < panel.size(); ++col) {
            const qint32 place = FreqDigits::PlaceValue(col);
            QCOMPARE(place == 0, panel[col] == u'.');
            spelled += place * panel[col].digitValue();
        }
        QCOMPARE(spelled, qint64(v));
    }

    void freqColumnAt_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("charWidth");
        QTest::addColumn<int>("col");
        // The column is x divided by the character width, rounded down: 174 / 17.4 = 10 and 186.9
        // / 17 gives 10. Column 11, past the last digit, is still returned. x to the left of the
        // text and a width of 0 both give -1.
        QTest::newRow("left edge") << 0.0 << 17.0 << 0;
        QTest::newRow("end of first") << 16.9 << 17.0 << 0;
        QTest::newRow("second") << 17.0 << 17.0 << 1;
        QTest::newRow("fractional width") << 174.0 << 17.4 << 10;
        QTest::newRow("last") << 186.9 << 17.0 << 10;
        QTest::newRow("right of the text") << 187.0 << 17.0 << 11;
        QTest::newRow("left of the text") << -0.5 << 17.0 << -1;
        QTest::newRow("no font width") << 5.0 << 0.0 << -1;
    }

    void freqColumnAt()
    {
        QFETCH(double, x);
        QFETCH(double, charWidth);
        QTEST(FreqDigits::ColumnAt(x, charWidth), "col");
    }

    // -1 in "result": the turn changes nothing.
    void freqWheel_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("maxFreq");
        QTest::addColumn<int>("result");
        const int m = 150000000;
        // Columns 0 to 2 are the 100, 10 and 1 MHz places, so one turn at column 2 adds 1000000.
        // Each turn moves one step whatever the delta's size, so 960 at column 10 adds just 1 Hz.
        QTest::newRow("1 MHz up") << 1000000 << 2 << 120 << m << 2000000;
        // 1000000 minus 100000000 falls below the floor, so the result is the floor, 100000.
        QTest::newRow("down to the floor") << 1000000 << 0 << -120 << m << 100000;
        QTest::newRow("1 Hz down") << 1000000 << 10 << -120 << m << 999999;
        // 100000000 plus 100000000 would be 200000000, so the result is held at 150000000. With
        // maxFreq 0 every result is 0.
        QTest::newRow("capped at max") << 100000000 << 0 << 120 << m << 150000000;
        QTest::newRow("up to exactly max") << 149000000 << 2 << 120 << m << 150000000;
        QTest::newRow("not identified") << 1000000 << 5 << 120 << 0 << 0;
        QTest::newRow("size of delta ignored") << 1000000 << 10 << 960 << m << 1000001;
        QTest::newRow("below floor goes up to it") << 50000 << 10 << -1 << m << 100000;
        QTest::newRow("above max comes down to it") << 200000000 << 10 << 1 << m << m;
        // Adding 100000000 would need ten digits, so the value stays at 999999999 even under a
        // 32-bit maximum.
        QTest::newRow("stays in nine digits") << 999999999 << 0 << 120 << 2147483647 << 999999999;
        // A turn over a point, a zero delta or a column outside the text gives nullopt.
        QTest::newRow("first point") << 1000000 << 3 << 120 << m << -1;
        QTest::newRow("second point") << 1000000 << 7 << -120 << m << -1;
        QTest::newRow("zero delta") << 1000000 << 2 << 0 << m << -1;
        QTest::newRow("right of the text") << 1000000 << 11 << 120 << m << -1;
        QTest::newRow("left of the text") << 1000000 << -1 << 120 << m << -1;
    }

    void freqWheel()
    {
        QFETCH(int, value);
        QFETCH(int, col);
        QFETCH(int, delta);
        QFETCH(int, maxFreq);
        // value_or(-1) turns nullopt into -1 so it can be compared with the "result" column.
        QTEST(FreqDigits::Wheel(value, col, delta, maxFreq).value_or(-1), "result");
    }

    void freqZeroRight_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("result");
        // Digits after the column become zero. Column 5 is the 10 kHz place, so 14074321 becomes
        // 14070000.
        QTest::newRow("kHz digit") << 14074321 << 5 << 14070000;
        QTest::newRow("MHz digit") << 14074321 << 2 << 14000000;
        QTest::newRow("last digit keeps all") << 14074321 << 10 << 14074321;
        // Zeroing after column 0 leaves 0, which is then raised to the 100000 floor.
        QTest::newRow("raised to the floor") << 99000 << 0 << 100000;
        QTest::newRow("point") << 14074321 << 7 << -1;
        QTest::newRow("outside") << 14074321 << 11 << -1;
    }

    void freqZeroRight()
    {
        QFETCH(int, value);
        QFETCH(int, col);
        QTEST(FreqDigits::ZeroRight(value, col).value_or(-1), "result");
    }
};

QTEST_GUILESS_MAIN(TestAppUnits)
#include "TestAppUnits.moc"
