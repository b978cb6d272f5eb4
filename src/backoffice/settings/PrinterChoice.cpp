/*
 * Shows a frameless dialog that lists printer names as checkable keys in a touch-scrollable
 * column, with set-up, cancel and confirm keys below. SetPrinters rebuilds the keys from a name
 * list and routes every click to Select. Select keeps fSelected, the check marks and the enabled
 * state of the confirm and set-up keys in step. ButtonSetupClick opens the system print dialog
 * only for a name that is neither a folder nor an ESC/POS printer. A printer picked there becomes
 * the choice only when its name is already in the list, and the caller reads SelectedIndex or
 * SelectedName after accept.
 */
#include "backoffice/settings/PrinterChoice.h"

#include "prints/escpos/EscPosAddress.h"
#include "prints/report/ReportPrinter.h"
#include "screens/Fonts.h"
#include "screens/MessageBox.h"
#include "screens/Palette.h"
#include "screens/TouchScrolling.h"
#include "screens/buttons/ActionKey.h"
#include "screens/buttons/RestActionButton.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kKeyHeight = 60;

// Every key of this dialog gets the same font and at least kKeyHeight pixels of height, which
// keeps it large enough for a finger; the width is left to the layout.
TRestActionButton* Key(QWidget* aParent, const QString& aName, const QString& aCaption,
                       const QColor& aColor) {
    TRestActionButton* key = NewActionKey(aParent, aName, aCaption, aColor, DosisFont(18));
    key->setMinimumHeight(kKeyHeight);
    return key;
}

} // namespace

// A folder printer is recognised only by its name starting with kFilePrinterPrefix; SetPrinters
// shows the rest of the name as the caption.
bool IsFolderPrinter(const QString& aName) {
    return aName.startsWith(kFilePrinterPrefix);
}

TFormPrinterChoice::TFormPrinterChoice(QWidget* aParent)
    : QDialog(aParent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("FormPrinterChoice"));
    setWindowTitle(QStringLiteral("Výběr tiskárny"));
    setStyleSheet(Palette::Css(QStringLiteral("QDialog{background:{window}}")));
    resize(520, 560);
    auto* layout = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    EnableTouchScrolling(*scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // fList is created without a parent and handed to the scroll area by setWidget; its top
    // alignment keeps a short list at the top instead of spread over the height.
    fList = new QWidget;
    new QVBoxLayout(fList);
    fList->layout()->setAlignment(Qt::AlignTop);
    scroll->setWidget(fList);
    layout->addWidget(scroll, 1);
    ButtonSetup = Key(this, QStringLiteral("ButtonSetup"), QStringLiteral("Nastavení tiskárny"),
                      Palette::kKey);
    auto* keys = new QHBoxLayout;
    ButtonOK = Key(this, QStringLiteral("ButtonOK"), QStringLiteral("Vybrat"), Palette::kConfirm);
    ButtonCancel =
        Key(this, QStringLiteral("ButtonCancel"), QStringLiteral("Zrušit"), Palette::kClose);
    // The keys are added in layout order, set-up, cancel, confirm, which differs from the order
    // they were created in.
    keys->addWidget(ButtonSetup);
    keys->addWidget(ButtonCancel);
    keys->addWidget(ButtonOK);
    layout->addLayout(keys);
    connect(ButtonSetup, &QAbstractButton::clicked, this, &TFormPrinterChoice::ButtonSetupClick);
    connect(ButtonOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TFormPrinterChoice::SetPrinters(const QStringList& aPrinters, int aSelected) {
    // Deleting the old keys also takes them out of fList's layout; fPrinters is replaced with them
    // so the indexes captured by the new keys match it.
    for (TRestActionButton* button : fButtons)
        delete button;
    fButtons.clear();
    fPrinters = aPrinters;
    for (int i = 0; i < aPrinters.size(); ++i) {
        const QString& name = aPrinters[i];
        QString caption = name;
        if (IsFolderPrinter(name))
            caption = QStringLiteral("Do složky: ") + name.mid(kFilePrinterPrefix.size());
        else if (IsEscPosPrinter(name))
            caption = QStringLiteral("Pokladní tiskárna: ") + name.mid(kEscPosPrefix.size());
        auto* button = Key(fList, QStringLiteral("ButtonPrinter%1").arg(i), caption, Palette::kKey);
        button->SetDesignCheckbox(true);
        button->SetBackColorChecked(Palette::kConfirm);
        // Each key captures its own position i, so fPrinters and fButtons must stay in the same
        // order for a click to pick the right name.
        connect(button, &QAbstractButton::clicked, this, [this, i] { Select(i); });
        fList->layout()->addWidget(button);
        fButtons.push_back(button);
    }
    // An out-of-range selection, such as 3 for a list of two names or -1, leaves no choice, with
    // confirm and set-up disabled.
    Select(aSelected >= 0 && aSelected < aPrinters.size() ? aSelected : -1);
}

void TFormPrinterChoice::Select(int aIndex) {
    fSelected = aIndex;
    for (int i = 0; i < int(fButtons.size()); ++i)
        fButtons[i]->SetChecked(i == aIndex);
    // The confirm key can only be pressed while a printer is chosen.
    ButtonOK->setEnabled(aIndex >= 0);
    // Only a system printer has the system's set-up dialog.
    ButtonSetup->setEnabled(aIndex >= 0 && !IsFolderPrinter(fPrinters[aIndex]) &&
                            !IsEscPosPrinter(fPrinters[aIndex]));
}

void TFormPrinterChoice::ButtonSetupClick() {
    // The same rule as Select's is checked again because the method is public and can be called
    // while the set-up key is disabled.
    if (fSelected < 0 || IsFolderPrinter(fPrinters[fSelected]) ||
        IsEscPosPrinter(fPrinters[fSelected]))
        return;
    // The dialog edits a QPrinter built for the chosen system printer, with printing to a file
    // turned off.
    QPrinter printer(QPrinterInfo::printerInfo(fPrinters[fSelected]));
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (MessageBox::ShowModal(dialog) != QDialog::Accepted)
        return;
    // The user may switch printer inside the system dialog; a name that is not in fPrinters leaves
    // the previous choice in place.
    const qsizetype chosen = fPrinters.indexOf(printer.printerName());
    if (chosen >= 0)
        Select(int(chosen));
}
