#pragma once

#include "backoffice/Timeline.h"
#include "core/ViewSettings.h"
#include "orders/bill/Bill.h"
#include "shell/BackOfficeHooks.h"
#include "shell/MainLayout.h"
#include "shell/MainOrderDialogs.h"
#include "shell/MainServices.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QFrame;
class TRestActionButton;
class TRestFoodButton;
class TFrameMap;
class TFrameDeskOpened;
class TFormDeskTransfer;
class TFormOrderChoicePayment;
class TDeskOperations;
class TFormOrderNote;
class TFrameCalculator;
class TFrameCategories;
class TFrameDeskNoteSummary;
class TFrameOrderSummary;
class TFrameProducts;
class TFrameOrder;
class TFrameStatusBar;
class TMainLifecycle;
class TMainUnsent;

// The terminal's main window: header, catalogue panels, keypad, bill and status bar.
// The life cycle and timers live in TMainLifecycle, the layout rules in MainLayout.
class TFormMain : public QWidget {
    Q_OBJECT
public:
    explicit TFormMain(TMainServices aServices, QWidget* aParent = nullptr);
    ~TFormMain() override;

    TMainLifecycle& Lifecycle() { return *fLifecycle; }
    // The journal of the bill's unsent changes and what the waiter is told of it.
    TMainUnsent& Unsent() { return *fUnsent; }
    // The main bill's table operations, the bill itself and the frame that shows it.
    TDeskOperations& Desk() { return *fDesk; }
    TBill& MainBill() { return fBill; }
    TFrameCalculator& Keypad() { return *FrameCalculator; }
    TFrameOrder& Bill() { return *FrameOrder; }
    TFrameProducts& Products() { return *FrameProducts; }
    TFormOrderNote& NoteDialog() { return *FormOrderNote; }
    TTimeline& GetTimeline() { return fTimeline; }
    QObject* GetDymoScale() const { return fDymoScale.get(); }
    void SetDymoScale(std::unique_ptr<QObject> aScale);

    bool DeskOpened() const { return fDeskOpened; }
    void SetDeskOpened(bool aValue) { fDeskOpened = aValue; }
    int SelectedRoom() const;
    bool RefreshPending() const;
    void SetRefreshPending(bool aValue);

    void StartApplication();
    void RefreshAccess();
    void SetStatusBar(const QString& aValue);
    // A request went unanswered: the status bar says so until one is answered again.
    void SetConnectionLost(bool aLost);
    QString StatusText() const;
    // Shows the status again, with the note of unsent changes.
    void RefreshStatusBar();
    // A note of documents waiting for their printers, shown after the status.
    void SetPrintNote(std::function<QString()> aNote) { fPrintNote = std::move(aNote); }
    void RefreshCategories();
    void RefreshProducts();
    void FormResize();
    // Places the summary under the bill, refreshed from it, and the note panel above it.
    void ResizeOrderSummary();
    // The note panel shows the bill's table note; the window is laid out again.
    void RefreshFrameNote();
    bool MapMode() const;
    // The height of one keypad row.
    int GetButtonHeight() const;
    int WorkingHeight() const { return height(); }

    // The back-office windows behind "Uzávěrka", "Inventura" and their keys.
    void SetBackOfficeHooks(TBackOfficeHooks aHooks) { fBackOffice = std::move(aHooks); }
    void ButtonUzaverkaClick();
    void ButtonInventuraClick();
    void PrintSlipTicket();
    void ShowSpravce();

    // Steps of the life cycle that touch the window's own parts.
    void ResetDeskState();
    void ClearStatus();
    void ClearScreens();
    // The keypad works again and the bill starts empty, one line checked at a time.
    void PrepareOrderFrame();
    void PrepareWorkingScreens();
    void ClearProductCategory();
    bool BillChanged() const;
    void CloseOpenDesk();
    // The keypad's map refresh: a fresh table list repaints the map when it changed.
    void RefreshMap();
    void RepaintMap(bool aForce);
    TFrameMap& Map() { return *PanelMap; }
    void ButtonShowBarClick();
    // The title of the open table drops the list of open tables down, or up again.
    void PanelOpenDeskTitleClick();
    // A table picked in that list.
    void SelectDesk(int aDeskID);
    TFrameDeskOpened& DesksList() { return *FrameDesks; }
    // The transfer window; null until the terminal gives it one.
    TFormDeskTransfer* DeskTransfer() const { return fDeskTransfer; }
    void SetDeskTransfer(TFormDeskTransfer* aWindow) { fDeskTransfer = aWindow; }
    // The discount, cancellation and closed-orders dialogs the terminal made.
    const TOrderDialogs& OrderDialogs() const { return fOrderDialogs; }
    void SetOrderDialogs(TOrderDialogs aDialogs) { fOrderDialogs = aDialogs; }
    // Every back-office window goes: a user signs out or a chip signs another one in.
    void CloseBackOffice();
    // The payment dialog; null until the terminal gives it one.
    TFormOrderChoicePayment* PaymentDialog() const { return fPaymentDialog; }
    void SetPaymentDialog(TFormOrderChoicePayment* aDialog) { fPaymentDialog = aDialog; }
    void ShowActivity(const QString& aLastActivity, const QString& aInactivity);

protected:
    void changeEvent(QEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;

private:
    void CreateHeader();
    void CreateSections();
    void CreateMap(std::function<QStringList()> aUserNames);
    void OpenMapTable(const QString& aName);
    void ShowDesk(int aID);
    void ApplyView(const TViewSettings& aView);
    void ApplyLayout(const TMainLayout& aLayout);
    bool NoteShown() const;

    TTimeline fTimeline;
    TBackOfficeHooks fBackOffice;
    // The view the window's fonts and grids were last given.
    std::optional<TViewSettings> fAppliedView;
    std::unique_ptr<QObject> fDymoScale;
    bool fDeskOpened = false;
    QString fStatusText;
    bool fConnectionLost = false;

    QLabel* Image3;
    QLabel* LabelLogedUser;
    TRestActionButton* ButtonLogout;
    QLabel* ImageCategory;
    QLabel* LabelCategory;
    TRestActionButton* ButtonInventura;
    TRestActionButton* ButtonUzaverka;
    TRestFoodButton* ButtonShowBar;
    QFrame* PanelOpenDeskTitle;
    QLabel* LabelOpenedDeskTitle;
    QLabel* Image2;
    QLabel* LabelLastActivity;
    QLabel* LabelHowLongInactivity;
    TFrameCategories* FrameCategories;
    TFrameProducts* FrameProducts;
    TFrameCalculator* FrameCalculator;
    TFrameOrder* FrameOrder;
    TFrameOrderSummary* FrameOrderSummary;
    TFrameDeskNoteSummary* FrameDeskNote;
    TFrameMap* PanelMap;
    TFrameDeskOpened* FrameDesks;
    TFormDeskTransfer* fDeskTransfer = nullptr;        // a child of this window
    TFormOrderChoicePayment* fPaymentDialog = nullptr; // a child of this window
    TOrderDialogs fOrderDialogs;                       // children of this window
    TFrameStatusBar* FrameStatus;
    TFormOrderNote* FormOrderNote;

    std::function<QString()> fPrintNote;
    // The bill outlives the frame that shows it and the operations on it.
    TBill fBill;
    std::unique_ptr<TDeskOperations> fDesk;
    // Before the bill's operations, which keep its journal, go.
    std::unique_ptr<TMainUnsent> fUnsent;
    TMainLifecycle* fLifecycle;
};
