/*
 * Declares the main window, which owns the header, catalogue, keypad, bill and status widgets as
 * child pointers and exposes them to the lifecycle and the table actions through accessors. The
 * window itself keeps the table-related state: fDeskOpened, which together with the EnableMap
 * setting decides map mode, plus the selected room and the strip scroll position. fTimeline and
 * the scale object are owned here, while the table operations are owned through fDesk. GetFormMain
 * gives the single window to code that has no reference to it.
 */
#pragma once

#include "backoffice/Timeline.h"
#include "screens/main/MainLayout.h"
#include "screens/main/MainServices.h"

#include <QWidget>
#include <memory>

class QLabel;
class QFrame;
class TRestActionButton;
class TDeskOperations;
class TFrameCalculator;
class TFrameCategories;
class TFrameProducts;
class TFrameOrder;
class TMainLifecycle;

// The terminal's main window: header, catalogue panels, keypad, bill and status bar.
// The life cycle and timers live in TMainLifecycle, the layout rules in MainLayout.
class TFormMain : public QWidget {
    Q_OBJECT
public:
    explicit TFormMain(TMainServices aServices, QWidget* aParent = nullptr);
    ~TFormMain() override;

    // Dereferences fLifecycle, so it must not be called before the constructor has created the
    // lifecycle.
    TMainLifecycle& Lifecycle() { return *fLifecycle; }
    // The main bill's table operations.
    TDeskOperations& Desk() { return *fDesk; }
    TFrameCalculator& Keypad() { return *FrameCalculator; }
    TFrameOrder& Bill() { return *FrameOrder; }
    TTimeline& GetTimeline() { return fTimeline; }
    QObject* GetDymoScale() const { return fDymoScale.get(); }
    void SetDymoScale(std::unique_ptr<QObject> aScale);

    // SetDeskOpened only stores the flag; map mode and visibility follow it only on the next
    // FormResize.
    bool DeskOpened() const { return fDeskOpened; }
    void SetDeskOpened(bool aValue) { fDeskOpened = aValue; }
    // ResetDeskState resets it to 0.
    int SelectedRoom() const { return fSelectedRoom; }
    bool RefreshPending() const;
    void SetRefreshPending(bool aValue);

    void StartApplication();
    void RefreshAccess();
    void SetStatusBar(const QString& aValue);
    QString StatusText() const;
    void RefreshCategories();
    void RefreshProducts();
    void FormResize();
    bool MapMode() const;

    // Steps of the life cycle that touch the window's own parts.
    void ResetDeskState();
    void ClearStatus();
    void ClearScreens();
    void PrepareWorkingScreens();
    void ClearProductCategory();
    bool BillChanged() const;
    void CloseOpenDesk();
    void RefreshMap();
    void ShowActivity(const QString& aLastActivity, const QString& aInactivity);

protected:
    void changeEvent(QEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;

private:
    void CreateHeader();
    void CreateSections();
    void ApplyLayout(const TMainLayout& aLayout);

    // Its address goes into the desk hooks as Timeline. Members are destroyed in reverse order, so
    // fDesk, declared later, goes first and never holds a dangling timeline.
    TTimeline fTimeline;
    std::unique_ptr<QObject> fDymoScale;
    // Read by MapMode; while true, the map is never shown.
    bool fDeskOpened = false;
    int fSelectedRoom = 0;
    // Reset to 0 by ResetDeskState.
    int fPanelMapOthersScroll = 0;

    // Created in CreateHeader and CreateSections as children of the window, so Qt deletes them;
    // none of them is null after construction.
    QLabel* Image3;
    QLabel* LabelLogedUser;
    TRestActionButton* ButtonLogout;
    QLabel* ImageCategory;
    QLabel* LabelCategory;
    TRestActionButton* ButtonInventura;
    TRestActionButton* ButtonUzaverka;
    TRestActionButton* ButtonShowBar;
    QFrame* PanelOpenDeskTitle;
    QLabel* LabelOpenedDeskTitle;
    QLabel* Image2;
    QLabel* LabelLastActivity;
    QLabel* LabelHowLongInactivity;
    TFrameCategories* FrameCategories;
    TFrameProducts* FrameProducts;
    TFrameCalculator* FrameCalculator;
    TFrameOrder* FrameOrder;
    QFrame* FrameOrderSummary;
    QFrame* FrameNote;
    QFrame* PanelMap;
    QLabel* FrameStatus;

    // Holds a reference to FrameOrder. The member is destroyed before the QWidget base deletes its
    // children, so that reference stays valid for the whole life of the desk operations.
    std::unique_ptr<TDeskOperations> fDesk;
    TMainLifecycle* fLifecycle;
};

// The one main window; null before it is created.
TFormMain* GetFormMain();
