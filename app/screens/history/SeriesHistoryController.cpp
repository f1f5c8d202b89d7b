/*
 * Builds the series history controller over the shared library context and the system clock, or
 * over given dependencies.
 */
#include "SeriesHistoryController.h"

SeriesHistoryController::SeriesHistoryController(QObject *parent)
    : SeriesHistoryController(
        Dependencies { LibraryContext::shared(), [] { return QDateTime::currentDateTimeUtc(); } }, parent)
{ }

SeriesHistoryController::SeriesHistoryController(Dependencies dependencies, QObject *parent)
    : IndexedHistoryController(std::move(dependencies), parent)
{ }

SeriesHistoryController::~SeriesHistoryController() = default;
