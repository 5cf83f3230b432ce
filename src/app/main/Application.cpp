// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include <QMessageBox>

#include <csignal>
#include <exception>

TVantrelApp::TVantrelApp(int &argc, char **argv) : QApplication(argc, argv)
{
    // Under a file-size limit (ulimit -f) a write fails with EFBIG through the
    // file writer's error path instead of killing the program mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool TVantrelApp::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        QMessageBox::critical(activeWindow(), QStringLiteral("Vantrel"), QString::fromUtf8(e.what()));
    }
    return false;
}
