/*
 * Draws the restaurant's table map from the rooms parsed from GetRestaurant().Map and colours each
 * table by the open tables cached from the server. RepaintMap decides whether to fetch;
 * RefreshOpenedDesks stores a new list only when its signature differs and then repaints; Build
 * reuses the room and table buttons when the rooms and the area size are unchanged, updates their
 * sums and colours, and rebuilds the bottom strip of open tables that have no place on the map. A
 * filter on every table button turns a click into a queued OpenDesk, and a long press or a right
 * click into a drag whose drop calls DropOnto with the source and target names. The cache, the
 * selected room and the drag state are shared across these steps, and ResetDrag runs before each
 * rebuild so no drag survives a rebuilt map.
 */
#include "screens/map/FrameMap.h"

#include "api/ClientRequestDesks.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "records/DataRestaurant.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestCategoryButton.h"
#include "screens/buttons/RestFoodButton.h"

#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {

// Colours in use: free and open tables, staff entries with no sum or with a sum, the selected room
// tab, and a scroll key that is off or on.
const QColor kFree = Palette::kKey;
const QColor kOpen = Palette::kCommit;
const QColor kStaffEmpty = Palette::kAltKey;
const QColor kStaffOwing = Palette::kAction;
const QColor kSelectedTab = Palette::kConfirm;
const QColor kKeyOff = Palette::kWindow;
const QColor kKeyOn = Palette::kConfirm;

constexpr int kRoomsHeight = 60;
constexpr int kStripHeight = 54;
// The strip step of 113 is the button width of 110 plus the 3 px gap that Build adds between strip
// buttons.
constexpr int kStripButtonWidth = 110;
constexpr int kStripStep = 113;
constexpr int kScrollKeyWidth = 60;
constexpr int kDragSize = 80;
// The long-press time in milliseconds before a held table starts a drag.
constexpr int kLongPressMs = 600;
// A finger that moves further than this is scrolling or sliding, not holding.
constexpr int kLongPressSlack = 12;

// Two lists have equal signatures only when their sums and names match in the same order. For
// example, sum 120 on table A and 0 on B gives "120_A|0_B|", so a changed sum, an added table or a
// new order counts as a change, while other desk fields do not.
QString Signature(const TOwningList<TDataDesk>& aDesks) {
    QString signature;
    for (const auto& desk : aDesks)
        signature += QString::number(desk->_SumPrice) + u'_' + desk->Name.str() + u'|';
    return signature;
}

// The key stays hidden until PlaceStrip finds that the strip is wider than its container.
TRestCategoryButton* ScrollKey(QWidget* aParent, const QString& aName, const QString& aCaption) {
    auto* key = new TRestCategoryButton(aParent);
    key->setObjectName(aName);
    key->setText(aCaption);
    key->SetFontColor(Qt::white);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    key->setFont(font);
    key->SetBackColor(Qt::gray);
    key->hide();
    return key;
}

} // namespace

TFrameMap::TFrameMap(QWidget* aParent) : QFrame(aParent) {
    setObjectName(QStringLiteral("PanelMap"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    PanelMapRooms = new QWidget(this);
    PanelMapRooms->setObjectName(QStringLiteral("PanelMapRooms"));
    PanelMapTables = new QWidget(this);
    PanelMapTables->setObjectName(QStringLiteral("PanelMapTables"));
    PanelMapOthersContainer = new QWidget(this);
    PanelMapOthersContainer->setObjectName(QStringLiteral("PanelMapOthersContainer"));
    ButtonPanelOthersMoveLeft = ScrollKey(
        PanelMapOthersContainer, QStringLiteral("ButtonPanelOthersMoveLeft"), QStringLiteral("<<"));
    ButtonPanelOthersMoveRight =
        ScrollKey(PanelMapOthersContainer, QStringLiteral("ButtonPanelOthersMoveRight"),
                  QStringLiteral(">>"));
    PanelMapOthers = new QWidget(PanelMapOthersContainer);
    PanelMapOthers->setObjectName(QStringLiteral("PanelMapOthers"));
    fStripContent = new QWidget(PanelMapOthers);
    connect(ButtonPanelOthersMoveLeft, &QAbstractButton::clicked, this,
            &TFrameMap::ButtonPanelOthersMoveLeftClick);
    connect(ButtonPanelOthersMoveRight, &QAbstractButton::clicked, this,
            &TFrameMap::ButtonPanelOthersMoveRightClick);
    fLongPress.setSingleShot(true);
    fLongPress.setInterval(kLongPressMs);
    // When the button has been released in the meantime, fPressed is null and the timeout does
    // nothing; otherwise the drag starts at the point of the original press.
    connect(&fLongPress, &QTimer::timeout, this, [this] {
        if (fPressed)
            MapTableMove(fPressed, fPressPoint);
    });
}

TFrameMap::~TFrameMap() = default;

// Linear search that returns the first desk with that exact name, or null.
const TDataDesk* TFrameMap::CachedDesk(const QString& aName) const {
    for (const auto& desk : fDesksCache)
        if (desk->Name.str() == aName)
            return desk.get();
    return nullptr;
}

// Clearing fHaveCache makes the next RepaintMap fetch again, and the next list is taken even if it
// equals the old one.
void TFrameMap::ClearCache() {
    fDesksCache.clear();
    fHaveCache = false;
}

bool TFrameMap::FetchOpenedDesks() {
    TClientRequestDesks request;
    if (!request.ExecuteList() || !request.Response.Status || !request.Response.Desks)
        return false;
    RefreshOpenedDesks(std::move(*request.Response.Desks));
    return true;
}

// An unchanged list returns early, so a repeated notification does not repaint. The map is
// repainted only when EnableMap is on, but the list is stored either way.
void TFrameMap::RefreshOpenedDesks(TOwningList<TDataDesk> aDesks) {
    if (fHaveCache && Signature(aDesks) == Signature(fDesksCache))
        return;
    fDesksCache = std::move(aDesks);
    fHaveCache = true;
    if (GetLocalSeting(QStringLiteral("EnableMap"), false))
        RepaintMap(false);
}

// Deletes the drag label at once, stops any pending long press and forgets both table names, so no
// drop can fire after this.
void TFrameMap::ResetDrag() {
    fLongPress.stop();
    fPressed = nullptr;
    delete fTableButton;
    fTableButton = nullptr;
    fTableButtonDragging = false;
    fTableButtonMoveFrom.clear();
    fTableButtonMoveTo.clear();
}

namespace {

// Deleted later: a paint may be asked from inside a table's own mouse event.
template <class T> void Discard(std::vector<T*>& aWidgets) {
    for (QWidget* widget : aWidgets) {
        widget->hide();
        widget->deleteLater();
    }
    aWidgets.clear();
}

} // namespace

// The table buttons are children of the discarded room panels, so fMapTables is just cleared and
// the buttons go with their panels. Clearing fBuiltRooms forces the next Build to create the rooms
// again.
void TFrameMap::ClearRooms() {
    Discard(fTabs);
    Discard(fRoomPanels);
    fMapTables.clear();
    fBuiltRooms.clear();
}

void TFrameMap::ClearMap() {
    ResetDrag();
    ClearRooms();
    Discard(fStripButtons);
}

// When a fetch is needed and the list differs, or when there was no cache, FetchOpenedDesks
// reaches RefreshOpenedDesks, which calls RepaintMap(false), and that inner call builds the map.
// An equal list makes no inner call, so hadCache triggers the Build here. A failed fetch builds
// from the old cache if there is one and otherwise leaves the map as it is.
void TFrameMap::RepaintMap(bool aForce) {
    ResetDrag();
    if (!GetLocalSeting(QStringLiteral("EnableMap"), false)) {
        ClearMap();
        hide();
        return;
    }
    PanelMapOthers->show();
    const std::optional<std::vector<TMapRoom>> rooms = ParseMapText(GetRestaurant().Map);
    // Map text that cannot be parsed clears the map but keeps the panel visible.
    if (!rooms) {
        ClearMap();
        return;
    }
    fRooms = *rooms;
    if (aForce || !fHaveCache) {
        // A list that came repaints through RefreshOpenedDesks; an equal one changes nothing.
        const bool hadCache = fHaveCache;
        if (FetchOpenedDesks()) {
            if (hadCache)
                Build(*rooms);
            return;
        }
        if (!fHaveCache)
            return;
    }
    Build(*rooms);
}

// Staff come first, one entry per name from the UserNames hook, with the cached sum of the table
// of the same name or 0. Then each cached desk is added unless an entry with its name is already
// present, so duplicate names appear once. The fields are name, sum, staff flag, startup flag and
// placed flag.
std::vector<TFrameMap::TShownDesk> TFrameMap::ShownDesks() const {
    std::vector<TShownDesk> shown;
    auto listed = [&shown](const QString& aName) {
        return std::any_of(shown.begin(), shown.end(),
                           [&aName](const TShownDesk& aDesk) { return aDesk.Name == aName; });
    };
    const QStringList users = fHooks.UserNames ? fHooks.UserNames() : QStringList();
    for (const QString& user : users) {
        const TDataDesk* desk = CachedDesk(user);
        shown.push_back({user, desk ? desk->_SumPrice : 0, true, false, false});
    }
    for (const auto& desk : fDesksCache)
        if (!listed(desk->Name.str()))
            shown.push_back({desk->Name.str(), desk->_SumPrice, false, desk->Startup, false});
    return shown;
}

// The rooms bar takes the top 60 px and the strip the bottom 54 px, and the tables area fills the
// rest. For example, a height of 600 gives a tables area from y 60 with a height of 486.
void TFrameMap::LayoutAreas() {
    const int roomsHeight = kRoomsHeight;
    PanelMapRooms->setGeometry(0, 0, width(), kRoomsHeight);
    PanelMapOthersContainer->setGeometry(0, height() - kStripHeight, width(), kStripHeight);
    PanelMapTables->setGeometry(0, roomsHeight, width(), height() - roomsHeight - kStripHeight);
    for (QWidget* panel : fRoomPanels)
        panel->setGeometry(QRect(QPoint(0, 0), PanelMapTables->size()));
}

TRestFoodButton* TFrameMap::MakeTable(QWidget* aParent, const QString& aName) {
    auto* table = new TRestFoodButton(aParent);
    table->setObjectName(QStringLiteral("MapTable"));
    table->setText(aName);
    table->SetFontColor(Qt::white);
    table->SetPriceFontColor(Qt::white);
    table->SetBackColor(kFree);
    // The map's filter takes over every mouse event of the button; see eventFilter.
    table->installEventFilter(this);
    return table;
}

void TFrameMap::BuildRooms(const std::vector<TMapRoom>& aRooms) {
    ClearRooms();
    const int count = static_cast<int>(aRooms.size());
    for (int i = 0; i < count; ++i) {
        auto* tab = new TRestActionButton(PanelMapRooms);
        tab->setObjectName(QStringLiteral("MapRoom"));
        tab->setText(aRooms[i].Name);
        tab->SetTag(i);
        // Each tab's tag is its room index, which TableButtonMouseMove uses to switch rooms while
        // dragging.
        tab->setGeometry(MapTabRect(i, count, PanelMapRooms->width()));
        tab->SetBackColor(kFree);
        tab->SetFontColor(Qt::white);
        connect(tab, &QAbstractButton::clicked, this, [this, i] { MapChangeRoom(i); });
        tab->show();
        fTabs.push_back(tab);

        auto* panel = new QWidget(PanelMapTables);
        panel->setObjectName(QStringLiteral("MapRoomPanel"));
        panel->setGeometry(QRect(QPoint(0, 0), PanelMapTables->size()));
        panel->hide();
        fRoomPanels.push_back(panel);
        for (const TMapTable& place : aRooms[i].Desks) {
            TRestFoodButton* table = MakeTable(panel, place.Name);
            // Positions come from MapTableRect relative to the panel size, so they only hold for
            // the size recorded in fBuiltArea.
            table->setGeometry(MapTableRect(place, panel->size()));
            fMapTables.push_back(table);
        }
    }
    fBuiltRooms = aRooms;
    fBuiltArea = PanelMapTables->size();
}

// Counts every build in fRebuildCount. Each map table first goes back to free with no price and
// then takes the sum and open colour of each shown entry with the same name, and that entry is
// marked placed so it stays out of the strip.
void TFrameMap::Build(const std::vector<TMapRoom>& aRooms) {
    ++fRebuildCount;
    std::vector<TShownDesk> shown = ShownDesks();
    PanelMapRooms->setVisible(!aRooms.empty());
    LayoutAreas();
    // The same rooms at the same size keep their buttons: only sums and colours change,
    // which keeps a notification's repaint far below a frame.
    if (fTabs.empty() || aRooms != fBuiltRooms || PanelMapTables->size() != fBuiltArea)
        BuildRooms(aRooms);
    for (TRestFoodButton* table : fMapTables) {
        table->SetPrice(0);
        table->SetPriceVisible(false);
        table->SetBackColor(kFree);
        for (TShownDesk& entry : shown) {
            if (entry.Name != table->text())
                continue;
            table->SetPrice(entry.Sum);
            table->SetPriceVisible(true);
            table->SetBackColor(kOpen);
            entry.Placed = true;
        }
    }
    Discard(fStripButtons);

    bool barSet = false;
    int x = 0;
    QFont stripFont = font();
    stripFont.setPointSize(10);
    // A startup entry feeds the bar button instead of the strip and is never placed as a button.
    // Entries already placed on the map are skipped, and the rest become strip buttons: ordinary
    // open tables in the open colour, staff with a sum below 1 in the empty-staff colour, and
    // other staff in the owing colour.
    for (const TShownDesk& entry : shown) {
        if (entry.Startup) {
            if (fBar) {
                fBar->setText(QStringLiteral("Bar"));
                fBar->SetPrice(entry.Sum);
                fBar->SetBackColor(kOpen);
            }
            barSet = true;
            continue;
        }
        if (entry.Placed)
            continue;
        TRestFoodButton* button = MakeTable(fStripContent, entry.Name);
        button->setObjectName(QStringLiteral("MapOther"));
        button->setFont(stripFont);
        button->SetPrice(entry.Sum);
        button->setGeometry(x, 0, kStripButtonWidth, kStripHeight);
        button->SetBackColor(!entry.Employe ? kOpen : entry.Sum < 1 ? kStaffEmpty : kStaffOwing);
        button->show();
        x += kStripButtonWidth + 3;
        fStripButtons.push_back(button);
    }
    // The content is at least as wide as the frame, so a short strip still fills the bar.
    fStripContent->setGeometry(0, 0, std::max(x, width()), kStripHeight);
    PlaceStrip();
    // With no startup entry, the bar button shows the empty-staff colour and a price of 0.
    if (!barSet && fBar) {
        fBar->setText(QStringLiteral("Bar"));
        fBar->SetBackColor(kStaffEmpty);
        fBar->SetPrice(0);
    }
    // A selection of -1 falls back to the first room; then the room panels are shown and the tabs
    // coloured again.
    if (fSelectedRoom == -1)
        fSelectedRoom = 0;
    MapChangeRoom(fSelectedRoom);
}

// Scroll keys appear only when the buttons would not fit. For example, a 500 px container with 5
// buttons needs 5 × 113 = 565, so both keys show and the visible strip runs from x 60 with a width
// of 380. Each placement scrolls the strip back to its start.
void TFrameMap::PlaceStrip() {
    const int n = static_cast<int>(fStripButtons.size());
    const bool scrolling = PanelMapOthersContainer->width() < kStripStep * n;
    ButtonPanelOthersMoveLeft->setVisible(scrolling);
    ButtonPanelOthersMoveRight->setVisible(scrolling);
    ButtonPanelOthersMoveLeft->SetBackColor(kKeyOff);
    ButtonPanelOthersMoveRight->SetBackColor(kKeyOn);
    const int width = PanelMapOthersContainer->width();
    ButtonPanelOthersMoveLeft->setGeometry(0, 0, kScrollKeyWidth, kStripHeight);
    ButtonPanelOthersMoveRight->setGeometry(width - kScrollKeyWidth, 0, kScrollKeyWidth,
                                            kStripHeight);
    const int left = scrolling ? kScrollKeyWidth : 0;
    PanelMapOthers->setGeometry(left, 0, width - 2 * left, kStripHeight);
    fPanelMapOthersScroll = 0;
    fStripContent->move(0, 0);
}

// A room index outside the tabs, such as -1, hides every panel and highlights no tab.
void TFrameMap::MapChangeRoom(int aRoom) {
    for (TRestActionButton* tab : fTabs)
        tab->SetBackColor(kFree);
    fSelectedRoom = aRoom;
    for (std::size_t i = 0; i < fRoomPanels.size(); ++i) {
        fRoomPanels[i]->setGeometry(QRect(QPoint(0, 0), PanelMapTables->size()));
        fRoomPanels[i]->setVisible(int(i) == aRoom);
    }
    if (aRoom >= 0 && aRoom < int(fTabs.size()))
        fTabs[std::size_t(aRoom)]->SetBackColor(kSelectedTab);
}

// Scrolls one button at a time. For example, with 5 buttons and a 380 px panel, 380 / 113 = 3 fit,
// so the strip can move twice: the first click goes to 1, and the second goes to 2 and turns the
// right key off. A third click only turns the key off. The left key is turned on every time.
void TFrameMap::ButtonPanelOthersMoveRightClick() {
    const int n = static_cast<int>(fStripButtons.size());
    const int visible = PanelMapOthers->width() / kStripStep;
    if (n - visible < fPanelMapOthersScroll + 1) {
        ButtonPanelOthersMoveRight->SetBackColor(kKeyOff);
    } else {
        ++fPanelMapOthersScroll;
        fStripContent->move(fStripContent->x() - kStripStep, 0);
        if (fPanelMapOthersScroll >= n - visible)
            ButtonPanelOthersMoveRight->SetBackColor(kKeyOff);
    }
    ButtonPanelOthersMoveLeft->SetBackColor(kKeyOn);
}

void TFrameMap::ButtonPanelOthersMoveLeftClick() {
    if (fPanelMapOthersScroll > 0) {
        --fPanelMapOthersScroll;
        fStripContent->move(fStripContent->x() + kStripStep, 0);
    }
    if (fPanelMapOthersScroll == 0)
        ButtonPanelOthersMoveLeft->SetBackColor(kKeyOff);
    ButtonPanelOthersMoveRight->SetBackColor(kKeyOn);
}

QRect TFrameMap::RectInMap(const QWidget* aWidget) const {
    return QRect(aWidget->mapTo(this, QPoint(0, 0)), aWidget->size());
}

// Looks only at the selected room's buttons, then at the strip buttons, so tables in hidden rooms
// and the bar button are never drop targets.
TBaseRestButton* TFrameMap::TableAt(const QPoint& aPoint) const {
    if (std::size_t(fSelectedRoom) < fRoomPanels.size())
        for (auto* table :
             fRoomPanels[std::size_t(fSelectedRoom)]->findChildren<TBaseRestButton*>())
            if (RectInMap(table).contains(aPoint))
                return table;
    // Only the part of the strip that shows can be dropped on.
    if (RectInMap(PanelMapOthers).contains(aPoint))
        for (TRestFoodButton* button : fStripButtons)
            if (RectInMap(button).contains(aPoint))
                return button;
    return nullptr;
}

// Returning true swallows every mouse event of a table, so the button never handles its own
// clicks; opening, dragging and dropping all come from here.
bool TFrameMap::eventFilter(QObject* aWatched, QEvent* aEvent) {
    auto* table = qobject_cast<TBaseRestButton*>(aWatched);
    if (!table)
        return QFrame::eventFilter(aWatched, aEvent);
    switch (aEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(aEvent);
        fPressed = table;
        fPressPoint = mouse->position().toPoint();
        fMouseDownLocation = mouse->globalPosition().toPoint();
        // A right click starts the drag at once, and a left press starts the long-press timer.
        if (mouse->button() == Qt::RightButton)
            MapTableMove(table, fPressPoint);
        else if (mouse->button() == Qt::LeftButton)
            fLongPress.start();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(aEvent);
        const QPoint global = mouse->globalPosition().toPoint();
        if (fTableButtonDragging)
            TableButtonMouseMove(global);
        else if ((global - fMouseDownLocation).manhattanLength() > kLongPressSlack)
            fLongPress.stop();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(aEvent);
        fLongPress.stop();
        if (fTableButtonDragging) {
            TableButtonMouseUp();
        } else if (mouse->button() == Qt::LeftButton && fPressed == table &&
                   table->rect().contains(mouse->position().toPoint())) {
            // Opened once the event is over: opening the table may rebuild the map.
            const QString name = table->text();
            QMetaObject::invokeMethod(
                this,
                [this, name] {
                    if (fHooks.OpenDesk)
                        fHooks.OpenDesk(name);
                },
                Qt::QueuedConnection);
        }
        fPressed = nullptr;
        return true;
    }
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return QFrame::eventFilter(aWatched, aEvent);
    }
}

// The drag label is created once per drag and centred on the pointer in map coordinates. Recording
// the global pointer and the label's start position lets TableButtonMouseMove move the label by
// the pointer's offset.
void TFrameMap::MapTableMove(TBaseRestButton* aTable, const QPoint& aPointer) {
    if (!fTableButton) {
        fTableButton = new QPushButton(this);
        fTableButton->setObjectName(QStringLiteral("TableButton"));
        fTableButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    fTableButtonMoveFrom = aTable->text();
    fTableButtonMoveTo.clear();
    ShowDragText(fTableButtonMoveFrom);
    const QPoint centre = aTable->mapTo(this, aPointer);
    fTableButton->move(centre.x() - kDragSize / 2, centre.y() - kDragSize / 2);
    fTableButton->show();
    fTableButton->raise();
    // TableButtonMouseDown: the drag starts where the pointer is now.
    fTableButtonDragging = true;
    fMouseDownLocation = aTable->mapToGlobal(aPointer);
    fButtonStartingLocation = fTableButton->pos();
}

// The label grows to the right to show both tables' names whole.
void TFrameMap::ShowDragText(const QString& aText) {
    fTableButton->setText(aText);
    const int textWidth = fTableButton->fontMetrics().horizontalAdvance(aText) + 24;
    fTableButton->resize(std::max(kDragSize, textWidth), kDragSize);
}

// Dragging over another room's tab switches to that room, so a table can be dropped in a different
// room. A target counts only when its name differs from the source; otherwise the target is
// cleared and the label shows the source alone.
void TFrameMap::TableButtonMouseMove(const QPoint& aGlobal) {
    const QPoint pointer = mapFromGlobal(aGlobal);
    for (TRestActionButton* tab : fTabs)
        if (tab->Tag() != fSelectedRoom && RectInMap(tab).contains(pointer))
            MapChangeRoom(tab->Tag());
    TBaseRestButton* target = TableAt(pointer);
    if (target && target->text() != fTableButtonMoveFrom) {
        fTableButtonMoveTo = target->text();
        ShowDragText(fTableButtonMoveFrom + QStringLiteral(" -> ") + fTableButtonMoveTo);
    } else {
        fTableButtonMoveTo.clear();
        ShowDragText(fTableButtonMoveFrom);
    }
    fTableButton->move(fButtonStartingLocation + aGlobal - fMouseDownLocation);
}

// A drop without a target, such as one on empty space or on the source itself, ends the drag and
// calls nothing. Otherwise DropOnto runs queued, after this event has finished.
void TFrameMap::TableButtonMouseUp() {
    fTableButtonDragging = false;
    fTableButton->deleteLater();
    fTableButton = nullptr;
    const QString from = std::exchange(fTableButtonMoveFrom, QString());
    const QString to = std::exchange(fTableButtonMoveTo, QString());
    if (to.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, from, to] {
            if (fHooks.DropOnto)
                fHooks.DropOnto(from, to);
        },
        Qt::QueuedConnection);
}

// A rebuild after a resize also cancels any drag in progress; before anything has been built, only
// the areas are laid out.
void TFrameMap::resizeEvent(QResizeEvent* aEvent) {
    QFrame::resizeEvent(aEvent);
    // The tables are placed in percent of the area: a new size places them again.
    if (!fTabs.empty() || !fStripButtons.empty()) {
        ResetDrag();
        Build(fRooms);
    } else {
        LayoutAreas();
    }
}
