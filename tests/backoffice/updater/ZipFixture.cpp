#include "ZipFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <zip.h>

QByteArray MakeZip(const std::vector<TZipEntry>& aEntries) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.zip"));
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        throw std::runtime_error("zip_open failed");
    for (const TZipEntry& entry : aEntries) {
        zip_source_t* source = zip_source_buffer(zip, entry.Data.constData(), entry.Data.size(), 0);
        const zip_int64_t index =
            entry.Name.endsWith(u'/')
                ? zip_dir_add(zip, entry.Name.toUtf8().constData(), ZIP_FL_ENC_UTF_8)
                : zip_file_add(zip, entry.Name.toUtf8().constData(), source,
                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (entry.Name.endsWith(u'/'))
            zip_source_free(source);
        if (index < 0 || zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0,
                                                          ZIP_OPSYS_UNIX, entry.Mode << 16) != 0)
            throw std::runtime_error("zip entry failed: " + entry.Name.toStdString());
    }
    // The buffers must live until the archive is written.
    if (zip_close(zip) != 0)
        throw std::runtime_error("zip_close failed");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("made.zip unreadable");
    return file.readAll();
}
