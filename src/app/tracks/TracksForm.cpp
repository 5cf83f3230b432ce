// SPDX-License-Identifier: GPL-3.0-or-later
#include "TracksForm.h"

#include "GraphM.h"
#include "TracksModel.h"

#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The colour column: the curve's colour over the whole cell, also in the
// selected row, where the selection highlight would otherwise hide it.
class TSwatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Builds the tracks tool window: a table over TTracksModel whose context menu offers Delete,
    // Clear and Keep last. The menu's entries go through the callbacks the main window sets.
    // Before the menu pops up, ContextMenuPopup stores the click point in pp and enables the
    // entries; miDeleteClick reads pp later, so it depends on that call. Every action checks
    // IsLocked again when it runs, because a sweep may start while the menu is open. The swatch
    // delegate paints the default cell first and then covers the whole rect with the
    // BackgroundRole colour, so the colour shows even over the selection highlight.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant color = index.data(Qt::BackgroundRole);
        if (color.canConvert<QColor>())
            painter->fillRect(option.rect, color.value<QColor>());
    }
};

} // namespace

// A Qt::Tool window; the model, the view and the menu are children of it, so Qt deletes them along
// with it.
TfrmTracks::TfrmTracks(TGraphM *graph, QWidget *owner)
    : QWidget(owner, Qt::Tool), FGraph(graph), FModel(new TTracksModel(graph, this)), VST(new QTableView(this)),
      contextMenu(new QMenu(this))
{
    setWindowTitle(QStringLiteral("Tracks"));
    resize(265, 386);

    VST->setModel(FModel);
    VST->horizontalHeader()->hide();
    VST->verticalHeader()->hide();
    VST->setShowGrid(true);
    VST->setColumnWidth(0, 56);
    VST->setColumnWidth(1, 40);
    VST->setColumnWidth(2, 165);
    // Parented to the view, so the view deletes it.
    VST->setItemDelegateForColumn(1, new TSwatchDelegate(VST));
    VST->horizontalHeader()->setStretchLastSection(true);
    VST->setSelectionBehavior(QAbstractItemView::SelectRows);
    VST->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers start an edit only in the caption column, since the model's flags make only
    // that column editable.
    VST->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::SelectedClicked);
    // A custom policy makes the view emit customContextMenuRequested with the point in viewport
    // coordinates.
    VST->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VST);

    miDelete = contextMenu->addAction(QStringLiteral("Delete"), this, &TfrmTracks::miDeleteClick);
    clearAction = contextMenu->addAction(QStringLiteral("Clear"), this, &TfrmTracks::ClearClick);
    keepLastAction = contextMenu->addAction(QStringLiteral("Keep last"), this, &TfrmTracks::KeepLastClick);

    // The menu's state is set first, then the point is mapped from the viewport to the screen for
    // popup.
    connect(VST, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        ContextMenuPopup(p);
        contextMenu->popup(VST->viewport()->mapToGlobal(p));
    });
}

void TfrmTracks::UpdateTracks()
{
    FModel->Refresh();
}

void TfrmTracks::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Rows follow the curves only at Refresh, so each time the window is shown the rows are
    // brought up to date.
    UpdateTracks();
}

void TfrmTracks::ContextMenuPopup(QPoint p)
{
    pp = p;
    const bool locked = IsLocked();
    // indexAt is invalid outside any row, so "Delete" stays off over empty space.
    miDelete->setEnabled(!locked && VST->indexAt(pp).isValid());
    clearAction->setEnabled(!locked);
    keepLastAction->setEnabled(!locked);
}

void TfrmTracks::miDeleteClick()
{
    // The menu may have been opened before a sweep started.
    if (IsLocked() || !FGraph)
        return;
    // Uses the point stored when the menu opened, not the cursor's position now.
    const QModelIndex row = VST->indexAt(pp);
    // Curves may have been deleted since the last Refresh, so the row must still be below the
    // current curve count.
    if (!row.isValid() || row.row() >= FGraph->Curves()->Count())
        return;
    // Deletes by row number, which equals the curve's index in the collection because rows keep
    // collection order.
    const auto remove = [this, row] {
        FGraph->Curves()->Delete(row.row());
        UpdateTracks();
    };
    // With Change set, the main window decides whether and when remove runs, and its return value
    // is ignored. Without Change, the curve is deleted at once.
    if (Change)
        Change(remove);
    else
        remove();
}

void TfrmTracks::ClearClick()
{
    if (!IsLocked() && OnClear)
        OnClear();
}

void TfrmTracks::KeepLastClick()
{
    if (!IsLocked() && OnKeepLast)
        OnKeepLast();
}
