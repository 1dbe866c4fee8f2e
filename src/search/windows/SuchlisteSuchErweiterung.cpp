/*
 * Edits two shared strings, ZeilenkopieArtikelNr and ZeilenkopieOrderNr, through a small modal
 * form. The constructor builds the widgets in code and fills the fields from those strings;
 * commask_Click writes them back or empties them and closes the dialog. Since both buttons accept,
 * the dialog result does not tell them apart: the outcome lies in the strings alone.
 */
#include "search/windows/SuchlisteSuchErweiterung.h"

#include "core/Ordner.h"
#include "core/windows/EnterAlsTab.h"
#include "search/Zeilenkopie.h"

#include <QFormLayout>
#include <QKeyEvent>

namespace zarfin {

SuchlisteSuchErweiterung::SuchlisteSuchErweiterung(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SuchlisteSuchErweiterung"));
    setWindowTitle(QStringLiteral("Erweiterte Suchangaben"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QString bild = GrafikOrdner + QStringLiteral("Suchen32.ico");
    if (QFileInfo::exists(bild)) setWindowIcon(QIcon(bild));

    auto* erklärung = new QLabel(QStringLiteral("Erweiterte Suchangaben für das Kopieren von Vorgangszeilen.\n"
                                                "Sie können nach einer ArtikelNr oder einer OrderNr suchen lassen, so dass\n"
                                                "nur bestimmte Zeilen aus dem gewählten Vorgang kopiert werden."),
                                 this);
    erklärung->setObjectName(QStringLiteral("C1Elastic2"));
    const QString tipps[] = {QStringLiteral("Suchangabe für eine ArtikelNr (beginnt mit..)"),
                             QStringLiteral("Suchangabe für eine OrderNr (beginnt mit..)")};
    auto* eingaben = new QFormLayout;
    for (int i = 0; i < 2; ++i) {
        MskText[i] = new QLineEdit(this);
        MskText[i]->setObjectName(QStringLiteral("MskText_%1").arg(i));
        MskText[i]->setToolTip(tipps[i]);
        // The dialog filters the events of both fields so that eventFilter can offer them to
        // EnterAlsTab first.
        MskText[i]->installEventFilter(this);
    }
    eingaben->addRow(QStringLiteral("ArtikelNr beginnt mit"), MskText[0]);
    eingaben->addRow(QStringLiteral("OrderNr beginnt mit"), MskText[1]);
    MskText[0]->setText(ZeilenkopieArtikelNr);
    MskText[1]->setText(ZeilenkopieOrderNr);

    auto* knöpfe = new QHBoxLayout;
    knöpfe->addStretch();
    const QString titel[] = {QStringLiteral("Abbruch"), QStringLiteral("OK")};
    for (int i = 0; i < 2; ++i) {
        commask[i] = new QPushButton(titel[i], this);
        commask[i]->setObjectName(QStringLiteral("commask_%1").arg(i));
        // Without this, QDialog would let Enter in a field click a button and close the form.
        commask[i]->setAutoDefault(false);
        connect(commask[i], &QPushButton::clicked, this, [this, i] { commask_Click(i); });
        knöpfe->addWidget(commask[i]);
    }
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(erklärung);
    spalte->addLayout(eingaben);
    spalte->addLayout(knöpfe);
}

// Index 1 stores both texts, and index 0 empties both strings, so it also drops values from an
// earlier use.
void SuchlisteSuchErweiterung::commask_Click(int index) {
    ZeilenkopieArtikelNr = index == 1 ? MskText[0]->text() : QString();
    ZeilenkopieOrderNr = index == 1 ? MskText[1]->text() : QString();
    accept();
}

// Escape is caught before QDialog sees it, because its default is reject(), which would close the
// form without storing the typed texts.
void SuchlisteSuchErweiterung::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_Escape) {
        commask_Click(1);
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

// QDialog's own filter runs only for events that EnterAlsTab did not consume.
bool SuchlisteSuchErweiterung::eventFilter(QObject* objekt, QEvent* ereignis) {
    return EnterAlsTab(objekt, ereignis) || QDialog::eventFilter(objekt, ereignis);
}

} // namespace zarfin
