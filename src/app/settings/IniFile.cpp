// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniFile.h"

#include "ReplaceFile.h"

#include <QFile>
#include <stdexcept>

namespace Vantrel {

namespace {

// A line's text for matching; the bytes themselves stay as read.
QString Trimmed(const QByteArray &line)
{
    // Decoded only for comparing; Save writes the raw bytes kept in FLines, not this text.
    return QString::fromUtf8(line).trimmed();
}

bool IsSectionHeader(const QString &trimmed)
{
    // The name inside the brackets is trimmed again in FindSection, so "[ Window ]" matches
    // "Window".
    return trimmed.startsWith(u'[') && trimmed.endsWith(u']');
}

bool IsComment(const QString &trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

} // namespace

TIniFile::TIniFile(const QString &path) : FPath(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray data = f.readAll();
    // One CRLF anywhere makes the whole file CRLF: lines are split on LF and Save joins them with
    // FEol, so a file mixing both line ends comes back all CRLF.
    if (data.contains("\r\n")) {
        FEol = "\r\n";
        data.replace("\r\n", "\n");
    }
    // Example: "a\nb\n" splits into "a", "b", "", and the trailing empty entry is dropped below,
    // so Save writes "a\nb\n" again.
    FLines = data.split('\n');
    // A final line end does not start another line.
    if (!FLines.isEmpty() && FLines.last().isEmpty())
        FLines.removeLast();
}

int TIniFile::FindSection(const QString &section) const
{
    for (int i = 0; i < FLines.size(); ++i) {
        const QString t = Trimmed(FLines[i]);
        // The first match wins, so a repeated section's later copies are never read or written.
        if (IsSectionHeader(t) && t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TIniFile::SectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    // Blank lines and comments stay inside the section; only the next header or the document's end
    // closes it.
    while (i < FLines.size() && !IsSectionHeader(Trimmed(FLines[i])))
        ++i;
    return i;
}

int TIniFile::FindKey(int sectionLine, const QString &key) const
{
    const int end = SectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const QString line = QString::fromUtf8(FLines[i]);
        const int eq = line.indexOf(u'=');
        // The key is everything before the first "=", so "Width = 800" matches the key "width".
        if (eq < 0 || IsComment(line.trimmed()))
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TIniFile::Value(const QString &section, const QString &key) const
{
    const int s = FindSection(section);
    if (s < 0)
        return {};
    const int k = FindKey(s, key);
    if (k < 0)
        return {};
    const QByteArray &line = FLines[k];
    // The value is everything after the first "=", trimmed, so "a=b=c" gives "b=c".
    return QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
}

void TIniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    // The new line has no spaces around "=", whatever the old line's spacing was.
    const QByteArray entry = (key + u'=' + value).toUtf8();
    int s = FindSection(section);
    if (s < 0) {
        if (!FLines.isEmpty() && !Trimmed(FLines.last()).isEmpty())
            FLines.append(QByteArray());
        FLines.append((u'[' + section + u']').toUtf8());
        FLines.append(entry);
        return;
    }
    const int k = FindKey(s, key);
    if (k >= 0) {
        FLines[k] = entry;
        return;
    }
    // After the section's last non-blank line, so a blank separator line
    // before the next section stays where it is.
    int pos = SectionEnd(s);
    // Example: "[S]", "a=1", "", "[T]" with s at 0: SectionEnd gives 3, pos steps back to 2, and
    // the entry goes in ahead of the blank line.
    while (pos - 1 > s && Trimmed(FLines[pos - 1]).isEmpty())
        --pos;
    FLines.insert(pos, entry);
}

void TIniFile::Save() const
{
    QByteArray data;
    for (const QByteArray &line : FLines)
        data += line + FEol;
    // FEol follows every line, so the written file always ends with a line end.
    if (const auto failure = ReplaceFile(FPath, data))
        throw std::runtime_error(QStringLiteral("Unable to write to %1. %2").arg(FPath, failure->Reason).toStdString());
}

} // namespace Vantrel
