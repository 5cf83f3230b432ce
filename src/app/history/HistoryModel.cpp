// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryModel.h"

#include "DispMode.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace Vantrel {

namespace {

// Formats the start and stop frequencies with the default QLocale, so digit grouping follows the
// user's locale, and joins them with an en dash.
QString RangeText(const TSweepRow &r)
{
    const QLocale locale;
    return locale.toString(r.Start) + QStringLiteral(" – ") + locale.toString(r.Stop);
}

// Gives "R, X" when both extra curves were shown, the one letter when only one was, and an empty
// string when neither was.
QString RXText(const TSweepRow &r)
{
    if (r.RShown && r.XShown)
        return QStringLiteral("R, X");
    return r.RShown ? QStringLiteral("R") : r.XShown ? QStringLiteral("X") : QString();
}

} // namespace

// The reader is held by reference and must outlive the model. An empty bandsNamed is allowed:
// SetFilter then adds no band ranges.
THistoryModel::THistoryModel(TJournalReader &reader, TBandsNamed bandsNamed, QObject *parent)
    : QAbstractTableModel(parent), FReader(reader), FBandsNamed(std::move(bandsNamed))
{
}

int THistoryModel::rowCount(const QModelIndex &parent) const
{
    // A flat table has rows only under the invisible root, so any valid parent has none.
    return parent.isValid() ? 0 : int(FRows.size());
}

int THistoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant THistoryModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes that point past the rows held, such as those left from before a reset or a
    // removal.
    if (!index.isValid() || size_t(index.row()) >= FRows.size())
        return {};
    const TSweepRow &r = FRows[size_t(index.row())];
    // Editors get the stored label and note under EditRole. Every other column is formatted only
    // for DisplayRole below.
    if (role == Qt::EditRole && index.column() == ColLabel)
        return r.Label;
    if (role == Qt::EditRole && index.column() == ColNote)
        return r.Note;
    if (role == Qt::TextAlignmentRole && (index.column() == ColRange || index.column() == ColPoints))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Roles other than EditRole, TextAlignmentRole and DisplayRole get an empty variant.
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColTime:
        // StartedUtc holds milliseconds since the epoch in UTC, and it is shown converted to local
        // time.
        return QDateTime::fromMSecsSinceEpoch(r.StartedUtc).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case ColLabel: return r.Label;
    case ColRange: return RangeText(r);
    case ColPoints: return r.Points;
    // DispMode comes from the journal as an int. Only values that IsValidDispMode accepts index
    // DispModeNames; any other value shows blank.
    case ColMode: return IsValidDispMode(r.DispMode) ? QString::fromLatin1(DispModeNames[r.DispMode]) : QString();
    case ColRX: return RXText(r);
    // An empty outcome means the journal never got the sweep's end.
    case ColEnd: return r.Outcome.isEmpty() ? QStringLiteral("not finished") : r.Outcome;
    case ColNote: return r.Note;
    }
    return {};
}

QVariant THistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order of these names must match TColumn.
    static const char *const names[ColumnCount] = {"Time", "Label", "Range, Hz", "Points", "Mode", "R/X", "Ended", "Note"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

Qt::ItemFlags THistoryModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Label and Note are the only editable columns, which matches the checks in setData.
    if (index.isValid() && (index.column() == ColLabel || index.column() == ColNote))
        f |= Qt::ItemIsEditable;
    return f;
}

bool THistoryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Refuses other roles, rows past the end and columns that cannot be stored.
    if (role != Qt::EditRole || !index.isValid() || size_t(index.row()) >= FRows.size() ||
        !(index.column() == ColLabel || index.column() == ColNote))
        return false;
    TSweepRow &r = FRows[size_t(index.row())];
    const QString text = value.toString();
    // The journal is written first. The cached row changes only after that write succeeds, so
    // after a failure the list still shows the stored text.
    try {
        if (index.column() == ColLabel) {
            FReader.SetLabel(r.Id, text);
            r.Label = text;
        } else {
            FReader.SetNote(r.Id, text);
            r.Note = text;
        }
    } catch (const std::exception &e) {
        // The error goes out through Failed instead of leaving a Qt call. Returning false tells
        // the view the edit was refused.
        emit Failed(QString::fromUtf8(e.what()));
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

bool THistoryModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !FAtEnd;
}

void THistoryModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || FAtEnd)
        return;
    std::vector<TSweepRow> page;
    try {
        // Passes the Id of the last row held, or 0 before the first page, so the reader continues
        // the list from there.
        page = FReader.Page(FFilter, FRows.empty() ? 0 : FRows.back().Id, kPageRows);
    } catch (const std::exception &e) {
        // After a failed read, fetching stops, so the view does not retry on every scroll. Reload
        // clears this state again.
        FAtEnd = true;
        emit Failed(QString::fromUtf8(e.what()));
        return;
    }
    // A short page marks the end. For example, after a page of 100 rows a page of 37 sets FAtEnd.
    // If the last page is exactly full, one more empty fetch is needed to set it.
    FAtEnd = page.size() < size_t(kPageRows);
    if (page.empty())
        return;
    // New rows are appended at the end. For example, with 200 rows held and 37 fetched, rows 200
    // to 236 are announced.
    beginInsertRows({}, int(FRows.size()), int(FRows.size() + page.size()) - 1);
    FRows.insert(FRows.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    endInsertRows();
}

void THistoryModel::SetFilter(const QString &text)
{
    FFilter.Text = text;
    // Band ranges are looked up by the trimmed text. An empty text, or no lookup function, gives
    // no ranges.
    FFilter.Bands = text.trimmed().isEmpty() || !FBandsNamed ? std::vector<std::pair<qint32, qint32>>{}
                                                             : FBandsNamed(text.trimmed());
    Reload();
}

void THistoryModel::Reload()
{
    // FAtEnd must be false before fetchMore, or fetchMore would return at once and the list would
    // stay empty.
    beginResetModel();
    FRows.clear();
    FAtEnd = false;
    endResetModel();
    // Loads the first page straight away instead of waiting for the view to ask for it.
    fetchMore({});
}

qint64 THistoryModel::SweepId(int row) const
{
    // A row out of range gives 0.
    return row >= 0 && size_t(row) < FRows.size() ? FRows[size_t(row)].Id : 0;
}

void THistoryModel::DeleteRows(std::vector<int> rows)
{
    // The rows are sorted, duplicates are dropped and rows out of range are removed, so each held
    // row is deleted once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int r) { return r < 0 || size_t(r) >= FRows.size(); });
    std::vector<qint64> ids;
    for (int r : rows)
        ids.push_back(FRows[size_t(r)].Id);
    try {
        // All the ids go to the journal in one call. If it fails, the list keeps every row.
        FReader.Delete(ids);
    } catch (const std::exception &e) {
        emit Failed(QString::fromUtf8(e.what()));
        return;
    }
    // Rows are removed from the highest index down, so each lower index still points at its row.
    // For example, with rows 2 and 5, row 5 goes first and row 2 stays where it was.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        beginRemoveRows({}, *it, *it);
        FRows.erase(FRows.begin() + *it);
        endRemoveRows();
    }
}

} // namespace Vantrel
