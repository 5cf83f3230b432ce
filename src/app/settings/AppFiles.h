// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Vantrel {

// Where the program keeps its settings, its calibration and its sweep
// journal.
struct TAppFiles
{
    QString Settings;
    QString Calibration;
    QString Journal = {}; // the journal's folder; empty: no journal is kept

    // Beside the executable, with its name and the extensions ".ini" / ".cfg".
    static TAppFiles BesideExecutable();
    // Beside the executable when its folder is writable and no system folder
    // (a program built or unpacked by the user); otherwise, as for an
    // installed program, with the same names in the user's configuration
    // folder (QStandardPaths::AppConfigLocation), which is made when missing;
    // the journal then goes to the user's data folder
    // (QStandardPaths::AppDataLocation).
    static TAppFiles ForExecutable();
    // The choice of ForExecutable: exePath's folder when writable, else
    // configDir, and dataDir for the journal.
    static TAppFiles Choose(const QString &exePath, bool folderWritable, const QString &configDir,
                            const QString &dataDir = {});
    // A folder that belongs to the system, where root could write but an
    // installed program must not: the configured installation's bindir, the
    // file system's root and anything under /usr, /bin, /sbin, /lib*, /etc,
    // /opt or /var.
    static bool IsSystemFolder(const QString &folder, const QString &installBinDir);
};

} // namespace Vantrel
