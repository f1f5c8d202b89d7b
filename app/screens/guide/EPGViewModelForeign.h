#pragma once

#include "shared/viewmodels/EPGViewModel.h"

#include <QtQml/qqml.h>

// Makes the guide's view model (from the shared library, which knows
// nothing of QML) a known type for the views that read its properties.
struct EPGViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(EPGViewModel)
    QML_ANONYMOUS
};
