#include "screens/Fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace {

void AddFont(const QString& aFile) {
    if (QFile::exists(aFile))
        QFontDatabase::addApplicationFont(aFile);
}

} // namespace

void LoadApplicationFonts() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;

    AddFont(QStringLiteral(":/fonts/Dosis-Regular.ttf"));
    AddFont(QStringLiteral(":/fonts/Dosis-Medium.ttf"));
    AddFont(QStringLiteral(":/fonts/Dosis-Bold.ttf"));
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
