#pragma once

#include "LocalizedKey.h"

#include <span>

// One row of an interface text table: a key and its text, UTF-8, used
// exactly as stored.
struct LocalizedTextRow
{
    LocalizedKey key;
    const char *text;
};

// The constant Turkish and English text tables. Each holds every key
// exactly once, in declaration order of LocalizedKey.
class LocalizedTextTable
{
public:
    static std::span<const LocalizedTextRow> turkishRows();
    static std::span<const LocalizedTextRow> englishRows();
};
