// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppSettings.h"

#include "IniFile.h"
#include "NumberText.h"

#include <algorithm>
#include <iterator>
#include <variant>

namespace Vantrel {

namespace {

// Every key is read from and written to this one section of the INI file.
const QString kSection = QStringLiteral("Settings");

// Every key of the section once, with the field it keeps, in the order Save
// writes them; reading and writing both go by this table.
struct TKey
{
    const char *Name;
    // Each entry holds a pointer to member of one field type. std::visit picks the read or write
    // rule by which alternative the entry holds.
    std::variant<qint32 TAppSettings::*, QString TAppSettings::*, TDispMode TAppSettings::*, bool TAppSettings::*> Field;
};

const TKey kKeys[] = {
    {"range_start", &TAppSettings::range_start}, {"range_stop", &TAppSettings::range_stop},
    {"range_points", &TAppSettings::range_points}, {"track_limit", &TAppSettings::track_limit},
    {"port", &TAppSettings::port},               {"disp_mode", &TAppSettings::disp_mode},
    {"R_vis", &TAppSettings::R_vis},             {"X_vis", &TAppSettings::X_vis},
};

// This merges the lambdas into one callable, whose overloads std::visit chooses between by field
// type.
template <class... F> struct TOverload : F... { using F::operator()...; };
// clang 14 does not deduce an aggregate's arguments by itself.
template <class... F> TOverload(F...) -> TOverload<F...>;

} // namespace

TAppSettings TAppSettings::Load(const QString &path)
{
    const TIniFile ini(path);
    TAppSettings s;
    for (const TKey &key : kKeys) {
        const QString text = ini.Value(kSection, QString::fromLatin1(key.Name));
        // Missing or not an integer: the default, which s still holds.
        auto readInt = [&](qint32 def) { return ParseIntOrHex(text).value_or(def); };
        // Integers take hexadecimal as well as decimal text. Booleans are read as integers, so any
        // nonzero value such as "2" or "0x1" is true. Strings are taken exactly as written, even
        // when empty.
        std::visit(TOverload{
                       [&](qint32 TAppSettings::*f) { s.*f = readInt(s.*f); },
                       [&](QString TAppSettings::*f) { s.*f = text; },
                       [&](TDispMode TAppSettings::*f) {
                           // A number that parses but is not a valid mode leaves the default in
                           // place, so no unknown mode ever reaches the field.
                           const qint32 mode = readInt(int(s.*f));
                           if (IsValidDispMode(mode))
                               s.*f = TDispMode(mode);
                       },
                       [&](bool TAppSettings::*f) { s.*f = readInt(s.*f ? 1 : 0) != 0; },
                   },
                   key.Field);
    }
    // A zero or negative point count falls back to the default held by a freshly constructed
    // settings object.
    if (s.range_points < 1)
        s.range_points = TAppSettings().range_points;
    // track_limit is held between 1 and the largest entry of kTrackLimits, so 0 becomes 1 and
    // anything above that maximum becomes the maximum.
    s.track_limit = std::clamp(s.track_limit, 1, *std::max_element(std::begin(kTrackLimits), std::end(kTrackLimits)));
    return s;
}

void TAppSettings::Save(const QString &path) const
{
    TIniFile ini(path);
    for (const TKey &key : kKeys) {
        // Booleans are written as 1 or 0 and modes as their integer, the forms Load reads back.
        const QString text = std::visit(TOverload{
                                            [&](qint32 TAppSettings::*f) { return QString::number(this->*f); },
                                            [&](QString TAppSettings::*f) { return this->*f; },
                                            [&](TDispMode TAppSettings::*f) { return QString::number(int(this->*f)); },
                                            [&](bool TAppSettings::*f) {
                                                return this->*f ? QStringLiteral("1") : QStringLiteral("0");
                                            },
                                        },
                                        key.Field);
        ini.SetValue(kSection, QString::fromLatin1(key.Name), text);
    }
    // The file is written once, after every key in the table has been set.
    ini.Save();
}

} // namespace Vantrel
