// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoticeLabel.h"

TNoticeLabel::TNoticeLabel(QWidget *parent) : QLabel(parent)
{
    setStyleSheet(QStringLiteral("QLabel { background: #FFF3B0; border: 1px solid #C8A800; padding: 3px; }"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Click to close"));
    // The timer is single-shot, and ShowLine restarts it, so each new line gets a full kShownMs
    // before the label hides.
    FHide.setSingleShot(true);
    FHide.setInterval(kShownMs);
    connect(&FHide, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void TNoticeLabel::ShowLine(const QString &line)
{
    setText(line);
    adjustSize();
    if (parentWidget())
        move(8, std::max(0, parentWidget()->height() - height() - 8));
    show();
    raise();
    FHide.start();
}

void TNoticeLabel::mousePressEvent(QMouseEvent *event)
{
    hide();
    QLabel::mousePressEvent(event);
}
