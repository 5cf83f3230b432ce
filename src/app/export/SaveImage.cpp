// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveImage.h"

#include "GraphM.h"
#include "JpegFile.h"

#include <QFileDialog>

QString AskSavePath(QWidget *parent, const QString &filter, const QString &suffix)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    // No overwrite question is asked; the save then replaces the file whole.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A rejected dialog gives an empty path, which callers take as cancel.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    // This guards against an accepted dialog with no file selected.
    return files.isEmpty() ? QString() : files.constFirst();
}

QString AskJpegPath(QWidget *parent)
{
    return AskSavePath(parent, QStringLiteral("JPEG Image File (*.jpg)"), QStringLiteral("jpg"));
}

void SaveGraphImage(TGraphM &graph, QWidget *parent)
{
    const QString path = AskJpegPath(parent);
    // The graph is drawn only once a path has been chosen.
    if (!path.isEmpty())
        Vantrel::SaveJpeg(graph.DrawToBitmap(), path);
}
