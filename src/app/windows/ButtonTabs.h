// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabBar>
#include <QTabWidget>

// Tabs drawn as push buttons, the chosen one pressed in, for a page control
// whose pages are groups of commands rather than documents.
class TButtonTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit TButtonTabBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize tabSizeHint(int index) const override;
};

// A page control with TButtonTabBar tabs.
class TButtonTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit TButtonTabWidget(QWidget *parent = nullptr);
};
