#pragma once

#include "shared/services/AppLanguage.h"

#include <QString>

// The steps of a catalogue load that may show a status text (each kind
// words them its own way, the channel list shows none).
enum class LibraryLoadStep {
    checkingCache, // the load starts
    readingIndex, // the index has rows and is read (also a query's first page)
    refreshingIndex, // reading the index failed; the catalogue files are tried
    preparing, // the catalogue files were found (N: their records)
    buildingIndex, // the index is written (N: records handed in)
    downloading, // the Xtream Codes download starts
    downloadingM3U, // the M3U download starts
    processing, // a download arrived (N: its records)
};

// The words of one kind's status texts in one language.
struct LibraryStatusWords
{
    const char *readingIndex; // "Film index'i okunuyor..."
    const char *refreshingIndex; // "Index yenileniyor..."
    const char *preparing; // "Filmler hazırlanıyor" + " (N)..."
    const char *buildingIndex; // "Film index'i oluşturuluyor" + " (N)..."
    const char *downloading; // "Filmler indiriliyor (...)..."
    const char *unit; // "film": "İşleniyor (N film)..."
};

// The status texts of the film and series loads, which differ only in their
// nouns; N is written in plain decimal digits.
struct LibraryStatusTexts
{
    LibraryStatusWords turkish;
    LibraryStatusWords english;

    QString text(LibraryLoadStep step, qint64 count, AppLanguage language) const;
};
