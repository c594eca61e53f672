// A small Qt Widgets application for the matrix run: one main window with a
// text editor, titled and sized as a person's editor would be.

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("TiloraMatrixQt");
  QMainWindow window;
  window.setWindowTitle("matrix-qt");
  window.setCentralWidget(new QPlainTextEdit(&window));
  window.resize(640, 420);
  window.show();
  return QApplication::exec();
}
