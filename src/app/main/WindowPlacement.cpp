// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include "BesideWindow.h"
#include "WindowGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <stdexcept>

namespace Vantrel {

TWindowPlacement::TWindowPlacement(QWidget &window, const QString &settingsPath,
                                   std::function<void(const QString &)> onError)
    : QObject(&window), FWindow(window), FPath(settingsPath), FOnError(std::move(onError))
{
    Restore();
    window.installEventFilter(this);
}

void TWindowPlacement::Restore()
{
    const std::optional<TWindowGeometry> saved = TWindowGeometry::Load(FPath);
    if (!saved)
        return;
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens << s->availableGeometry();
    // A window saved on no screen of today goes to the primary one.
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screens.prepend(primary->availableGeometry());
    FWindow.setGeometry(KeptOnScreen(saved->Normal, screens, FWindow.minimumSize()));
    if (saved->Maximized)
        FWindow.setWindowState(FWindow.windowState() | Qt::WindowMaximized);
}

void TWindowPlacement::Save() const
{
    // What a maximized window goes back to.
    const QRect normal = FWindow.normalGeometry();
    TWindowGeometry{normal.isValid() ? normal : FWindow.geometry(), FWindow.isMaximized()}.Save(FPath);
}

bool TWindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // Also when the close is refused for a sweep that is running: it is
    // asked again when the sweep has ended.
    if (watched == &FWindow && event->type() == QEvent::Close) {
        try {
            Save();
        } catch (const std::exception &e) {
            if (FOnError)
                FOnError(QString::fromUtf8(e.what()));
        }
    }
    return QObject::eventFilter(watched, event);
}

void ShowBesideWindow(QWidget &tool, const QWidget &window, const QRect &keepClear)
{
    if (!tool.property("placed").toBool()) {
        const QScreen *screen = window.screen();
        const QRect available = screen ? screen->availableGeometry() : window.frameGeometry();
        const QRect clear(window.mapToGlobal(keepClear.topLeft()), keepClear.size());
        // Its frame is not known before it shows: taken as thick as the window's.
        const QSize frame = tool.size() + window.frameGeometry().size() - window.size();
        tool.move(BesideWindow(window.frameGeometry(), frame, available, clear));
        tool.setProperty("placed", true);
    }
    tool.show();
    tool.raise();
}

} // namespace Vantrel
