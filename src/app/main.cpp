#include "core/KernDienste.h"
#include "core/windows/AnmeldungZeigen.h"
#include "platform/dialogs/windows/QtDialogs.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zarfin::dialogs::install(std::make_unique<zarfin::dialogs::QtDialogs>());
    zarfin::KernDiensteEinrichten();
    zarfin::AnmeldungDiensteEinrichten();
    QMainWindow window;
    window.setObjectName("MDIForm1");
    window.setWindowTitle("Zarfin 19");
    window.setCentralWidget(new QMdiArea(&window));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
