// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SwrHistory.h"

#include <QWidget>

namespace Vantrel {

// The SWR of the last minute as a line, newest at the right edge; SWR 1 at
// the bottom, kSwrScaleTop at the top (higher values run along the top).
class TStripChart : public QWidget
{
    Q_OBJECT
public:
    explicit TStripChart(const TSwrHistory &history, QWidget *parent = nullptr);
    // The chart's right edge, on the history's clock.
    void SetNow(qint64 ms);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const TSwrHistory &FHistory;
    qint64 FNow = 0;
};

} // namespace Vantrel
