#include "app/LazyModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMap>
#include <QStringList>

#include <stdexcept>

namespace {

// Loaded modules by name; never unloaded, since views made by them live on.
QMap<QString, QLibrary*> gModules;

QStringList Candidates(const QString& name) {
  QStringList paths;
  if (QCoreApplication::instance() != nullptr) paths << QDir(QCoreApplication::applicationDirPath()).filePath(name);
#ifdef MOSSGLINT_MODULE_DIR
  paths << QDir(QStringLiteral(MOSSGLINT_MODULE_DIR)).filePath(name);
#endif
  return paths;
}

QLibrary* Load(const QString& name) {
  if (QLibrary* loaded = gModules.value(name, nullptr)) return loaded;
  QString reason = QStringLiteral("it was not found");
  for (const QString& path : Candidates(name)) {
    if (!QFileInfo::exists(path)) continue;
    auto* library = new QLibrary(path);
    // Every symbol bound now: a module that does not fit the executable
    // fails here, with a message, rather than at some later call.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (library->load()) {
      gModules.insert(name, library);
      return library;
    }
    reason = library->errorString();
    delete library;
  }
  throw std::runtime_error(QStringLiteral("The part of Mossglint in \"%1\" could not be loaded: %2.")
                               .arg(name, reason)
                               .toStdString());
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
