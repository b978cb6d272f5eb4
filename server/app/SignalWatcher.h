#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a signal of the event loop, so the server stops between
// requests and closes its database cleanly.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject* aParent = nullptr);
    ~SignalWatcher() override;

signals:
    void stopRequested();

private:
    void readSignal();

    QSocketNotifier* fNotifier = nullptr;
};
