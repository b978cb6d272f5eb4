#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// One HTTP/1.1 request of a display, read as its bytes arrive. Only what the displays send is
// taken: a request line, headers and a body of a stated length, each under a small limit.
class HttpRequest {
public:
    static constexpr qsizetype kMaxHead = 8192;
    static constexpr qsizetype kMaxBody = 4096;

    enum class State { Incomplete, Complete, Refused };

    // Takes more bytes; once Complete or Refused, further bytes are ignored.
    State feed(const QByteArray& bytes);
    State state() const { return fState; }
    // The status to answer a refused request with.
    int refusal() const { return fRefusal; }

    const QByteArray& method() const { return fMethod; }
    const QString& path() const { return fPath; }
    const QString& query() const { return fQuery; }
    // Empty when not sent; names compare without case.
    QByteArray header(const QByteArray& name) const;
    const QByteArray& body() const { return fBody; }

private:
    State refuse(int status);
    State parseHead(qsizetype end);

    QByteArray fBuffer;
    State fState = State::Incomplete;
    int fRefusal = 0;
    QByteArray fMethod;
    QString fPath, fQuery;
    QList<std::pair<QByteArray, QByteArray>> fHeaders;
    qsizetype fBodyLength = -1; // -1 while the head is being read
    QByteArray fBody;
};
