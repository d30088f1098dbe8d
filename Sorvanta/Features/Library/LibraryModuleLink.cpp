// Compiled into every program that links the library module (an interface source of its
// library): a reference that keeps the module's generated type registration in a static link.
void qml_register_types_Sorvanta_Features_Library();

namespace {
[[maybe_unused, gnu::used]] void (*const keepLibraryTypes)() = &qml_register_types_Sorvanta_Features_Library;
}
