// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferencesPanel.h"

#include "AmateurBands.h"
#include "DataFile.h"
#include "GraphM.h"
#include "HistoryForm.h"
#include "Journal.h"
#include "ReferenceCurves.h"
#include "ReplaceFile.h"
#include "SaveImage.h"
#include "TrackCsv.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QShortcut>
#include <QStyle>
#include <QThread>
#include <QToolButton>

#include <limits>

namespace Vantrel {

namespace {

// Each button is 25 pixels square at x = 3, and callers place them 31 pixels apart (top, top + 31,
// top + 62).
QToolButton *MakeToolButton(QWidget *strip, int top, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *b = new QToolButton(strip);
    b->setIcon(QApplication::style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setGeometry(3, top, 25, 25);
    return b;
}

// The history filter's band names: the amateur bands whose name holds text.
std::vector<std::pair<qint32, qint32>> BandsNamed(const QString &text)
{
    std::vector<std::pair<qint32, qint32>> ranges;
    // Blank text names no band. An empty needle would match every name in contains, so the filter
    // gets an empty list instead of every band.
    if (text.trimmed().isEmpty())
        return ranges;
    // The largest qint32 as the limit asks for every band, and each matching band adds its start
    // and stop.
    for (const TBand &b : BandsUpTo(std::numeric_limits<qint32>::max()))
        if (b.Name.contains(text.trimmed(), Qt::CaseInsensitive))
            ranges.emplace_back(b.Start, b.Stop);
    return ranges;
}

} // namespace

TReferencesPanel::TReferencesPanel(TGraphM &graph, QWidget *window, QWidget *toolStrip, int top, TJournal *journal,
                                   std::function<TView()> view)
    : FGraph(graph), FWindow(window), FJournal(journal), FView(std::move(view)), FReferences(graph)
{
    openDataButton = MakeToolButton(toolStrip, top, QStyle::SP_DirOpenIcon, QStringLiteral("Open data…"));
    historyButton = MakeToolButton(toolStrip, top + 31, QStyle::SP_FileDialogInfoView, QStringLiteral("History"));
    clearReferencesButton =
        MakeToolButton(toolStrip, top + 62, QStyle::SP_DialogDiscardButton, QStringLiteral("Clear references"));
    connect(openDataButton, &QToolButton::clicked, this, &TReferencesPanel::OpenDataClick);
    connect(historyButton, &QToolButton::clicked, this, &TReferencesPanel::HistoryClick);
    connect(clearReferencesButton, &QToolButton::clicked, this, &TReferencesPanel::ClearClick);
    // Each shortcut belongs to the window rather than the tool strip, and with window context it
    // fires while any widget of that window has focus.
    const auto shortcut = [this](QKeyCombination key, void (TReferencesPanel::*handler)()) {
        auto *s = new QShortcut(QKeySequence(key), FWindow);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, handler);
    };
    shortcut(Qt::CTRL | Qt::Key_O, &TReferencesPanel::OpenDataClick);
    shortcut(Qt::CTRL | Qt::Key_H, &TReferencesPanel::HistoryClick);
}

// The history window goes before the reader it lists from.
TReferencesPanel::~TReferencesPanel()
{
    // FHistory is a QPointer, so this deletes null if the window is already gone. Deleting it in
    // the destructor body runs before the member FReader, which the window reads from, is
    // destroyed.
    delete FHistory;
}

void TReferencesPanel::Guarded(const std::function<void()> &handler)
{
    // Every command runs through here, so a std::exception becomes one line for OnError. With no
    // OnError set it is dropped, and other exception types pass through.
    try {
        handler();
    } catch (const std::exception &e) {
        if (OnError)
            OnError(QString::fromUtf8(e.what()));
    }
}

void TReferencesPanel::OpenDataClick()
{
    const QString path = QFileDialog::getOpenFileName(FWindow, QStringLiteral("Open data"), QString(),
                                                      QStringLiteral("Data files (*.csv *.s1p *.S1P);;All files (*)"));
    if (!path.isEmpty())
        OpenDataFile(path);
}

void TReferencesPanel::OpenDataFile(const QString &path)
{
    Guarded([&] {
        // All tracks are read and added before any journal write. Because FReferences.Add is all
        // or none, a failing file adds and records nothing.
        const std::vector<TImportedTrack> tracks = ReadDataFile(path);
        std::vector<TRecordedSweep> sweeps;
        for (const TImportedTrack &t : tracks)
            sweeps.push_back(ImportedSweep(t, path));
        FReferences.Add(sweeps);
        if (FJournal)
            for (const TImportedTrack &t : tracks)
                FJournal->RecordImported(path, t);
        // FHistory exists only after Reader() has succeeded, which needs a journal, so FJournal is
        // non-null here. The window is reloaded only after the new records are written, so they
        // appear in it.
        if (FHistory && FHistory->isVisible()) {
            FJournal->WaitWritten();
            FHistory->Model().Reload();
        }
    });
}

TJournalReader &TReferencesPanel::Reader()
{
    if (!FJournal)
        throw std::runtime_error("No sweep journal");
    if (!FReader) {
        // The writer opens (or makes) the file on its own thread, at once.
        const QDeadlineTimer deadline(5000);
        // The loop polls every 2 ms for up to 5 s, waiting for the writer to leave Opening. Once
        // the deadline passes, it goes on with whatever mode the journal then reports.
        while (FJournal->Mode() == TJournalMode::Opening && !deadline.hasExpired())
            QThread::msleep(2);
        // The reader is made once and kept for the panel's life, with its flag set whenever the
        // journal is not Recording.
        FReader = std::make_unique<TJournalReader>(FJournal->Path(), FJournal->Mode() != TJournalMode::Recording);
    }
    return *FReader;
}

void TReferencesPanel::HistoryClick()
{
    Guarded([this] {
        if (!FHistory) {
            // If Reader() throws, no window is made and FHistory stays null, so the next click
            // tries again.
            FHistory = new THistoryForm(Reader(), BandsNamed, FWindow);
            connect(FHistory, &THistoryForm::ShowAsReference, this, &TReferencesPanel::ShowAsReference);
            connect(FHistory, &THistoryForm::SaveData, this, &TReferencesPanel::SaveData);
            connect(&FHistory->Model(), &THistoryModel::Failed, this, [this](const QString &line) {
                if (OnError)
                    OnError(line);
            });
        } else {
            // An existing window is refreshed only after pending journal writes finish, so sweeps
            // recorded since it was opened show up.
            FJournal->WaitWritten();
            FHistory->Model().Reload();
        }
        FHistory->show();
        FHistory->raise();
        FHistory->activateWindow();
    });
}

void TReferencesPanel::ClearClick()
{
    FReferences.Clear();
}

void TReferencesPanel::ViewChanged()
{
    Guarded([this] {
        const TView v = FView();
        // Every reference is computed again in the new mode. If one fails, its line goes to
        // OnError and the graph keeps what it showed.
        FReferences.Show(v.Mode, v.RVis, v.XVis);
    });
}

std::vector<TRecordedSweep> TReferencesPanel::LoadSweeps(const std::vector<qint64> &ids)
{
    std::vector<TRecordedSweep> sweeps;
    // Loading stops at the first id that fails, and then nothing is shown or saved, since callers
    // act only on the whole list.
    for (qint64 id : ids)
        sweeps.push_back(Reader().Load(id));
    return sweeps;
}

void TReferencesPanel::ShowAsReference(const std::vector<qint64> &ids)
{
    Guarded([&] { FReferences.Add(LoadSweeps(ids)); });
}

void TReferencesPanel::SaveData(const std::vector<qint64> &ids)
{
    // The save dialog belongs to the history window when one exists, and otherwise to the main
    // window.
    const QString path = AskSavePath(FHistory ? static_cast<QWidget *>(FHistory) : FWindow,
                                     QStringLiteral("CSV File (*.csv)"), QStringLiteral("csv"));
    if (!path.isEmpty())
        SaveDataTo(ids, path);
}

void TReferencesPanel::SaveDataTo(const std::vector<qint64> &ids, const QString &path)
{
    Guarded([&] {
        std::vector<TCsvTrack> tracks;
        for (const TRecordedSweep &s : LoadSweeps(ids))
            tracks.push_back(SweepCsvTrack(s));
        // All sweeps are loaded and converted before SaveWholeFile is called, so a failing load
        // never reaches the file.
        SaveWholeFile(path, TracksCsv(tracks, TDispMode::ReturnLoss));
    });
}

} // namespace Vantrel
