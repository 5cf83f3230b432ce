// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's cost through the main window's own wiring (the track
// readings and the sweep recorder): a paced 1001-point R/X sweep with and
// without a journal, in percent of the sweep without; and the UI thread's
// CPU time an unpaced one spends more with the journal (median of runs).
#include "BenchForm.h"

#include "Journal.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct TRun {
    double WallMs = 0, CpuMs = 0;
};

TRun Sweep(bool paced, bool journal)
{
    TBenchForm bench(paced, journal);
    TMainForm &form = *bench.Form;
    form.Settings.range_start = 1000000;
    form.Settings.range_stop = 30000000;
    form.Settings.range_points = 1000;
    form.Settings.R_vis = form.Settings.X_vis = true;
    if (journal) // the writer has opened its file: start-up is not measured
        form.Journal()->WaitWritten();
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    const double cpu = ThreadCpuMs();
    form.NewClick();
    TRun run{double(t.nsecsElapsed()) / 1e6, ThreadCpuMs() - cpu};
    if (journal)
        form.Journal()->WaitWritten();
    return run;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::vector<double> with, without;
    for (int i = 0; i < 9; ++i) {
        without.push_back(Sweep(false, false).CpuMs);
        with.push_back(Sweep(false, true).CpuMs);
    }
    std::printf("BENCH journal_form_ui_cpu_ms_1001 %.1f ms\n", Median(without));
    std::printf("BENCH journal_ui_ms_1001_form %.2f ms\n", Median(with) - Median(without));

    const double plain = Sweep(true, false).WallMs;
    const double recorded = Sweep(true, true).WallMs;
    std::printf("BENCH journal_paced_sweep_ms_form %.0f ms\n", recorded);
    std::printf("BENCH journal_paced_overhead_form %.2f %%\n", (recorded - plain) / plain * 100);
    return 0;
}
