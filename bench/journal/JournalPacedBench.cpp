// SPDX-License-Identifier: GPL-3.0-or-later
// A paced 1001-point R/X sweep of the simulated analyzer at 9600 baud, run
// through the sweep passes with and without recording every raw reading
// into the journal: the recording's share of the sweep's time, in percent.
#include "AnalyzerCommands.h"
#include "AnalyzerSim.h"
#include "Journal.h"
#include "SerialLink.h"
#include "SimCalibration.h"
#include "Sweep.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTemporaryDir>

#include <cstdio>

using namespace Vantrel;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TSimOptions opt;
    opt.Paced = true;
    TAnalyzerSim sim(opt);
    sim.Start();
    sim.SetLoad(TSimLoad{TSimLoadKind::Dipole, 0, 0});
    QSerialPort port;
    SetPort(&port);
    OpenPort(sim.PortName());
    const TCalibrationData cb = CalibrationOf(sim);
    const TSweepSettings settings{1000000, 30000000, 1000, TDispMode::SWR, true, true};

    QTemporaryDir dir;
    TJournal journal(dir.path());
    double ms[2] = {0, 0};
    for (int recording = 0; recording < 2; ++recording) {
        TSweepSink sink;
        // What a window's sink does per point: let the UI run.
        sink.AfterPoint = [] { QCoreApplication::processEvents(); };
        if (recording) {
            journal.BeginSweep({"Simulator", "sim", settings.Start, settings.Stop, settings.Points, 0, true, true}, cb);
            sink.RawReading = [&](int pass, qint32 i, qint32 f, qint32 v) { journal.AddReading(pass, i, f, v); };
        }
        QElapsedTimer t;
        t.start();
        RunSweep(cb, settings, sink);
        if (recording)
            journal.EndSweep(kJournalComplete);
        ms[recording] = double(t.nsecsElapsed()) / 1e6;
    }
    journal.WaitWritten();
    ClosePort();
    SetPort(nullptr);
    std::printf("BENCH journal_paced_sweep_ms %.0f ms\n", ms[1]);
    std::printf("BENCH journal_paced_overhead %.2f %%\n", (ms[1] - ms[0]) / ms[0] * 100);
    return 0;
}
