// SPDX-License-Identifier: GPL-3.0-or-later
#include "ButtonTabs.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

// Room between neighbouring buttons.
constexpr int kGap = 3;

} // namespace

// Without the base line and without expanding, each tab keeps its own size hint and the bar draws
// nothing beneath the buttons.
TButtonTabBar::TButtonTabBar(QWidget *parent) : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
}

// The width is the text plus the icon (icon width plus 4) grown by the style as for a push button,
// plus kGap; paintEvent takes kGap back off each button's right so neighbours stand apart.
QSize TButtonTabBar::tabSizeHint(int index) const
{
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.text = tabText(index);
    opt.icon = tabIcon(index);
    opt.iconSize = iconSize();
    const int textWidth = fontMetrics().horizontalAdvance(opt.text);
    const int iconWidth = opt.icon.isNull() ? 0 : opt.iconSize.width() + 4;
    const QSize content(textWidth + iconWidth, std::max(fontMetrics().height(), opt.iconSize.height()));
    return style()->sizeFromContents(QStyle::CT_PushButton, &opt, content, this) + QSize(kGap, 0);
}

void TButtonTabBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = tabRect(i).adjusted(0, 0, -kGap, 0);
        opt.text = tabText(i);
        opt.icon = tabIcon(i);
        opt.iconSize = iconSize();
        // Focus and hover looks are cleared, so only the current index decides whether a button is
        // drawn pressed (sunken and on) or raised.
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        if (!isTabEnabled(i))
            opt.state &= ~QStyle::State_Enabled;
        opt.state |= i == currentIndex() ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_Raised;
        painter.drawControl(QStyle::CE_PushButton, opt);
    }
}

TButtonTabWidget::TButtonTabWidget(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new TButtonTabBar(this));
}
