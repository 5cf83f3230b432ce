// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

class TGraphM;

// The tracks window's list: one row per curve of the graph, in collection
// order. Column 0 shows the curve's visibility as a check box and the row
// index, column 1 the curve's colour, column 2 its caption (editable). Texts,
// colours and check states are read from the curves at every paint; the row
// count follows the curves only at Refresh, which removes the rows of curves
// that have gone and appends rows for new ones, so that an edit under way,
// the selection and the scroll position stay with their curves.
class TTracksModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TTracksModel(TGraphM *graph, QObject *parent = nullptr);

    // Makes the rows the current curves.
    void Refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    class TCurve *CurveAt(int row) const;

    QPointer<TGraphM> FGraph;
    // The curves the rows stood for at the last Refresh; compared only,
    // never followed.
    std::vector<const class TCurve *> FRows;
};
