// Hours of repeat mode: the repeat worker on the simulated analyzer,
// unpaced, 30 tracks with R and X on a shown graph, for --minutes N
// (default 10). Prints the cycles, the errors that ended the worker (it is
// started again), the lateness of a 5 ms UI timer (99th percentile), the
// change in open file descriptors and the resident memory's growth after the
// first minute, with the growth of the heap in use beside it: memory in use
// that grows is a leak, resident memory that grows while the heap in use
// stays flat is the allocator settling.
#include "GraphM.h"
#include "RepThread.h"
#include "RepeatTracks.h"
#include "SerialLink.h"
#include "SimCalibration.h"
#include "Tracks.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace Vantrel;

namespace {

constexpr int kPoints = 1000;
constexpr int kTracks = 30;

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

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

    std::vector<double> late;
    QElapsedTimer tick;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        late.push_back(std::max(0.0, double(tick.nsecsElapsed()) / 1e6 - 5));
        tick.start();
    });

    const qint64 totalMs = qint64(minutes * 60000);
    const qint64 settleMs = std::min<qint64>(60000, totalMs / 2);
    std::vector<double> hours, resident, heap;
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

    std::printf("# %.1f minutes, %d points, %d tracks with R and X; %zu timer ticks; resident %.1f MB, heap in use %.1f MB\n",
                minutes, kPoints, kTracks, late.size(), ResidentMB(), HeapInUseMB());
    std::printf("BENCH soak_cycles %ld cycles\n", tracks.Cycles);
    std::printf("BENCH soak_errors %ld errors\n", errors);
    std::printf("BENCH soak_ui_late_p99 %.2f ms\n", Percentile(late, 0.99));
    std::printf("BENCH soak_fd_delta %d fds\n", fdAfter - fdBefore);
    std::printf("BENCH soak_rss_growth %.2f MB/h\n", Slope(hours, resident));
    std::printf("BENCH soak_heap_growth %.2f MB/h\n", Slope(hours, heap));
    ClosePort();
    SetPort(nullptr);
    return 0;
}
