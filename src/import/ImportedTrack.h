// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vantrel {

// One point of a sweep read from a file. The return loss carries SWR and
// Gamma with it; -infinity is a perfect match.
struct TImportedPoint {
    double Freq = 0; // Hz
    std::optional<double> ReturnLoss; // dB, <= 0
    std::optional<double> R, X;       // ohm; X is a magnitude
};

struct TImportedTrack {
    QString Name;
    std::vector<TImportedPoint> Points; // in the file's order
};

// What is wrong with a file's text, and where: readers on a byte buffer
// raise it; the file readers put the file's name in front.
class TParseError : public std::runtime_error
{
public:
    TParseError(int line, const QString &what)
        : std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(what).toStdString()), Line(line), What(what)
    {
    }
    int Line;
    QString What;
};

} // namespace Vantrel
