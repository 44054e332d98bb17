// qt-floor PICTURE: the least a Qt program does to show one picture in a window, the floor
// that start-up.sh sets the player's start-up against: a QApplication, one label, the
// picture loaded through Qt's own image plugins and scaled to 800 x 600.
#include <QApplication>
#include <QLabel>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) return 2;
    QLabel label;
    label.setPixmap(QPixmap(argv[1]).scaled(800, 600, Qt::KeepAspectRatio));
    label.setAlignment(Qt::AlignCenter);
    // Where start-up.sh watches: the middle of its 1280 x 1024 screen.
    label.setGeometry(240, 212, 800, 600);
    label.show();
    return QApplication::exec();
}
