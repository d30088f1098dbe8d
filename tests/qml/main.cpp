// The Qt Quick Test runner: every tests/qml/tst_*.qml file runs in an engine that holds a real
// store over a temporary home of its own.
#include "tests/support/QuickTestSetup.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(sorvanta_qml, Sorvanta::Testing::QuickTestSetup)
