// SPDX-License-Identifier: GPL-3.0-or-later
// The settings (INI) reader: the settings it gives, and a value written back
// into the same document.
#include "AppSettings.h"
#include "FuzzInput.h"
#include "IniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = InputFile(data, size);
    const Vantrel::TAppSettings s = Vantrel::TAppSettings::Load(path);
    if (s.range_points < 1)
        std::abort();  // Load promises at least one interval
    Vantrel::TIniFile ini(path);
    ini.SetValue(QStringLiteral("Settings"), QStringLiteral("port"), QStringLiteral("/dev/ttyUSB0"));
    if (ini.Value(QStringLiteral("settings"), QStringLiteral("PORT")) != QStringLiteral("/dev/ttyUSB0"))
        std::abort();  // a value just set reads back
    return 0;
}
