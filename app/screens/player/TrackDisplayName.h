#pragma once

#include "shared/services/AppLanguage.h"

#include <QString>

#include <optional>

// The name and language a track sheet shows for a track of the libvlc
// engine, in the interface language. libvlc names a track that has no
// title "Track 2" and adds the language in English brackets
// ("Track 2 - [English]"): such a track becomes the interface's own
// "Parça 2 - [İngilizce]"; a titled track keeps its title with only the
// bracketed language translated. Languages are known by their English or
// Turkish names and their two- or three-letter codes; anything else stays
// as the engine wrote it.
class TrackDisplayName
{
public:
    static QString name(const QString &engineName, AppLanguage language);
    // The language line under the name; none stays none.
    static std::optional<QString> language(const std::optional<QString> &detected, AppLanguage language);
    // The language's name in `language`; none for a language not in the
    // table.
    static std::optional<QString> languageName(const QString &nameOrCode, AppLanguage language);
};
