#pragma once

#include <QString>
#include <QtGlobal>

// Parts of the application that pull in large libraries (the web engine,
// the camera) live in modules of their own, loaded the first time they are
// needed, so that starting the application does not pay for loading and
// relocating those libraries. A module resolves the application's own
// symbols against the executable, which exports them: it shares the
// settings, the registry and every other piece of state with it.
namespace LazyModule {

// The address of the C function `symbol` in the module `name` (the file
// name without folder, e.g. "mossglint_preview.so"), loading the module on
// first use and keeping it loaded. The module is looked for beside the
// executable, then in the build's output folder. Throws std::runtime_error
// with a sentence when the module or the function cannot be found.
QFunctionPointer Resolve(const QString& name, const char* symbol);

// Resolve, as a pointer to a function of type `Fn`.
template <typename Fn>
Fn* Function(const QString& name, const char* symbol) {
  return reinterpret_cast<Fn*>(Resolve(name, symbol));
}

}  // namespace LazyModule
