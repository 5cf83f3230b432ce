// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "JournalReader.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace Vantrel {

// The history's list of recorded sweeps, newest first, fetched a page at a
// time as the view scrolls, so that a long journal opens at once. Label and
// note are edited in place and written to the journal.
class THistoryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TColumn { ColTime, ColLabel, ColRange, ColPoints, ColMode, ColRX, ColEnd, ColNote, ColumnCount };
    static constexpr int kPageRows = 100;

    // The frequency ranges of the bands whose name holds a text ("40" names
    // "40 m"), for the filter.
    using TBandsNamed = std::function<std::vector<std::pair<qint32, qint32>>(const QString &)>;

    THistoryModel(TJournalReader &reader, TBandsNamed bandsNamed, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Shows only the sweeps the text matches (label, note, local date and
    // time, band name); an empty text shows all. Starts again from the newest.
    void SetFilter(const QString &text);
    // Reads the list again from the newest (after new sweeps were recorded).
    void Reload();
    qint64 SweepId(int row) const;
    // Deletes the sweeps of the rows from the journal and the list.
    void DeleteRows(std::vector<int> rows);

signals:
    // A journal edit failed: its one-line reason.
    void Failed(const QString &message);

private:
    TJournalReader &FReader;
    TBandsNamed FBandsNamed;
    TJournalFilter FFilter;
    std::vector<TSweepRow> FRows;
    bool FAtEnd = false;
};

} // namespace Vantrel
