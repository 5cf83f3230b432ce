// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's costs: the room a 1001-point R/X sweep takes, the recording
// calls' time on the calling (UI) thread, the start-up with a 10,000-sweep
// journal against none, and the history window's first rows over it.
#include "HistoryForm.h"
#include "JournalRig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Vantrel;

namespace {

// Needs at least one value. It sorts a copy and returns the element at index size/2, so an even
// count gives the upper of the two middle values.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Converts nanoseconds to fractional milliseconds, for example 2,500,000 ns to 2.5.
double Ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Written out whole: the write-ahead log is folded into the file when the
// last connection closes.
qint64 FileSizeAfter(const QString &folder, int sweeps)
{
    {
        // The journal lives only inside this block, so it is destroyed and its connection closed
        // before the file is measured.
        TJournal j(folder);
        for (int k = 0; k < sweeps; ++k)
            RecordRigSweep(j, 1000, true, "complete", RigCalibration(), 1000000, 29000);
    }
    return QFileInfo(folder + u'/' + QLatin1String(TJournal::kFileName)).size();
}

void KbPerSweep()
{
    QTemporaryDir one, many;
    const qint64 base = FileSizeAfter(one.path(), 1);
    // Subtracting the one-sweep file from the 21-sweep file leaves 20 sweeps' worth, without the
    // file's fixed overhead. For example, 1,000 kB more divided by 20 is 50 kB per sweep.
    const qint64 more = FileSizeAfter(many.path(), 21);
    std::printf("BENCH journal_kb_per_sweep %.1f kB\n", double(more - base) / 20 / 1024);
}

void UiMs()
{
    QTemporaryDir dir;
    TJournal j(dir.path());
    std::vector<double> times;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer t;
        t.start();
        RecordRigSweep(j, 1000, true, "complete", RigCalibration(), 1000000, 29000);
        // Only the recording call is timed. WaitWritten runs after the clock is read, so one run's
        // unfinished writing does not spill into the next run's time.
        times.push_back(Ms(t));
        j.WaitWritten();
    }
    std::printf("BENCH journal_ui_ms_1001 %.3f ms\n", Median(times));
}

void StartupAndHistory()
{
    QTemporaryDir big, none;
    {
        TJournal j(big.path());
        // k / 1000 gives ten calibrations, 0 to 9, each shared by 1000 consecutive sweeps. The
        // start frequency moves by 10 per sweep.
        for (int k = 0; k < 10000; ++k)
            RecordRigSweep(j, 100, k % 4 == 0, "complete", RigCalibration(k / 1000), 1000000 + k * 10, 10000);
    }
    std::vector<double> with, without, opened;
    for (int run = 0; run < 7; ++run) {
        for (QTemporaryDir *dir : {&big, &none}) {
            QElapsedTimer t;
            t.start();
            // Constructing the journal is the start-up cost. Waiting until it leaves Opening gives
            // the total time of the open check, which is recorded only for the large journal.
            auto j = std::make_unique<TJournal>(dir->path());
            (dir == &big ? with : without).push_back(Ms(t));
            while (j->Mode() == TJournalMode::Opening)
                QThread::usleep(200);
            if (dir == &big)
                opened.push_back(Ms(t));
            // Removes the file that opening the "none" folder leaves behind, so every run starts
            // again with no journal.
            if (dir == &none)
                QFile::remove(none.filePath(QLatin1String(TJournal::kFileName)));
        }
    }
    std::printf("BENCH journal_startup_delta %.3f ms\n", Median(with) - Median(without));
    std::printf("BENCH journal_open_check_10k_background %.1f ms\n", Median(opened));

    const QString path = big.filePath(QLatin1String(TJournal::kFileName));
    std::vector<double> history;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        // Each run times a new reader and form, from construction through the first event pass.
        // The check below confirms that the first row has text.
        TJournalReader reader(path, false);
        THistoryForm form(reader, {});
        form.show();
        QApplication::processEvents(); // laid out and painted with its first rows
        if (form.Model().rowCount() == 0 || form.View()->model()->index(0, 0).data().toString().isEmpty())
            std::fprintf(stderr, "no rows\n");
        history.push_back(Ms(t));
    }
    std::printf("BENCH history_open_10k %.1f ms\n", Median(history));
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is set only when none is given in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KbPerSweep();
    UiMs();
    StartupAndHistory();
    return 0;
}
