// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

namespace Vantrel {

// Keeps the main window's size and position in the section "Window" of the
// settings file: restores them when made (kept on a screen that is there;
// nothing when the file holds none), before the window shows, and saves
// them, unmaximized, with whether it is maximized, whenever the window is
// asked to close.
class TWindowPlacement : public QObject
{
public:
    // A child of window; onError gets the message of a failed save.
    TWindowPlacement(QWidget &window, const QString &settingsPath, std::function<void(const QString &)> onError);

    void Restore();
    void Save() const; // throws as the settings file does

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &FWindow;
    QString FPath;
    std::function<void(const QString &)> FOnError;
};

// Shows a tool window beside `window` (see BesideWindow) the first time;
// later where the user left it. keepClear is in window's coordinates.
void ShowBesideWindow(QWidget &tool, const QWidget &window, const QRect &keepClear);

} // namespace Vantrel
