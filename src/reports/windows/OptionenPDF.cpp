/*
 * Builds the PDF options dialog and moves one settings set between the widgets and the stored
 * options. Zusatzausgabe chooses the set, remembers it in zusatz_ and fills the widgets; speichern
 * writes the widgets back to that same set. The reset button changes only the widgets, so nothing
 * is stored until OK has taken over the open input, saved and closed the dialog.
 */
#include "reports/windows/OptionenPDF.h"

#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "database/Feldbereiche.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "reports/PdfOptionen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarfin {

OptionenPDF::OptionenPDF(QWidget* parent) : QDialog(parent) {
    setObjectName("OptionenPDF");
    setWindowTitle(QStringLiteral("Optionen PDF-Ausgabe"));
    Erklärung = new QLabel(QStringLiteral(
        "Hiermit können Sie einige PDF-Optionen einstellen, die für einen Dateiexport in das PDF-Format benutzt werden "
        "sollen. Wählen Sie unter diversen Formaten für das PDF-Format, inklusive einiger PDF/A-Formate für eine "
        "Archivierung und die JPEG-Qualität für evtl. vorhandene JPEG-Grafiken (100 entspricht der höchsten Qualität). "
        "Die Angaben für Author, Titel und Thema werden als Eigenschaften in die PDF-Datei geschrieben."), this);
    Erklärung->setObjectName("Erklärung");
    Erklärung->setWordWrap(true);
    Version = new QComboBox(this);
    Version->setObjectName("Version");
    // The position in this list is what speichern stores and what grundwerte sets to 7, so the
    // order of PdfVersionen carries meaning.
    Version->addItems(PdfVersionen());
    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("PDF-Version"), Version);
    const char* beschriftungen[] = {"Verfasser", "Titel", "Thema"};
    // Index 0 is Verfasser, 1 Titel, 2 Thema; Zusatzausgabe and speichern rely on the same order.
    for (int i = 0; i < 3; ++i) {
        PDFEinstellung[i] = new QLineEdit(this);
        PDFEinstellung[i]->setObjectName(QStringLiteral("PDFEinstellung%1").arg(i));
        formular->addRow(QString::fromUtf8(beschriftungen[i]), PDFEinstellung[i]);
    }
    TDBNumber1 = new input::TDBNumber(this);
    TDBNumber1->setObjectName("TDBNumber1");
    TDBNumber1->setEditFormat("##0");
    TDBNumber1->setDisplayFormat("##0");
    TDBNumber1->setMaximumWidth(80);
    TDBNumber1->setAccessibleName(QStringLiteral("JPEG-Qualität"));
    // The limits come from FeldbereichVon; the caption's "0 bis 100" is fixed text and does not
    // follow them.
    const Feldbereich qualität = FeldbereichVon(QStringLiteral("PDFOptionenJPEG"), jet::dbInteger);
    TDBNumber1->setRange(qualität.min, qualität.max);
    formular->addRow(QStringLiteral("JPEG-Qualität 0 bis 100"), TDBNumber1);

    const char* knöpfe[] = {"Abbruch", "OK", "auf Grundwerte zurücksetzen"};
    auto* leiste = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(knöpfe[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    }
    // On screen the order is reset, OK, Abbruch, while the indexes stay 0 Abbruch, 1 OK, 2 reset,
    // as the connects below expect.
    leiste->addWidget(Command1[2]);
    leiste->addStretch();
    leiste->addWidget(Command1[1]);
    leiste->addWidget(Command1[0]);
    Command1[1]->setDefault(true);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(Erklärung);
    spalte->addLayout(formular);
    spalte->addStretch();
    spalte->addLayout(leiste);

    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        // A quality the input refuses keeps the dialog open and the setting as it was.
        if (!EingabeÜbernehmen(this)) return;
        speichern();
        accept();
    });
    connect(Command1[2], &QPushButton::clicked, this, &OptionenPDF::grundwerte);
    // Needs the finished widgets, since it fills them. Loading a set here keeps widgets and
    // zusatz_ in step even when the caller does not choose one.
    Zusatzausgabe(false);
    FensterPosition(this, false, false, 60);
}

void OptionenPDF::PDFOptAufruf(const QFont& Ft) {
    setFont(Ft);
    // findChildren searches recursively, so nested widgets get the font too, including one that
    // has a font of its own.
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(Ft);
}

// Loading replaces whatever was typed and not yet saved, and later saves go to the set chosen
// here.
void OptionenPDF::Zusatzausgabe(bool mZusatzFlag) {
    zusatz_ = mZusatzFlag;
    const PdfOptionenWerte w = PdfOptionenLesen(zusatz_);
    Version->setCurrentIndex(w.Version);
    PDFEinstellung[0]->setText(w.Verfasser);
    PDFEinstellung[1]->setText(w.Titel);
    PDFEinstellung[2]->setText(w.Thema);
    TDBNumber1->setValue(w.JpegQualität);
}

void OptionenPDF::grundwerte() {
    TDBNumber1->setValue(75);
    Version->setCurrentIndex(7);
    for (QLineEdit* t : PDFEinstellung) t->clear();
}

void OptionenPDF::speichern() {
    PdfOptionenWerte w;
    w.Version = Version->currentIndex();
    w.Verfasser = PDFEinstellung[0]->text();
    w.Titel = PDFEinstellung[1]->text();
    w.Thema = PDFEinstellung[2]->text();
    // An emptied number field has no value and is stored as 0.
    w.JpegQualität = int(TDBNumber1->value().value_or(0));
    PdfOptionenSchreiben(zusatz_, w);
}

} // namespace zarfin
