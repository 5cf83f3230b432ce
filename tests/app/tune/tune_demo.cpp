// SPDX-License-Identifier: GPL-3.0-or-later
// The tune window on the simulated analyzer (a dipole, its dip at 7.1 MHz),
// calibrated from the simulator's model. With --save FILE it runs a few
// seconds (stepping up and back, then 100 ohm on the jack), writes the window
// as a picture at 1366 x 768 and quits. --rx shows (and measures) R and |X|.
#include "AnalyzerSim.h"
#include "SimCalibration.h"
#include "SimPort.h"
#include "TuneForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMediaDevices>

#include <cstdio>

using namespace Vantrel;

namespace {

void RunFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype save = args.indexOf(QStringLiteral("--save"));
    TSimPort rig{TSimOptions{}};
    TAnalyzerSim &sim = rig.Sim;
    sim.SetLoad({TSimLoadKind::Dipole});

    TTuneThread worker(CalibrationOf(sim), 7100000, false);
    TTuneForm form(QMediaDevices::defaultAudioOutput());
    form.Attach(&worker);
    form.SetShowRX(args.contains(QStringLiteral("--rx")));
    form.resize(1366, 768);
    form.show();
    worker.Start();
    int rc = 0;
    if (save >= 0 && save + 1 < args.size()) {
        RunFor(3000);
        form.SetStep(100000);
        form.StepBy(1);
        RunFor(2000);
        form.StepBy(-1);
        RunFor(2000);
        sim.SetLoad({TSimLoadKind::Ohm100});
        RunFor(3000);
        if (!form.grab().save(args[save + 1])) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(args[save + 1]));
            rc = 1;
        }
        form.close();
    } else {
        rc = app.exec();
    }
    worker.Stop();
    return rc;
}
