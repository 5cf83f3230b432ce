// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReconnectNotice.h"

#include "Reconnect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Vantrel;

namespace {
// Clear of the value axis' labels, under the graph's top edge.
constexpr QPoint kAt{60, 30};
} // namespace

TReconnectNotice::TReconnectNotice(TReconnect &reconnect, QWidget *parent)
    : QFrame(parent), Text(new QLabel(this)), CloseButton(new QPushButton(QStringLiteral("Close"), this)),
      FReconnect(reconnect)
{
    // The object name ties the style sheet's selector to this frame alone, so the label and button
    // inside keep their own look.
    setObjectName(QStringLiteral("reconnectNotice"));
    setStyleSheet(QStringLiteral("#reconnectNotice { background: #FFF3B0; border: 1px solid #C8A800; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->addWidget(Text);
    row->addWidget(CloseButton);
    // Close only ends the wait. The notice hides through the WaitingChanged(false) that EndWait
    // emits.
    connect(CloseButton, &QPushButton::clicked, this, [this] { FReconnect.EndWait(); });
    connect(&reconnect, &TReconnect::WaitingChanged, this, &TReconnectNotice::Show);
    // The notice stays hidden until the first wait begins.
    hide();
}

void TReconnectNotice::Show(bool waiting)
{
    if (!waiting) {
        hide();
        return;
    }
    // The text is set at each wait, so it names the port of the current wait.
    Text->setText(QStringLiteral("The analyzer was unplugged. Vantrel waits for it to come back on %1;"
                                 " Close ends the wait.")
                      .arg(FReconnect.PortName()));
    // The frame is resized to the new text, put at its corner and raised above the graph's other
    // children.
    adjustSize();
    move(kAt);
    show();
    raise();
}
