#include "platform/LazyModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMap>
#include <QStringList>

#include <stdexcept>

namespace {

// Loaded modules by name; never unloaded, since views made by them live on.
// The table is never destroyed either: destroying it at exit would drop the
// only pointers to the libraries while they stay loaded, and destroying the
// libraries' objects would let Qt unload them at its own exit while code of
// theirs may still run.
QMap<QString, QLibrary*>& Modules() {
  static auto* modules = new QMap<QString, QLibrary*>;
  return *modules;
}

QStringList Candidates(const QString& name) {
  QStringList paths;
  if (QCoreApplication::instance() != nullptr) paths << QDir(QCoreApplication::applicationDirPath()).filePath(name);
#ifdef MOSSGLINT_MODULE_DIR
  paths << QDir(QStringLiteral(MOSSGLINT_MODULE_DIR)).filePath(name);
#endif
  return paths;
}

QLibrary* Load(const QString& name) {
  if (QLibrary* loaded = Modules().value(name, nullptr)) return loaded;
  QString reason = QStringLiteral("it was not found");
  for (const QString& path : Candidates(name)) {
    if (!QFileInfo::exists(path)) continue;
    auto* library = new QLibrary(path);
    // Every symbol bound now: a module that does not fit the executable
    // fails here, with a message, rather than at some later call.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (library->load()) {
      Modules().insert(name, library);
      return library;
    }
    reason = library->errorString();
    delete library;
  }
  throw std::runtime_error(
      QStringLiteral("The part of Mossglint in \"%1\" could not be loaded: %2.").arg(name, reason).toStdString());
}

}  // namespace

namespace LazyModule {

QFunctionPointer Resolve(const QString& name, const char* symbol) {
  QLibrary* library = Load(name);
  QFunctionPointer function = library->resolve(symbol);
  if (function == nullptr)
    throw std::runtime_error(QStringLiteral("The part of Mossglint in \"%1\" has no \"%2\".")
                                 .arg(name, QString::fromLatin1(symbol))
                                 .toStdString());
  return function;
}

}  // namespace LazyModule
