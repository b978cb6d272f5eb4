#include "screens/Fonts.h"

#include "core/SharedFiles.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace {

void AddFont(const QString& aFile) {
    if (QFile::exists(aFile))
        QFontDatabase::addApplicationFont(aFile);
}

// The installed copy when there is one, so a package update can replace a face; else the
// copy built into the program.
void AddDosis(const QString& aName) {
    const QString installed = InstalledShareFolder() + QStringLiteral("/fonts/") + aName;
    AddFont(QFile::exists(installed) ? installed : QStringLiteral(":/fonts/") + aName);
}

} // namespace

void LoadApplicationFonts() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;

    AddDosis(QStringLiteral("Dosis-Regular.ttf"));
    AddDosis(QStringLiteral("Dosis-Medium.ttf"));
    AddDosis(QStringLiteral("Dosis-Bold.ttf"));
    AddFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    AddFont(QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"));

    // The medium weight carries its own family name; screens ask for it by its
    // PostScript name.
    QFont::insertSubstitution(QStringLiteral("Dosis-Medium"), QStringLiteral("Dosis Medium"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    // Used only when Tahoma itself is missing.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
}

QFont DosisFont(int aPixelSize, bool aMedium) {
    QFont font(aMedium ? QStringLiteral("Dosis-Medium") : QStringLiteral("Dosis"));
    font.setPixelSize(aPixelSize);
    return font;
}
