// SPDX-License-Identifier: GPL-3.0-or-later
// The raw readings behind the tracks: filled by the single sweep and the
// repeat mode over the simulated analyzer, computed again equal to the
// curves, and in step with whatever removes curves.
#include "SimCalibration.h"
#include "SimPort.h"

#include "GraphM.h"
#include "RepThread.h"
#include "RepeatTracks.h"
#include "TrackReadings.h"
#include "TrackSweep.h"
#include "Tracks.h"

#include <QtTest>

using namespace Vantrel;

namespace {

// Marks the newest track with a record of `points` plain readings.
TTrackReadings::TId Record(TTrackReadings &readings, const TCurves &curves, const TTrackLayout &layout,
                           int points)
{
    const TTrackReadings::TId id = readings.Begin(curves, layout);
    readings.Start(id, TSweepSettings{1000000, 2000000, points - 1, TDispMode::SWR, layout.Rv, layout.Xv}, {});
    for (int i = 0; i < points; ++i)
        readings.Add(id, 0, i, 1000000 + i, 500 + i);
    readings.End(id, TTrackEnd::Complete);
    return id;
}

// The point counts of the records still on the graph, oldest first.
QList<int> PointCounts(TTrackReadings &readings, const TCurves &curves)
{
    QList<int> counts;
    for (const TRecordedTrack &t : readings.Tracks(curves))
        counts << int(t.Record.Points.size());
    return counts;
}

} // namespace

class TestTrackReadings : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimPort> FRig;

private slots:
    void initTestCase() { FRig = std::make_unique<TSimPort>(); }
    void cleanupTestCase() { FRig.reset(); }

    // A single sweep's record: its settings and calibration, one point per
    // reading, the series reading where the R/X pass ran, how it ended; and
    // computed again it gives the curves' values exactly, in every mode.
    void singleSweepRecord_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("rx");
        QTest::newRow("SWR with R and X") << int(TDispMode::SWR) << true;
        QTest::newRow("Gamma") << int(TDispMode::Gamma) << false;
        QTest::newRow("return loss with R and X") << int(TDispMode::ReturnLoss) << true;
    }
    void singleSweepRecord()
    {
        QFETCH(int, mode);
        QFETCH(bool, rx);
        FRig->Sim.SetLoad(TSimLoad{TSimLoadKind::Dipole, 0, 0});
        const TCalibrationData cb = CalibrationOf(FRig->Sim);
        const TSweepSettings s{6000000, 8000000, 20, TDispMode(mode), rx, rx};
        TGraphM graph;
        AddTrack(*graph.Curves(), s.Mode, rx, rx);
        TTrackReadings readings;
        QCOMPARE(MeasureTrack(graph, cb, s, {}, &readings), TSweepEnd::Completed);

        const std::optional<TTrackRecord> rec = readings.Newest(*graph.Curves());
        QVERIFY(rec);
        QCOMPARE(rec->End, TTrackEnd::Complete);
        QCOMPARE(rec->Settings.Start, s.Start);
        QCOMPARE(rec->Settings.Points, s.Points);
        QCOMPARE(rec->Cb.Slope, cb.Slope);
        QCOMPARE(int(rec->Points.size()), s.Points + 1);
        const auto again = RecomputeSweep(rec->Cb, rec->Points, s.Mode);
        const TCurves &curves = *graph.Curves();
        for (int i = 0; i <= s.Points; ++i) {
            QCOMPARE(rec->Points[size_t(i)].RawSeries.has_value(), rx);
            QCOMPARE(again[size_t(i)].Freq, qint32(curves.Items(0)->Points(i).X));
            QCOMPARE(again[size_t(i)].Main, curves.Items(0)->Points(i).Y);
            if (rx) {
                QCOMPARE(again[size_t(i)].RX->R, curves.Items(1)->Points(i).Y);
                QCOMPARE(again[size_t(i)].RX->X, curves.Items(2)->Points(i).Y);
            }
        }
    }

    // A failed sweep keeps what it read and says why.
    void failedSweepRecord()
    {
        const TCalibrationData cb = CalibrationOf(FRig->Sim);
        TGraphM graph;
        AddTrack(*graph.Curves(), TDispMode::SWR, false, false);
        TTrackReadings readings;
        const TSweepSettings s{149000000, 152000000, 3, TDispMode::SWR, false, false}; // beyond 150 MHz
        QVERIFY_THROWS_EXCEPTION(std::exception, MeasureTrack(graph, cb, s, {}, &readings));
        const std::optional<TTrackRecord> rec = readings.Newest(*graph.Curves());
        QVERIFY(rec);
        QCOMPARE(rec->End, TTrackEnd::Failed);
        QVERIFY(!rec->Error.isEmpty());
        QCOMPARE(rec->Points.size(), size_t(graph.Curves()->Items(0)->Count()));
    }

    // Three recorded tracks of 1, 2 and 3 points, then what the commands do
    // to the curves; the records that stay are those of the tracks left.
    void inStepWithCurves_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QList<int>>("left");
        QTest::newRow("Clear") << 0 << QList<int>{};
        QTest::newRow("Keep last") << 1 << QList<int>{3};
        QTest::newRow("repeat mode's trim to 2 tracks") << 2 << QList<int>{2, 3};
        QTest::newRow("Run into the newest track, 7 points") << 3 << QList<int>{1, 2, 7};
        QTest::newRow("one curve of the oldest deleted") << 4 << QList<int>{1, 2, 3};
        QTest::newRow("all curves of the middle one deleted") << 5 << QList<int>{1, 3};
        QTest::newRow("Clear, then a new track where the old curves were") << 6 << QList<int>{4};
    }
    void inStepWithCurves()
    {
        QFETCH(int, op);
        QFETCH(QList<int>, left);
        const TTrackLayout layout{true, true};
        TGraphM graph;
        TCurves &curves = *graph.Curves();
        TTrackReadings readings;
        for (int n = 1; n <= 3; ++n) {
            AddTrack(curves, TDispMode::SWR, true, true);
            Record(readings, curves, layout, n);
        }
        switch (op) {
        case 0:
            ClearTracks(graph);
            break;
        case 1:
            KeepLastTrack(curves, layout);
            break;
        case 2:
            KeepNewestCurves(curves, 2 * layout.CurvesPerTrack());
            break;
        case 3:
            ReadyRunTrack(graph, TDispMode::SWR, layout);
            Record(readings, curves, layout, 7);
            break;
        case 4:
            curves.Delete(0);
            break;
        case 5:
            for (int i = 0; i < 3; ++i)
                curves.Delete(3);
            break;
        case 6:
            ClearTracks(graph);
            AddTrack(curves, TDispMode::SWR, true, true);
            Record(readings, curves, layout, 4);
            break;
        }
        QCOMPARE(PointCounts(readings, curves), left);
        if (op == 4) {
            const TRecordedTrack oldest = readings.Tracks(curves).front();
            QVERIFY(!oldest.Main && oldest.R && oldest.X);
        }
        if (!left.isEmpty())
            QCOMPARE(int(readings.Newest(curves)->Points.size()), left.back());
    }

    // A track added without a sweep has no record: the newest has none.
    void newestWithoutRecord()
    {
        TGraphM graph;
        TTrackReadings readings;
        AddTrack(*graph.Curves(), TDispMode::SWR, false, false);
        Record(readings, *graph.Curves(), {}, 2);
        AddTrack(*graph.Curves(), TDispMode::SWR, false, false);
        QVERIFY(!readings.Newest(*graph.Curves()));
        QCOMPARE(PointCounts(readings, *graph.Curves()), QList<int>{2});
    }

    // The repeat mode fills a record per cycle through its tracks, kept
    // as many as the graph keeps; the last complete cycle stays findable
    // after a stop.
    void repeatModeRecords()
    {
        FRig->Sim.SetLoad(TSimLoad{TSimLoadKind::Ohm100, 0, 0});
        TGraphM graph;
        graph.SetMinXValue(1000000);
        graph.SetMaxXValue(2000000);
        TTrackReadings readings;
        TRepeatGraphTracks tracks(
            graph,
            [&] {
                AddTrack(*graph.Curves(), TDispMode::SWR, true, false);
                return TCycleStart{TDispMode::SWR, true, false};
            },
            [] {}, &readings);
        TRepThread worker(tracks, CalibrationOf(FRig->Sim), 1000000, 2000000, 10, 2);
        worker.Start();
        QTRY_VERIFY_WITH_TIMEOUT(readings.Tracks(*graph.Curves()).size() >= 3, 20000);
        QCOMPARE(worker.Stop(), QString());
        const std::vector<TRecordedTrack> left = readings.Tracks(*graph.Curves());
        QCOMPARE(int(left.size()), graph.Curves()->Count() / 2);
        const std::optional<TTrackRecord> last = readings.NewestComplete(*graph.Curves());
        QVERIFY(last);
        QCOMPARE(last->Points.size(), size_t(11));
        QVERIFY(last->Points.back().RawSeries);
        QCOMPARE(last->Settings.Stop, 2000000);
    }
};

QTEST_MAIN(TestTrackReadings)
#include "TestTrackReadings.moc"
