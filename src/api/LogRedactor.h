#pragma once

#include <QString>
#include <array>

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

    // Advances over one character; true when the character ends a hidden value.
    bool step(QChar c);
    void readString(QChar c);
    bool skipString(QChar c); // true at the closing quote

    State fState = State::Text;
    bool fEscaped = false;
    bool fSecretKey = false;
    // The start of the string being read, enough to tell a secret key.
    std::array<char16_t, 12> fKey{};
    qsizetype fKeyLength = 0;
    int fDepth = 0;
    bool fNestedInString = false;
};

// The whole text with its secret values hidden (the text itself, shared, when it has none).
QString RedactSecrets(const QString& text);
