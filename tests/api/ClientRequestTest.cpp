/*
 * Tests the machinery shared by the request classes: the envelope and its key orders, how request
 * text is encoded, how decimals are written, how answers are judged and what a logging call
 * writes. ProbeRequest lifts the protected members into view and runs a Call whose Build returns
 * the given JSON as request text and whose Read judges the answer into a plain status response.
 * That way each case goes only through the shared Run and ReadAnswer.
 */
#include "api/ClientRequest.h"

#include "ApiTestSupport.h"
#include "core/Version.h"

using namespace Qt::Literals::StringLiterals;

// Exposes the shared request machinery the way every request class uses it.
class ProbeRequest : public TClientRequest {
public:
    using TClientRequest::CallLog;
    using TClientRequest::DecimalValue;
    using TClientRequest::Envelope;
    using TClientRequest::KeyOrder;
    using TClientRequest::RequestText;
    using TClientRequest::StatusReader;

    // The lambdas capture aRequest and aReader by reference. This holds because Run calls them
    // before Execute returns.
    bool Execute(const JsonValue& aRequest, StatusReader aReader, CallLog aLog = CallLog::None) {
        Call call;
        call.Log = aLog;
        call.Preparing = QStringLiteral("Příprava volání zkoušky");
        call.Build = [&] { return RequestText(aRequest); };
        call.Read = [&](const QString& answer) {
            ReadAnswer(answer, Response, aReader, {true, true, true});
        };
        return Run(Response, call);
    }
    TResponseStatus Response;
};

using ClientRequestTest = ApiTest;

// Standard order puts app_ver last. UsersList puts app_ver and hash before method. NoVersion
// leaves app_ver out and places method after application_type.
TEST_F(ClientRequestTest, EnvelopeKeysStandInTheOrderOfTheirMethod) {
    const JsonValue standard = ProbeRequest::Envelope(u"Desks"_s);
    EXPECT_EQ(Keys(standard), kStandardEnvelope);
    // The identity values are the ones ApiTest::SetUp installs. application_type is "bar" and
    // app_ver comes from FileVersionSimple.
    EXPECT_EQ(standard.toJson(),
              uR"({"api_login":"bar1","api_app_key":"key1","device_id":"DEV-1",)"
              uR"("method":"Desks","hash":"H-1","application_type":"bar","app_ver":")"_s +
                  FileVersionSimple() + u"\"}");
    EXPECT_EQ(Keys(ProbeRequest::Envelope(u"UsersList"_s, ProbeRequest::KeyOrder::UsersList)),
              (QStringList{u"api_login"_s, u"api_app_key"_s, u"device_id"_s, u"application_type"_s,
                           u"app_ver"_s, u"hash"_s, u"method"_s}));
    EXPECT_EQ(Keys(ProbeRequest::Envelope(u"BonPrint"_s, ProbeRequest::KeyOrder::NoVersion)),
              (QStringList{u"api_login"_s, u"api_app_key"_s, u"device_id"_s, u"application_type"_s,
                           u"method"_s, u"hash"_s}));
}

TEST_F(ClientRequestTest, TextsCannotChangeTheRequestsStructure) {
    JsonValue request = ProbeRequest::Envelope(u"CloseDesk"_s);
    // The note holds a quote, a backslash, a text that looks like a "method" member, and control
    // characters. After the round trip there are still only two extra members, method is unchanged
    // and the note comes back exactly, so escaping keeps the structure intact.
    const QString note = u"bez \"cibule\" \\\",\"method\":\"x\r\n\t konec"_s;
    request.add(u"note"_s, note);
    request.add(u"name"_s, u"Řízek ★ ∞"_s);
    const QByteArray text = ProbeRequest::RequestText(request);
    // RequestText yields bytes in the code page, so they are decoded before parsing.
    const auto back = JsonValue::parse(cp1250::decode(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->members().size(), kStandardEnvelope.size() + 2);
    EXPECT_EQ(back->find(u"method")->text(), u"CloseDesk"_s);
    EXPECT_EQ(back->find(u"note")->text(), note);
    // Letters of the code page stay as they are; others become "?".
    EXPECT_EQ(back->find(u"name")->text(), u"Řízek ? ?"_s);
    EXPECT_TRUE(text.contains("\"name\":\"\xD8\xED\x7A\x65k ? ?\""));
}

TEST_F(ClientRequestTest, DecimalsUseTheRegionalSeparator) {
    // Uses the Czech settings that TearDown restores: 1.5 becomes "1,5", 12 has no fraction and
    // -0.125 keeps all three places. English settings switch to a point.
    EXPECT_EQ(ProbeRequest::DecimalValue(1.5L).text(), u"1,5"_s);
    EXPECT_EQ(ProbeRequest::DecimalValue(12).text(), u"12"_s);
    EXPECT_EQ(ProbeRequest::DecimalValue(-0.125L).text(), u"-0,125"_s);
    SetRegional(RegionalSettings::english());
    EXPECT_EQ(ProbeRequest::DecimalValue(1.5L).text(), u"1.5"_s);
}

TEST_F(ClientRequestTest, AnswersAreJudgedTheSameForEveryCall) {
    using R = ProbeRequest;
    struct Case {
        const char16_t* answer;
        bool lenient;
        bool executed, status, error;
        int code;
        const char16_t* message;
    };
    // The string "true" counts only with LiteralOrString, and the number 1 counts under neither
    // reader. A missing status still executes, with Status and Error both false. A refusal's code
    // is read from text or a number, and a non-numeric code gives 0. A refusal without a message
    // fails with "Unknown error" yet keeps its code. An array, plain text, a cut-off object or an
    // empty answer all fail with Error set.
    const Case cases[] = {
        {uR"({"status":true})", false, true, true, false, 0, u""},
        {uR"({"status":"true"})", false, true, false, false, 0, u""},
        {uR"({"status":"true"})", true, true, true, false, 0, u""},
        {uR"({"status":1})", true, true, false, false, 0, u""},
        {uR"({"desks":[]})", false, true, false, false, 0, u""},
        {uR"({"status":false,"error_code":"1007","error_message":"Stůl nebyl nalezen"})", false,
         true, false, true, 1007, u"Stůl nebyl nalezen"},
        {uR"({"status":false,"error_code":12,"error_message":"x"})", false, true, false, true, 12,
         u"x"},
        {uR"({"status":false,"error_code":"E7","error_message":"x"})", false, true, false, true, 0,
         u"x"},
        {uR"({"status":false,"error_code":"1007"})", false, false, false, true, 1007,
         u"Unknown error"},
        {uR"([{"status":true}])", false, false, false, true, 0, u"Unknown error"},
        {u"Service unavailable", false, false, false, true, 0, u"Unknown error"},
        {uR"({"status":tr)", false, false, false, true, 0, u"Unknown error"},
        {u"", false, false, false, true, 0, u"Unknown error"}, // accepted, closed, no word
    };
    for (const Case& c : cases) {
        Answer({QString::fromUtf16(c.answer)});
        ProbeRequest probe;
        // Starting at 0 means an expected code of 0 holds whether the call writes 0 or leaves the
        // code alone.
        probe.Response.ErrorCode = 0;
        const bool executed =
            probe.Execute(ProbeRequest::Envelope(u"Desks"_s),
                          c.lenient ? R::StatusReader::LiteralOrString : R::StatusReader::Literal);
        const std::string label = QString::fromUtf16(c.answer).toStdString();
        EXPECT_EQ(executed, c.executed) << label;
        EXPECT_EQ(probe.Response.Status, c.status) << label;
        EXPECT_EQ(probe.Response.Error, c.error) << label;
        EXPECT_EQ(probe.Response.ErrorCode, c.code) << label;
        EXPECT_EQ(probe.Response.ErrorMessage, QString::fromUtf16(c.message)) << label;
    }
}

// Three full-log calls: a refusal, which executes and logs its status, code and message; a
// non-JSON answer; and a failed connection. The preparing line appears once per call, and the
// error log records that an answer was not JSON.
TEST_F(ClientRequestTest, CallsOfTheLoggingKindTellEachStep) {
    Answer({uR"({"status":false,"error_code":"3","error_message":"Zamítnuto"})"_s, u"nonsense"_s});
    ProbeRequest probe;
    EXPECT_TRUE(probe.Execute(ProbeRequest::Envelope(u"Desks"_s),
                              ProbeRequest::StatusReader::Literal, ProbeRequest::CallLog::Full));
    EXPECT_FALSE(probe.Execute(ProbeRequest::Envelope(u"Desks"_s),
                               ProbeRequest::StatusReader::Literal, ProbeRequest::CallLog::Full));
    fPeer->Finish();
    ClientAPI().SetServerIP(u"127.0.0.32"_s); // nobody listens there
    EXPECT_FALSE(probe.Execute(ProbeRequest::Envelope(u"Desks"_s),
                               ProbeRequest::StatusReader::Literal, ProbeRequest::CallLog::Full));
    // A failed connection returns false but leaves Error false, whereas the table above shows a
    // non-JSON answer sets it. Error therefore tells a bad answer apart from no answer.
    EXPECT_FALSE(probe.Response.Error);

    EXPECT_EQ(LogCount(u"Příprava volání zkoušky"_s), 3);
    EXPECT_EQ(LogCount(u"Volání vrací korektní odpověd: {\"status\":false"_s), 1);
    EXPECT_EQ(LogCount(u"Vrácený status: false"_s), 1);
    EXPECT_EQ(LogCount(u"Vrácen chybový kód: 3"_s), 1);
    EXPECT_EQ(LogCount(u"Vrácena chybová zpráva: Zamítnuto"_s), 1);
    EXPECT_EQ(LogCount(u"Při komunikaci se serverovou aplikací došlo k chybě: "_s), 1);
    EXPECT_EQ(LogCount(u"Volání nevrátilo korektní odpověd, zřejmě došlo k chybě"_s), 1);
    EXPECT_TRUE(ReadLogFile(fDir.file(u"error.log"_s)).contains(u"není JSON"));
}
