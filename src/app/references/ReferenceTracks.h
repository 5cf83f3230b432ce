// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DisplayValue.h"
#include "JournalReader.h"

#include <vector>

class TGraphM;

namespace Vantrel {

// The reference tracks on the graph: recorded or imported sweeps drawn as
// the graph's extra curves, so that everything that works on the tracks
// (their count, Info, Keep last, Clear, the repeat mode, Save data) never
// sees them. Each has its palette colour and its name in the legend, and is
// computed again when the display mode or the R and X curves change.
class TReferenceTracks
{
public:
    explicit TReferenceTracks(TGraphM &graph) : FGraph(graph) {}

    // Shows sweeps after those shown. All or none: a sweep that cannot be
    // computed raises, and the graph stays as it was.
    void Add(const std::vector<TRecordedSweep> &sweeps);
    // Draws every reference again in mode, with R and |X| where shown.
    void Show(TDispMode mode, bool rVis, bool xVis);
    void Clear();
    int Count() const { return int(FSweeps.size()); }

private:
    void Draw(const std::vector<TRecordedSweep> &sweeps);

    TGraphM &FGraph;
    std::vector<TRecordedSweep> FSweeps;
    TDispMode FMode = TDispMode::SWR;
    bool FRVis = false, FXVis = false;
};

} // namespace Vantrel
