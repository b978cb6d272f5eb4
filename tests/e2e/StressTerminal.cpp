// One terminal of the stress run: signs in, then for each round opens its own desk, closes
// it with a few lines (a line discount and a desk discount in some rounds) and pays it.
// Prints "ORDER <id> <total> <lines>" per round; "FAIL <round> <reason>" ends the run.
#include "TerminalSession.h"
#include "api/ClientRequestDesks.h"
#include "api/ClientRequestOrders.h"
#include "records/DataUser.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Runs one round against the server: opens a desk named after the terminal and round (T2 in round
// 7 gives "T2-7", so no two terminals or rounds share a desk), closes it with three lines, pays it
// and checks the order. It returns false with aError set; main prints that as the FAIL line.
bool Round(const QString& aTerminal, int aRound, QTextStream& aOut, QString& aError) {
    TClientRequestDesks desks;
    if (!desks.ExecuteCreate(aTerminal + u'-' + QString::number(aRound), GetUser().ID) ||
        !desks.Response.Status || !desks.Response.Desk) {
        aError = QStringLiteral("stůl: ") + desks.Response.ErrorMessage;
        return false;
    }
    const int desk = desks.Response.Desk->ID;

    // The beer count cycles with the round: round 1 gives 2, round 2 gives 3, round 3 gives 1.
    auto beer = e2e::Line(1, 1 + aRound % 3);
    auto meal = e2e::Line(52, 1);
    auto coffee = e2e::Line(27, 2);
    // Even rounds take 10 percent off the meal line.
    if (aRound % 2 == 0)
        e2e::DiscountPercent(*meal, 10);
    // onDesk is added to content by address, so it must stay alive until ExpectedTotal below has
    // read content.
    TDataDiscount onDesk;
    onDesk.DiscountType = QStringLiteral("$");
    onDesk.Discount = 10;
    onDesk.CreatedBy = GetUser().ID;
    // content holds raw pointers to the lines owned by beer, meal and coffee, which therefore
    // outlive every use of content in this round.
    TDeskContent content{{beer.get(), meal.get(), coffee.get()}, {}, QString()};
    // Every fifth round also carries the desk discount: round 10 has both discounts, round 5 only
    // the desk one.
    if (aRound % 5 == 0)
        content.Discounts.push_back(&onDesk);
    if (!desks.ExecuteClose(desk, content) || !desks.Response.Status) {
        aError = QStringLiteral("uzavření stolu: ") + desks.Response.ErrorMessage;
        return false;
    }

    TClientRequestOrders orders;
    // Even rounds pay cash and odd rounds pay by card, so every order lands in one of the two sums
    // StressTest adds up.
    const QString payment =
        aRound % 2 == 0 ? QStringLiteral("CASH") : QStringLiteral("CREDIT_CARD");
    if (!orders.ExecuteCreateByDesk(desk, QStringLiteral("NORMAL"), payment, QString(),
                                    GetUser().ID) ||
        !orders.Response.Status || !orders.Response.Order || !orders.Response.OrderItems) {
        aError = QStringLiteral("platba: ") + orders.Response.ErrorMessage;
        return false;
    }
    const TDataOrder& order = *orders.Response.Order;
    // The expected total is worked out locally from the same content that was sent and compared
    // exactly with the server's total.
    const Extended expected = e2e::ExpectedTotal(content);
    if (order.Total != expected || orders.Response.OrderItems->size() != content.Items.size()) {
        aError = QStringLiteral("objednávka %1: %2 Kč a %3 řádků místo %4 Kč a %5")
                     .arg(order.ID)
                     .arg(double(order.Total))
                     .arg(orders.Response.OrderItems->size())
                     .arg(double(expected))
                     .arg(content.Items.size());
        return false;
    }
    // Four space-separated fields, which StressTest splits and checks field by field.
    aOut << "ORDER " << order.ID << ' ' << double(order.Total) << ' '
         << orders.Response.OrderItems->size() << '\n';
    // Each ORDER line is flushed as its round ends rather than left in the stream's buffer.
    aOut.flush();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream out(stdout);
    if (arguments.size() != 5) {
        out << "usage: tavernica-stress-terminal ADDRESS NAME ROUNDS CODE\n";
        return 2;
    }
    e2e::UseServer(arguments[1]);
    QString error;
    // A failed sign-in is reported as round 0, before any desk exists.
    if (!e2e::SignIn(arguments[4], error)) {
        out << "FAIL 0 " << error << '\n';
        return 1;
    }
    // toInt gives 0 for a non-number, in which case no round runs and the process exits with 0.
    const int rounds = arguments[3].toInt();
    for (int round = 1; round <= rounds; ++round) {
        if (!Round(arguments[2], round, out, error)) {
            out << "FAIL " << round << ' ' << error << '\n';
            return 1;
        }
    }
    return 0;
}
