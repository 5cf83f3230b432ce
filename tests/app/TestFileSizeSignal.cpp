// SPDX-License-Identifier: GPL-3.0-or-later
// The program under a file-size limit (ulimit -f): a save that goes over it
// fails with the writer's error instead of the signal ending the program.
// The save runs in a child process (this test program started again), as
// the signal, when not ignored, ends the whole process.
#include "Application.h"
#include "ReplaceFile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace Vantrel;

namespace {

constexpr const char *kChildVar = "VANTREL_FSIZE_CHILD";  // "<limit> <path>"

// The child: the application object as the program makes it, with the
// signal's default action left in place, then one save over the limit.
// Prints the save's error (or "saved") and ends normally.
int RunChild(int argc, char **argv)
{
    const QList<QByteArray> words = qgetenv(kChildVar).split(' ');
    std::signal(SIGXFSZ, SIG_DFL);
    const rlim_t limit = words[0].toULongLong();
    const rlimit rl{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &rl);
    TVantrelApp app(argc, argv);
    try {
        SaveWholeFile(QString::fromLocal8Bit(words[1]), QByteArray(64 * 1024, 'n'));
        std::puts("saved");
    } catch (const std::exception &e) {
        std::puts(e.what());
    }
    return 0;
}

} // namespace

class TestFileSizeSignal : public QObject
{
    Q_OBJECT
private slots:
    void saveOverTheLimitFailsWithItsReason_data()
    {
        QTest::addColumn<int>("limit");
        QTest::newRow("limit 0") << 0;
        QTest::newRow("limit 1000 bytes") << 1000;
    }

    void saveOverTheLimitFailsWithItsReason()
    {
        QFETCH(int, limit);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vantrel.cfg"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old\n") == 4);
        old.close();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildVar), QStringLiteral("%1 %2").arg(limit).arg(path));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
        QCOMPARE(out, QStringLiteral("Cannot create file \"%1\". File too large").arg(path));

        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vantrel.cfg"});
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kChildVar))
        return RunChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestFileSizeSignal test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestFileSizeSignal.moc"
