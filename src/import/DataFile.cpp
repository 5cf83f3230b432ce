// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFile.h"

#include "DataCsv.h"
#include "Touchstone.h"

#include <QFile>
#include <QFileInfo>

namespace Vantrel {

std::vector<TImportedTrack> ReadDataFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    // A read error is checked after readAll, since readAll itself does not report one.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    try {
        // Only the file name's extension picks the reader; the content is not inspected.
        if (path.endsWith(QLatin1String(".s1p"), Qt::CaseInsensitive)) {
            TImportedTrack track = ParseTouchstone(bytes);
            track.Name = QFileInfo(path).completeBaseName();
            return {std::move(track)};
        }
        return ParseDataCsv(bytes);
    } catch (const TParseError &e) {
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what())).toStdString());
    }
}

} // namespace Vantrel
