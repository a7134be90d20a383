// The yardstick for the game's start-up and memory: the least a Qt Widgets program does to show
// a window of the game's size, place and face colour.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orbillo bare window"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setFixedSize(634, 428);
    window.move(3, 36);
    window.show();
    return app.exec();
}
