// SPDX-License-Identifier: GPL-3.0-or-later
#include "CursorReadout.h"

#include "GraphM.h"
#include "GraphReadout.h"

namespace Vantrel {

QString CursorReadout(TGraphM &graph, QPoint pos, TDispMode mode, bool rightShown)
{
    // The graph's measuring state is still that of the move before.
    if (graph.IsMeasureDown && graph.IsMeasureMove)
        return MeasureText(graph.PointToGraphPoint(graph.MeasureFrom), graph.PointToGraphPoint(graph.MeasureTo), mode);
    std::optional<double> right;
    if (rightShown)
        right = graph.PointToGraphPointR(pos).Y;
    return CursorText(graph.PointToGraphPoint(pos), mode, right);
}

} // namespace Vantrel
