#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// Hides the values of secret keys ("api_app_key", "password", "pin", "chip") in JSON text
// before it reaches a log: each such value is written as "***". Text may come in pieces
// (the chunks of an answer); a value cut by a piece boundary stays hidden in both. The
// text may be UTF-16 or in the system code page: the JSON syntax is ASCII in both.
class TLogRedactor {
public:
    QString feed(QStringView text);
    QByteArray feed(QByteArrayView text);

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

    template <class Char, class Out> void feedInto(const Char* input, qsizetype size, Out& out);
    // Where the next character that may change more than the key being read stands.
    template <class Char> qsizetype skipPlain(const Char* input, qsizetype from, qsizetype size);
    // Advances over one character; true when the character ends a hidden value.
    bool step(char16_t c);
    void readString(char16_t c);
    bool skipString(char16_t c); // true at the closing quote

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
QByteArray RedactSecrets(const QByteArray& text);
