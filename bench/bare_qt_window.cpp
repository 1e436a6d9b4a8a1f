// The baseline of the start-up benchmarks: a bare Qt window of the given
// size, with nothing in it, shown until the process is ended.
//   bare_qt_window [WIDTH HEIGHT]
#include <QApplication>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    if (argc == 3) window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    return app.exec();
}
