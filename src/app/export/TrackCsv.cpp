// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrackCsv.h"

#include "Conversions.h"
#include "IntervalCsv.h"

#include <cmath>
#include <map>

namespace Vantrel {

namespace {

// The values of one CSV row at one frequency. An absent member gives an empty cell.
struct TRow {
    std::optional<double> Main, R, X;
};

// The return loss behind a shown value.
double ReturnLossOfValue(double value, TDispMode mode)
{
    // Every column derives from this return loss. ReturnLoss mode passes the value through
    // unchanged.
    switch (mode) {
    case TDispMode::SWR:
        return GammaToRL(SWRToGamma(value));
    case TDispMode::Gamma:
        return GammaToRL(value);
    case TDispMode::ReturnLoss:
        break;
    }
    return value;
}

// QString::number ignores the locale: always a '.' point, no grouping.
QString Number(double v)
{
    // 'g' with 6 gives 6 significant digits: 1.23456789 becomes "1.23457". Infinite and NaN
    // values, such as the -infinity return loss of a perfect match, give an empty cell.
    return std::isfinite(v) ? QString::number(v, 'g', 6) : QString();
}

QString Number(const std::optional<double> &v)
{
    return v ? Number(*v) : QString();
}

void Collect(std::map<double, TRow> &rows, const std::optional<std::vector<TGraphPoint>> &points,
             std::optional<double> TRow::*column)
{
    // rows[p.X] creates a row on first use, so frequencies from the three curves merge into shared
    // rows when equal as doubles. A frequency repeated in one curve keeps its last Y.
    if (points)
        for (const TGraphPoint &p : *points)
            rows[p.X].*column = p.Y;
}

} // namespace

QString CsvField(const QString &text)
{
    // A field without a comma, quote, CR or LF goes out unchanged. a"b,c becomes "a""b,c".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray TracksCsv(const std::vector<TCsvTrack> &tracks, TDispMode mode, const char *extraColumns)
{
    QString out = QString::fromLatin1(kCsvHeader);
    QString noExtra;
    if (extraColumns) {
        out += u',' + QString::fromLatin1(extraColumns);
        // noExtra holds one comma per extra column: the header's commas plus one. "a,b,c" gives
        // three, so a row without Extra cells still has every column. Extra cells carry their own
        // leading comma.
        noExtra = QString(QString::fromLatin1(extraColumns).count(u',') + 1, u',');
    }
    out += QStringLiteral("\r\n");
    for (const TCsvTrack &track : tracks) {
        // std::map orders keys ascending, so rows come out from lowest to highest frequency.
        std::map<double, TRow> rows; // ordered by frequency
        Collect(rows, track.Main, &TRow::Main);
        Collect(rows, track.R, &TRow::R);
        Collect(rows, track.X, &TRow::X);
        const QString name = CsvField(track.Name);
        for (const auto &[freq, row] : rows) {
            QString swr, rl, gamma;
            if (row.Main) {
                // SWR, return loss and Gamma all come from the same return loss, so they agree
                // whatever the mode.
                const double r = ReturnLossOfValue(*row.Main, mode);
                swr = Number(RLToSWR(r));
                rl = Number(r);
                gamma = Number(RLToGamma(r));
            }
            const auto extra = track.Extra.find(freq);
            // The frequency is rounded to whole hertz: 7100000.4 gives 7100000. Two keys that
            // round to the same hertz still give two rows.
            out += name + u',' + QString::number(std::llround(freq)) + u',' + swr + u',' + rl + u',' + gamma +
                   u',' + Number(row.R) + u',' + Number(row.X) + (extra != track.Extra.end() ? extra->second : noExtra) +
                   QStringLiteral("\r\n");
        }
    }
    // The text goes out as UTF-8 bytes.
    return out.toUtf8();
}

QByteArray RecordingsCsv(const std::vector<TCsvRecording> &tracks)
{
    // In return loss nothing is capped, and SWR and Gamma follow from it.
    std::vector<TCsvTrack> csv;
    csv.reserve(tracks.size());
    for (const TCsvRecording &rec : tracks) {
        std::vector<TGraphPoint> main, r, x;
        TCsvTrack t;
        t.Name = rec.Name;
        // The raw readings are always recomputed as return loss, whatever the display shows.
        const std::vector<TRecomputedPoint> points = RecomputeSweep(rec.Cb, rec.Points, TDispMode::ReturnLoss);
        for (size_t i = 0; i < points.size(); ++i) {
            const TRecomputedPoint &p = points[i];
            main.push_back({double(p.Freq), p.Main});
            if (p.RX) {
                r.push_back({double(p.Freq), p.RX->R});
                x.push_back({double(p.Freq), p.RX->X});
            }
            QString cells;
            // The i-th recomputed point and the i-th raw point are taken as the same reading.
            for (const QString &cell : IntervalCsvCells(rec.Cb, p.Freq, rec.Points[i].Raw, rec.Points[i].RawSeries))
                cells += u',' + cell;
            // Extra is keyed by the same frequency as the point, so TracksCsv finds it. It is
            // filled even when the main curve is not written.
            t.Extra[double(p.Freq)] = cells;
        }
        // All three vectors are built, but only the chosen curves go into the track. An unchosen
        // one stays absent and gives an empty column.
        if (rec.Main)
            t.Main = std::move(main);
        if (rec.R)
            t.R = std::move(r);
        if (rec.X)
            t.X = std::move(x);
        csv.push_back(std::move(t));
    }
    // ReturnLoss mode matches the recomputation above, so ReturnLossOfValue passes the values
    // through.
    return TracksCsv(csv, TDispMode::ReturnLoss, kIntervalCsvColumns);
}

} // namespace Vantrel
