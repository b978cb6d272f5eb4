/*
 * Reads and writes an INI-style file in Windows-1250, decoding each line into a section header, a
 * key=value pair or neither. ReadString and Damage only scan the file. WriteString reads the whole
 * file under a process-wide mutex, edits the list of raw lines in memory and replaces the file
 * through QSaveFile. Names match without regard to case. A value wrapped in a matching pair of
 * quotes loses them on read, which storedValue relies on to keep surrounding blanks.
 */
#include "platform/ProfileFile.h"

#include "platform/Cp1250.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QSaveFile>
#include <optional>

namespace {

// Read-modify-write of one file must not interleave between threads of this process.
QMutex gWriteMutex;

struct Line {
    QString section; // set for a [section] line
    QString key;     // set for a key=value line
    QString value;
    bool isSection = false;
    bool isKey = false;
};

Line parseLine(QByteArrayView raw) {
    Line line;
    const QString text = cp1250::decode(raw).trimmed();
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        line.isSection = true;
        // Without a closing bracket the rest of the line is the name, since mid(1, -1) takes
        // everything after '['. For "[ Main ]x", close is 7, so mid(1, 6) gives " Main ", which
        // trims to "Main".
        line.section = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
        return line;
    }
    const qsizetype equals = text.indexOf(u'=');
    // Requiring equals > 0 rejects a line that starts with '=', so an empty key is never parsed.
    // Blank lines, comments and lines without '=' come back as neither kind.
    if (equals > 0) {
        line.isKey = true;
        line.key = text.left(equals).trimmed();
        line.value = text.mid(equals + 1).trimmed();
    }
    return line;
}

QList<QByteArray> splitLines(const QByteArray& content) {
    QList<QByteArray> lines = content.split('\n');
    // Content ending in a newline splits into an empty last piece. It is dropped so that a rewrite
    // does not add a blank line each time, and the loop below strips the '\r' of CRLF lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isQuoted(QStringView value) {
    return value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
           value.back() == value.front();
}

// A value reads back as written: quotes keep surrounding blanks and quotes of its own,
// and a line break (which would start a new key) becomes a space.
QString storedValue(QStringView value) {
    QString text = value.toString();
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    const bool padded = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    // Examples: " a" is stored as "\" a\"" and reads back as " a". The value "\"x\"" is already
    // quoted, so it gets a second pair; reading strips only the outer pair and returns "\"x\"".
    return padded || isQuoted(text) ? u'"' + text + u'"' : text;
}

bool isStorableName(QStringView name) {
    // A name must survive parseLine unchanged. It may have no surrounding blanks (they are trimmed
    // on read), no '=' or line break, and nothing that would make its line read as a section
    // header.
    return !name.trimmed().isEmpty() && name.trimmed() == name && !name.contains(u'=') &&
           !name.contains(u'\r') && !name.contains(u'\n') && !name.contains(u']') &&
           !name.startsWith(u'[');
}

std::optional<QByteArray> readAll(const QString& path) {
    QFile file(path);
    // A missing file reads as empty content, so WriteString creates it. Only a file that exists
    // but cannot be opened gives nullopt.
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

ProfileFile::ProfileFile(QString aPath, Access aAccess)
    : fPath(std::move(aPath)), fAccess(aAccess) {}

QString ProfileFile::ReadString(QStringView aSection, QStringView aKey,
                                const QString& aDefault) const {
    QFile file(fPath);
    if (!file.open(QIODevice::ReadOnly))
        return aDefault;
    bool inSection = false;
    for (const QByteArray& raw : splitLines(file.readAll())) {
        const Line line = parseLine(raw);
        // Every header decides again whether the wanted section is current. The first matching key
        // in any section of that name is returned.
        if (line.isSection)
            inSection = sameName(line.section, aSection);
        else if (inSection && line.isKey && sameName(line.key, aKey))
            return isQuoted(line.value) ? line.value.mid(1, line.value.size() - 2) : line.value;
    }
    return aDefault;
}

QString ProfileFile::Damage() const {
    const std::optional<QByteArray> content = readAll(fPath);
    if (!content)
        return QStringLiteral("nelze ho přečíst");
    // The NUL check runs on the raw bytes before the content is split into lines.
    if (content->contains('\0'))
        return QStringLiteral("obsahuje binární data");
    const QList<QByteArray> lines = splitLines(*content);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray text = lines[i].trimmed();
        // Comment lines are skipped because parseLine would report them as neither kind. Reported
        // numbers are 1-based over all split lines, so blank and comment lines still count.
        if (text.isEmpty() || text.startsWith(';') || text.startsWith('#'))
            continue;
        const Line line = parseLine(text);
        if (!line.isSection && !line.isKey)
            return QStringLiteral("řádek %1 není ani oddíl, ani klíč=hodnota").arg(i + 1);
    }
    return {};
}

bool ProfileFile::WriteString(QStringView aSection, QStringView aKey, QStringView aValue) const {
    if (!isStorableName(aSection) || !isStorableName(aKey))
        return false;
    // The lock spans read through commit. Without it, two threads writing different keys of one
    // file could both read the old content, and one change would be lost.
    const QMutexLocker lock(&gWriteMutex);
    const std::optional<QByteArray> content = readAll(fPath);
    if (!content)
        return false;

    QList<QByteArray> lines = splitLines(*content);
    const QByteArray entry = cp1250::encode(QString(aKey.toString() + u'=' + storedValue(aValue)));
    qsizetype sectionEnd = -1; // index after the last non-blank line of the section
    bool inSection = false;
    bool replaced = false;
    // The loop stops after a replacement, or at the header after the wanted section. Only the
    // first section of that name is edited.
    for (qsizetype i = 0; i < lines.size() && !replaced; ++i) {
        const Line line = parseLine(lines[i]);
        if (line.isSection) {
            if (inSection)
                break;
            inSection = sameName(line.section, aSection);
        } else if (inSection && line.isKey && sameName(line.key, aKey)) {
            lines[i] = entry;
            replaced = true;
        }
        // sectionEnd follows the last non-blank line, so a new key goes before the blank lines
        // between sections. For example, with [A], x=1, "", [B], sectionEnd is 2 and the new key
        // lands at index 2, above the blank line.
        if (inSection && !lines[i].trimmed().isEmpty())
            sectionEnd = i + 1;
    }
    if (!replaced && sectionEnd >= 0) {
        lines.insert(sectionEnd, entry);
    } else if (!replaced) {
        lines.append(cp1250::encode(QString(u'[' + aSection.toString() + u']')));
        lines.append(entry);
    }

    QSaveFile file(fPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Permissions are set on the temporary file before any content goes in. If setting them fails,
    // commit is never called and the old file stays as it was.
    if (fAccess == Access::OwnerOnly &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    for (const QByteArray& line : lines)
        file.write(line + "\r\n");
    return file.commit();
}
