// The baseline of the start-up benchmark: a bare Qt window holding a
// QPlainTextEdit with a few lines of text, titled "Bare window", as large as
// the viewer's window. It runs until it is ended.
#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPlainTextEdit edit;
    edit.setWindowTitle(QStringLiteral("Bare window"));
    edit.setReadOnly(true);
    edit.setPlainText(QStringLiteral("A bare window\nwith a few lines\nof text."));
    edit.resize(640, 480);
    edit.show();
    return app.exec();
}
