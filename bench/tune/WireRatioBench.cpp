// SPDX-License-Identifier: GPL-3.0-or-later
// The tune measurement against the paced simulator (9600 baud): readings per
// second at one frequency without R/X, as a fraction of what the reply line
// allows (960 bytes a second over the bytes of one reading line), and the
// display updates per second.
#include "AnalyzerSim.h"
#include "SerialLink.h"
#include "SimCalibration.h"
#include "TuneThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>

#include <cstdio>

using namespace Vantrel;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TSimOptions opt;
    opt.Paced = true;
    TAnalyzerSim sim(opt);
    sim.SetLoad({TSimLoadKind::Dipole});
    sim.Start();
    QSerialPort port;
    SetPort(&port);
    OpenPort(sim.PortName());

    const qint32 freq = 7100000;
    TTuneThread worker(CalibrationOf(sim), freq, false);
    int updates = 0;
    qint64 readings = 0;
    QElapsedTimer t;
    QObject::connect(&worker, &TTuneThread::NewReading, &app, [&](const TTuneReading &r) {
        if (updates++ == 0) {
            t.start(); // from the first update on: the start-up "f" is not part of the steady rate
            return;
        }
        readings += r.Count;
    });
    worker.Start();
    while (updates == 0 || t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = double(t.elapsed()) / 1000.0;
    const QString error = worker.Stop();
    ClosePort();
    SetPort(nullptr);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    const qsizetype lineBytes = QByteArray::number(sim.RawCount(freq, false)).size() + opt.LineEnd.size();
    const double allowed = 960.0 / double(lineBytes);
    const double perSecond = double(readings) / seconds;
    std::printf("# %lld readings in %.2f s, %.1f /s; the line allows %.1f /s (%lld bytes a reading)\n",
                static_cast<long long>(readings), seconds, perSecond, allowed, static_cast<long long>(lineBytes));
    std::printf("BENCH tune_updates_per_s %.1f /s\n", double(updates - 1) / seconds);
    std::printf("BENCH tune_wire_ratio %.3f\n", perSecond / allowed);
    return 0;
}
