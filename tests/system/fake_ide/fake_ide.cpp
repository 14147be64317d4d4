// fake-ide: a fake Propeller IDE on a test desktop. Its window
// carries the title it is given and holds the text of a file in an editor:
// Ctrl+A and Ctrl+C select and copy it as in the real IDE, and F10 ("compile
// and load") saves it to the file and runs the given command, for instance one
// that tells owlet-sim to load the file again. Like the real IDE it shows a
// small progress window while it "loads", so the foreground changes.

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QShortcut>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>

#include "text/codepage.h"

namespace {

struct Options {
  QString title;
  QString file;
  QStringList command;
  int loadMs = 400;
};

// Reads the arguments before the window system starts, so that --help and
// --version work without a display. Returns the exit code when the program
// is to end here.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "A fake Propeller IDE for tests: an editor window with the given title.\n"
      "F10 saves the text to FILE and runs COMMAND (everything after \"--\").");
  const QCommandLineOption help({"h", "help"}, "Shows this help.");
  const QCommandLineOption version({"v", "version"}, "Shows the version.");
  const QCommandLineOption title({"t", "title"}, "The window's title.", "TITLE");
  const QCommandLineOption file({"f", "file"}, "The source file shown and saved.", "FILE");
  const QCommandLineOption load_ms("load-ms", "How long the progress window shows (0: none).",
                                   "MS", "400");
  parser.addOptions({help, version, title, file, load_ms});
  parser.addPositionalArgument("command", "The command F10 runs after saving.", "[-- COMMAND...]");

  if (!parser.parse(args)) {
    std::fprintf(stderr, "fake-ide: %s (see --help)\n", qPrintable(parser.errorText()));
    return 2;
  }
  if (parser.isSet(help)) {
    std::printf("%s", qPrintable(parser.helpText().replace("<executable_name>", "fake-ide")));
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("fake-ide %s\n", OWLET_VERSION);
    return 0;
  }
  options.title = parser.value(title);
  options.file = parser.value(file);
  options.command = parser.positionalArguments();
  bool number = false;
  options.loadMs = parser.value(load_ms).toInt(&number);
  if (options.title.isEmpty() || options.file.isEmpty()) {
    std::fprintf(stderr, "fake-ide: --title and --file are required (see --help)\n");
    return 2;
  }
  if (!number || options.loadMs < 0) {
    std::fprintf(stderr, "fake-ide: --load-ms needs a number of milliseconds\n");
    return 2;
  }
  return std::nullopt;
}

// The file's text for the editor; its bytes are Windows-1252, as the real
// IDE's single-byte sources are.
bool ReadSource(const QString& path, QString& text, bool& crlf) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  crlf = bytes.contains("\r\n");
  const std::string utf8 = owlet::Cp1252ToUtf8(std::string_view(bytes.constData(),
                                                                static_cast<size_t>(bytes.size())));
  text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  text.replace("\r\n", "\n");
  return true;
}

bool WriteSource(const QString& path, QString text, bool crlf) {
  if (crlf) text.replace("\n", "\r\n");
  const QByteArray utf8 = text.toUtf8();
  const std::string bytes = owlet::Utf8ToCp1252(std::string_view(utf8.constData(),
                                                                 static_cast<size_t>(utf8.size())));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
         static_cast<qint64>(bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::optional<int> done = ParseOptions(argc, argv, options)) return *done;
  QApplication app(argc, argv);
  QString text;
  bool crlf = false;
  if (!ReadSource(options.file, text, crlf)) {
    std::fprintf(stderr, "fake-ide: cannot read %s\n", qPrintable(options.file));
    return 1;
  }

  QPlainTextEdit editor;
  editor.setWindowTitle(options.title);
  editor.setPlainText(text);
  editor.resize(640, 480);

  QLabel progress("Loading...");
  progress.setWindowTitle("Propeller Communication");
  progress.resize(240, 60);

  QShortcut load(QKeySequence(Qt::Key_F10), &editor);
  QObject::connect(&load, &QShortcut::activated, [&] {
    if (!WriteSource(options.file, editor.toPlainText(), crlf)) {
      std::fprintf(stderr, "fake-ide: cannot write %s\n", qPrintable(options.file));
    }
    if (!options.command.isEmpty()) {
      QProcess::startDetached(options.command.front(), options.command.mid(1));
    }
    if (options.loadMs > 0) {
      progress.show();
      progress.activateWindow();
      QTimer::singleShot(options.loadMs, &progress, [&] {
        progress.hide();
        editor.activateWindow();
      });
    }
  });

  editor.show();
  editor.activateWindow();
  return QApplication::exec();
}
