/*
 * Test entry point: prepares library caches, makes a Qt core application, then runs gtest and
 * gmock.
 */
#include "tests/support/LibraryCaches.h"

#include <QCoreApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    LibraryCaches::prepare();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
