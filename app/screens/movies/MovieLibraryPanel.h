#pragma once

#include "shared/services/AppLanguage.h"

#include <QString>

#include <optional>

// The state card the film library lays over its content: loading, a failed
// load (with a retry button) or nothing to show. Decided from the view
// model's state, first match wins; none while films are shown.
struct MovieLibraryPanel
{
    enum class Kind { loading, error, empty };

    Kind kind = Kind::loading;
    QString icon;
    QString title;
    QString message;

    struct Inputs
    {
        bool isLoading = false;
        std::optional<QString> errorMessage;
        bool hasFilms = false;
        // As typed: a text of blanks counts as a search here.
        QString searchText;
        QString loadingStatus;
    };

    static std::optional<MovieLibraryPanel> decide(const Inputs &inputs, AppLanguage language);
};
