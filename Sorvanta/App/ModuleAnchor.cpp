// Linked into every program that links the module (an object file, never dropped as a static
// library's unused member would be): registers the module's C++ types as the application object
// starts, so that `import Sorvanta.App` finds the shell's singletons in the app and in tests.
#include <QCoreApplication>

void qml_register_types_Sorvanta_App();

namespace {
void registerShellTypes()
{
    qml_register_types_Sorvanta_App();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerShellTypes)
