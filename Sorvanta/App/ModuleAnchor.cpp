// Linked into every program that links the module: it holds on to the module's generated type
// registration, which a static library would otherwise leave out, so that `import Sorvanta.App`
// finds the shell's singletons.
void qml_register_types_Sorvanta_App();

namespace {
[[maybe_unused]] volatile auto keepRegistration = &qml_register_types_Sorvanta_App;
}
