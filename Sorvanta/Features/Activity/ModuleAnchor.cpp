// Linked into every program that links the module: it holds on to the module's generated type
// registration, which a static library would otherwise leave out, so that
// `import Sorvanta.Features.Activity` finds the screen's types.
void qml_register_types_Sorvanta_Features_Activity();

namespace {
[[maybe_unused]] volatile auto keepRegistration = &qml_register_types_Sorvanta_Features_Activity;
}
