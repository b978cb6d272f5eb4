// A second terminal in a process of its own, with its own settings home, for the tests of two
// tills on one table: it signs in against the server given and then does what its input says,
// one command a line, answering each with one line on its output:
//
//   open NAME            "Otevřít stůl" with the name keyed
//   add PRODUCT COUNT    the count keyed and the product tapped
//   send                 the table's changes sent
//   pay                  "Platba", and "Uhradit" in the payment dialog
//   lines                the bill's lines, "name count/sent" from the newest
//   notice               the kitchen's notice in the status bar, if one shows
//   quit
//
// An answer is "ok" or "refused", then every message box the command raised, after " | ".
//
//   tavernica-peer-terminal ADDRESS
#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "api/bill/DeskOperations.h"
#include "core/NumberText.h"
#include "dialogs/payment/FormOrderChoicePayment.h"
#include "records/DataProduct.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"
#include "screens/Fonts.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "shell/FormMain.h"
#include "shell/Terminal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <cstdio>
#include <iostream>

namespace {

QStringList gBoxes;

void Key(TFrameCalculator& aKeypad, const QString& aText) {
    aKeypad.ClearFrame();
    for (QChar digit : aText)
        aKeypad.findChild<TRestActionButton*>(QStringLiteral("Button") + digit)->click();
}

QString Lines(const TBill& aBill) {
    QStringList lines;
    for (const auto& line : aBill.Lines())
        lines << line->Name.str() + u' ' + FloatToStr(line->Count) + u'/' +
                     FloatToStr(line->ClosedCount);
    return lines.join(u';');
}

// One command of the test; true when it did what it asked.
bool Run(TFormMain& aForm, const QStringList& aWords, QString& aExtra) {
    TFrameCalculator& keypad = aForm.Keypad();
    const QString command = aWords.value(0);
    if (command == u"open") {
        keypad.EditInput->setText(aWords.mid(1).join(u' '));
        keypad.ButtonOpenTable->click();
        // A typed number opens the map's table of that number.
        const QString typed = aWords.mid(1).join(u' ');
        return aForm.Desk().DeskName() == typed || aForm.Desk().DeskName().endsWith(u' ' + typed);
    }
    if (command == u"add") {
        Key(keypad, aWords.value(2, QStringLiteral("1")));
        TDataProduct product;
        product.GetDataFromCache(aWords.value(1).toInt());
        keypad.SetProduct(product);
        return product.Exists;
    }
    if (command == u"send")
        return aForm.Desk().CloseDesk(false) == TDeskOperations::TSendResult::Sent;
    if (command == u"pay") {
        keypad.ButtonPlatba->click();
        return aForm.Desk().LastOrder().Exists;
    }
    if (command == u"lines") {
        aExtra = Lines(aForm.MainBill());
        return true;
    }
    if (command == u"notice") {
        const auto* notice = aForm.findChild<QLabel*>(QStringLiteral("LabelNotice"));
        if (!notice || !notice->isVisible())
            return false;
        aExtra = notice->text();
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: tavernica-peer-terminal ADDRESS\n");
        return 2;
    }
    LoadApplicationFonts();
    MessageBox::SetAnswerer([](const MessageBox::Request& aRequest) {
        gBoxes << aRequest.text;
        return aRequest.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    MessageBox::SetModalRunner([](QDialog& aDialog) {
        if (auto* payment = dynamic_cast<TFormOrderChoicePayment*>(&aDialog)) {
            payment->ButtonPlatba->click();
            return payment->result();
        }
        return int(QDialog::Rejected);
    });
    const QString address = app.arguments()[1];
    ClientAPI().SetServerIP(address);
    ClientAPI().SetPort(3333);
    BroadcastClientAPI().SetServerIP(address);
    BroadcastClientAPI().SetPort(3333);
    GetApiAccess() = {QStringLiteral("demo"), QStringLiteral("demo-key")};
    ClientAPI().RegisterDevice(false);

    TTerminalOptions options;
    options.SignIn = [](QWidget*) {
        return ClientAPI().LoginUser(3, QStringLiteral("3333"), false) ? int(QDialog::Accepted)
                                                                       : int(QDialog::Rejected);
    };
    TTerminal terminal(std::move(options));
    TFormMain& form = terminal.Form();
    form.resize(1280, 800);
    form.show();
    const QDeadlineTimer deadline(20000);
    while (!GetUser().Exists && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!GetUser().Exists) {
        std::fprintf(stderr, "no sign-in\n");
        return 2;
    }
    GetProductsCache().Download(true);
    std::printf("ready\n");
    std::fflush(stdout);

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&form, &input] {
        std::string text;
        if (!std::getline(std::cin, text)) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        const QStringList words = QString::fromStdString(text).split(u' ', Qt::SkipEmptyParts);
        if (words.value(0) == u"quit") {
            QCoreApplication::quit();
            return;
        }
        gBoxes.clear();
        QString extra;
        const bool done = Run(form, words, extra);
        QString reply = done ? QStringLiteral("ok") : QStringLiteral("refused");
        if (!extra.isEmpty())
            reply += u' ' + extra;
        reply += QStringLiteral(" | ") + gBoxes.join(QStringLiteral(" / ")).replace(u'\n', u' ');
        std::printf("%s\n", reply.toUtf8().constData());
        std::fflush(stdout);
    });
    return app.exec();
}
