/*
 * Builds the program-wide context from the shared services and resolves which interface language
 * view-model texts use.
 */
#include "shared/viewmodels/LibraryContext.h"

#include "shared/persistence/StorageService.h"
#include "shared/services/Analytics.h"
#include "shared/services/LocalizationManager.h"
#include "shared/viewmodels/NetworkCatalogueProvider.h"

LibraryContext LibraryContext::shared()
{
    // The language function is left empty here, so currentLanguage() follows the shared
    // localisation manager.
    return LibraryContext { &StorageService::shared(), &NetworkCatalogueProvider::shared(),
        BackgroundRunner(), &Analytics::shared() };
}

AppLanguage LibraryContext::currentLanguage() const
{
    return language ? language() : LocalizationManager::shared().currentLanguage();
}
