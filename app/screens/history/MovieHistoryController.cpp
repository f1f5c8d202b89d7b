/*
 * Builds the film history controller over the shared library context and the system clock, or over
 * given dependencies.
 */
#include "MovieHistoryController.h"

MovieHistoryController::MovieHistoryController(QObject *parent)
    : MovieHistoryController(
        Dependencies { LibraryContext::shared(), [] { return QDateTime::currentDateTimeUtc(); } }, parent)
{ }

MovieHistoryController::MovieHistoryController(Dependencies dependencies, QObject *parent)
    : IndexedHistoryController(std::move(dependencies), parent)
{ }

MovieHistoryController::~MovieHistoryController() = default;
