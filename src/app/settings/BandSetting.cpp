// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandSetting.h"

#include "IniFile.h"
#include "NumberText.h"

namespace Vantrel {

namespace {

// The uncertainty band's switch has its own section, so writing it leaves the "Settings" keys
// untouched.
const QString kSection = QStringLiteral("Uncertainty");
const QString kKey = QStringLiteral("show");

} // namespace

bool LoadShowUncertainty(const QString &path)
{
    // A missing key or a value that does not parse gives 0 and so off; any other nonzero integer
    // means on.
    return ParseIntOrHex(TIniFile(path).Value(kSection, kKey)).value_or(0) != 0;
}

void SaveShowUncertainty(const QString &path, bool show)
{
    TIniFile ini(path);
    // Stored as 1 or 0, which the nonzero test in the load reads back unchanged.
    ini.SetValue(kSection, kKey, show ? QStringLiteral("1") : QStringLiteral("0"));
    ini.Save();
}

} // namespace Vantrel
