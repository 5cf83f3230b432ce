// SPDX-License-Identifier: GPL-3.0-or-later
// Ports that explain themselves (the list's entries, their order and its
// re-reading, the help after a failed open), the command line, and where the
// settings and calibration files live.
#include "FormRig.h"

#include "AppFiles.h"
#include "CommandLine.h"
#include "PortComboBox.h"
#include "PortHelp.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtTest>

#include <grp.h>

#include <cerrno>

using namespace Vantrel;

// Each private slot is a Qt Test case; a slot with a _data twin runs once per row the twin adds,
// and reads that row's columns by name with QFETCH.
class TestPortsAndStart : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs an errno value and a device group with a fragment expected on the help line.
    // EACCES names the group and falls back to dialout when the group is empty. ENOENT, EIO and
    // ENXIO all read as an unplugged analyzer. EBUSY expects the first line alone.
    void openFailureText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("help"); // what the second line holds; empty: no second line
        QTest::newRow("no permission") << EACCES << "dialout" << "sudo usermod -aG dialout $USER";
        QTest::newRow("another group") << EACCES << "uucp" << "group \"uucp\" that owns it (sudo usermod -aG uucp $USER)";
        QTest::newRow("group unknown") << EACCES << "" << "sudo usermod -aG dialout $USER";
        QTest::newRow("gone") << ENOENT << "dialout" << "the analyzer was unplugged";
        QTest::newRow("hung up") << EIO << "dialout" << "the analyzer was unplugged";
        QTest::newRow("no such device") << ENXIO << "" << "the analyzer was unplugged";
        // An empty help column means the result must be exactly the given first line, with no
        // newline appended.
        QTest::newRow("held by another program") << EBUSY << "dialout" << "";
    }
    void openFailureText()
    {
        QFETCH(int, code);
        QFETCH(QString, group);
        QFETCH(QString, help);
        // The first line is built the way the form words its error, so the check proves
        // OpenFailureText keeps it unchanged as the first line and only appends.
        const QString first = QStringLiteral("Unable to open com port (Error: %1)").arg(code);
        const QStringList lines = OpenFailureText(first, code, group).split(u'\n');
        QCOMPARE(lines.first(), first);
        // The line count is compared before lines[1] is read, so a missing second line fails here
        // instead of indexing past the list.
        QCOMPARE(lines.size(), help.isEmpty() ? 1 : 2);
        if (!help.isEmpty())
            QVERIFY2(lines[1].contains(help), qPrintable(lines[1]));
        // Every permission row must also end with the advice to log in again; each EACCES row has
        // a non-empty help, so the count check above already guaranteed a second line.
        if (code == EACCES)
            QVERIFY2(lines[1].endsWith(QStringLiteral("then log in again.")), qPrintable(lines[1]));
    }

    // The real failure of a device that is not there, and the group read
    // from a device file.
    void openFailureFromTheSystem()
    {
        // The rig builds the main form and collects the error texts it reports, so a failed open
        // can be inspected without a dialog.
        TFormRig rig;
        // The path does not exist, so the failure comes from the system itself as ENOENT.
        rig.Create().OpenPortNamed(QStringLiteral("/dev/vantrel-unplugged"));
        QCOMPARE(rig.Errors.size(), 1);
        const QString error = rig.Errors.first();
        // section(u'\n', 0, 0) is the fixed first line; section(u'\n', 1) is everything after the
        // first newline.
        QCOMPARE(error.section(u'\n', 0, 0), QStringLiteral("Unable to open com port (Error: %1)").arg(ENOENT));
        QVERIFY2(error.section(u'\n', 1).contains(QStringLiteral("unplugged")), qPrintable(error));

        // The group named is the one whose members may use the device.
        QTemporaryFile f;
        QVERIFY(f.open());
        // The expected name comes from getgrgid on the temporary file's own group id, so the test
        // does not depend on which groups the machine has.
        const group *g = getgrgid(QFileInfo(f.fileName()).groupId());
        QVERIFY(g);
        // With group read and write set, DeviceAccessGroup returns that group's name.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
        QCOMPARE(DeviceAccessGroup(f.fileName()), QString::fromLocal8Bit(g->gr_name));
        // Dropping group write makes it return an empty string, as does a path that does not
        // exist, so a group is named only when it has write permission on the file.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QCOMPARE(DeviceAccessGroup(f.fileName()), QString());
        QCOMPARE(DeviceAccessGroup(QStringLiteral("/dev/vantrel-unplugged")), QString());
    }

    // USB adapters first, each with its description; the simulator last;
    // the list is read again when it drops down and keeps the choice; what
    // is opened (and kept in the settings) is the device alone.
    void systemPortsAreSortedDevicePaths()
    {
        // SystemPorts reads the machine's real ports, so the case is skipped where there are none.
        const std::vector<TPortEntry> ports = SystemPorts();
        if (ports.empty())
            QSKIP("this machine has no serial ports");
        // Sorting the list again must leave every device in place, showing that SystemPorts
        // already returns SortedPorts' order; each device must also be a path under /dev.
        const std::vector<TPortEntry> sorted = SortedPorts(ports);
        for (size_t i = 0; i < ports.size(); ++i) {
            QCOMPARE(ports[i].Device, sorted[i].Device);
            QVERIFY2(ports[i].Device.startsWith(QStringLiteral("/dev/")), qPrintable(ports[i].Device));
        }
    }

    // A USB adapter is listed under the link udev made for it, whichever
    // ttyUSB it is this time; a device without one keeps its own path.
    void usbAdaptersGoByTheirStableNames()
    {
        // A temporary tree stands in for /dev: plain files play the device nodes and serial/by-id
        // holds the links.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("serial/by-id")));
        const QString byId = dir.filePath(QStringLiteral("serial/by-id"));
        for (const char *node : {"ttyUSB1", "ttyUSB2", "ttyS0"}) {
            QFile f(dir.filePath(QLatin1String(node)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString stable = byId + QStringLiteral("/usb-Silicon_Labs_CP2102_0001-if00-port0");
        // The link target is relative to by-id, two folders up, so WithStableNames must resolve it
        // against the link's own folder to match it to ttyUSB1.
        QVERIFY(QFile::link(QStringLiteral("../../ttyUSB1"), stable));  // relative, as udev makes them
        // A dangling link resolves to nothing in the list and must neither match an entry nor stop
        // the others from being mapped.
        QVERIFY(QFile::link(QStringLiteral("../../gone"), byId + QStringLiteral("/usb-dangling")));
        // Entries are device path, description and a flag that is true for the two ttyUSB entries
        // and false for ttyS0.
        std::vector<TPortEntry> ports{{dir.filePath(QStringLiteral("ttyUSB1")), QStringLiteral("CP2102"), true},
                                      {dir.filePath(QStringLiteral("ttyUSB2")), QString(), true},
                                      {dir.filePath(QStringLiteral("ttyS0")), QString(), false}};
        // Only ttyUSB1 has a link, so only its device is replaced by the link path, and its
        // description is carried over.
        const std::vector<TPortEntry> named = WithStableNames(ports, byId);
        QCOMPARE(named[0].Device, stable);
        QCOMPARE(named[0].Description, QStringLiteral("CP2102"));
        QCOMPARE(named[1].Device, ports[1].Device);
        QCOMPARE(named[2].Device, ports[2].Device);
        // When the by-id folder does not exist, every entry keeps its own path.
        QCOMPARE(WithStableNames(ports, dir.filePath(QStringLiteral("none")))[0].Device, ports[0].Device);
    }

    void portList()
    {
        // ReadPorts is replaced by a lambda over the local vector, so pushing to that vector later
        // changes what the next re-read returns.
        TPortComboBox box(nullptr);
        std::vector<TPortEntry> ports{{QStringLiteral("/dev/ttyS0"), QString(), false},
                                      {QStringLiteral("/dev/ttyUSB1"), QStringLiteral("CP2102 USB to UART"), true},
                                      {QStringLiteral("/dev/ttyACM0"), QStringLiteral("Analyzer CDC"), true}};
        box.ReadPorts = [&] { return SortedPorts(ports); };
        box.Refill();
        auto texts = [&] {
            QStringList t;
            for (int i = 0; i < box.count(); ++i)
                t << box.itemText(i);
            return t;
        };
        // Described entries show as path, em dash (U+2014), description, and sort first by path,
        // ttyACM0 before ttyUSB1. The undescribed ttyS0 follows, and Simulator is appended after
        // the read ports.
        QCOMPARE(texts(), (QStringList{QStringLiteral("/dev/ttyACM0 \u2014 Analyzer CDC"),
                                       QStringLiteral("/dev/ttyUSB1 \u2014 CP2102 USB to UART"),
                                       QStringLiteral("/dev/ttyS0"), QStringLiteral("Simulator")}));
        // After Refill nothing is selected, so CurrentPort is empty rather than the first entry.
        QCOMPARE(box.CurrentPort(), QString());

        // SelectPort takes the bare device path and finds the item whose text adds the
        // description; CurrentPort gives back the path alone.
        box.SelectPort(QStringLiteral("/dev/ttyUSB1"));
        QCOMPARE(box.currentText(), QStringLiteral("/dev/ttyUSB1 \u2014 CP2102 USB to UART"));
        QCOMPARE(box.CurrentPort(), QStringLiteral("/dev/ttyUSB1"));

        // Plugged in after start: there when the list drops down.
        ports.push_back({QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART"), true});
        // Showing the popup triggers the re-read. The count grows from four to five and ttyUSB0
        // sorts in at index 1, after ttyACM0. The choice stays on ttyUSB1 even though its index
        // moved from 1 to 2.
        box.showPopup();
        box.hidePopup();
        QCOMPARE(box.count(), 5);
        QCOMPARE(box.itemText(1), QStringLiteral("/dev/ttyUSB0 \u2014 FT232R USB UART"));
        QCOMPARE(box.CurrentPort(), QStringLiteral("/dev/ttyUSB1"));

        // A typed path stays typed across a re-read.
        box.setEditText(QStringLiteral("/dev/rfcomm0"));
        box.showPopup();
        box.hidePopup();
        QCOMPARE(box.CurrentPort(), QStringLiteral("/dev/rfcomm0"));
        // The simulator entry is selected and reported under its plain name.
        box.SelectPort(QStringLiteral("Simulator"));
        QCOMPARE(box.CurrentPort(), QStringLiteral("Simulator"));
    }

    // The test prepends the program name, so each row holds only the arguments. The action enum is
    // stored as int for the data table. An empty text fragment is contained in any text, so it
    // places no demand on the output.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("text"); // contained in the text to print
        using A = TCommandLine::TAction;
        QTest::newRow("none") << QStringList{} << int(A::Run) << "" << "";
        QTest::newRow("simulator") << QStringList{"--port", "Simulator"} << int(A::Run) << "Simulator" << "";
        QTest::newRow("device") << QStringList{"--port=/dev/ttyUSB0"} << int(A::Run) << "/dev/ttyUSB0" << "";
        QTest::newRow("version") << QStringList{"--version"} << int(A::Print) << "" << "vantrel 1.3";
        QTest::newRow("help") << QStringList{"--help"} << int(A::Print) << "" << "--port <name>";
        QTest::newRow("help names the program") << QStringList{"-h"} << int(A::Print) << "" << "Usage: vantrel [options]\n";
        // --help-all yields its own action, separate from Print, and no text is required of it.
        QTest::newRow("help with Qt's options") << QStringList{"--help-all"} << int(A::PrintHelpAll) << "" << "";
        // Qt's own options are left for the application object.
        QTest::newRow("Qt style") << QStringList{"-style", "fusion", "--port", "Simulator"} << int(A::Run) << "Simulator" << "";
        QTest::newRow("Qt style sheet") << QStringList{"-stylesheet=dark.qss"} << int(A::Run) << "" << "";
        QTest::newRow("Qt platform, two dashes") << QStringList{"--platform", "xcb", "--port=/dev/ttyACM0"} << int(A::Run) << "/dev/ttyACM0" << "";
        QTest::newRow("Qt flag") << QStringList{"-reverse"} << int(A::Run) << "" << "";
        // A Qt option that needs a value but has none fails with a message naming the option.
        // Unknown single-dash words and stray positional arguments fail quoted, and --port without
        // a name fails with text pointing at --help.
        QTest::newRow("Qt option without value") << QStringList{"-style"} << int(A::Fail) << "" << "style";
        QTest::newRow("unknown word option") << QStringList{"-bogus"} << int(A::Fail) << "" << "'bogus'";
        QTest::newRow("port without name") << QStringList{"--port"} << int(A::Fail) << "" << "--help";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << int(A::Fail) << "" << "bogus";
        QTest::newRow("stray argument") << QStringList{"COM1"} << int(A::Fail) << "" << "'COM1'";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, port);
        QFETCH(QString, text);
        // Prepending the program name means argument zero is always vantrel, which the help text
        // is expected to use in its usage line.
        const TCommandLine cl = ParseCommandLine(QStringList{QStringLiteral("vantrel")} + args);
        QCOMPARE(int(cl.Action), action);
        QCOMPARE(cl.Port, port);
        QVERIFY2(cl.Text.contains(text), qPrintable(cl.Text));
        // Qt's options belong in --help-all only.
        QVERIFY2(!cl.Text.contains(QStringLiteral("stylesheet")), qPrintable(cl.Text));
    }

    // --port Simulator: the window opens the simulated analyzer and keeps
    // its name in the settings.
    void portFromCommandLineOpens()
    {
        TFormRig rig;
        TMainForm &f = rig.Create();
        // The simulator name goes through the same OpenPortNamed path a device would, with no
        // error reported.
        f.OpenPortNamed(QStringLiteral("Simulator"));
        QVERIFY2(rig.Errors.isEmpty(), qPrintable(rig.Errors.join(u'|')));
        QVERIFY(f.Analyzer.Simulator());
        QVERIFY(f.Analyzer.IsOpen());
        // The name lands both in the in-memory settings and in the settings text the rig reads
        // back, as port=Simulator.
        QCOMPARE(f.Settings.port, QStringLiteral("Simulator"));
        QVERIFY(rig.SettingsText().contains("port=Simulator"));
    }

    void appFiles_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("calibration");
        // Choose gets the executable path, whether its folder is writable, and a per-user config
        // folder. The files take the executable's base name with .ini and .cfg, and sit beside it
        // when the folder is writable, otherwise in the config folder.
        QTest::newRow("built or unpacked") << true << "/home/u/vantrel/bin/vantrel.ini" << "/home/u/vantrel/bin/vantrel.cfg";
        QTest::newRow("installed") << false << "/home/u/.config/vantrel/vantrel.ini" << "/home/u/.config/vantrel/vantrel.cfg";
    }
    void appFiles()
    {
        QFETCH(bool, writable);
        QFETCH(QString, settings);
        QFETCH(QString, calibration);
        const TAppFiles files = TAppFiles::Choose(QStringLiteral("/home/u/vantrel/bin/vantrel"), writable,
                                                  QStringLiteral("/home/u/.config/vantrel"));
        QCOMPARE(files.Settings, settings);
        QCOMPARE(files.Calibration, calibration);
    }

    // Run as root, an installed program finds its folder writable: the
    // folder itself must keep the files out.
    void systemFolders_data()
    {
        // IsSystemFolder gets a folder and the build's install bindir. Anything under /usr, /bin,
        // /sbin or /opt counts, as does / itself, and so does the bindir itself even in a home
        // folder, trailing slash ignored. The path is normalized first, so /tmp/../usr/bin counts.
        // Prefixes match whole components, so /usrdata is not /usr, and an empty bindir matches
        // nothing beyond the fixed folders.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("installBinDir");
        QTest::addColumn<bool>("system");
        QTest::newRow("Debian package") << "/usr/bin" << "/usr/bin" << true;
        QTest::newRow("cmake --install default") << "/usr/local/bin" << "/usr/local/bin" << true;
        QTest::newRow("under /usr, another bindir") << "/usr/lib/vantrel" << "/opt/x/bin" << true;
        QTest::newRow("/bin") << "/bin" << "/usr/bin" << true;
        QTest::newRow("/sbin") << "/sbin" << "/usr/bin" << true;
        QTest::newRow("/opt") << "/opt/vantrel/bin" << "/usr/bin" << true;
        QTest::newRow("root folder") << "/" << "/usr/bin" << true;
        QTest::newRow("dotted path into /usr") << "/tmp/../usr/bin" << "/usr/local/bin" << true;
        QTest::newRow("install prefix in home") << "/home/u/inst/bin" << "/home/u/inst/bin" << true;
        QTest::newRow("same, with a trailing slash") << "/home/u/inst/bin/" << "/home/u/inst/bin" << true;
        QTest::newRow("build folder") << "/home/u/vantrel/build/bin" << "/usr/local/bin" << false;
        QTest::newRow("unpacked copy") << "/tmp/vantrel-1.3/bin" << "/usr/bin" << false;
        QTest::newRow("name only starting as /usr") << "/usrdata/vantrel" << "/usr/bin" << false;
        QTest::newRow("no install bindir") << "/srv/vantrel" << "" << false;
    }
    void systemFolders()
    {
        QFETCH(QString, folder);
        QFETCH(QString, installBinDir);
        QFETCH(bool, system);
        QCOMPARE(TAppFiles::IsSystemFolder(folder, installBinDir), system);
    }

    // The rule ForExecutable follows: a build folder keeps the files.
    void buildFolderKeepsFilesBeside()
    {
        // The test binary runs from its build folder, which must not count as a system folder, so
        // ForExecutable places the settings beside it under the binary's complete base name with
        // .ini.
        const QString folder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
        QVERIFY(!TAppFiles::IsSystemFolder(folder, QStringLiteral("/usr/bin")));
        QCOMPARE(TAppFiles::ForExecutable().Settings,
                 folder + u'/' + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                     QStringLiteral(".ini"));
    }
};

// QTEST_MAIN creates the application object and runs every slot; the moc include is required
// because this .cpp declares the Q_OBJECT class itself.
QTEST_MAIN(TestPortsAndStart)
#include "TestPortsAndStart.moc"
