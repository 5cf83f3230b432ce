// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace Vantrel {

// A horizontal bar from SWR 1 (left) to 3 (right): the longer, the worse;
// green while below 1.5, amber below 2, red above.
class TSwrBar : public QWidget
{
    Q_OBJECT
public:
    explicit TSwrBar(QWidget *parent = nullptr);
    void SetSwr(double swr);
    double Swr() const { return FSwr; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double FSwr = 1;
};

// The colour of an SWR on the bar and the chart.
QColor SwrColor(double swr);

} // namespace Vantrel
