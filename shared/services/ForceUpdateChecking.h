#pragma once

#include "UpdateStatus.h"

#include <QCoro/QCoroTask>

// Decides at start whether the running version may still be used. Never
// fails: anything that goes wrong gives upToDate.
class ForceUpdateChecking
{
public:
    virtual ~ForceUpdateChecking() = default;

    virtual QCoro::Task<UpdateStatus> checkForUpdate() = 0;
};
