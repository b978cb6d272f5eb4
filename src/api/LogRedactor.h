#pragma once

#include <QString>

// Hides the values of secret keys ("api_app_key", "password", "pin", "chip") in JSON text
// before it reaches a log: each such value is written as "***". Text may come in pieces
// (the chunks of an answer); a value cut by a piece boundary stays hidden in both.
class TLogRedactor {
public:
    QString feed(QStringView text);

private:
    enum class State {
        Text,
        String,
        AfterString,
        ValueStart,
        SecretString,
        SecretNested,
        SecretScalar
    };

    void text(QChar c, QString& out);
    void endString();

    State fState = State::Text;
    bool fEscaped = false;
    bool fSecretKey = false;
    QString fKey;
    int fDepth = 0;
    bool fNestedInString = false;
};

// The whole text with its secret values hidden.
QString RedactSecrets(QStringView text);
