// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataCsv.h"

#include "Conversions.h"

#include <QString>
#include <QStringList>

#include <cmath>

namespace Vantrel {

namespace {

// Must match the writer's header row.
constexpr QByteArrayView kHeader = "track,frequency_hz,swr,return_loss_db,gamma,r_ohm,x_abs_ohm";
// The seven columns are those of kHeader, the part of the header that is checked.
constexpr int kColumns = 7;

// One record from pos on (a quoted field may span lines); lineNo counts the
// lines consumed.
QStringList Record(QByteArrayView text, qsizetype &pos, int &lineNo)
{
    QStringList fields;
    QByteArray field;
    bool quoted = false;
    const int first = lineNo;
    while (true) {
        // The end of the text ends the record. An open quote there is reported at the line where
        // the record began.
        if (pos >= text.size()) {
            if (quoted)
                throw TParseError(first, QStringLiteral("quoted field not closed"));
            break;
        }
        const char c = text[pos++];
        if (quoted) {
            if (c == '"') {
                // Inside quotes, two quote marks make one. For example, "a""b" reads as a"b, and a
                // lone quote closes the field.
                if (pos < text.size() && text[pos] == '"') {
                    field += '"';
                    ++pos;
                } else
                    quoted = false;
            } else {
                // A line break inside quotes is kept in the field but still counted, so later
                // error lines stay right.
                if (c == '\n')
                    ++lineNo;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only as its first character. Elsewhere it is kept as text.
        if (c == '"' && field.isEmpty())
            quoted = true;
        else if (c == ',') {
            fields << QString::fromUtf8(field);
            field.clear();
        } else if (c == '\r' || c == '\n') {
            // CR LF is taken as one line end, and a lone CR or LF also ends the record.
            if (c == '\r' && pos < text.size() && text[pos] == '\n')
                ++pos;
            break;
        } else
            field += c;
    }
    // The last field is always appended, so a blank line reads as a single empty field.
    fields << QString::fromUtf8(field);
    ++lineNo;
    return fields;
}

std::optional<double> Value(const QString &field, int line, const char *column)
{
    if (field.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = field.toDouble(&ok); // C locale: '.' point
    if (!ok || !std::isfinite(v))
        throw TParseError(line, QStringLiteral("%1 is not a number: \"%2\"").arg(QLatin1String(column), field.left(40)));
    return v;
}

std::optional<double> ReturnLoss(const std::optional<double> &swr, const std::optional<double> &rl,
                                 const std::optional<double> &gamma, int line)
{
    try {
        // Return loss is taken from the return-loss column first, then from Gamma, then from SWR.
        // All three were already parsed and checked by the caller before this runs.
        if (rl)
            return rl;
        if (gamma)
            return GammaToRL(*gamma);
        if (swr)
            return GammaToRL(SWRToGamma(*swr));
    } catch (const std::runtime_error &) {
        // Any runtime_error from the conversions becomes a parse error on this line.
        throw TParseError(line, QStringLiteral("SWR or Gamma out of range"));
    }
    return std::nullopt;
}

} // namespace

std::vector<TImportedTrack> ParseDataCsv(QByteArrayView text)
{
    // A UTF-8 byte-order mark is skipped before the header.
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    qsizetype pos = 0;
    int lineNo = 1;
    const QStringList header = Record(text, pos, lineNo);
    // Newer files add columns after these (how sure each point is); they
    // are read past.
    if (header.size() < kColumns || header.mid(0, kColumns).join(u',') != QLatin1String(kHeader))
        throw TParseError(1, QStringLiteral("not a \"Save data\" header"));
    // Every data row must have exactly as many fields as the header, extra columns included.
    const qsizetype columns = header.size();

    std::vector<TImportedTrack> tracks;
    while (pos < text.size()) {
        const int line = lineNo;
        const QStringList f = Record(text, pos, lineNo);
        // Blank lines, which Record returns as one empty field, are skipped.
        if (f.size() == 1 && f[0].isEmpty())
            continue;
        if (f.size() != columns)
            throw TParseError(line, QStringLiteral("%1 fields, not %2").arg(f.size()).arg(columns));
        bool ok = false;
        // The frequency must be a whole number of hertz, so values like "1.5" or "1e6" are
        // rejected.
        const qint64 freq = f[1].toLongLong(&ok);
        if (!ok || freq < 0)
            throw TParseError(line, QStringLiteral("frequency_hz is not a frequency: \"%1\"").arg(f[1].left(40)));
        TImportedPoint p;
        p.Freq = double(freq);
        p.ReturnLoss = ReturnLoss(Value(f[2], line, "swr"), Value(f[3], line, "return_loss_db"),
                                  Value(f[4], line, "gamma"), line);
        p.R = Value(f[5], line, "r_ohm");
        p.X = Value(f[6], line, "x_abs_ohm");
        // Tracks are found by a linear search on name, so rows of one track need not be adjacent;
        // the first appearance fixes the order.
        auto track = std::find_if(tracks.begin(), tracks.end(), [&](const TImportedTrack &t) { return t.Name == f[0]; });
        if (track == tracks.end())
            track = tracks.insert(tracks.end(), TImportedTrack{f[0], {}});
        track->Points.push_back(p);
    }
    // A header with no rows reports "no data" at the line after the last one read.
    if (tracks.empty())
        throw TParseError(lineNo, QStringLiteral("no data"));
    return tracks;
}

} // namespace Vantrel
