// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GraphBand.h"
#include "ReadingBands.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class TCurves;
class TGraphM;

namespace Vantrel {

class TTrackReadings;

// The light band around the newest track's curves (main, R and |X|) that
// shows the values each reading allows, behind the checkable entry "Show
// uncertainty" it adds to a menu. Off by default; the entry's state is kept
// in the settings file's section of its own. UI thread only.
class TUncertaintyBand : public QObject
{
    Q_OBJECT
public:
    TUncertaintyBand(TGraphM &graph, TTrackReadings &readings, QMenu &menu, const QString &settingsPath,
                     QObject *parent = nullptr);
    ~TUncertaintyBand() override;

    QAction *Action() const { return FAction; }
    bool Shown() const;
    // Saves the choice first, so that a file that cannot be written changes
    // nothing; throws "Unable to write to <path>. <reason>".
    void SetShown(bool shown);

    // Shows an error's one-line message (a failed save from the entry).
    std::function<void(const QString &)> OnError;

    // The bands of the newest track as they are drawn: none when it has no
    // raw readings; visible curves only. Takes the graph's Mutex().
    std::vector<TGraphBand> Bands();

private:
    void Apply(bool shown);

    QPointer<TGraphM> FGraph;
    TTrackReadings &FReadings;
    QString FPath;
    QAction *FAction;
    TPointBandCache FCache;
};

} // namespace Vantrel
