// SPDX-License-Identifier: GPL-3.0-or-later
#include "TracksModel.h"

#include "GraphM.h"

#include <algorithm>

// Presents the graph's curves as table rows. FRows holds the curve addresses from the last Refresh
// and decides only how many rows there are. data and setData fetch the live curve by row index
// through CurveAt, so between Refreshes a row refers to whatever curve sits at that position now.
// FGraph is a QPointer, so a destroyed graph gives no rows on Refresh and empty cells.
TTracksModel::TTracksModel(TGraphM *graph, QObject *parent) : QAbstractTableModel(parent), FGraph(graph)
{
}

void TTracksModel::Refresh()
{
    // The current curve addresses in collection order; the list is empty when the graph is gone.
    std::vector<const TCurve *> now;
    if (FGraph)
        for (int i = 0; i < FGraph->Curves()->Count(); ++i)
            now.push_back(FGraph->Curves()->Items(i));
    // Runs from the end, so erasing a row never shifts a row that is still to be checked. Each row
    // is removed with its own signal, so views keep the other rows' selection.
    for (int row = int(FRows.size()) - 1; row >= 0; --row)
        if (std::find(now.begin(), now.end(), FRows[size_t(row)]) == now.end()) {
            beginRemoveRows({}, row, row);
            FRows.erase(FRows.begin() + row);
            endRemoveRows();
        }
    // Curves are only appended, so the rest must begin the list; a curve
    // made where a deleted one lay can break that: then start afresh.
    if (FRows.size() > now.size() || !std::equal(FRows.begin(), FRows.end(), now.begin())) {
        // With FRows {A, B} and now {A, C, B}, nothing is removed, but B does not match C at
        // position 1, so the whole model resets. With now {A, B, C}, only row 2 is inserted.
        beginResetModel();
        FRows = now;
        endResetModel();
    } else if (now.size() > FRows.size()) {
        // The new rows are the tail of now, which starts at the old row count.
        beginInsertRows({}, int(FRows.size()), int(now.size()) - 1);
        FRows = now;
        endInsertRows();
    }
}

int TTracksModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: no index has children.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TTracksModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

TCurve *TTracksModel::CurveAt(int row) const
{
    // Curves may have gone since the last Refresh; such rows show nothing.
    if (!FGraph || row < 0 || row >= FGraph->Curves()->Count())
        return nullptr;
    return FGraph->Curves()->Items(row);
}

QVariant TTracksModel::data(const QModelIndex &index, int role) const
{
    TCurve *c = CurveAt(index.row());
    if (!c)
        return {};
    switch (index.column()) {
    case 0:
        // Shows the zero-based row index, which is also the curve's index in the collection.
        if (role == Qt::DisplayRole)
            return index.row();
        // The check box mirrors the curve's visibility.
        if (role == Qt::CheckStateRole)
            return c->Visible() ? Qt::Checked : Qt::Unchecked;
        break;
    case 1:
        if (role == Qt::BackgroundRole)
            return c->Color();
        break;
    case 2:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return c->Caption();
        break;
    }
    return {};
}

bool TTracksModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TCurve *c = CurveAt(index.row());
    if (!c)
        return false;
    if (index.column() == 0 && role == Qt::CheckStateRole) {
        // The check state arrives as an int and is compared against Qt::Checked.
        c->SetVisible(value.toInt() == Qt::Checked);
        // FGraph cannot be null here, since CurveAt returned a curve; a visibility change needs
        // the graph repainted.
        FGraph->RequestRepaint();
    } else if (index.column() == 2 && role == Qt::EditRole) {
        // The graph draws no captions, so it need not repaint.
        c->SetCaption(value.toString());
    } else {
        return false;
    }
    // Only the changed role is reported, for just this one cell.
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags TTracksModel::flags(const QModelIndex &index) const
{
    // Every cell can be selected; column 0 adds a check box, and column 2 can be edited.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() == 2)
        f |= Qt::ItemIsEditable;
    return f;
}
