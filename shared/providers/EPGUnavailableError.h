#pragma once

#include "shared/model/ZumliError.h"

// Every programme source asked for a channel failed (the short guide and
// the guides that were tried did not answer or could not be read), so
// whether the channel has programmes is not known. Not thrown when a source
// answered without programmes.
class EPGUnavailableError : public ZumliError
{
public:
    EPGUnavailableError()
        : ZumliError(QStringLiteral("No programme guide source could be loaded"))
    { }
};
