/*
 * Builds a frameless dialog with a title, one tall key per found server in the order given, and
 * "Zrušit". A server key stores its index in fChosen and accepts. "Zrušit" rejects and leaves
 * fChosen at -1, which Chosen() returns.
 */
#include "signin/login/ServerChoice.h"

#include "screens/Fonts.h"
#include "screens/Palette.h"
#include "screens/buttons/ActionKey.h"
#include "screens/buttons/RestActionButton.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kKeyHeight = 70;

QString Caption(const TFoundServer& aServer) {
    const QString name = aServer.RestaurantName.isEmpty() ? QStringLiteral("Server bez označení")
                                                          : aServer.RestaurantName;
    return name + QStringLiteral(" (") + aServer.Address + u')';
}

} // namespace

TFormServerChoice::TFormServerChoice(const std::vector<TFoundServer>& aServers, QWidget* aParent)
    : QDialog(aParent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("FormServerChoice"));
    setWindowTitle(QStringLiteral("Výběr serveru"));
    setStyleSheet(Palette::Css(QStringLiteral("QDialog{background:{window}} QLabel{color:white}")));
    // The height grows with the list: each key adds kKeyHeight plus 8, so three servers give 140 +
    // 3 × 78 = 374.
    resize(560, 140 + int(aServers.size()) * (kKeyHeight + 8));
    auto* layout = new QVBoxLayout(this);
    auto* title =
        new QLabel(QStringLiteral("Nalezené servery: vyberte server své restaurace"), this);
    title->setFont(DosisFont(22));
    title->setWordWrap(true);
    layout->addWidget(title);
    for (std::size_t i = 0; i < aServers.size(); ++i) {
        TRestActionButton* key = NewActionKey(this, QStringLiteral("ButtonServer%1").arg(i),
                                              Caption(aServers[i]), Palette::kKey, DosisFont(18));
        key->setMinimumHeight(kKeyHeight);
        // i is captured by value, so each key reports its own index after the loop has ended.
        connect(key, &QAbstractButton::clicked, this, [this, i] {
            fChosen = int(i);
            accept();
        });
        layout->addWidget(key);
        fButtons.push_back(key);
    }
    ButtonCancel = NewActionKey(this, QStringLiteral("ButtonCancel"), QStringLiteral("Zrušit"),
                                Palette::kClose, DosisFont(18));
    ButtonCancel->setMinimumHeight(kKeyHeight);
    connect(ButtonCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    layout->addWidget(ButtonCancel);
}
