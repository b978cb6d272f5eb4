/*
 * Accumulates one request's bytes until the blank line that ends the head, parses the head once,
 * then waits for exactly Content-Length body bytes. Any byte beyond that body refuses the request,
 * so a connection carries a single request.
 */
#include "display/HttpRequest.h"

#include <QUrl>

HttpRequest::State HttpRequest::feed(const QByteArray& bytes) {
    if (fState != State::Incomplete)
        return fState;
    fBuffer += bytes;
    if (fBodyLength < 0) {
        const qsizetype end = fBuffer.indexOf("\r\n\r\n");
        // With no blank line yet, a buffer already over kMaxHead can never hold a valid head.
        if (end < 0)
            return fBuffer.size() > kMaxHead ? refuse(431) : fState;
        if (end > kMaxHead)
            return refuse(431);
        // parseHead sets fBodyLength. The head and its four separator bytes are then removed,
        // leaving only body bytes in the buffer.
        if (parseHead(end) == State::Refused)
            return fState;
        fBuffer.remove(0, end + 4);
    }
    // Extra bytes, such as a second pipelined request, make a 400.
    if (fBuffer.size() > fBodyLength)
        return refuse(400);
    if (fBuffer.size() < fBodyLength)
        return fState;
    fBody = fBuffer;
    fState = State::Complete;
    return fState;
}

QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : fHeaders)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

HttpRequest::State HttpRequest::refuse(int status) {
    fState = State::Refused;
    fRefusal = status;
    return fState;
}

HttpRequest::State HttpRequest::parseHead(qsizetype end) {
    // Lines are split on LF only; trimming each line drops the CR as well.
    const QList<QByteArray> lines = fBuffer.left(end).split('\n');
    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    if (start.size() != 3 || !start[2].startsWith("HTTP/1.") || !start[1].startsWith('/'))
        return refuse(400);
    fMethod = start[0];
    const QUrl url(QString::fromLatin1(start[1]), QUrl::StrictMode);
    if (!url.isValid())
        return refuse(400);
    fPath = url.path();
    fQuery = url.query();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return refuse(400);
        fHeaders.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // Any Transfer-Encoding gets 411, so chunked bodies are never read.
    if (!header("Transfer-Encoding").isEmpty())
        return refuse(411);
    const QByteArray length = header("Content-Length");
    bool ok = true;
    // No Content-Length means an empty body. A value such as "12x" fails the conversion and "-1"
    // fails the sign test; both give 400.
    fBodyLength = length.isEmpty() ? 0 : length.toLongLong(&ok);
    if (!ok || fBodyLength < 0)
        return refuse(400);
    if (fBodyLength > kMaxBody)
        return refuse(413);
    return fState;
}
