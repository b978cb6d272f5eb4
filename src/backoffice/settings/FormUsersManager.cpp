/*
 * Builds the manager dialog: a title bar that drags the window, three tab keys and a stack holding
 * the print page, the unclosed-orders frame and the page of other settings. The Toggle and Slider
 * helpers write each change to the local settings as it happens. They also record the control's
 * key and default so that FormActivate can reload every control before the dialog is used.
 * RefreshForm derives the enabled printer keys and the slider descriptions from the current checks
 * and the stored settings. Setting changes that affect the main window reach it only through the
 * optional hooks.
 */
#include "backoffice/settings/FormUsersManager.h"

#include "backoffice/settings/PrinterChoice.h"
#include "backoffice/settings/SettingPanel.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "core/ViewSettings.h"
#include "dialogs/orders/FrameOrdersList.h"
#include "prints/escpos/EscPosAddress.h"
#include "prints/report/PrinterList.h"
#include "screens/Fonts.h"
#include "screens/MessageBox.h"
#include "screens/Palette.h"
#include "screens/TouchScrolling.h"
#include "screens/buttons/RestActionButton.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>

namespace {

// The title panel's height is also the drag zone in mouseMoveEvent and sets the close key's height
// (80 - 16 = 64).
constexpr int kTitleHeight = 80;

QFont Face(int aPixelSize) {
    QFont font(ViewSettings().FontName);
    font.setPixelSize(aPixelSize);
    return font;
}

QString WidthText(int aValue) {
    return QStringLiteral("Nastavení šířky účtenky v rozsahu 50 - 150 mm. Šířka účtenek "
                          "nastavena na ") +
           QString::number(aValue) + QStringLiteral(" mm.");
}

QString MarginText(int aValue) {
    return QStringLiteral("Nastavení odsazení tisku účtenky v rozsahu 0 - 30 mm. Odsazení je "
                          "nastaveno na ") +
           QString::number(aValue) + QStringLiteral(" mm.");
}

// The size is a step up or down from the design's: a sign says which.
QString FontSizeText(int aValue) {
    // Only positive values get a "+", because negative numbers carry their own sign: 3 gives
    // "+3.", -2 gives "-2." and 0 gives "0.".
    return QStringLiteral("Nastavení velikosti písma, při tisku tiskové soustavy. Velikost je "
                          "nastavena na ") +
           (aValue > 0 ? QStringLiteral("+") : QString()) + QString::number(aValue) + u'.';
}

// The chooser's list: the system printers, then the folder printers the settings name.
QStringList PrinterChoices() {
    // The system printers come first, so their positions match the index that
    // GetPrinterList().PrinterIndex() gives as ChoosePrinter's default.
    QStringList printers = GetPrinterList().Printers();
    for (const char* key : {"BillsPrinter", "BonsPrinter", "BonsOtherProductsPrinter"}) {
        const QString name = GetLocalSetingText(QString::fromLatin1(key));
        // Only folder printers are appended, and each only once: the same folder set for bills and
        // bons appears a single time.
        if (IsFolderPrinter(name) && !printers.contains(name))
            printers << name;
    }
    return printers;
}

} // namespace

TFormUsersManager::TFormUsersManager(TUsersManagerHooks aHooks, QWidget* aParent)
    : QDialog(aParent, Qt::FramelessWindowHint | Qt::Window), fHooks(std::move(aHooks)) {
    setObjectName(QStringLiteral("FormUsersManager"));
    setWindowTitle(QStringLiteral("Přístup správce"));
    setStyleSheet(Palette::Css(QStringLiteral("TFormUsersManager{background:{window}}")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    PanelTitle = new QFrame(this);
    PanelTitle->setFixedHeight(kTitleHeight);
    PanelTitle->setStyleSheet(Palette::Css(QStringLiteral("background:{manager}")));
    auto* title = new QLabel(QStringLiteral("Správce"), PanelTitle);
    title->setFont(Face(33));
    title->setStyleSheet(QStringLiteral("color:white"));
    title->setGeometry(24, 18, 300, 45);
    // The close key sits in the title panel without a layout, so showEvent and FormActivate place
    // it at the right edge once the width is known.
    ButtonClose = new TRestActionButton(PanelTitle);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setText(QStringLiteral("Zavřít správce"));
    ButtonClose->SetBackColor(Palette::kManagerClose);
    ButtonClose->SetFontColor(Qt::white);
    ButtonClose->setFont(Face(16));
    ButtonClose->resize(120, kTitleHeight - 16);
    connect(ButtonClose, &QAbstractButton::clicked, this, &QDialog::accept);
    layout->addWidget(PanelTitle);

    auto* tabs = new QHBoxLayout;
    tabs->setContentsMargins(8, 0, 8, 0);
    // Captures the tabs layout by reference, which is safe only because the lambda runs inside the
    // constructor.
    const auto tab = [&](const QString& aName, const QString& aCaption) {
        auto* button = new TRestActionButton(this);
        button->setObjectName(aName);
        button->setText(aCaption);
        button->SetBackColor(Palette::kKey);
        button->SetBackColorChecked(Palette::kConfirm);
        button->SetFontColor(Qt::white);
        button->setFont(Face(ViewSettings().FontSize));
        button->setMinimumHeight(54);
        // The clicked tab passes itself, so SelectPanel knows which page to show.
        connect(button, &QAbstractButton::clicked, this, [this, button] { SelectPanel(button); });
        tabs->addWidget(button);
        return button;
    };
    TabPrint = tab(QStringLiteral("TabPrint"), QStringLiteral("Nastavení tisku"));
    TabOrders = tab(QStringLiteral("TabOrders"), QStringLiteral("Neuzavřené objednávky"));
    TabOther = tab(QStringLiteral("TabOther"), QStringLiteral("Další nastavení"));
    layout->addLayout(tabs);

    fPages = new QStackedWidget(this);
    // Assigns the new scroll area to the member pointer passed by reference, so PanelPrint and
    // PanelOther are set before SelectPanel needs them. It returns the canvas's row layout for the
    // page builder to fill.
    const auto page = [&](QScrollArea*& aArea, const QString& aName) {
        aArea = new QScrollArea(fPages);
        EnableTouchScrolling(*aArea);
        aArea->setObjectName(aName);
        // A resizable widget lets the canvas follow the area's width, and the area scrolls only
        // vertically once the rows outgrow it.
        aArea->setWidgetResizable(true);
        aArea->setFrameShape(QFrame::NoFrame);
        auto* canvas = new QWidget;
        canvas->setObjectName(QStringLiteral("Canvas"));
        canvas->setStyleSheet(Palette::Css(QStringLiteral("#Canvas{background:{window}}")));
        auto* rows = new QVBoxLayout(canvas);
        // Top alignment keeps the rows packed at the top instead of spreading them over a tall
        // page.
        rows->setAlignment(Qt::AlignTop);
        aArea->setWidget(canvas);
        fPages->addWidget(aArea);
        return rows;
    };
    BuildPrintPage(page(PanelPrint, QStringLiteral("PanelPrint")));
    FrameOrdersList = new TFrameOrdersList(fPages);
    fPages->addWidget(FrameOrdersList);
    BuildOtherPage(page(PanelOther, QStringLiteral("PanelOther")));
    // A stretch of 1 gives the page stack all height left below the title and the tabs.
    layout->addWidget(fPages, 1);
}

TFormUsersManager::~TFormUsersManager() = default;

// The common look of every setting key. Povolit narrows the fixed 220 px width to 140.
TRestActionButton* TFormUsersManager::Key(const QString& aName, const QString& aCaption) {
    auto* key = new TRestActionButton(this);
    key->setObjectName(aName);
    key->setText(aCaption);
    key->SetBackColor(Palette::kAccount);
    key->SetFontColor(Qt::white);
    key->setFont(Face(ViewSettings().FontSize));
    key->setFixedSize(220, 60);
    return key;
}

// Builds a check key for a Boolean setting and registers it in fToggles, so FormActivate can load
// it later.
TRestActionButton* TFormUsersManager::Toggle(const QString& aName, const QString& aCaption,
                                             const QString& aKey, bool aDefault,
                                             std::function<void(bool)> aAfter,
                                             std::function<bool()> aAllowed) {
    TRestActionButton* button = Key(aName, aCaption);
    button->SetDesignCheckbox(true);
    button->SetBackColorChecked(Palette::kConfirm);
    connect(button, &QAbstractButton::clicked, this,
            [this, button, aKey, aAfter = std::move(aAfter), aAllowed = std::move(aAllowed)] {
                // When aAllowed refuses, the click changes neither the check nor the setting.
                if (aAllowed && !aAllowed())
                    return;
                // The new state is the button's own check inverted, not a value read back from the
                // settings.
                const bool on = !button->Checked();
                button->SetChecked(on);
                RefreshForm();
                // The setting is saved before aAfter runs, so any hook that reads it sees the new
                // value.
                SetLocalSeting(aKey, on);
                if (aAfter)
                    aAfter(on);
            });
    fToggles.push_back({button, aKey, aDefault});
    return button;
}

TRestActionButton* TFormUsersManager::Povolit(const QString& aName, const QString& aKey,
                                              bool aDefault, std::function<void(bool)> aAfter) {
    TRestActionButton* button =
        Toggle(aName, QStringLiteral("Povolit"), aKey, aDefault, std::move(aAfter));
    button->setFixedWidth(140);
    return button;
}

// Builds a horizontal slider for an integer setting and registers it in fSliders. valueChanged
// fires on every step of a drag, so the setting is written at each step.
QSlider* TFormUsersManager::Slider(const QString& aName, const QString& aKey, int aMin, int aMax,
                                   int aDefault, std::function<void()> aAfter) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(aName);
    slider->setRange(aMin, aMax);
    slider->setMinimumHeight(48); // a finger drags it
    slider->setStyleSheet(Palette::Css(
        QStringLiteral("QSlider::groove:horizontal{height:10px;background:{dim}}"
                       "QSlider::handle:horizontal{width:40px;margin:-16px 0;background:{key}}")));
    connect(slider, &QSlider::valueChanged, this,
            [this, aKey, aAfter = std::move(aAfter)](int aValue) {
                // Saving comes first because RefreshForm reads the slider descriptions back from
                // the settings; the reverse order would show the previous value.
                SetLocalSeting(aKey, aValue);
                RefreshForm();
                if (aAfter)
                    aAfter();
            });
    fSliders.push_back({slider, aKey, aDefault});
    return slider;
}

// aBelow puts the panel's controls under the description rather than to its right.
TSettingPanel* TFormUsersManager::Row(QVBoxLayout* aPage, const QString& aHeading,
                                      const QString& aDescription, bool aBelow) {
    auto* panel =
        new TSettingPanel(aHeading, aDescription,
                          aBelow ? TSettingPanel::Place::Bottom : TSettingPanel::Place::Right);
    aPage->addWidget(panel);
    return panel;
}

void TFormUsersManager::BuildPrintPage(QVBoxLayout* aPage) {
    TSettingPanel* bills = Row(aPage, QStringLiteral("Hlavní tiskárna (účtenky):"),
                               QStringLiteral("Otevře nastavení hlavní tiskárny, na kterou se "
                                              "tisknou účtenky, náhledy stolů, inventury a "
                                              "uzávěrky"));
    ButtonBillsPrinter =
        Key(QStringLiteral("ButtonBillsPrinter"), QStringLiteral("Nastavení tiskárny účtů"));
    // Each printer key passes its own pair of index and name keys, so the three printers are
    // stored independently.
    connect(ButtonBillsPrinter, &QAbstractButton::clicked, this, [this] {
        ChoosePrinter(QStringLiteral("BillsPrinterIndex"), QStringLiteral("BillsPrinter"));
    });
    bills->AddControl(ButtonBillsPrinter);

    TSettingPanel* bons =
        Row(aPage, QStringLiteral("Tiskárna kuchyňských bonů:"),
            QStringLiteral("Otevře nastavení tiskárny bonů do kuchyňe. Zpravidla ji nastavujte "
                           "stejně, jako hlavní tiskárnu.\nPokud ale chcete tisknout na jinou "
                           "tiskárnu (například máte síťovou tiskárnu v kuchyni) - nastavte ji."),
            /*aBelow=*/true);
    ButtonBonsPrinter =
        Key(QStringLiteral("ButtonBonsPrinter"), QStringLiteral("Nastavení tiskárny bonů"));
    connect(ButtonBonsPrinter, &QAbstractButton::clicked, this, [this] {
        ChoosePrinter(QStringLiteral("BonsPrinterIndex"), QStringLiteral("BonsPrinter"));
    });
    CheckGroupProducts = Toggle(QStringLiteral("CheckGroupProducts"),
                                QStringLiteral("Seskupovat stejné položky při tisku bonů"),
                                QStringLiteral("GroupProductsInPrintBons"), true);
    bons->AddControl(ButtonBonsPrinter);
    bons->AddControl(CheckGroupProducts);

    TSettingPanel* other = Row(
        aPage, QStringLiteral("Tiskárna ostatních bonů:"),
        QStringLiteral("Otevře nastavení tiskárny ostatních bonů (tzn. tisk ostatního, co se "
                       "netiskne na kuchyňské bony). Používá se například v provozech, kde jeden "
                       "číšník markuje a druhý nalévá. Nebo např. v mobilních čísnících, kde "
                       "jeden barman posílá objednávky přímo od stolů."),
        /*aBelow=*/true);
    ButtonOtherPrinter =
        Key(QStringLiteral("ButtonOtherPrinter"), QStringLiteral("Nastavení tiskárny ostat. bonů"));
    connect(ButtonOtherPrinter, &QAbstractButton::clicked, this, [this] {
        ChoosePrinter(QStringLiteral("BonsOtherProductsPrinterIndex"),
                      QStringLiteral("BonsOtherProductsPrinter"));
    });
    CheckOtherProducts = Toggle(QStringLiteral("CheckOtherProducts"),
                                QStringLiteral("Tisknout ostatní produkty na vlastní bony"),
                                QStringLiteral("OtherProductsPrintBons"), false);
    other->AddControl(ButtonOtherPrinter);
    other->AddControl(CheckOtherProducts);

    TSettingPanel* queue =
        Row(aPage, QStringLiteral("Tisková fronta:"),
            QStringLiteral("Dokumenty, které čekají na svou tiskárnu: vytisknout "
                           "znovu, poslat na jinou tiskárnu nebo zahodit."),
            /*aBelow=*/true);
    ButtonPrintQueue = Key(QStringLiteral("ButtonPrintQueue"), QStringLiteral("Tisková fronta"));
    // Without a ShowPrintQueue hook the key does nothing.
    connect(ButtonPrintQueue, &QAbstractButton::clicked, this, [this] {
        if (fHooks.ShowPrintQueue)
            fHooks.ShowPrintQueue();
    });
    queue->AddControl(ButtonPrintQueue);

    TSettingPanel* escPos =
        Row(aPage, QStringLiteral("Pokladní tiskárny bez ovladače (ESC/POS):"),
            QStringLiteral("Adresy oddělené středníkem: escpos:tcp://ADRESA:PORT nebo "
                           "escpos:/dev/usb/lp0, případně se šířkou v bodech (=384 pro papír "
                           "58 mm, jinak 576). Nabídnou se při výběru tiskáren."),
            /*aBelow=*/true);
    EditEscPosPrinters = new QLineEdit(this);
    EditEscPosPrinters->setObjectName(QStringLiteral("EditEscPosPrinters"));
    EditEscPosPrinters->setMinimumHeight(54);
    EditEscPosPrinters->setFont(DosisFont(16));
    EditEscPosPrinters->setStyleSheet(
        Palette::Css(QStringLiteral("QLineEdit{background:white;color:{window};padding:0 8px}")));
    // editingFinished fires on Enter or when focus leaves the field, not on each keystroke, so
    // half-typed addresses are never validated.
    connect(EditEscPosPrinters, &QLineEdit::editingFinished, this,
            &TFormUsersManager::SaveEscPosPrinters);
    escPos->AddControl(EditEscPosPrinters);

    TSettingPanel* drawer =
        Row(aPage, QStringLiteral("Pokladní zásuvka:"),
            QStringLiteral("Po platbě hotově otevře zásuvku připojenou k pokladní tiskárně "
                           "(tiskárna účtů musí být pokladní tiskárna ESC/POS)."),
            /*aBelow=*/true);
    CheckCashDrawer = Toggle(QStringLiteral("CheckCashDrawer"),
                             QStringLiteral("Otevírat zásuvku po platbě hotově"),
                             QStringLiteral("EscPosCashDrawer"), false);
    drawer->AddControl(CheckCashDrawer);

    // The description starts from the default. RefreshForm replaces it with the stored value once
    // FormActivate runs.
    PanelTicketWidth =
        Row(aPage, QStringLiteral("Velikost účtenky:"), WidthText(80), /*aBelow=*/true);
    TrackBarTicketWidth = Slider(QStringLiteral("TrackBarTicketWidth"),
                                 QStringLiteral("PrintTicketWidth"), 50, 150, 80);
    PanelTicketWidth->AddControl(TrackBarTicketWidth);
    PanelTicketMargin =
        Row(aPage, QStringLiteral("Odsazení tisku účtenky:"), MarginText(3), /*aBelow=*/true);
    TrackBarTicketMargin = Slider(QStringLiteral("TrackBarTicketMargin"),
                                  QStringLiteral("PrintTicketMargin"), 0, 30, 3);
    PanelTicketMargin->AddControl(TrackBarTicketMargin);
    PanelFontSize =
        Row(aPage, QStringLiteral("Velikost písma tisku:"), FontSizeText(0), /*aBelow=*/true);
    // The font step ranges from -5 to +5 around the design size, matching the signs FormatSizeText
    // writes.
    TrackBarFontSize =
        Slider(QStringLiteral("TrackBarFontSize"), QStringLiteral("PrintFontSize"), -5, 5, 0);
    PanelFontSize->AddControl(TrackBarFontSize);
}

// A printer the queues could not reach is never stored: the text goes back to what is.
void TFormUsersManager::SaveEscPosPrinters() {
    const QString key = QStringLiteral("EscPosPrinters");
    const QString typed = EditEscPosPrinters->text().trimmed();
    // Unchanged text returns early, so it brings no error message and no log line.
    if (typed == GetLocalSetingText(key))
        return;
    const QString error = EscPosPrintersError(typed);
    // A non-empty error rejects the whole text. The field goes back to the stored value and the
    // stored value stays.
    if (!error.isEmpty()) {
        EditEscPosPrinters->setText(GetLocalSetingText(key));
        Chyba(error);
        return;
    }
    SetLocalSeting(key, typed);
    Log(QStringLiteral("Pokladní tiskárny ESC/POS: ") + typed);
}

void TFormUsersManager::BuildOtherPage(QVBoxLayout* aPage) {
    // Takes a bool and ignores it, so the same lambda fits both Toggle's aAfter and the sliders'
    // plain callbacks.
    const auto relayout = [this](bool) {
        if (fHooks.Relayout)
            fHooks.Relayout();
    };
    Row(aPage, QStringLiteral("Povolit přesun položek otevřené objednávky"),
        QStringLiteral("Přidá na klávesnici možnost přesunout nově přidané položky z pracovního "
                       "stolu na nový nebo existující stůl"))
        ->AddControl(ButtonMoveOpenedOrder =
                         Povolit(QStringLiteral("ButtonMoveOpenedOrder"),
                                 QStringLiteral("EnableMoveOpenedOrder"), false));

    TSettingPanel* production =
        Row(aPage, QStringLiteral("Používat režim řízení výroby"),
            QStringLiteral("Nebude tisknout kuchyňské bony, ale objednávky bude odesílat do "
                           "systému řízení výroby."));
    // The check is created before ButtonKitchenProduction, but its guard reads that button only at
    // click time, when it exists. While production mode is off, clicks on this check are ignored.
    CheckForceBonPrint =
        Toggle(QStringLiteral("CheckForceBonPrint"), QStringLiteral("Také tisknout kuchyňské bony"),
               QStringLiteral("ForceBonPrint"), false, {},
               [this] { return ButtonKitchenProduction->Checked(); });
    ButtonKitchenProduction =
        Povolit(QStringLiteral("ButtonKitchenProduction"), QStringLiteral("KitchenProduction"),
                false, [this, relayout](bool aOn) {
                    // Turning production off also clears "also print kitchen tickets" on screen
                    // and in the settings. The refresh then updates the kitchen printer key to
                    // match.
                    if (!aOn && CheckForceBonPrint->Checked()) {
                        // What the screen shows is what the terminal does.
                        CheckForceBonPrint->SetChecked(false);
                        SetLocalSeting(QStringLiteral("ForceBonPrint"), false);
                        RefreshForm();
                    }
                    relayout(aOn);
                });
    production->AddControl(CheckForceBonPrint);
    production->AddControl(ButtonKitchenProduction);

    Row(aPage, QStringLiteral("Aktivovat číslování kuchyňských bonů"),
        QStringLiteral("Přidá na kuchyňské bony číslo pro lepší orientaci v objednávkách. Číslo "
                       "se resetuje vždy s uzávěrkou a při aktivaci/deaktivaci na 000."))
        ->AddControl(ButtonBonCounter =
                         Povolit(QStringLiteral("ButtonBonCounter"), QStringLiteral("BonCounter"),
                                 false, [relayout](bool aOn) {
                                     // Turning the counter on resets the stored bon number to 0;
                                     // turning it off leaves the number as it is.
                                     if (aOn)
                                         SetLocalSeting(QStringLiteral("BonNumber"), 0);
                                     relayout(aOn);
                                 }));
    Row(aPage, QStringLiteral("Povolit rychlou platbu:"),
        QStringLiteral("Povolí tlačítko \"Rychlá platba\", která ihned zpracuje účtenku jako "
                       "Hotově a Na místě."))
        ->AddControl(ButtonSpeedPayment = Povolit(QStringLiteral("ButtonSpeedPayment"),
                                                  QStringLiteral("EnableSpeedPayment"), false));
    Row(aPage, QStringLiteral("Odhlášení po uzávěrce:"),
        QStringLiteral("Automaticky odhlásit po úspěšnám potvrzení uzávěrky."))
        ->AddControl(ButtonLogoutAfterDeadline =
                         Povolit(QStringLiteral("ButtonLogoutAfterDeadline"),
                                 QStringLiteral("LogoutAfterDeadline"), false));
    Row(aPage, QStringLiteral("Klávesnice na obrazovce"),
        QStringLiteral("Při psaní do textového pole ukáže klávesnici na obrazovce; vypněte u "
                       "pokladny s vlastní klávesnicí."))
        ->AddControl(ButtonTouchKeyboard = Povolit(QStringLiteral("ButtonTouchKeyboard"),
                                                   QStringLiteral("TouchKeyboard"), true));
    Row(aPage, QStringLiteral("Uzávěrku potvrzuje jen vedoucí"),
        QStringLiteral("Server odmítne potvrzení uzávěrky uživatelem, který není vedoucí."))
        ->AddControl(ButtonDeadlineManagersOnly =
                         Povolit(QStringLiteral("ButtonDeadlineManagersOnly"),
                                 QStringLiteral("DeadlineManagersOnly"), false));
    Row(aPage, QStringLiteral("Aktivovat režim prodejního okna:"),
        QStringLiteral("Bony se budou tisknout až po zaplacení účtu. Číslo bonu bude shodné s "
                       "číslem účtenky. Poznámky k účtu budou vytisknuté také na bonu."))
        ->AddControl(ButtonWindowMode = Povolit(QStringLiteral("ButtonWindowMode"),
                                                QStringLiteral("WindowMode"), false));
    Row(aPage, QStringLiteral("Povolit výčetky:"),
        QStringLiteral("Povolí funkci tisku uzávěrky, při které součastně tiskne výčetku."))
        ->AddControl(ButtonPrintWithSlip = Povolit(QStringLiteral("ButtonPrintWithSlip"),
                                                   QStringLiteral("PrintWithSlip"), false));
    Row(aPage, QStringLiteral("Povolit mapu provozovny:"),
        QStringLiteral("Povolí funkci mapy provozovny / stolů a zároveň ukazuje stavy obsazenosti "
                       "v jednotlivých sekcích / místnostech."))
        ->AddControl(ButtonEnableMap = Povolit(QStringLiteral("ButtonEnableMap"),
                                               QStringLiteral("EnableMap"), false, relayout));
    // The font zoom relays out the whole main window, while the layout zoom below only refreshes
    // the category and product panels.
    TrackBarDisplayZoom =
        Slider(QStringLiteral("TrackBarDisplayZoom"), QStringLiteral("DisplayZoom"), 0, 100, 50,
               [relayout] { relayout(true); });
    Row(aPage, QStringLiteral("Zoom písma:"),
        QStringLiteral("Nastavení velikosti písma v tlačítkách. Tahem upravte."), true)
        ->AddControl(TrackBarDisplayZoom);
    TrackBarLayoutZoom = Slider(QStringLiteral("TrackBarLayoutZoom"),
                                QStringLiteral("DisplayLayoutZoom"), 0, 100, 50, [this] {
                                    if (fHooks.RefreshPanels)
                                        fHooks.RefreshPanels();
                                });
    Row(aPage, QStringLiteral("Zoom vzhledu:"),
        QStringLiteral("Nastavení velikosti tlačítek kategorií a produktů (kolik se jich vejde na "
                       "jeden řádek). Tahem upravte."),
        true)
        ->AddControl(TrackBarLayoutZoom);
}

// The fallbacks 80, 3 and 0 repeat the sliders' defaults; if they differ, a description would
// disagree with its slider before the first change.
void TFormUsersManager::RefreshForm() {
    ButtonOtherPrinter->setEnabled(CheckOtherProducts->Checked());
    // The kitchen printer matters while kitchen tickets print.
    ButtonBonsPrinter->setEnabled(!ButtonKitchenProduction->Checked() ||
                                  CheckForceBonPrint->Checked());
    PanelTicketWidth->SetDescription(
        WidthText(GetLocalSeting(QStringLiteral("PrintTicketWidth"), 80)));
    PanelTicketMargin->SetDescription(
        MarginText(GetLocalSeting(QStringLiteral("PrintTicketMargin"), 3)));
    PanelFontSize->SetDescription(FontSizeText(GetLocalSeting(QStringLiteral("PrintFontSize"), 0)));
}

// Loads every control without firing its handler. SetChecked does not emit clicked, and the
// sliders' signals are blocked, so loading writes no setting and calls no hook. RefreshForm then
// runs on the loaded state, and the print tab opens.
void TFormUsersManager::FormActivate() {
    ButtonClose->move(width() - ButtonClose->width() - 8, 8);
    for (const TToggle& toggle : fToggles)
        toggle.Button->SetChecked(GetLocalSeting(toggle.Key, toggle.Default));
    for (const TSlider& slider : fSliders) {
        // Without the blocker, setValue would write the value back and fire the relayout and
        // panel-refresh hooks once per slider.
        const QSignalBlocker quiet(slider.Slider);
        slider.Slider->setValue(GetLocalSeting(slider.Key, slider.Default));
    }
    EditEscPosPrinters->setText(GetLocalSetingText(QStringLiteral("EscPosPrinters")));
    RefreshForm();
    SelectPanel(TabPrint);
}

// Exactly one known tab ends up checked. Any other pointer, null included, checks none and shows
// the print page.
void TFormUsersManager::SelectPanel(TRestActionButton* aTab) {
    TabPrint->SetChecked(aTab == TabPrint);
    TabOrders->SetChecked(aTab == TabOrders);
    TabOther->SetChecked(aTab == TabOther);
    if (aTab == TabOrders) {
        fPages->setCurrentWidget(FrameOrdersList);
        // The orders list reloads each time its tab is chosen, so it reflects the orders at that
        // moment.
        FrameOrdersList->RefreshSez();
    } else {
        fPages->setCurrentWidget(aTab == TabOther ? PanelOther : PanelPrint);
    }
}

// The stored index falls back to the system default printer. A stored name found in the current
// list overrides the index, because positions shift when printers come and go. Example: index 2
// stored, but the stored name now sits at 1, so 1 is preselected.
void TFormUsersManager::ChoosePrinter(const QString& aIndexKey, const QString& aNameKey) {
    const QStringList printers = PrinterChoices();
    int selected = GetLocalSeting(aIndexKey, GetPrinterList().PrinterIndex());
    const qsizetype named = printers.indexOf(GetLocalSetingText(aNameKey));
    if (named >= 0)
        selected = int(named);
    // An out-of-range index is only logged; the chooser still opens with that selection.
    if (selected < 0 || selected >= printers.size())
        Log(QStringLiteral("Tiskárna s indexem %1 v systému není").arg(selected));
    TFormPrinterChoice chooser(this);
    chooser.SetPrinters(printers, selected);
    // Cancelling or confirming with nothing selected stores nothing, so the index and name keys
    // are always written together.
    if (MessageBox::ShowModal(chooser) != QDialog::Accepted || chooser.SelectedIndex() < 0)
        return;
    SetLocalSeting(aIndexKey, chooser.SelectedIndex());
    SetLocalSeting(aNameKey, chooser.SelectedName());
}

void TFormUsersManager::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    // The width is final only once the dialog is shown, so the close key goes here to the
    // top-right corner with an 8 px margin.
    ButtonClose->move(width() - ButtonClose->width() - 8, 8);
}

void TFormUsersManager::mousePressEvent(QMouseEvent* aEvent) {
    // The press point is relative to the window; mouseMoveEvent tests it against the title height
    // and uses it as the drag anchor.
    fDragStart = aEvent->position().toPoint();
    QDialog::mousePressEvent(aEvent);
}

void TFormUsersManager::mouseMoveEvent(QMouseEvent* aEvent) {
    // Dragging the title panel moves the window.
    if ((aEvent->buttons() & Qt::LeftButton) && fDragStart.y() < kTitleHeight)
        move(pos() + aEvent->position().toPoint() - fDragStart);
    // Each move shifts the window by the pointer's offset from the anchor, so the pointer returns
    // to the same window-relative point and the next offset starts from zero.
    QDialog::mouseMoveEvent(aEvent);
}
