// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QTimer>

// A one-line notice over a window's corner that does not block what runs:
// it goes by itself after some seconds, or on a click.
class TNoticeLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kShownMs = 8000;

    explicit TNoticeLabel(QWidget *parent);
    // Shows line at the parent's bottom left, for kShownMs from now.
    void ShowLine(const QString &line);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QTimer FHide;
};
