// SPDX-License-Identifier: GPL-3.0-or-later
#include "Touchstone.h"

#include <QByteArray>
#include <QList>

#include <cmath>
#include <complex>
#include <numbers>

namespace Vantrel {

namespace {

enum class TFormat { RI, MA, DB };

struct TOptions {
    // Without an option line, files are read as GHz, magnitude/angle and 50 ohm.
    double FreqUnit = 1e9;
    TFormat Format = TFormat::MA;
    double RefR = 50;
};

double Number(const QByteArray &token, int line)
{
    bool ok = false;
    const double v = token.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw TParseError(line, QStringLiteral("not a number: \"%1\"").arg(QString::fromLatin1(token.left(40))));
    return v;
}

TOptions ParseOptions(const QList<QByteArray> &tokens, int line)
{
    TOptions o;
    // Reading starts at index 1 because index 0 is the "#" token.
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const QByteArray t = tokens[i].toUpper();
        if (t == "HZ")
            o.FreqUnit = 1;
        else if (t == "KHZ")
            o.FreqUnit = 1e3;
        else if (t == "MHZ")
            o.FreqUnit = 1e6;
        else if (t == "GHZ")
            o.FreqUnit = 1e9;
        else if (t == "S")
            continue;
        else if (t == "Y" || t == "Z" || t == "G" || t == "H")
            throw TParseError(line, QStringLiteral("%1 parameters are not supported, only S").arg(QLatin1String(t)));
        else if (t == "RI")
            o.Format = TFormat::RI;
        else if (t == "MA")
            o.Format = TFormat::MA;
        else if (t == "DB")
            o.Format = TFormat::DB;
        else if (t == "R") {
            // R consumes the next token as its resistance value.
            if (++i == tokens.size())
                throw TParseError(line, QStringLiteral("R without a resistance"));
            o.RefR = Number(tokens[i], line);
            if (o.RefR <= 0)
                throw TParseError(line, QStringLiteral("reference resistance not above 0"));
        } else
            throw TParseError(line, QStringLiteral("unknown option \"%1\"").arg(QString::fromLatin1(tokens[i].left(40))));
    }
    return o;
}

std::complex<double> S11(const TOptions &o, double a, double b)
{
    // Angles are in degrees. The RI format ignores the angle and uses b as the imaginary part.
    const double angle = b * std::numbers::pi / 180;
    switch (o.Format) {
    case TFormat::RI: return {a, b};
    case TFormat::MA: return std::polar(a, angle);
    // dB becomes a linear magnitude through 10^(a/20). For example, -20 dB gives 0.1.
    case TFormat::DB: return std::polar(std::pow(10.0, a / 20), angle);
    }
    return {};
}

TImportedPoint Point(const TOptions &o, double freq, std::complex<double> s)
{
    TImportedPoint p;
    p.Freq = freq;
    const std::complex<double> den = 1.0 - s;
    // When S11 is exactly 1, the impedance formula would divide by zero.
    if (den == 0.0) { // an open: infinite impedance, total reflection
        p.ReturnLoss = 0;
        return p;
    }
    // The impedance is z = R0(1+s)/(1-s), and it is then reflected against 50 ohm. For example, R0
    // 75 with s 0 gives z 75, g 0.2 and about -13.98 dB.
    const std::complex<double> z = o.RefR * (1.0 + s) / den;
    const std::complex<double> g = (z - 50.0) / (z + 50.0);
    // A load of exactly 50 ohm gives |g| 0 and a return loss of -infinity, the perfect match.
    p.ReturnLoss = 20 * std::log10(std::abs(g));
    p.R = z.real();
    // The sign of the reactance is dropped; only its magnitude is kept.
    p.X = std::abs(z.imag());
    return p;
}

} // namespace

TImportedTrack ParseTouchstone(QByteArrayView text)
{
    TImportedTrack track;
    TOptions options;
    bool haveOptions = false;
    double lastFreq = -1;
    int lineNo = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        // A line ends at CR or LF, or at CR LF.
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        QByteArrayView line = text.sliced(pos, end - pos);
        ++lineNo;
        // CR LF is consumed as one line end, so it counts as a single line.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        pos = end + 1;

        // Everything from "!" onward is a comment.
        if (const qsizetype bang = line.indexOf('!'); bang >= 0)
            line = line.first(bang);
        // simplified() collapses runs of spaces and tabs, so an empty or comment-only line gives
        // one empty token.
        const QList<QByteArray> tokens = line.toByteArray().simplified().split(' ');
        if (tokens.size() == 1 && tokens[0].isEmpty())
            continue;
        if (tokens[0].startsWith('#')) {
            // Only the first option line is parsed; later ones are skipped.
            if (!haveOptions) {
                // A "#" joined to the first option, as in "#GHz", is split off, and a "#" is put
                // back in front so ParseOptions still skips index 0.
                QList<QByteArray> opts = tokens;
                opts[0] = opts[0].mid(1);
                if (!opts[0].isEmpty())
                    opts.prepend("#");
                options = ParseOptions(opts, lineNo);
                haveOptions = true;
            }
            continue;
        }
        if (tokens[0].startsWith('['))
            throw TParseError(lineNo, QStringLiteral("Touchstone 2 keywords are not supported"));
        if (tokens.size() != 3)
            throw TParseError(lineNo, QStringLiteral("a one-port line has 3 numbers, this one %1").arg(tokens.size()));
        // Data lines before any option line use the default options.
        const double freq = Number(tokens[0], lineNo) * options.FreqUnit;
        if (freq < 0)
            throw TParseError(lineNo, QStringLiteral("negative frequency"));
        // Frequencies must rise strictly. lastFreq starts at -1, so a first frequency of 0 is
        // allowed.
        if (freq <= lastFreq)
            throw TParseError(lineNo, QStringLiteral("frequency not above the one before"));
        lastFreq = freq;
        const double a = Number(tokens[1], lineNo);
        const double b = Number(tokens[2], lineNo);
        // Only the MA format forbids a negative first number; in DB it is a normal value.
        if (options.Format == TFormat::MA && a < 0)
            throw TParseError(lineNo, QStringLiteral("negative magnitude"));
        track.Points.push_back(Point(options, freq, S11(options, a, b)));
    }
    if (track.Points.empty())
        throw TParseError(lineNo + 1, QStringLiteral("no data"));
    return track;
}

} // namespace Vantrel
