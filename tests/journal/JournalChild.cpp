// SPDX-License-Identifier: GPL-3.0-or-later
// A program that records one endless sweep into the journal in the folder it
// is given, printing "committed <points>" after each commit, until it is
// killed.
#include "JournalRig.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    Vantrel::TJournal journal(QString::fromLocal8Bit(argv[1]));
    QObject::connect(&journal, &Vantrel::TJournal::Committed, [](qint64, int points) {
        std::printf("committed %d\n", points);
        std::fflush(stdout);
    });
    journal.BeginSweep({"Simulator", "child", 1000000, 2000000, 1000, 0, true, true}, RigCalibration());
    for (qint32 i = 0;; ++i) {
        journal.AddReading(0, i, 1000000 + (i % 1000) * 1000, RigRaw(0, i));
        QThread::usleep(500);
        QCoreApplication::processEvents();
    }
}
