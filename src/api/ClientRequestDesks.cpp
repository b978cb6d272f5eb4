/*
 * One object handles five desk methods. Each Execute* stores its arguments in the public fields,
 * and the private Execute sets Method, resets the response and runs the call without logging of
 * its own. RequestData adds the keys for the method. On success, ParseResponseData reads the
 * revision, desk and desk list. When the call is refused with kDeskChangedCode, it reads the
 * desk's current content into Response.Current. Items points to the caller's content and must stay
 * valid until RequestData has run.
 */
#include "api/ClientRequestDesks.h"

#include "api/DeskSnapshotReader.h"
#include "records/DataUser.h"

namespace {
const QString kCreate = QStringLiteral("CreateDesk");
const QString kData = QStringLiteral("DeskByID");
const QString kList = QStringLiteral("Desks");
const QString kStartup = QStringLiteral("DeskStartup");
const QString kClose = QStringLiteral("CloseDesk");
} // namespace

bool TClientRequestDesks::ExecuteCreate(const QString& aName, int aCreatedBy) {
    Name = aName;
    CreatedBy = aCreatedBy;
    return Execute(kCreate);
}

bool TClientRequestDesks::ExecuteData(int aID) {
    ID = aID;
    return Execute(kData);
}

bool TClientRequestDesks::ExecuteList() {
    return Execute(kList);
}

bool TClientRequestDesks::ExecuteStartup() {
    return Execute(kStartup);
}

bool TClientRequestDesks::ExecuteClose(int aID, const TDeskContent& aItems, int aRevision) {
    ID = aID;
    Items = &aItems;
    Revision = aRevision;
    return Execute(kClose);
}

bool TClientRequestDesks::Execute(const QString& aMethod) {
    Method = aMethod;
    Response.Desk.reset();
    Response.Desks.reset();
    Response.Revision = kUnknownRevision;
    Response.Current.reset();
    Call call;
    // Only the desk list puts the exception's message into "Unknown error".
    call.DetailedUnknown = aMethod == kList;
    call.Build = [this] { return RequestData(); };
    call.Read = [this](const QString& answer) { ParseResponseData(answer); };
    return Run(Response, call);
}

// The content goes whole, not as a difference: the server replaces what it had.
void TClientRequestDesks::AddContent(JsonValue& aRequest) const {
    JsonValue items = JsonValue::array();
    JsonValue discounts = JsonValue::array();
    if (Items) {
        for (const TBaseDataOrderItem* item : Items->Items)
            items.append(item->ToJSON());
        for (const TDataDiscount* discount : Items->Discounts)
            discounts.append(discount->ToJSON());
    }
    aRequest.add(QStringLiteral("items"), std::move(items));
    aRequest.add(QStringLiteral("discounts"), std::move(discounts));
    if (Items)
        aRequest.add(QStringLiteral("note"), Items->Note);
}

QByteArray TClientRequestDesks::RequestData() const {
    JsonValue request = Envelope(Method);
    if (Method == kCreate) {
        request.add(QStringLiteral("name"), Name);
        request.add(QStringLiteral("created_by"), IntValue(CreatedBy));
    } else if (Method == kData || Method == kClose) {
        request.add(QStringLiteral("id"), IntValue(ID));
        AddContent(request);
        // user_id is taken from the current user at build time, not from a field.
        request.add(QStringLiteral("user_id"), IntValue(GetUser().ID));
        // The revision is sent only when closing and only when it is known.
        if (Method == kClose && Revision != kUnknownRevision)
            request.add(QStringLiteral("revision"), IntValue(Revision));
    } else if (Method == kStartup) {
        request.add(QStringLiteral("startup"), FlagValue(true));
    }
    return RequestText(request);
}

void TClientRequestDesks::ParseResponseData(const QString& aResponseData) {
    const JsonValue answer = ReadAnswer(aResponseData, Response, StatusReader::Literal, {});
    if (!Response.Status) {
        // Only this refusal code carries the desk's content; any other refusal reads nothing more.
        if (Response.ErrorCode == kDeskChangedCode)
            Response.Current = ReadDeskSnapshot(answer);
        return;
    }
    Response.Revision = ReadRevision(answer);
    if (const JsonValue* desk = answer.find(u"desk")) {
        Response.Desk = std::make_unique<TDataDesk>();
        // The desk is kept even when Assign refuses it.
        Response.Desk->Assign(*desk);
    }
    if (const JsonValue* desks = answer.find(u"desks"))
        Response.Desks = ReadList<TDataDesk>(*desks);
}
