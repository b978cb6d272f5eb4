/*
 * Builds a frameless note dialog: a draggable header shows the title and the characters left, next
 * to a close key that accepts the dialog, above nested coloured panels holding the text editor.
 * Typing and pasting are kept to MaxLength characters by trimming each insertion right after it
 * happens; fLimiting stops the trim from reacting to its own removal and to notes loaded through
 * SetNote. Enter is swallowed, so the note stays on one line, and reject does nothing, so only the
 * close key ends the dialog. When a line of the bill is checked, every resize forces the dialog to
 * a low fixed height.
 */
#include "screens/summary/FormOrderNote.h"

#include "screens/Fonts.h"
#include "screens/HeaderDrag.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor kLight{0xDD, 0xDD, 0xDD};
constexpr int kHeaderHeight = 105;
constexpr int kStrip = 8;
constexpr int kCheckedLineHeight = 200;

// Sets both the background role and the text-field role, so an editor placed on the panel can take
// the panel's colour from its palette.
QWidget* Panel(QWidget* aParent, const QColor& aColor, int aPadding) {
    auto* panel = new QWidget(aParent);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, aColor);
    palette.setColor(QPalette::Base, aColor);
    panel->setPalette(palette);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(aPadding, aPadding, aPadding, aPadding);
    layout->setSpacing(0);
    return panel;
}

} // namespace

TFormOrderNote::TFormOrderNote(QWidget* aParent) : QDialog(aParent) {
    setWindowTitle(QStringLiteral("Poznámka k účtu"));
    setWindowFlag(Qt::FramelessWindowHint);
    fPanel1 = Panel(this, Palette::kHeader, 0);
    new THeaderDrag(*fPanel1); // dragging the header moves the window
    fLabel1 = new QLabel(QStringLiteral("Poznámka k položce (80 znaků)"), fPanel1);
    fLabel1->setFont(DosisFont(33));
    QPalette white = fLabel1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    fLabel1->setPalette(white);
    fButtonClose = new TRestActionButton(fPanel1);
    fButtonClose->setText(QStringLiteral("Zavřít poznámku"));
    fButtonClose->resize(89, 90);
    fButtonClose->SetBackColor(Palette::kClose);
    fButtonClose->SetFontColor(Qt::white);
    fButtonClose->setFont(DosisFont(16));
    connect(fButtonClose, &QAbstractButton::clicked, this, &QDialog::accept);

    // Orange strips on the sides and at the bottom around a dark panel, which holds
    // the light panel of the text.
    QWidget* body = Panel(this, Palette::kHeader, kStrip);
    // Removes the top strip, so the body joins the header directly.
    body->layout()->setContentsMargins(kStrip, 0, kStrip, kStrip);
    QWidget* dark = Panel(body, Palette::kWindow, kStrip);
    body->layout()->addWidget(dark);
    QWidget* light = Panel(dark, kLight, 16);
    dark->layout()->addWidget(light);
    fMemoText = new QPlainTextEdit(light);
    fMemoText->setFrameShape(QFrame::NoFrame);
    fMemoText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Room for one line in the low form the dialog takes while a line is checked.
    fMemoText->setMinimumHeight(1);
    fMemoText->setFont(DosisFont(16));
    fMemoText->setPalette(light->palette());
    fMemoText->installEventFilter(this);
    light->layout()->addWidget(fMemoText);
    connect(fMemoText->document(), &QTextDocument::contentsChange, this,
            [this](int aPosition, int, int aAdded) { LimitLength(aPosition, aAdded); });
    // Refreshes the header's count after every change, including programmatic ones.
    connect(fMemoText, &QPlainTextEdit::textChanged, this, &TFormOrderNote::ShowCharactersLeft);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fPanel1->setFixedHeight(kHeaderHeight);
    layout->addWidget(fPanel1);
    layout->addWidget(body);
    resize(998, 670);
}

void TFormOrderNote::ClearForm() {
    fMemoText->clear();
}

void TFormOrderNote::SetNote(const QString& aNote) {
    // The limit is for typing: a longer stored note is shown whole.
    fLimiting = true;
    // A stored note longer than MaxLength makes the header show a negative count.
    fMemoText->setPlainText(aNote);
    fLimiting = false;
}

QString TFormOrderNote::GetNote() const {
    return fMemoText->toPlainText();
}

bool TFormOrderNote::eventFilter(QObject* aWatched, QEvent* aEvent) {
    if (aWatched == fMemoText && aEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(aEvent)->key();
        // Enter makes no new line.
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

void TFormOrderNote::changeEvent(QEvent* aEvent) {
    QDialog::changeEvent(aEvent);
    // Gives the editor the keyboard focus each time the dialog becomes active.
    if (aEvent->type() == QEvent::ActivationChange && isActiveWindow())
        fMemoText->setFocus();
}

void TFormOrderNote::resizeEvent(QResizeEvent* aEvent) {
    QDialog::resizeEvent(aEvent);
    // Centres the close key vertically in the header: (105 − 90) / 2 = 7.
    fButtonClose->move(width() - fButtonClose->width() - kStrip,
                       (kHeaderHeight - fButtonClose->height()) / 2);
    fLabel1->setGeometry(2 * kStrip, 0, fButtonClose->x() - 3 * kStrip, kHeaderHeight);
    // The resize below triggers this handler again, but the height then already matches, so it
    // does not repeat.
    if (fLineChecked && fLineChecked()) {
        QFont font = fMemoText->font();
        font.setPointSize(16);
        fMemoText->setFont(font);
        if (height() != kCheckedLineHeight)
            resize(width(), kCheckedLineHeight);
    }
}

// Typed or pasted text beyond the limit is dropped from what was just added.
void TFormOrderNote::LimitLength(int aPosition, int aAdded) {
    // Counts the whole text. With 78 characters and 5 pasted at position 10, the excess is 3 and
    // characters 12 to 15 are cut, which are the last 3 of the paste.
    const int excess = static_cast<int>(fMemoText->toPlainText().length()) - MaxLength;
    if (fLimiting || aAdded <= 0 || excess <= 0)
        return;
    fLimiting = true;
    QTextCursor cursor(fMemoText->document());
    const int end = aPosition + aAdded;
    // When the excess is larger than the insertion, the start is clamped to the insertion, so only
    // the just-added text is removed.
    cursor.setPosition(std::max(aPosition, end - excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    fLimiting = false;
}

void TFormOrderNote::SetTitle(const QString& aTitle) {
    fTitle = aTitle;
    ShowCharactersLeft();
}

void TFormOrderNote::ShowCharactersLeft() {
    // Can go below zero for a longer stored note.
    const int left = MaxLength - static_cast<int>(fMemoText->toPlainText().length());
    fLabel1->setText(QStringLiteral("%1 - (%2 znaků)").arg(fTitle).arg(left));
}
