// The yardstick for the game's start-up and memory: the least a Qt Widgets program does to show
// a main window like the game's, with a menu bar and a label, at the game's size, place and face
// colour.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Orbillo bare window"));
    QMenu* game = window.menuBar()->addMenu(QStringLiteral("&Game"));
    game->addAction(QStringLiteral("&New"));
    game->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    auto* label = new QLabel(QStringLiteral("0"));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setFixedSize(634, 428);
    window.move(3, 36);
    window.show();
    return app.exec();
}
