#pragma once

#include <QString>

namespace Vantrel {

// Where the program keeps its settings and its calibration.
struct TAppFiles
{
    QString Settings;
    QString Calibration;

    // Beside the executable, with its name and the extensions ".ini" / ".cfg".
    static TAppFiles BesideExecutable();
    // Beside the executable when its folder is writable and no system folder
    // (a program built or unpacked by the user); otherwise, as for an
    // installed program, with the same names in the user's configuration
    // folder (QStandardPaths::AppConfigLocation), which is made when missing.
    static TAppFiles ForExecutable();
    // The choice of ForExecutable: exePath's folder when writable, else
    // configDir.
    static TAppFiles Choose(const QString &exePath, bool folderWritable, const QString &configDir);
    // A folder that belongs to the system, where root could write but an
    // installed program must not: the configured installation's bindir, the
    // file system's root and anything under /usr, /bin, /sbin, /lib*, /etc,
    // /opt or /var.
    static bool IsSystemFolder(const QString &folder, const QString &installBinDir);
};

} // namespace Vantrel
