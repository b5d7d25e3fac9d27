// The user's side of the end-to-end run: a focused window with a text field (standing for the AI chat the user
// types into) and the clipboard's owner. Commands on standard input, one per line:
//   kopyala <text>   puts the text on the clipboard ("\n" in it stands for a line end), answers "kopyalandi"
//   odak             answers "odak 1" when the window is active and its text field has the focus, else "odak 0"
// It prints "hazir <window id>" once its window is shown and active, and ends when its standard input closes.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication uygulama(argc, argv);
    QWidget pencere;
    pencere.setWindowTitle(QStringLiteral("ormivast-e2e-sohbet"));
    auto* alan = new QLineEdit(&pencere);
    (new QVBoxLayout(&pencere))->addWidget(alan);
    pencere.setGeometry(200, 200, 640, 360);
    pencere.show();
    pencere.activateWindow();
    alan->setFocus();

    const auto yaz = [](const std::string& s) { std::cout << s << std::endl; };
    QTimer hazir;
    QObject::connect(&hazir, &QTimer::timeout, [&] {
        if (pencere.isActiveWindow() && alan->hasFocus()) {
            hazir.stop();
            yaz("hazir " + std::to_string(pencere.winId()));
        }
    });
    hazir.start(50);

    QSocketNotifier girdi(STDIN_FILENO, QSocketNotifier::Read);
    std::string satir;
    QObject::connect(&girdi, &QSocketNotifier::activated, [&] {
        char c;
        if (read(STDIN_FILENO, &c, 1) != 1) {
            QCoreApplication::exit(0);
            return;
        }
        if (c != '\n') {
            satir += c;
            return;
        }
        if (satir.rfind("kopyala ", 0) == 0) {
            QString metin = QString::fromStdString(satir.substr(8));
            metin.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            QGuiApplication::clipboard()->setText(metin);
            yaz("kopyalandi");
        } else if (satir == "odak") {
            yaz(pencere.isActiveWindow() && alan->hasFocus() ? "odak 1" : "odak 0");
        }
        satir.clear();
    });
    return uygulama.exec();
}
