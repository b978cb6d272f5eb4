#pragma once

#include <QString>

// A file of [sections] and key=value lines read and written the way the Windows profile
// functions do: keys and sections match without regard to case, text is Windows-1250,
// a missing file or key reads as the default, and nothing is kept in memory between calls.
class ProfileFile {
public:
    enum class Access { Shared, OwnerOnly };

    explicit ProfileFile(QString aPath, Access aAccess = Access::Shared);

    QString ReadString(QStringView aSection, QStringView aKey, const QString& aDefault) const;

    // Replaces the file as a whole (temporary file and rename), so a failed write leaves it
    // as it was. OwnerOnly files are written with mode 0600 whatever they had before.
    bool WriteString(QStringView aSection, QStringView aKey, QStringView aValue) const;

    // What is wrong with the file, in a few Czech words: it cannot be read, or holds what no
    // profile file writes (binary data, a line that is neither a section nor a key). Empty
    // for a sound file or none.
    QString Damage() const;

    const QString& Path() const { return fPath; }

private:
    QString fPath;
    Access fAccess;
};
