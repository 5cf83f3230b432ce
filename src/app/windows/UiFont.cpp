// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFont.h"

#include <QStringList>

QFont UiFont(int pixelSize, bool bold)
{
    QFont f;
    // The families are tried in order; the first installed one gives the face.
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}
