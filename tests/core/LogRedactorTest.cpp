/*
 * Tests that secret values in logged JSON are replaced by "***". The hidden keys are exact,
 * case-sensitive names such as password, pin, chip and api_app_key. The whole value is hidden
 * whatever its type, a nested object included. A key name used as a value or inside a longer key
 * is left alone, and non-JSON text passes through. TLogRedactor does the same over text fed in
 * pieces, and RedactSecrets also takes raw bytes in the system code page.
 */
#include "core/LogRedactor.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// An escaped quote and a brace inside a nested string must not end the value early. Numbers, null
// and objects all become the quoted "***".
TEST(LogRedactor, HidesSecretValuesOnly) {
    const struct {
        const char16_t* text;
        const char16_t* logged;
    } cases[] = {
        {uR"({"api_login":"bar1","api_app_key":"k3y","method":"X"})",
         uR"({"api_login":"bar1","api_app_key":"***","method":"X"})"},
        {uR"({"password" : "12\"34", "pin":1234,"chip":null})",
         uR"({"password" : "***", "pin":"***","chip":"***"})"},
        {uR"({"users":[{"pin":{"a":"}"},"name":"Eva"}]})",
         uR"({"users":[{"pin":"***","name":"Eva"}]})"},
        {uR"({"note":"password","x":"pin"})", uR"({"note":"password","x":"pin"})"},
        {uR"({"pins":"1","chip_id":"2","Password":"3"})",
         uR"({"pins":"1","chip_id":"2","Password":"3"})"},
        {u"not json: password=1", u"not json: password=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RedactSecrets(QString::fromUtf16(c.text)), QStringView(c.logged))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(LogRedactor, KeepsAValueHiddenAcrossPieces) {
    const QString text = uR"({"name":"Eva","pin":"98765","x":1})"_s;
    // Every cut point is tried, inside the key, the value and the quotes. The first piece's output
    // must never hold part of the secret, and the two outputs joined must equal the single-call
    // result.
    for (qsizetype cut = 1; cut < text.size(); ++cut) {
        TLogRedactor redactor;
        QString logged = redactor.feed(QStringView(text).left(cut));
        logged += redactor.feed(QStringView(text).sliced(cut));
        EXPECT_EQ(logged, uR"({"name":"Eva","pin":"***","x":1})"_s) << cut;
    }
}

TEST(LogRedactor, HidesValuesInCodePageBytesAsInText) {
    // "šek" and "tajný" in the system code page
    const QByteArray text = "{\"name\":\"\x9a"
                            "ek\",\"api_app_key\":\"tajn\xfd\",\"pin\":7}";
    const QByteArray logged = "{\"name\":\"\x9a"
                              "ek\",\"api_app_key\":\"***\",\"pin\":\"***\"}";
    // Bytes outside the hidden values come back exactly as they went in.
    EXPECT_EQ(RedactSecrets(text), logged);
    const QByteArray plain = "{\"name\":\"\x9a"
                             "ek\"}";
    EXPECT_EQ(RedactSecrets(plain), plain);
    // The byte form must also hold up when split at every point.
    for (qsizetype cut = 1; cut < text.size(); ++cut) {
        TLogRedactor redactor;
        QByteArray pieces = redactor.feed(QByteArrayView(text).first(cut));
        pieces += redactor.feed(QByteArrayView(text).sliced(cut));
        EXPECT_EQ(pieces, logged) << cut;
    }
}
