// Another X client beside the program under test, for X11's primary
// selection: it reads the selection and prints it, or owns it with a text
// and serves it until the selection passes to another client or it is ended.
// It runs on the X server that DISPLAY names.
//
// Usage: x11_selection_client read
//        x11_selection_client own TEXT   (prints "owned" once it owns it)
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QStringList args = QGuiApplication::arguments();
  if (!clipboard->supportsSelection()) {
    std::fputs("the platform has no primary selection\n", stderr);
    return 2;
  }
  if (args.value(1) == "read" && args.size() == 2) {
    const QMimeData* data = clipboard->mimeData(QClipboard::Selection);
    if (data == nullptr || !data->hasText()) return 1;
    const QByteArray text = data->text().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    return 0;
  }
  if (args.value(1) == "own" && args.size() == 3) {
    clipboard->setText(args.value(2), QClipboard::Selection);
    if (!clipboard->ownsSelection()) {
      std::fputs("could not take the primary selection\n", stderr);
      return 1;
    }
    std::puts("owned");
    std::fflush(stdout);
    QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard](QClipboard::Mode mode) {
      if (mode == QClipboard::Selection && !clipboard->ownsSelection()) QGuiApplication::quit();
    });
    return QGuiApplication::exec();
  }
  std::fputs("usage: x11_selection_client read | own TEXT\n", stderr);
  return 2;
}
