#pragma once

#include "shared/services/AppLanguage.h"
#include "shared/viewmodels/BackgroundRunner.h"

#include <functional>

class Analytics;
class CatalogueProvider;
class StorageService;

// The collaborators every library and home view model works with: the state
// store, the provider, where background work runs and the usage-event
// facade. The program uses `shared()`; tests build their own.
struct LibraryContext
{
    StorageService *storage = nullptr;
    CatalogueProvider *provider = nullptr;
    BackgroundRunner runner;
    Analytics *analytics = nullptr;
    // The interface language of the texts the view models make; the shared
    // localisation manager's when empty.
    std::function<AppLanguage()> language {};

    AppLanguage currentLanguage() const;

    // The shared store, the network provider over the shared clients, Qt's
    // global thread pool and the shared analytics facade.
    static LibraryContext shared();
};
