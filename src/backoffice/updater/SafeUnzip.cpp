/*
 * Unpacks an update archive in two passes. ReadEntry first checks each entry's name, encryption,
 * file type, declared size and the running total against TUnzipLimits. Only when every entry
 * passes does the second pass create folders and copy files with WriteEntry. The archive is opened
 * read-only and closed by discarding it; the first refusal is returned as text and nothing more is
 * written, while paths already created are reported through aWritten for the caller to remove.
 */
#include "backoffice/updater/SafeUnzip.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

struct ZipCloser {
    void operator()(zip_t* aZip) const { zip_discard(aZip); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* aFile) const { zip_fclose(aFile); }
};

// One checked entry: name has a folder's trailing slash removed, and executable comes from the
// owner execute bit of a Unix mode, false when the archive records none.
struct TEntry {
    zip_uint64_t index;
    QString name;
    bool folder;
    bool executable;
};

// A name that stays inside the folder: relative, no empty, "." or ".." parts, no backslash.
bool SafeName(const QString& aName) {
    if (aName.isEmpty() || aName.startsWith(u'/') || aName.contains(u'\\') ||
        aName.contains(QChar(0)))
        return false;
    QString path = aName;
    // One trailing slash marks a folder and is allowed; "a//" still has an empty part after
    // chopping and is refused, as are "a/./b" and "a/../b".
    if (path.endsWith(u'/'))
        path.chop(1);
    const QStringList parts = path.split(u'/');
    for (const QString& part : parts)
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    return true;
}

QString Refused(const QString& aName, const QString& aWhy) {
    return QStringLiteral("položka \"%1\" archivu: %2").arg(aName, aWhy);
}

// Reads what the archive says about an entry; an error text when it is not allowed.
QString ReadEntry(zip_t* aZip, zip_uint64_t aIndex, const TUnzipLimits& aLimits, TEntry& aEntry,
                  qint64& aTotal) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Both name and size must be present, since the path check and the limits depend on them.
    if (zip_stat_index(aZip, aIndex, ZIP_FL_ENC_GUESS, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE))
        return QStringLiteral("poškozený archiv");
    const QString name = QString::fromUtf8(stat.name);
    if (!SafeName(name))
        return Refused(name, QStringLiteral("cesta mimo pracovní adresář"));
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return Refused(name, QStringLiteral("šifrovaná položka"));
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(aZip, aIndex, 0, &system, &attributes) != 0)
        return QStringLiteral("poškozený archiv");
    const bool folder = name.endsWith(u'/');
    mode_t mode = 0;
    // Only a Unix-made entry carries a mode, in the top 16 bits of the external attributes;
    // otherwise mode stays 0, which passes the type check and gives a non-executable file.
    if (system == ZIP_OPSYS_UNIX)
        mode = static_cast<mode_t>(attributes >> 16);
    const mode_t type = mode & S_IFMT;
    // A recorded type must match the name, S_IFREG for a file and S_IFDIR for a trailing slash, so
    // a symlink or device is refused; mode 0100755, for example, is a regular file with owner
    // execute.
    if (type != 0 && type != (folder ? S_IFDIR : S_IFREG))
        return Refused(name, QStringLiteral("odkaz nebo zvláštní soubor"));
    if (stat.size > static_cast<zip_uint64_t>(aLimits.EntryBytes))
        return Refused(name,
                       QStringLiteral("větší než povolených %1 bajtů").arg(aLimits.EntryBytes));
    // The total adds the declared sizes, so entries that together exceed TotalBytes (1 GiB by
    // default) refuse the archive before a byte is written.
    aTotal += static_cast<qint64>(stat.size);
    if (aTotal > aLimits.TotalBytes)
        return QStringLiteral("archiv je větší než povolených %1 bajtů").arg(aLimits.TotalBytes);
    aEntry = {aIndex, folder ? name.chopped(1) : name, folder, (mode & S_IXUSR) != 0};
    return {};
}

// Copies an entry into a new file; never follows or replaces what is already there.
QString WriteEntry(zip_t* aZip, const TEntry& aEntry, const QString& aPath,
                   const TUnzipLimits& aLimits) {
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(aZip, aEntry.index, 0));
    if (!in)
        return Refused(aEntry.name, QString::fromUtf8(zip_strerror(aZip)));
    // O_EXCL fails on any existing name and O_NOFOLLOW on a symlink; the modes 0700 and 0600 are
    // further narrowed by the process umask.
    const int out = ::open(QFile::encodeName(aPath).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           aEntry.executable ? 0700 : 0600);
    if (out < 0)
        return Refused(aEntry.name, QString::fromLocal8Bit(strerror(errno)));
    std::vector<char> buffer(1 << 16);
    qint64 written = 0;
    QString error;
    for (;;) {
        const zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
        if (got < 0) {
            error = Refused(aEntry.name, QString::fromUtf8(zip_file_strerror(in.get())));
            break;
        }
        if (got == 0)
            break;
        // The sizes in the archive's directory are not trusted: the limit holds while copying.
        written += got;
        // Checked before the chunk is written, so a file never grows past EntryBytes; the partly
        // written file stays for the caller to remove.
        if (written > aLimits.EntryBytes) {
            error =
                Refused(aEntry.name,
                        QStringLiteral("větší než povolených %1 bajtů").arg(aLimits.EntryBytes));
            break;
        }
        // Loops over short writes and retries after EINTR; any other failure or a zero return
        // stops the copy.
        for (zip_int64_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                error = Refused(aEntry.name, QString::fromLocal8Bit(strerror(errno)));
                break;
            }
            done += put;
        }
        if (!error.isEmpty())
            break;
    }
    // A close failure is reported only when the copy itself succeeded, so the first cause is kept.
    if (::close(out) != 0 && error.isEmpty())
        error = Refused(aEntry.name, QString::fromLocal8Bit(strerror(errno)));
    return error;
}

} // namespace

QString SafeUnzip(const QString& aArchive, const QString& aFolder, const TUnzipLimits& aLimits,
                  QStringList* aWritten) {
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(
        zip_open(QFile::encodeName(aArchive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return QStringLiteral("archiv nelze otevřít: ") + text;
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0 || count > aLimits.Entries)
        return QStringLiteral("archiv má více než %1 položek").arg(aLimits.Entries);

    // Every entry is read before any is written, so a bad entry late in the archive leaves the
    // folder untouched.
    std::vector<TEntry> entries(static_cast<size_t>(count));
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i)
        if (QString error = ReadEntry(zip.get(), static_cast<zip_uint64_t>(i), aLimits,
                                      entries[static_cast<size_t>(i)], total);
            !error.isEmpty())
            return error;

    const QDir folder(aFolder);
    for (const TEntry& entry : entries) {
        const QString path = folder.filePath(entry.name);
        const QString parent = entry.folder ? path : QFileInfo(path).path();
        // Every part of the name was checked, and the folder is the updater's own.
        if (!QDir().mkpath(parent))
            return Refused(entry.name, QStringLiteral("adresář nelze vytvořit"));
        // Every folder made on the way is owner-only too.
        for (QString made = parent; made.size() > aFolder.size(); made = QFileInfo(made).path())
            QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (entry.folder)
            continue;
        // Listed before writing, so a file left half written by a failed copy is still removed by
        // the caller.
        if (aWritten)
            aWritten->append(path);
        if (QString error = WriteEntry(zip.get(), entry, path, aLimits); !error.isEmpty())
            return error;
    }
    return {};
}
