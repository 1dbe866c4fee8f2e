/*
 * Builds a dialog with the program's info text and one button that closes it. The text is fetched
 * once, in the constructor, and the dialog owns label and button as their parent.
 */
#include "shell/windows/about.h"

#include "shell/Infotext.h"
#include "shell/Programmstart.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarfin {

about::about(QWidget* parent) : QDialog(parent) {
    setObjectName("about");
    setWindowTitle("Info über " + ProgrammTitel);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(Infotext(DruckmodulVersion), this);
    Label1->setObjectName("Label1");
    layout->addWidget(Label1);
    Weiter = new QPushButton("Weiter", this);
    Weiter->setObjectName("Weiter");
    layout->addWidget(Weiter, 0, Qt::AlignRight);
    connect(Weiter, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace zarfin
