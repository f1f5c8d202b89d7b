#pragma once

#include "shared/services/AppLanguage.h"
#include "shared/services/LocalizedKey.h"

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

// The words of one kind's status texts, as interface text keys; N is
// written in plain decimal digits.
struct LibraryStatusTexts
{
    LocalizedKey readingIndex; // "Film index'i okunuyor..."
    LocalizedKey refreshingIndex; // "Index yenileniyor..."
    LocalizedKey preparing; // "Filmler hazırlanıyor" + " (N)..."
    LocalizedKey buildingIndex; // "Film index'i oluşturuluyor" + " (N)..."
    LocalizedKey downloading; // "Filmler indiriliyor (...)..."
    LocalizedKey unit; // "film": "İşleniyor (N film)..."

    QString text(LibraryLoadStep step, qint64 count, AppLanguage language) const;
};
