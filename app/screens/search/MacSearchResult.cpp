/*
 * Gives one shared, default-built result: every list empty, every count 0.
 */
#include "MacSearchResult.h"

const MacSearchResult &MacSearchResult::empty()
{
    static const MacSearchResult none;
    return none;
}
