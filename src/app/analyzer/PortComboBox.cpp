// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortComboBox.h"

#include "AnalyzerConnection.h"

#include <QAbstractItemView>

#include <algorithm>

TPortComboBox::TPortComboBox(QWidget *parent) : QComboBox(parent)
{
    // Editable so that an unlisted device can be typed. NoInsert keeps typed text from being added
    // as an entry.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void TPortComboBox::Refill()
{
    // Read before clear() drops the selection, then restored by SelectPort at the end.
    const QString current = CurrentPort();
    clear();
    for (const Vantrel::TPortEntry &p : ReadPorts())
        addItem(Vantrel::PortEntryText(p), p.Device);
    addItem(Vantrel::TAnalyzerConnection::kSimulatorEntry, Vantrel::TAnalyzerConnection::kSimulatorEntry);
    // The descriptions are longer than the box.
    view()->setMinimumWidth(std::max(160, view()->sizeHintForColumn(0) + 24));
    SelectPort(current);
}

QString TPortComboBox::CurrentPort() const
{
    const int i = currentIndex();
    // If the edit text still equals the chosen item's label, the item's device is returned.
    // Otherwise the user has typed something else, which is returned trimmed.
    if (i >= 0 && itemText(i) == currentText())
        return itemData(i).toString();
    return currentText().trimmed();
}

void TPortComboBox::SelectPort(const QString &device)
{
    // An empty device selects nothing. A device not in the list leaves index -1 and shows as typed
    // text.
    const int i = device.isEmpty() ? -1 : findData(device);
    setCurrentIndex(i);
    if (i < 0)
        setEditText(device);
}

void TPortComboBox::showPopup()
{
    Refill();
    QComboBox::showPopup();
}
