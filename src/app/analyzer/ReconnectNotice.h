// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace Vantrel {
class TReconnect;
}

// The notice over the graph while an unplugged analyzer is waited for: what
// happened, on which port the program waits, and "Close", which ends the
// wait. Shows and hides itself as the wait begins and ends.
class TReconnectNotice : public QFrame
{
    Q_OBJECT
public:
    // parent: the graph, whose top left corner the notice covers.
    TReconnectNotice(Vantrel::TReconnect &reconnect, QWidget *parent);

    QLabel *Text;
    QPushButton *CloseButton;

private:
    void Show(bool waiting);

    Vantrel::TReconnect &FReconnect;
};
