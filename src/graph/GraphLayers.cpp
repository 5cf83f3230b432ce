// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphLayers.h"

#include <algorithm>
#include <cstring>
#include <new>

// The layer is usable only when every curve it holds is unchanged, in which case drawing resumes
// just above them at Start; otherwise drawing starts over from the background (Start stays 0).
TLayerPlan PlanLayers(std::span<const quint64> drawn, int layerCurves, std::span<const quint64> now)
{
    const int n = int(now.size());
    const int common = int(std::min(drawn.size(), now.size()));
    int changed = 0;
    while (changed < common && drawn[size_t(changed)] == now[size_t(changed)])
        ++changed;
    // The first changed index, capped so the last curve is never kept and floored at 0: drawn
    // [1,2,3] and now [1,2,5] give changed 2 and keep 2; with no change, [1,2,3] both times give
    // keep min(3, 2) = 2; an empty now gives 0.
    const int keep = std::max(0, std::min(changed, n - 1));

    TLayerPlan plan;
    if (layerCurves <= changed) {
        // The layer's curves are all unchanged; it may grow, never shrink.
        plan.FromCurveLayer = true;
        plan.Start = layerCurves;
        plan.Keep = std::max(keep, layerCurves);
    } else {
        plan.Keep = keep;
    }
    return plan;
}

void CopyPixels(const QImage &from, QImage &to)
{
    if (to.size() != from.size() || to.format() != from.format()) {
        to = QImage(from.size(), from.format());
        if (to.isNull())
            throw std::bad_alloc();
    }
    // The byte count is right for both images only because the block above made to match from in
    // size and format.
    std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
}
