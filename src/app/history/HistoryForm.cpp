// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryForm.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace Vantrel {

// Members are built in declaration order, so FModel exists before the widgets and the lambdas that
// use it.
THistoryForm::THistoryForm(TJournalReader &reader, THistoryModel::TBandsNamed bandsNamed, QWidget *parent)
    : QWidget(parent, Qt::Window), FModel(reader, std::move(bandsNamed)), FFilter(new QLineEdit(this)),
      FView(new QTableView(this)), FReference(new QPushButton(QStringLiteral("Show as reference"), this)),
      FSave(new QPushButton(QStringLiteral("Save data…"), this)), FDelete(new QPushButton(QStringLiteral("Delete"), this))
{
    setWindowTitle(QStringLiteral("History"));
    FFilter->setPlaceholderText(QStringLiteral("Filter: label, note, date, band"));
    FFilter->setClearButtonEnabled(true);
    // setModel creates the view's selection model, so it must come before the selectionChanged
    // connection below.
    FView->setModel(&FModel);
    FView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts by double click or the edit key. Which cells accept it is the model's choice.
    FView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    FView->verticalHeader()->hide();
    FView->horizontalHeader()->setStretchLastSection(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FReference);
    buttons->addWidget(FSave);
    buttons->addStretch();
    buttons->addWidget(FDelete);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FFilter);
    layout->addWidget(FView);
    layout->addLayout(buttons);
    resize(760, 420);

    // This is the default question box. Tests may replace Confirm after construction.
    Confirm = [this](const QString &question) {
        return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    };
    // Each change of the filter text refilters the model.
    connect(FFilter, &QLineEdit::textChanged, &FModel, &THistoryModel::SetFilter);
    connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &THistoryForm::UpdateButtons);
    // The selection can also change through a reset or a removal of rows. These connections
    // re-check the buttons then too.
    connect(&FModel, &QAbstractItemModel::modelReset, this, &THistoryForm::UpdateButtons);
    connect(&FModel, &QAbstractItemModel::rowsRemoved, this, &THistoryForm::UpdateButtons);
    connect(FReference, &QPushButton::clicked, this, [this] { emit ShowAsReference(SelectedIds()); });
    connect(FSave, &QPushButton::clicked, this, [this] { emit SaveData(SelectedIds()); });
    connect(FDelete, &QPushButton::clicked, this, &THistoryForm::DeleteSelected);
    // The journal is loaded before the first button update. With nothing selected, all three
    // buttons start disabled.
    FModel.Reload();
    UpdateButtons();
}

std::vector<int> THistoryForm::SelectedRows() const
{
    std::vector<int> rows;
    // With whole-row selection, selectedRows gives each selected row once, in selection order.
    for (const QModelIndex &i : FView->selectionModel()->selectedRows())
        rows.push_back(i.row());
    // Sorting puts the rows in the model's order, which the ids then follow.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<qint64> THistoryForm::SelectedIds() const
{
    std::vector<qint64> ids;
    for (int row : SelectedRows())
        ids.push_back(FModel.SweepId(row));
    return ids;
}

void THistoryForm::UpdateButtons()
{
    const bool any = FView->selectionModel()->hasSelection();
    FReference->setEnabled(any);
    FSave->setEnabled(any);
    FDelete->setEnabled(any);
}

void THistoryForm::DeleteSelected()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    // One row gives the singular question. Three give "Delete the 3 selected sweeps from the
    // journal?".
    const QString question = rows.size() == 1 ? QStringLiteral("Delete the selected sweep from the journal?")
                                              : QStringLiteral("Delete the %1 selected sweeps from the journal?").arg(rows.size());
    // With Confirm empty or answered no, nothing is deleted. DeleteRows gets the rows in ascending
    // order.
    if (Confirm && Confirm(question))
        FModel.DeleteRows(rows);
}

} // namespace Vantrel
