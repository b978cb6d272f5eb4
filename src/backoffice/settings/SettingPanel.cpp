/*
 * Builds one settings row: a wrapped heading in a larger font and a wrapped, palette-coloured
 * description in a smaller font, both sized from the view settings. A box layout for controls is
 * filled later through AddControl. Place::Right puts texts and controls in one row, with the texts
 * taking the spare width; Place::Bottom stacks the controls under the texts.
 */
#include "backoffice/settings/SettingPanel.h"

#include "core/ViewSettings.h"
#include "screens/Palette.h"

#include <QBoxLayout>
#include <QLabel>

TSettingPanel::TSettingPanel(const QString& aHeading, const QString& aDescription, Place aPlace,
                             QWidget* aParent)
    : QFrame(aParent) {
    setStyleSheet(QStringLiteral("TSettingPanel{background:#1E1E1E}"));
    const TViewSettings& view = ViewSettings();
    auto* heading = new QLabel(aHeading, this);
    QFont large(view.FontName);
    // The heading is 6 pixels above the large size and the description 2 above the normal size;
    // with sizes 24 and 14 they become 30 and 16.
    large.setPixelSize(view.FontSizeLarge + 6);
    heading->setFont(large);
    heading->setStyleSheet(QStringLiteral("color:white"));
    heading->setWordWrap(true);
    fDescription = new QLabel(aDescription, this);
    QFont small(view.FontName);
    small.setPixelSize(view.FontSize + 2);
    fDescription->setFont(small);
    fDescription->setStyleSheet(Palette::Css(QStringLiteral("color:{field}")));
    fDescription->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(heading);
    texts->addWidget(fDescription);
    fControls = new QHBoxLayout;
    // Passing this installs the outer layout on the panel, and fControls belongs to whichever
    // outer layout it is added to.
    if (aPlace == Place::Right) {
        auto* row = new QHBoxLayout(this);
        row->addLayout(texts, 1);
        row->addLayout(fControls);
    } else {
        auto* column = new QVBoxLayout(this);
        column->addLayout(texts);
        column->addLayout(fControls);
    }
}

void TSettingPanel::AddControl(QWidget* aControl) {
    fControls->addWidget(aControl);
}

void TSettingPanel::SetDescription(const QString& aText) {
    fDescription->setText(aText);
}
