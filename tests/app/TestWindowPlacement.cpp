// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window and its tool windows go on the desktop: the smallest
// main window, the "Simulated load" window beside it, and the window's size
// and position kept in a section of their own of the settings file.
#include "FormRig.h"

#include "BesideWindow.h"
#include "GraphM.h"
#include "SimLoadForm.h"
#include "WindowGeometry.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace Vantrel;

class TestWindowPlacement : public QObject
{
    Q_OBJECT

    static QByteArray Read(const QString &path)
    {
        // Gives an empty array when the file cannot be opened, so a missing file and an empty one
        // read the same.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The window's own controls that can be seen, the graph apart.
    static QList<QWidget *> VisibleControls(TMainForm &f)
    {
        QList<QWidget *> controls;
        // Only direct children are taken, so controls nested inside a box are covered by their
        // box; separate windows and the graph itself are left out.
        for (QWidget *w : f.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && w->isVisible() && w != f.GraphM)
                controls << w;
        return controls;
    }

private slots:
    // The [Window] section goes after the user's own lines, which must come back byte for byte,
    // and takes their CRLF line ends; a negative left, as on a screen left of the main one,
    // survives the trip.
    void geometrySectionRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vantrel.ini"));
        const QByteArray settings = "; mine\r\n[Settings]\r\nrange_start=5000000\r\nport=/dev/ttyUSB0\r\n";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(settings);
        }
        const TWindowGeometry g{QRect(-1200, 40, 1000, 600), true};
        g.Save(path);
        const QByteArray text = Read(path);
        QVERIFY2(text.startsWith(settings + "\r\n[Window]\r\nleft=-1200\r\ntop=40\r\nwidth=1000\r\nheight=600\r\n"
                                            "maximized=1\r\n"),
                 text.constData());
        const std::optional<TWindowGeometry> back = TWindowGeometry::Load(path);
        QVERIFY(back);
        QCOMPARE(back->Normal, g.Normal);
        QCOMPARE(back->Maximized, true);
        // A second save edits the section in place.
        TWindowGeometry{QRect(1, 2, 3, 4), false}.Save(path);
        QCOMPARE(Read(path), settings + "\r\n[Window]\r\nleft=1\r\ntop=2\r\nwidth=3\r\nheight=4\r\nmaximized=0\r\n");
    }

    // Each body lacks one usable part of the section; any of them makes Load return nothing rather
    // than a half-filled geometry.
    void geometrySectionUnusable_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("no section") << QByteArray("[Settings]\nleft=1\ntop=1\nwidth=900\nheight=400\nmaximized=0\n");
        QTest::newRow("key missing") << QByteArray("[Window]\nleft=1\ntop=1\nwidth=900\nmaximized=0\n");
        QTest::newRow("not a number") << QByteArray("[Window]\nleft=1\ntop=x\nwidth=900\nheight=400\nmaximized=0\n");
        QTest::newRow("no width") << QByteArray("[Window]\nleft=1\ntop=1\nwidth=0\nheight=400\nmaximized=0\n");
        QTest::newRow("negative height") << QByteArray("[Window]\nleft=1\ntop=1\nwidth=9\nheight=-4\nmaximized=0\n");
    }
    void geometrySectionUnusable()
    {
        QFETCH(QByteArray, body);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vantrel.ini"));
        // An empty body writes no file at all, which is the "no file" row.
        if (!body.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(body);
        }
        QVERIFY(!TWindowGeometry::Load(path));
    }

    void keptOnScreen_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("kept");
        // Two screens side by side, the right one smaller and lower.
        QTest::newRow("on the first screen") << QRect(100, 50, 1000, 600) << QRect(100, 50, 1000, 600);
        QTest::newRow("on the second screen") << QRect(2000, 300, 900, 500) << QRect(2000, 300, 900, 500);
        // The rect overlaps the first screen by 520 x 600 and the second by 480 x 450, so it stays
        // on the first and is shifted left to x 1920 - 1000 = 920.
        QTest::newRow("partly off to the right") << QRect(1400, 50, 1000, 600) << QRect(920, 50, 1000, 600);
        // Here the second screen holds 880 x 600 of it against 120 x 600 on the first, so it moves
        // right to that screen's left edge, 1920.
        QTest::newRow("mostly on the second") << QRect(1800, 250, 1000, 600) << QRect(1920, 250, 1000, 600);
        QTest::newRow("above the top") << QRect(100, -300, 1000, 600) << QRect(100, 0, 1000, 600);
        // Touching no screen, it is pushed into the first one: 920 = 1920 - 1000 and 480 = 1080 -
        // 600.
        QTest::newRow("screen unplugged") << QRect(5000, 3000, 1000, 600) << QRect(920, 480, 1000, 600);
        // 1500 x 900 does not fit the 1280 x 824 screen, so it is cut to that size at the screen's
        // corner.
        QTest::newRow("larger than its screen") << QRect(1950, 250, 1500, 900) << QRect(1920, 200, 1280, 824);
        // The position stays, and the size grows to the minimum passed in, 900 x 370.
        QTest::newRow("below the minimum") << QRect(10, 10, 300, 200) << QRect(10, 10, 900, 370);
    }
    void keptOnScreen()
    {
        QFETCH(QRect, saved);
        const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 200, 1280, 824)};
        QTEST(KeptOnScreen(saved, screens, QSize(900, 370)), "kept");
    }

    void besideWindow_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("at");
        // A 200 x 160 tool on a 1920 x 1080 screen; keepClear is the
        // window's top right, where the readout, the tool strip and the
        // " SWR <= 2 " box lie.
        QTest::newRow("room on the right") << QRect(100, 100, 1088, 620) << QPoint(1196, 180);
        // The right side would end at 1396 + 200 > 1920, so it goes left: 492 + 200 = 692, 8 px
        // short of the window's left edge.
        QTest::newRow("room on the left only") << QRect(700, 100, 1088, 620) << QPoint(492, 180);
        // keepClear spans x 1679..1911 and y 80..300; the tool goes 8 px below it (308), its right
        // edge in line with the box's, at 1911 - 200 = 1711.
        QTest::newRow("no room: below the boxes") << QRect(0, 0, 1920, 1050) << QPoint(1711, 308);
    }
    void besideWindow()
    {
        QFETCH(QRect, window);
        const QSize tool(200, 160);
        const QRect screen(0, 0, 1920, 1080);
        // The same region the main window keeps free for its readout, tool strip and SWR box,
        // rebuilt from the window's rect.
        const QRect keepClear(window.right() - 240, window.top() + 80, 232, 220);
        const QPoint at = BesideWindow(window, tool, screen, keepClear);
        QTEST(at, "at");
        const QRect placed(at, tool);
        QVERIFY(screen.contains(placed));
        QVERIFY(!placed.intersects(keepClear));
    }

    void besideWindowStaysOnScreen()
    {
        // A small screen: whatever covers what, the tool window stays on it.
        const QRect screen(0, 0, 800, 600);
        // keepClear covers most of the screen's right half, and the window covers the whole
        // screen.
        const QPoint at = BesideWindow(QRect(0, 0, 800, 600), QSize(200, 160), screen, QRect(500, 80, 290, 450));
        QVERIFY(screen.contains(QRect(at, QSize(200, 160))));
    }

    // At its smallest the window keeps every control whole and apart, the
    // boxes that open over the graph on it, and every button in reach.
    void minimumSizeKeepsControlsApart()
    {
        TFormRig rig;
        TMainForm &f = rig.Create();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Qt clamps the resize to the minimum size, so the comparison after it checks that the
        // minimum size is in force.
        f.resize(1, 1);
        QCOMPARE(f.size(), f.minimumSize());
        // The minimum must stay below the 1088 x 589 size that simulatedLoadBesideWindow uses.
        QVERIFY2(f.width() < 1088 && f.height() < 589, qPrintable(QStringLiteral("%1 x %2").arg(f.width()).arg(f.height())));
        // These boxes are normally hidden; shown, they must fit at the smallest size too.
        f.gbStat->show();
        f.drainLabel->show();
        const QList<QWidget *> controls = VisibleControls(f);
        QVERIFY(controls.contains(f.gbStat) && controls.contains(f.calibrationButton));
        for (QWidget *a : controls) {
            const QRect r = a->geometry();
            QVERIFY2(f.rect().contains(r), qPrintable(a->objectName() + a->metaObject()->className()));
            // A control lies either wholly over the graph or wholly beside it, never across its
            // edge.
            QVERIFY2(f.GraphM->geometry().contains(r) || !f.GraphM->geometry().intersects(r),
                     qPrintable(QString::fromLatin1(a->metaObject()->className())));
            for (QWidget *b : controls)
                QVERIFY2(a == b || !r.intersects(b->geometry()),
                         qPrintable(QStringLiteral("%1 over %2").arg(QString::fromLatin1(a->metaObject()->className()),
                                                                    QString::fromLatin1(b->metaObject()->className()))));
        }
        // Each mode page shows its own buttons, so every page is checked at the minimum size.
        for (int page = 0; page < f.modePages->count(); ++page) {
            f.modePages->setCurrentIndex(page);
            int buttons = 0;
            for (QAbstractButton *b : f.findChildren<QAbstractButton *>()) {
                if (!b->isVisible())
                    continue;
                ++buttons;
                // Buttons may sit inside boxes, so their rect is mapped into window coordinates
                // rather than taken from geometry().
                const QRect r(b->mapTo(&f, QPoint(0, 0)), b->size());
                QVERIFY2(f.rect().contains(r), qPrintable(b->text() + b->toolTip()));
                // Nothing lies over it: a click at its middle reaches it.
                QWidget *hit = f.childAt(r.center());
                QVERIFY2(hit == b || b->isAncestorOf(hit), qPrintable(b->text() + b->toolTip()));
            }
            QVERIFY(buttons >= 13);
        }
    }

    void simulatedLoadBesideWindow()
    {
        TFormRig rig;
        TMainForm &f = rig.Create();
        // The size at which the window and the simulator's tool window share a 1920-wide screen
        // side by side.
        f.resize(1088, 589);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        rig.OpenSimulator();
        QVERIFY2(rig.Errors.isEmpty(), qPrintable(rig.Errors.join(u'|')));
        const QWidget *sim = f.SimLoadForm();
        QVERIFY(sim->isVisible());
        // The frame geometry includes the title bar, so the whole tool window is checked, not just
        // its client area.
        const QRect placed = sim->frameGeometry();
        for (const QWidget *box : {static_cast<QWidget *>(f.gbStat), static_cast<QWidget *>(f.toolPanel),
                                   static_cast<QWidget *>(f.cursorPanel)}) {
            const QRect boxOnDesktop(f.mapToGlobal(box->pos()), box->size());
            QVERIFY2(!placed.intersects(boxOnDesktop), qPrintable(QString::fromLatin1(box->metaObject()->className())));
        }
        QVERIFY(f.screen()->availableGeometry().contains(placed));
    }

    void geometryRememberedAcrossStarts()
    {
        TFormRig rig;
        // LF line ends here; the check below expects them kept and the [Window] section appended
        // after a blank line.
        rig.Write(rig.Files.Settings, "[Settings]\nrange_start=2000000\n");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        {
            TMainForm &f = rig.Create();
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            // Just above the minimum size and near the screen's corner, so KeptOnScreen can only
            // leave it as is unless the screen is smaller.
            f.setGeometry(QRect(screen.topLeft() + QPoint(7, 9), f.minimumSize() + QSize(3, 5)));
            QVERIFY(f.close());
        }
        const QByteArray text = rig.SettingsText();
        // The "Settings" section is not written at exit.
        QVERIFY2(text.startsWith("[Settings]\nrange_start=2000000\n\n[Window]\n"), text.constData());
        // The form still exists after close, so its minimum size can be read to rebuild the rect
        // that was saved.
        const QRect saved(screen.topLeft() + QPoint(7, 9), rig.Form->minimumSize() + QSize(3, 5));
        rig.Form.reset();
        TMainForm &again = rig.Create();
        // Kept on the screen, which may be smaller than the window here.
        QCOMPARE(again.geometry(), KeptOnScreen(saved, {screen}, again.minimumSize()));
        QVERIFY(!again.isMaximized());
        QCOMPARE(again.Settings.range_start, 2000000);
    }

    void geometryWriteFailureReported()
    {
        TFormRig rig;
        TMainForm &f = rig.Create();
        // A folder at the settings path makes the write at close fail.
        QVERIFY(QDir().mkpath(rig.Files.Settings)); // a folder where the file should be
        f.show();
        QVERIFY(f.close());
        // Exactly one error is reported, and it names the file that could not be written.
        QCOMPARE(rig.Errors.size(), 1);
        QVERIFY2(rig.Errors[0].startsWith(QStringLiteral("Unable to write to ") + rig.Files.Settings),
                 qPrintable(rig.Errors[0]));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "TestWindowPlacement.moc"
