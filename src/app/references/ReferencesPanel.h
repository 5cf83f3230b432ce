// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DisplayValue.h"
#include "HistoryForm.h"
#include "ReferenceTracks.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QToolButton;
class QWidget;
class TGraphM;

namespace Vantrel {

class TJournal;
class TJournalReader;

// The main window's commands on reference tracks and recorded sweeps, as
// buttons of its tool strip: "Open data…" (Ctrl+O), the history window
// (Ctrl+H) with "Show as reference", "Save data…" and "Delete", and "Clear
// references". It makes its buttons and shortcuts and connects itself.
class TReferencesPanel : public QObject
{
    Q_OBJECT
public:
    // What the graph shows now.
    struct TView {
        TDispMode Mode = TDispMode::SWR;
        bool RVis = false, XVis = false;
    };

    // The buttons go into toolStrip from top down, 31 pixels apart; the
    // shortcuts and dialogs belong to window. journal may be null (no
    // history then, and files are not recorded).
    TReferencesPanel(TGraphM &graph, QWidget *window, QWidget *toolStrip, int top, TJournal *journal,
                     std::function<TView()> view);
    ~TReferencesPanel() override;

    // Shows a failure's one line.
    std::function<void(const QString &)> OnError;

    TReferenceTracks &References() { return FReferences; }
    // The history window; null until first opened.
    THistoryForm *HistoryForm() const { return FHistory; }

    // "Open data…": asks for a file, then OpenDataFile.
    void OpenDataClick();
    // The file's tracks as references, recorded in the journal as imported.
    // A file that cannot be read or is malformed: its one line, nothing added.
    void OpenDataFile(const QString &path);
    // Opens (or raises) the history window, listing what is recorded now.
    void HistoryClick();
    void ClearClick();
    // The display mode or the R and X curves changed: the references follow.
    void ViewChanged();

    // The history's commands on the sweeps of these ids.
    void ShowAsReference(const std::vector<qint64> &ids);
    void SaveData(const std::vector<qint64> &ids); // asks for the file
    void SaveDataTo(const std::vector<qint64> &ids, const QString &path);

    QToolButton *openDataButton, *historyButton, *clearReferencesButton;

private:
    void Guarded(const std::function<void()> &handler);
    std::vector<TRecordedSweep> LoadSweeps(const std::vector<qint64> &ids);
    TJournalReader &Reader();

    TGraphM &FGraph;
    QWidget *FWindow;
    TJournal *FJournal;
    std::function<TView()> FView;
    TReferenceTracks FReferences;
    std::unique_ptr<TJournalReader> FReader;
    QPointer<THistoryForm> FHistory;
};

} // namespace Vantrel
