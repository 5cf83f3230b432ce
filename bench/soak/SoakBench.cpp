// SPDX-License-Identifier: GPL-3.0-or-later
// Hours of repeat mode: the repeat worker on the simulated analyzer,
// unpaced, 30 tracks with R and X on a shown graph, for --minutes N
// (default 10). Prints the cycles, the errors that ended the worker (it is
// started again), the lateness of a 5 ms UI timer (99th percentile), the
// change in open file descriptors and the resident memory's growth after the
// first minute, with the growth of the heap in use beside it: memory in use
// that grows is a leak, resident memory that grows while the heap in use
// stays flat is the allocator settling. Then 1,000 single sweeps in a row and
// 100 closes and opens of the port (each identifying the analyzer): the
// descriptors and memory after them against before.
#include "AnalyzerCommands.h"
#include "GraphM.h"
#include "RepThread.h"
#include "RepeatTracks.h"
#include "SerialLink.h"
#include "SimCalibration.h"
#include "TrackSweep.h"
#include "Tracks.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace Vantrel;

namespace {

constexpr int kPoints = 1000;
constexpr int kTracks = 30;

// Lateness in 0.01 ms steps up to 2 s: a fixed table, so that measuring it
// adds nothing to the memory that is being watched.
class TLateness
{
public:
    void Add(double ms) { ++FCounts[size_t(std::clamp(ms * 100, 0.0, double(FCounts.size() - 1)))]; ++FTotal; }
    long Total() const { return FTotal; }
    double Percentile(double p) const
    {
        long seen = 0;
        for (size_t i = 0; i < FCounts.size(); ++i)
            if ((seen += FCounts[i]) > long(p * double(FTotal)))
                return double(i) / 100;
        return 0;
    }

private:
    std::vector<long> FCounts = std::vector<long>(200001);
    long FTotal = 0;
};

int OpenDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot).size());
}

double ResidentMB()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double HeapInUseMB()
{
    return double(mallinfo2().uordblks) / 1048576.0;
}

// Least-squares slope of y over x.
double Slope(const std::vector<double> &x, const std::vector<double> &y)
{
    const double n = double(x.size());
    if (x.size() < 2)
        return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

// Counts the cycles as they end (each trims the tracks once).
class TCountingTracks : public TRepeatTracks
{
public:
    explicit TCountingTracks(TRepeatTracks &inner) : FInner(inner) {}
    TCycleStart StartCycle() override { return FInner.StartCycle(); }
    void SetCurveColor(int index, TRgb color) override { FInner.SetCurveColor(index, color); }
    void AddPoint(int index, double x, double y) override { FInner.AddPoint(index, x, y); }
    void DropCycle() override { FInner.DropCycle(); }
    bool CycleDropped() const override { return FInner.CycleDropped(); }
    void TrimTracks(int keepCurves) override
    {
        ++Cycles;
        FInner.TrimTracks(keepCurves);
    }
    long Cycles = 0;  // UI thread

private:
    TRepeatTracks &FInner;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    double minutes = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--minutes") == 0 && i + 1 < argc) {
            minutes = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: soak_bench [--minutes N]\n");
            return 2;
        }
    }
    if (minutes <= 0) {
        std::fprintf(stderr, "soak_bench: --minutes needs a positive number\n");
        return 2;
    }
    QApplication app(argc, argv);

    TSimOptions opt;
    opt.Paced = false;
    TAnalyzerSim sim(opt);
    sim.Start();
    QSerialPort port;
    SetPort(&port);
    OpenPort(sim.PortName());

    TGraphM graph;
    graph.resize(1072, 508);
    graph.show();
    TRepeatGraphTracks graphTracks(
        graph,
        [&graph] {
            AddTrack(*graph.Curves(), TDispMode::SWR, true, true);
            return TCycleStart{TDispMode::SWR, true, true};
        },
        [] {});
    TCountingTracks tracks(graphTracks);
    const TCalibrationData cal = CalibrationOf(sim);

    const int fdBefore = OpenDescriptors();
    long errors = 0;
    auto startWorker = [&] {
        auto w = std::make_unique<TRepThread>(tracks, cal, 1000000, 30000000, kPoints, kTracks);
        w->OnEnded = [&errors](const QString &error) {
            if (error.isEmpty())
                return;
            ++errors;
            std::fprintf(stderr, "error: %s\n", qPrintable(error));
        };
        w->Start();
        return w;
    };
    std::unique_ptr<TRepThread> worker = startWorker();

    TLateness late;
    QElapsedTimer tick;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        late.Add(double(tick.nsecsElapsed()) / 1e6 - 5);
        tick.start();
    });

    const qint64 totalMs = qint64(minutes * 60000);
    const qint64 settleMs = std::min<qint64>(60000, totalMs / 2);
    std::vector<double> hours, resident, heap;  // one sample every 5 s
    const size_t samples = size_t(totalMs / 5000) + 2;
    hours.reserve(samples);
    resident.reserve(samples);
    heap.reserve(samples);
    QElapsedTimer clock;
    clock.start();
    qint64 nextSample = settleMs;
    tick.start();
    timer.start();
    while (clock.elapsed() < totalMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        if (worker->Ended()) {  // ended by an error: go on with a new one
            worker->Stop();
            worker = startWorker();
        }
        // The simulator keeps a log of the wire for the tests; here it
        // would only be the simulator's own growth.
        sim.ClearLog();
        if (clock.elapsed() >= nextSample) {
            hours.push_back(double(clock.elapsed()) / 3600000.0);
            resident.push_back(ResidentMB());
            heap.push_back(HeapInUseMB());
            nextSample += 5000;
        }
    }
    timer.stop();
    worker->Stop();
    const int fdAfter = OpenDescriptors();

    std::printf("# %.1f minutes, %d points, %d tracks with R and X; %ld timer ticks; resident %.1f MB, heap in use %.1f MB\n",
                minutes, kPoints, kTracks, late.Total(), ResidentMB(), HeapInUseMB());
    std::printf("BENCH soak_cycles %ld cycles\n", tracks.Cycles);
    std::printf("BENCH soak_errors %ld errors\n", errors);
    std::printf("BENCH soak_ui_late_p99 %.2f ms\n", late.Percentile(0.99));
    std::printf("BENCH soak_fd_delta %d fds\n", fdAfter - fdBefore);
    std::printf("BENCH soak_rss_growth %.2f MB/h\n", Slope(hours, resident));
    std::printf("BENCH soak_heap_growth %.2f MB/h\n", Slope(hours, heap));

    // Figures after a warm-up of a few rounds, against those after all.
    auto Repeated = [&](const char *name, int rounds, const std::function<void()> &round) {
        for (int i = 0; i < 10; ++i)
            round();
        const int fd0 = OpenDescriptors();
        const double rss0 = ResidentMB(), heap0 = HeapInUseMB();
        for (int i = 0; i < rounds; ++i)
            round();
        std::printf("BENCH %s_fd_delta %d fds\n", name, OpenDescriptors() - fd0);
        std::printf("BENCH %s_rss_delta %.2f MB\n", name, ResidentMB() - rss0);
        std::printf("BENCH %s_heap_delta %.2f MB\n", name, HeapInUseMB() - heap0);
    };
    const TSweepSettings single{1000000, 30000000, 100, TDispMode::SWR, true, true};
    Repeated("single_sweeps", 1000, [&] {
        AddTrack(*graph.Curves(), TDispMode::SWR, true, true);
        try {
            MeasureTrack(graph, cal, single);
        } catch (const std::exception &e) {
            ++errors;
            std::fprintf(stderr, "error: %s\n", e.what());
        }
        graphTracks.TrimTracks(kTracks * 3);
    });
    Repeated("open_close", 100, [&] {
        ClosePort();
        OpenPort(sim.PortName());
        if (CmdGetVersion() != QString::fromLatin1(opt.Firmware))
            ++errors;
        sim.ClearLog();
    });
    std::printf("BENCH soak_errors_total %ld errors\n", errors);
    ClosePort();
    SetPort(nullptr);
    return 0;
}
