// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HistoryModel.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;

namespace Vantrel {

// The history window: the recorded sweeps, newest first, a filter box, and
// the commands on the selected sweeps. It only asks; the main window does
// what the signals say.
class THistoryForm : public QWidget
{
    Q_OBJECT
public:
    THistoryForm(TJournalReader &reader, THistoryModel::TBandsNamed bandsNamed, QWidget *parent = nullptr);

    // Asks a yes/no question (a message box unless replaced, as tests do).
    std::function<bool(const QString &question)> Confirm;

    THistoryModel &Model() { return FModel; }
    QLineEdit *FilterBox() const { return FFilter; }
    QTableView *View() const { return FView; }
    QPushButton *ReferenceButton() const { return FReference; }
    QPushButton *SaveButton() const { return FSave; }
    QPushButton *DeleteButton() const { return FDelete; }

    // The ids of the selected sweeps, newest first.
    std::vector<qint64> SelectedIds() const;

signals:
    void ShowAsReference(const std::vector<qint64> &ids);
    void SaveData(const std::vector<qint64> &ids);

private:
    void UpdateButtons();
    void DeleteSelected();
    std::vector<int> SelectedRows() const;

    THistoryModel FModel;
    QLineEdit *FFilter;
    QTableView *FView;
    QPushButton *FReference, *FSave, *FDelete;
};

} // namespace Vantrel
