/*
 * Exercises the order summary frame, the desk note frame, the note dialog and the status bar
 * through their accessors. Each test drives a widget through its public calls or simulated input,
 * then reads labels, sizes and visibility back.
 */
#include "WidgetTestSupport.h"
#include "core/NumberText.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/summary/FormOrderNote.h"
#include "screens/summary/FrameDeskNoteSummary.h"
#include "screens/summary/FrameOrderSummary.h"
#include "screens/summary/FrameStatusBar.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Each discount panel shown adds 32 pixels to a base height of 68: no discounts gives 68, one
// discount gives 100, both give 132.
TEST(FrameOrderSummary, HeightAndTextsByTheDiscounts) {
    struct Case {
        const char* name;
        Extended products;
        Extended desk;
        int height;
    };
    const Case cases[] = {
        {"none", 0, 0, 68},
        {"products", 25, 0, 100},
        {"table", 0, 40, 100},
        {"both", 25, 40, 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFrameOrderSummary summary;
        // The frame takes the first value, 315, as its width. The second and third values are the
        // product and whole-table discounts, and the last is the total.
        summary.RefreshFrame({315, c.products, c.desk, 235});
        EXPECT_EQ(summary.size(), QSize(315, c.height));
        // A discount panel is hidden whenever its amount is zero or less, so the frame's height
        // counts only the panels that are visible.
        EXPECT_EQ(summary.PanelSlevaProdukty()->isHidden(), c.products <= 0);
        EXPECT_EQ(summary.PanelSlevaCelyStul()->isHidden(), c.desk <= 0);
        EXPECT_EQ(summary.LabelCelkem()->text(), DisplayPrice(235));
        if (c.products > 0) {
            // A discount is shown as a subtraction, with "- " before the formatted price.
            EXPECT_EQ(summary.LabelSlevyProdukty()->text(), u"- "_s + DisplayPrice(c.products));
        }
        if (c.desk > 0) {
            EXPECT_EQ(summary.LabelSlevyStul()->text(), u"- "_s + DisplayPrice(c.desk));
        }
    }
}

TEST(FrameOrderSummary, TotalIsInWholeCrownsAndNeverBelowZero) {
    TFrameOrderSummary summary;
    // A whole-table discount larger than the bill leaves a total of -20, which is shown as 0.
    summary.RefreshFrame({300, 0, 150, -20});
    EXPECT_EQ(summary.LabelCelkem()->text(), DisplayPrice(0));
    // 120.5 is shown as 120, so the fraction is cut off, not rounded to the nearest crown.
    summary.RefreshFrame({300, 0, 0, 120.5L});
    EXPECT_EQ(summary.LabelCelkem()->text(), DisplayPrice(120));
    // ClearFrame empties the total and the discount labels, not just the label that last changed.
    summary.ClearFrame();
    EXPECT_TRUE(summary.LabelCelkem()->text().isEmpty());
    EXPECT_TRUE(summary.LabelSlevyStul()->text().isEmpty());
}

// The frame's height is the number of shown lines times LineHeight plus 32. The line height is at
// least 17 and never less than the font's line spacing.
TEST(FrameDeskNoteSummary, GrowsWithTheNoteUpToFiveLinesThenScrolls) {
    struct Case {
        const char* name;
        QString note;
        int lines;
        bool scrolls;
    };
    const Case cases[] = {
        {"one line", u"Alergie na ořechy"_s, 1, false},
        {"five lines", u"1\n2\n3\n4\n5"_s, 5, false},
        {"six lines", u"1\r\n2\r\n3\r\n4\r\n5\r\n6"_s, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFrameDeskNoteSummary note;
        note.RefreshFrame(c.note);
        const int line = note.LineHeight();
        EXPECT_GE(line, 17);
        EXPECT_GE(line, note.MemoText()->fontMetrics().lineSpacing());
        EXPECT_FALSE(note.isHidden());
        EXPECT_EQ(note.height(), c.lines * line + 32);
        EXPECT_EQ(note.MemoText()->height(), c.lines * line);
        EXPECT_EQ(note.MemoText()->verticalScrollBarPolicy(),
                  c.scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    // An empty note hides the whole frame.
    TFrameDeskNoteSummary empty;
    empty.RefreshFrame(QString());
    EXPECT_TRUE(empty.isHidden());
}

// The note is limited to 80 characters, and the label shows how many are left. After 79 "a"s one
// is left; typing "bc" keeps only "b", and the count reaches 0.
TEST(FormOrderNote, CountsTheCharactersLeftAndRefusesTheEightyFirst) {
    TFormOrderNote dialog;
    dialog.show();
    dialog.MemoText()->setFocus();
    QTest::keyClicks(dialog.MemoText(), QString(79, u'a'));
    EXPECT_EQ(dialog.Label1()->text(), u"Poznámka k položce - (1 znaků)"_s);
    QTest::keyClicks(dialog.MemoText(), u"bc"_s);
    EXPECT_EQ(dialog.GetNote(), QString(79, u'a') + u'b');
    EXPECT_EQ(dialog.Label1()->text(), u"Poznámka k položce - (0 znaků)"_s);

    dialog.ClearForm();
    QTest::keyClicks(dialog.MemoText(), u"bez"_s);
    // Return inserts no line break: "bez" followed by " cibule" reads "bez cibule".
    QTest::keyClick(dialog.MemoText(), Qt::Key_Return);
    QTest::keyClicks(dialog.MemoText(), u" cibule"_s);
    EXPECT_EQ(dialog.GetNote(), u"bez cibule"_s);

    // Pasting 100 characters after the 10 of "bez cibule" keeps only 70, which fills the note to
    // exactly 80.
    QApplication::clipboard()->setText(QString(100, u'x'));
    dialog.MemoText()->paste();
    EXPECT_EQ(dialog.GetNote(), u"bez cibule"_s + QString(70, u'x'));
}

// A stored note is not cut to the limit: 90 characters are kept whole, and the remaining count
// goes negative (80 - 90 = -10).
TEST(FormOrderNote, AStoredLongerNoteIsShownWhole) {
    TFormOrderNote dialog;
    const QString note(90, u'n');
    dialog.SetNote(note);
    EXPECT_EQ(dialog.GetNote(), note);
    EXPECT_EQ(dialog.Label1()->text(), u"Poznámka k položce - (-10 znaků)"_s);
}

TEST(FormOrderNote, OnlyTheCloseKeyEndsItWithOk) {
    TFormOrderNote dialog;
    dialog.show();
    // Escape does not close the dialog. Only the close button does, and it ends the dialog as
    // accepted.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.ButtonClose(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(FormOrderNote, SmallerWhileALineIsChecked) {
    TFormOrderNote dialog;
    bool checked = true;
    // The lambda reads the flag by reference, so changing it takes effect at the next resize.
    // While it returns true, a request for 400 pixels of height gives 200, with a 16-point font
    // and the close button 8 pixels from the right edge.
    dialog.SetLineCheckedSource([&] { return checked; });
    dialog.show();
    dialog.resize(600, 400);
    EXPECT_EQ(dialog.height(), 200);
    EXPECT_EQ(dialog.MemoText()->font().pointSize(), 16);
    EXPECT_EQ(dialog.ButtonClose()->geometry().right() + 1, dialog.width() - 8);
    checked = false;
    dialog.resize(600, 400);
    EXPECT_EQ(dialog.height(), 400);
}

TEST(FrameStatusBar, TheConnectionLinkOnlyWhenAskedFor) {
    TFrameStatusBar bar;
    bar.resize(800, 25);
    bar.show();
    // The spy counts emissions of SetConnectionClicked, so exactly one click on the link must give
    // exactly one signal.
    QSignalSpy link(&bar, &TFrameStatusBar::SetConnectionClicked);

    bar.SetStatus(u"Vyhledávám server ..."_s, false);
    EXPECT_EQ(bar.LabelStatus()->text(), u"Vyhledávám server ..."_s);
    EXPECT_TRUE(bar.LabelSetConnection()->isHidden());

    bar.SetStatus(u"Server nebyl nalezen!"_s, true);
    EXPECT_FALSE(bar.LabelSetConnection()->isHidden());
    // When the link is shown, it sits 3 pixels to the right of the status text's end.
    EXPECT_EQ(bar.LabelSetConnection()->x(),
              bar.LabelStatus()->x() + bar.LabelStatus()->width() + 3);
    QTest::mouseClick(bar.LabelSetConnection(), Qt::LeftButton);
    EXPECT_EQ(link.count(), 1);

    // ClearFrame empties the status text and hides the link again.
    bar.ClearFrame();
    EXPECT_TRUE(bar.LabelStatus()->text().isEmpty());
    EXPECT_TRUE(bar.LabelSetConnection()->isHidden());
}
