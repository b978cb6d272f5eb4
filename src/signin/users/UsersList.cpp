/*
 * Shows the sign-in users in a vertically scrolling frame. Its content widget holds the TListUsers
 * buttons and icons, plus a notice label and a refresh button for when the server returns no
 * users. RefreshSez loads through TClientRequestUsers, rebuilds the list and selects the first
 * user, and the refresh button calls it again. ContentChanged sizes the content to the lowest
 * button, or to the refresh button while the notice shows. PlaceNotice re-lays the notice on
 * resize and font changes. Clicking a user button checks it and emits UserSelected.
 */
#include "signin/users/UsersList.h"

#include "api/ClientRequestUsers.h"
#include "core/LocalSettings.h"
#include "core/ViewSettings.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// A fixed step per wheel event in pixels, whatever the size of the turn.
constexpr int kWheelStep = 10;
constexpr int kNoticeMargin = 16;
constexpr int kRefreshWidth = 120;
constexpr int kRefreshHeight = 50;

} // namespace

// The content widget is created without a parent because setWidget takes it over.
TFrameUsersList::TFrameUsersList(QWidget* aParent) : QScrollArea(aParent), fContent(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    // With no horizontal scrolling, ContentChanged keeps the content exactly as wide as the
    // viewport.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(fContent); // owns it
    fContent->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    // The notice is parented to the content so it scrolls with it. It stays hidden until a load
    // finds no users.
    StaticText1 = new QLabel(fContent);
    StaticText1->setWordWrap(true);
    StaticText1->hide();

    ButtonRefresh = new TRestActionButton(fContent);
    ButtonRefresh->setText(QStringLiteral("Obnovit"));
    ButtonRefresh->SetBackColor(Palette::kKey);
    ButtonRefresh->SetFontColor(Qt::white);
    ButtonRefresh->setCursor(Qt::PointingHandCursor);
    ButtonRefresh->resize(kRefreshWidth, kRefreshHeight);
    ButtonRefresh->hide();
    connect(ButtonRefresh, &QAbstractButton::clicked, this, &TFrameUsersList::RefreshSez);
}

TFrameUsersList::~TFrameUsersList() = default;

void TFrameUsersList::RefreshSez() {
    // A failed load returns before the notice is touched, and LoadUsers clears the list only after
    // success, so the screen stays as it was.
    if (!LoadUsers(true))
        return;
    const bool empty = GetUsers().Count() == 0;
    // The text is rebuilt on each load so it picks up the current administration address setting.
    StaticText1->setText(
        QStringLiteral("Nemáte vytvořené zaměstnance pro tuto provozovnu. Prosím přejděte do "
                       "administrace na adrese ") +
        GetLocalSetingText(QStringLiteral("AdministrationAddress")) +
        QStringLiteral(" a vytvořte je."));
    // The notice is set before PlaceNotice runs, so ContentChanged sees the current visibility
    // when it computes the height.
    StaticText1->setVisible(empty);
    ButtonRefresh->setVisible(empty);
    PlaceNotice();
}

void TFrameUsersList::RefreshSezData() {
    LoadUsers(false);
}

// Sets the notice text white and empties the list. It leaves the notice's visibility alone.
void TFrameUsersList::ClearFrame() {
    QPalette palette = StaticText1->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    StaticText1->setPalette(palette);
    GetUsers().Clear();
}

// The list is created on first use. Every access goes through here, so fUsers is never
// dereferenced while null.
TListUsers& TFrameUsersList::GetUsers() {
    if (!fUsers)
        fUsers = std::make_unique<TListUsers>(*this);
    return *fUsers;
}

void TFrameUsersList::SetFont(const QString& aFontName, int aFontSize) {
    const QFont font(aFontName, aFontSize);
    setFont(font);
    StaticText1->setFont(font);
    ButtonRefresh->setFont(font);
    // Existing buttons are refont'd here. Buttons added later copy the frame's font in Add.
    for (TRestActionButton* button : GetUsers().Buttons())
        button->setFont(font);
    // The wrapped label's height depends on the font, so the notice is placed again.
    PlaceNotice();
}

void TFrameUsersList::SelectUser(TRestActionButton* aButton) {
    for (TRestActionButton* button : GetUsers().Buttons())
        button->SetChecked(button->Tag() == aButton->Tag());
    emit UserSelected(GetUsers().Find(aButton->Tag()));
}

// Example: buttons at tops 0 and 65, each 60 high, give a bottom of 124 + 1 = 125. While the
// notice shows, the refresh button's bottom plus the margin can raise that.
void TFrameUsersList::ContentChanged() {
    int bottom = 0;
    for (TRestActionButton* button : GetUsers().Buttons())
        bottom = std::max(bottom, button->geometry().bottom() + 1);
    if (StaticText1->isVisible())
        bottom = std::max(bottom, ButtonRefresh->geometry().bottom() + 1 + kNoticeMargin);
    fContent->resize(viewport()->width(), bottom);
}

void TFrameUsersList::resizeEvent(QResizeEvent* aEvent) {
    QScrollArea::resizeEvent(aEvent);
    // The base class resizes first, so width() below is already the new width.
    PlaceNotice();
}

void TFrameUsersList::wheelEvent(QWheelEvent* aEvent) {
    // Only the sign of the vertical turn matters: down moves 10 pixels down. A purely horizontal
    // turn returns with the event unaccepted.
    const int turn = aEvent->angleDelta().y();
    if (turn == 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + (turn < 0 ? kWheelStep : -kWheelStep));
    aEvent->accept();
    // Processes pending events so the scroll is painted at once rather than after the handler
    // returns.
    QApplication::processEvents();
}

bool TFrameUsersList::LoadUsers(bool aSelectFirst) {
    TClientRequestUsers request;
    // All three must hold: the call ran, the status is true and a user list came back. Otherwise
    // the current list is kept.
    if (!request.ExecuteList() || !request.Response.Status || !request.Response.Users)
        return false;
    GetUsers().Clear();
    bool select = aSelectFirst;
    for (auto& user : *request.Response.Users) {
        GetUsers().Add(std::move(user), select);
        // Only the first user added can be selected, and only when aSelectFirst is set.
        select = false;
    }
    return true;
}

void TFrameUsersList::PlaceNotice() {
    // Example: a frame 400 wide gives the label a width of 368 at (16, 16), with its height taken
    // from heightForWidth. The 120-wide refresh button goes to x 400 - 16 - 120 = 264, one margin
    // below the label.
    const int width = this->width() - 2 * kNoticeMargin;
    StaticText1->setGeometry(kNoticeMargin, kNoticeMargin, width,
                             StaticText1->heightForWidth(width));
    ButtonRefresh->move(this->width() - kNoticeMargin - ButtonRefresh->width(),
                        StaticText1->geometry().bottom() + 1 + kNoticeMargin);
    ContentChanged();
}
