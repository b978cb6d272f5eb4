/*
 * Checks that MessageBox::CreateBox gives each standard set of buttons Czech captions, makes every
 * button at least kButtonHeight tall, and gives the box a dark window colour.
 */
#include "screens/MessageBox.h"

#include <QAbstractButton>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(MessageBox, BoxesSpeakCzechWithKeysAFingerCanHit) {
    const struct {
        QMessageBox::StandardButtons buttons;
        QStringList captions;
    } cases[] = {
        {QMessageBox::Ok, {QStringLiteral("OK")}},
        {QMessageBox::Yes | QMessageBox::Abort, {QStringLiteral("Ano"), QStringLiteral("Zrušit")}},
        {QMessageBox::Yes | QMessageBox::No, {QStringLiteral("Ano"), QStringLiteral("Ne")}},
        {QMessageBox::Retry | QMessageBox::Cancel,
         {QStringLiteral("Opakovat"), QStringLiteral("Zrušit")}},
    };
    // Abort and Cancel are both captioned "Zrušit", so a caption alone does not tell those two
    // buttons apart.
    for (const auto& row : cases) {
        const auto box = MessageBox::CreateBox(
            nullptr, {QMessageBox::Question, QStringLiteral("Opravdu?"), row.buttons});
        // The box is shown first, so its layout has run and the buttons have their real heights
        // when they are measured.
        box->show();
        QStringList captions;
        for (QAbstractButton* button : box->buttons()) {
            captions << button->text();
            EXPECT_GE(button->height(), MessageBox::kButtonHeight) << button->text().toStdString();
        }
        // Both lists are sorted so that only the set of captions is compared, not the order in
        // which the box places its buttons.
        captions.sort();
        QStringList expected = row.captions;
        expected.sort();
        EXPECT_EQ(expected, captions);
        EXPECT_EQ(QColor(0x13, 0x13, 0x13), box->palette().color(QPalette::Window));
    }
}
