#pragma once

#include <QApplication>
#include <QLocale>
#include <QtTest>

// Pins what would make widget tests differ between machines: offscreen platform, locale.
#define GTR_TEST_MAIN(TestClass)                                                                                     \
    int main(int argc, char **argv)                                                                                  \
    {                                                                                                                \
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM")); \
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));                                          \
        QApplication app(argc, argv);                                                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                     \
        TestClass tc;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                                        \
    }
