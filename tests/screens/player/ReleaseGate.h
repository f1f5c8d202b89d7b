#pragma once

#include <QObject>

// What a fake service's answer waits for: the test opens the gate when it
// wants that answer to arrive, so it decides the order of completions.
class ReleaseGate : public QObject
{
    Q_OBJECT

public:
    void open() { emit opened(); }

signals:
    void opened();
};
