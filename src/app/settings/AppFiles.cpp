// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Given by the build (CMAKE_INSTALL_FULL_BINDIR).
#ifndef VANTREL_INSTALL_BINDIR
#define VANTREL_INSTALL_BINDIR "/usr/local/bin"
#endif

namespace Vantrel {

namespace {

// The path as the file system resolves it (symbolic links followed, /bin on
// a merged /usr is /usr/bin); as written when it does not exist.
QString Resolved(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? QDir(path).absolutePath() : canonical);
}

bool IsUnder(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

TAppFiles TAppFiles::BesideExecutable()
{
    const QString exe = QCoreApplication::applicationFilePath();
    return Choose(exe, true, QString());
}

TAppFiles TAppFiles::ForExecutable()
{
    const QString exe = QCoreApplication::applicationFilePath();
    const QString folder = QFileInfo(exe).absolutePath();
    // Root may write into /usr/bin: writable alone does not make a folder ours.
    const bool beside = QFileInfo(folder).isWritable() &&
                        !IsSystemFolder(folder, QStringLiteral(VANTREL_INSTALL_BINDIR));
    const QString config = beside ? QString() : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString data = beside ? QString() : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!beside)
        QDir().mkpath(config);
    return Choose(exe, beside, config, data);
}

TAppFiles TAppFiles::Choose(const QString &exePath, bool folderWritable, const QString &configDir,
                            const QString &dataDir)
{
    const QFileInfo exe(exePath);
    const QString base = (folderWritable ? exe.absolutePath() : configDir) + u'/' + exe.completeBaseName();
    return {base + QStringLiteral(".ini"), base + QStringLiteral(".cfg"), folderWritable ? exe.absolutePath() : dataDir};
}

bool TAppFiles::IsSystemFolder(const QString &folder, const QString &installBinDir)
{
    const QString path = Resolved(folder);
    if (path == QStringLiteral("/") || (!installBinDir.isEmpty() && path == Resolved(installBinDir)))
        return true;
    for (const char *system : {"/usr", "/bin", "/sbin", "/etc", "/opt", "/var"})
        if (IsUnder(path, QString::fromLatin1(system)))
            return true;
    // /lib, /lib64, /libx32 and the like.
    return path.startsWith(QStringLiteral("/lib"));
}

} // namespace Vantrel
