// Every test binary starts here: a Qt application object (queued calls and timers need one), the
// English (US) locale so that formatted numbers are predictable, then GoogleTest.
#include <QLocale>

#ifdef SORVANTA_TEST_GUI
#include <QGuiApplication>
#else
#include <QCoreApplication>
#endif

#include <gmock/gmock.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
#ifdef SORVANTA_TEST_GUI
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return RUN_ALL_TESTS();
}
