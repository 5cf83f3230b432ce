// SPDX-License-Identifier: GPL-3.0-or-later
// Showing 20 recorded sweeps of 1001 points with R and |X| as references:
// computed again from their raw counts, put on the graph and drawn once at
// the main window's graph size. Prints "BENCH references_20x1001 <median> ms".
#include "GraphM.h"
#include "ReferenceTracks.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Vantrel;

namespace {

constexpr int kSweeps = 20, kPoints = 1001, kRuns = 15;

// A sweep from 1 to 30 MHz with a dip that moves from sweep to sweep.
TRecordedSweep Recorded(int k)
{
    TRecordedSweep s;
    s.Row.Label = QStringLiteral("sweep %1").arg(k);
    s.Calibration.ZeroLevel.fill(1000);
    s.Calibration.Slope = 0.05;
    const double f0 = 7e6 + k * 0.5e6;
    for (int i = 0; i < kPoints; ++i) {
        const qint32 f = 1000000 + qint32(i * 29000);
        const double dip = 1 / (1 + std::pow((f - f0) / 0.3e6, 2));
        const qint32 raw = 1000 - qint32(100 + 500 * dip);
        s.Points.push_back({f, raw, raw - 40});
    }
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<TRecordedSweep> sweeps;
    for (int k = 0; k < kSweeps; ++k)
        sweeps.push_back(Recorded(k));

    TGraphM graph;
    graph.resize(1072, 508);
    graph.SetMinXValue(1e6);
    graph.SetMaxXValue(30e6);
    TReferenceTracks refs(graph);
    refs.Show(TDispMode::SWR, true, true);
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        refs.Clear();
        graph.DrawToBitmap();
        QElapsedTimer t;
        t.start();
        refs.Add(sweeps);
        const QImage picture = graph.DrawToBitmap();
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (picture.isNull() || graph.ExtraCurves()->Count() != kSweeps * 3)
            return 1;
    }
    std::nth_element(ms.begin(), ms.begin() + kRuns / 2, ms.end());
    std::printf("BENCH references_20x1001 %.1f ms\n", ms[kRuns / 2]);
    return 0;
}
