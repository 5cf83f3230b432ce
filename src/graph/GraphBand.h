// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GraphPoint.h"

#include <QColor>

#include <functional>
#include <vector>

// A shaded band between two values at each X, drawn over the curves: not a
// curve, so it counts for no track, range or layer.
struct TGraphBandPoint {
    double X = 0;
    double Low = 0, High = 0; // a non-finite value leaves a gap
};

struct TGraphBand {
    TAxis Axis = axLeft;
    QColor Color;             // drawn translucent
    std::vector<TGraphBandPoint> Points; // in X order
};

// Gives the bands of a drawing; called during the drawing, under the graph's
// Mutex().
using TGraphBandSource = std::function<std::vector<TGraphBand>()>;
