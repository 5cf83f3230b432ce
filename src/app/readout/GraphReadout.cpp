// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphReadout.h"

#include "Conversions.h"
#include "DispMode.h"
#include "IntervalText.h"
#include "NumberText.h"

#include <QLocale>

#include <cmath>

namespace Vantrel {

namespace {

// The value, then "dB" in return-loss mode.
QString ValueWithUnit(double value, TDispMode dispMode)
{
    return FormatValue(value) + (dispMode == TDispMode::ReturnLoss ? QStringLiteral("dB") : QString());
}

// "<hz>Hz, <symbol>=<value>[dB]"
QString FreqAndValue(double hz, double value, TDispMode dispMode)
{
    // In return-loss mode, for example, "7,050,000Hz, RL=-12.3dB".
    return GroupedHz(hz) + QStringLiteral("Hz, ") + DispModeSymbol(dispMode) + u'=' + ValueWithUnit(value, dispMode);
}

} // namespace

QString FormatValue(double value)
{
    // Rounding to one decimal can turn -0.04 into "-0.0"; the text then reads as zero, so its sign
    // is dropped.
    QString text = QString::number(value, 'f', 1);
    if (text.startsWith(u'-') && text.toDouble() == 0.0)
        text.remove(0, 1);
    return text;
}

QString CursorText(TGraphPoint p, TDispMode dispMode, std::optional<double> rightValue)
{
    QString text = FreqAndValue(p.X, p.Y, dispMode);
    if (rightValue)
        text += QStringLiteral(", R=") + FormatValue(*rightValue);
    return text;
}

QString MeasureText(TGraphPoint from, TGraphPoint to, TDispMode dispMode)
{
    // Absolute differences, so dragging left or right gives the same text.
    return QStringLiteral("\u0394 ") + FreqAndValue(std::fabs(from.X - to.X), std::fabs(from.Y - to.Y), dispMode);
}

QString MarkerText(TGraphPoint marker, TDispMode dispMode)
{
    return GroupedHz(marker.X) + QStringLiteral("Hz, ") + ValueWithUnit(marker.Y, dispMode);
}

double SwrOfValue(double value, TDispMode dispMode)
{
    switch (dispMode) {
    // In SWR mode the value is already an SWR and passes through unchanged.
    case TDispMode::SWR:
        break;
    case TDispMode::Gamma:
        return GammaToSWR(value);
    case TDispMode::ReturnLoss:
        return RLToSWR(value);
    }
    return value;
}

TSwrSpans SwrSpans(std::span<const TGraphPoint> points, double winMin, double winMax, TDispMode dispMode)
{
    TSwrSpans r;
    // Whether a span is open is kept apart from where it began, so that a
    // span may begin at any frequency, 0 Hz and below included.
    bool open = false;
    double start = 0;
    // Starting at 1 means the first point can neither open nor close a span.
    for (size_t i = 1; i < points.size(); ++i) {
        const TGraphPoint &p = points[i];
        // A point outside the window is skipped and does not close a span that is open.
        if (p.X < winMin || p.X > winMax)
            continue;
        // With SWRs 1.5, 1.8, 2.5 at 7.05, 7.1 and 7.15 MHz (the second point onward), a span
        // opens at 7.05 MHz and closes at 7.15 MHz, which lists "7,050,000Hz - 7,150,000Hz".
        if (SwrOfValue(p.Y, dispMode) > 2) {
            if (open) {
                r.Text += GroupedHz(start) + QStringLiteral("Hz - ") + GroupedHz(p.X) + QStringLiteral("Hz\r\n");
                // Both markers carry the closing point's value, not the start point's.
                r.Markers.push_back({start, p.Y});
                r.Markers.push_back({p.X, p.Y});
                open = false;
            }
        } else if (!open) {
            open = true;
            start = p.X;
        }
    }
    return r;
}

namespace {

// The value of a curve at frequency freq, when it has a point there.
std::optional<double> ValueAt(std::optional<std::span<const TGraphPoint>> points, double freq)
{
    // The frequency must match exactly; a curve sampled at other frequencies gives no value.
    if (points)
        for (const TGraphPoint &p : *points)
            if (p.X == freq)
                return p.Y;
    return std::nullopt;
}

} // namespace

std::optional<TMinSwr> MinSwr(std::span<const TGraphPoint> points, TDispMode dispMode,
                              std::optional<std::span<const TGraphPoint>> rPoints,
                              std::optional<std::span<const TGraphPoint>> xPoints)
{
    std::optional<TMinSwr> best;
    for (const TGraphPoint &p : points) {
        const double s = SwrOfValue(p.Y, dispMode);
        // The strict less-than keeps the first of several equal minima.
        if (!best || s < best->Swr)
            best = TMinSwr{p.X, s, {}, {}};
    }
    if (best) {
        // R and X are looked up only once the minimum's frequency is known.
        best->R = ValueAt(rPoints, best->Freq);
        best->X = ValueAt(xPoints, best->Freq);
    }
    return best;
}

QString MinSwrText(const TMinSwr &m)
{
    // 1.0468 reads "Min SWR 1.05".
    QString text = QStringLiteral("Min SWR ") + QString::number(m.Swr, 'f', 2) + QStringLiteral(" at ") +
                   GroupedHz(m.Freq) + QStringLiteral("Hz");
    return text + MinSwrRXText(m);
}

QString MinSwrRXText(const TMinSwr &m)
{
    QString text;
    if (m.R)
        text += QStringLiteral(", R=") + FormatValue(*m.R);
    // Printed with FormatValue under the "|X|" label.
    if (m.X)
        text += QStringLiteral(", |X|=") + FormatValue(*m.X);
    return text;
}

} // namespace Vantrel
