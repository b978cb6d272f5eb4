#pragma once

#include "data/Data.h"
#include "orders/DataDesk.h"
#include "screens/map/MapText.h"

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QPushButton;
class TBaseRestButton;
class TRestActionButton;
class TRestCategoryButton;
class TRestFoodButton;

// What the map asks of the window around it.
struct TMapHooks {
    // The names of the staff accounts (the sign-in window's users).
    std::function<QStringList()> UserNames;
    // A table was tapped: open (or create) the table of that name.
    std::function<void(const QString& aDeskName)> OpenDesk;
    // A table was dragged onto another one.
    std::function<void(const QString& aFrom, const QString& aTo)> DropOnto;
};

// The map of the restaurant's rooms while no table is open: a tab per room, the room's
// tables at their places (open ones coloured with their sum), a strip of the open tables
// that are not on the map and of the staff accounts, and the "Bar" key's caption and sum.
class TFrameMap : public QFrame {
    Q_OBJECT

public:
    explicit TFrameMap(QWidget* aParent = nullptr);
    ~TFrameMap() override;

    void SetHooks(TMapHooks aHooks) { fHooks = std::move(aHooks); }
    // The header key that opens the startup table; the map gives it its sum and colour.
    void SetBarButton(TRestFoodButton* aButton) { fBar = aButton; }

    void RepaintMap(bool aForce);
    // A fresh table list: the map is rebuilt only when a name or a sum changed.
    void RefreshOpenedDesks(TOwningList<TDataDesk> aDesks);
    // Fetches the table list and hands it to RefreshOpenedDesks; false when none came.
    bool FetchOpenedDesks();
    const TOwningList<TDataDesk>& DesksCache() const { return fDesksCache; }
    const TDataDesk* CachedDesk(const QString& aName) const;
    void ClearCache();

    int SelectedRoom() const { return fSelectedRoom; }
    void SetSelectedRoom(int aRoom) { fSelectedRoom = aRoom; }
    int PanelMapOthersScroll() const { return fPanelMapOthersScroll; }
    void MapChangeRoom(int aRoom);
    int RebuildCount() const { return fRebuildCount; }

    void ButtonPanelOthersMoveLeftClick();
    void ButtonPanelOthersMoveRightClick();

    QWidget* PanelMapRooms;
    QWidget* PanelMapTables;
    QWidget* PanelMapOthersContainer;
    QWidget* PanelMapOthers;
    TRestCategoryButton* ButtonPanelOthersMoveLeft;
    TRestCategoryButton* ButtonPanelOthersMoveRight;
    // The button that follows the pointer while a table is dragged.
    QPushButton* TableButton() const { return fTableButton; }
    QString TableButtonMoveTo() const { return fTableButtonMoveTo; }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    struct TShownDesk {
        QString Name;
        int Sum = 0;
        bool Employe = false;
        bool Startup = false;
        bool Placed = false;
    };

    void ResetDrag();
    void ClearRooms();
    void ClearMap();
    void BuildRooms(const std::vector<TMapRoom>& aRooms);
    void Build(const std::vector<TMapRoom>& aRooms);
    std::vector<TShownDesk> ShownDesks() const;
    void LayoutAreas();
    void PlaceStrip();
    TRestFoodButton* MakeTable(QWidget* aParent, const QString& aName);
    void MapTableMove(TBaseRestButton* aTable, const QPoint& aPointer);
    void TableButtonMouseMove(const QPoint& aGlobal);
    void ShowDragText(const QString& aText);
    void TableButtonMouseUp();
    TBaseRestButton* TableAt(const QPoint& aPoint) const;
    QRect RectInMap(const QWidget* aWidget) const;

    TMapHooks fHooks;
    TRestFoodButton* fBar = nullptr;
    TOwningList<TDataDesk> fDesksCache;
    std::vector<TMapRoom> fRooms;
    bool fHaveCache = false;
    int fSelectedRoom = 0;
    int fPanelMapOthersScroll = 0;
    int fRebuildCount = 0;
    QWidget* fStripContent;
    std::vector<TRestActionButton*> fTabs;
    std::vector<QWidget*> fRoomPanels;
    std::vector<TRestFoodButton*> fStripButtons;
    std::vector<TRestFoodButton*> fMapTables;
    std::vector<TMapRoom> fBuiltRooms;
    QSize fBuiltArea;

    // Dragging: a long press or the right button on a table starts it.
    QPointer<TBaseRestButton> fPressed;
    QPoint fPressPoint;
    QTimer fLongPress;
    QPushButton* fTableButton = nullptr;
    bool fTableButtonDragging = false;
    QString fTableButtonMoveFrom;
    QString fTableButtonMoveTo;
    QPoint fMouseDownLocation;
    QPoint fButtonStartingLocation;
};
