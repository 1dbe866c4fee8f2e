/*
 * Carries the frame and the small helpers the print dialog windows build on. A derived window
 * creates its controls with the helpers and hands its layouts to laden, which fits them out and
 * positions the window. On a button press schließen notes how the window closes, and übernehmen
 * then reads the inputs into tag_ and the global DruckAusgabeParameter. The popup helpers write a
 * choice into the given inputs and leave them alone when nothing was chosen.
 */
#include "reports/windows/Druckfenster.h"

#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Grafikpopups.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/input/windows/TDBText.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/DruckdialogListe.h"
#include "ui/windows/Auswahlhilfen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarfin::druckfenster {

Druckfenster::Druckfenster(const char* name, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromUtf8(name));
    setWindowTitle(QStringLiteral("Druckausgabe"));
    // CustomizeWindowHint with only the title hint drops the close button from the title bar. Esc
    // still reaches reject, which ends in schließen(0).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    VideoSoftElastic2 = Benannt(new QGroupBox(QStringLiteral("&Reportdateien"), this), "VideoSoftElastic2");
    List1 = Benannt(new QListWidget(this), "List1");
}

// The derived part is already gone here, but the QDialog base is still whole, so the window can
// still be handed to FensterPosition.
Druckfenster::~Druckfenster() {
    FensterPosition(this, true);
}

void Druckfenster::RahmenTitelSetzen(const QString& titel) {
    VideoSoftElastic2->setTitle(titel);
}

bool Druckfenster::event(QEvent* e) {
    // Opening the window can bring both events, so aktivieren has to tolerate repeated runs.
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) aktivieren();
    return QDialog::event(e);
}

void Druckfenster::laden(QLayout* oben, QLayout* leiste, const QFont& AnzeigeFont, int breite, int höhe) {
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(oben, 1);
    spalte->addLayout(leiste);
    setFont(AnzeigeFont);
    // Setting up the layouts above made their widgets children of this window, so the search finds
    // them, nested ones included.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFont(AnzeigeFont);
    resize(breite, höhe);
    FensterPosition(this, false, false, 60);
}

bool Druckfenster::schließen(int knopf) {
    if (knopf > 3) return false;
    // Clears an earlier choice, so this has to run before übernehmen, which fills tag_ again.
    tag_.clear();
    abbruch_ = knopf == 0;
    listenTag_ = knopf;
    // Buttons 1 to 3 leave the window open, because their inputs still have to be taken.
    if (abbruch_) done(QDialog::Rejected);
    return true;
}

bool Druckfenster::übernehmen(int knopf, const QListWidget& liste, QLineEdit& kopien, const QComboBox& währung,
                              const QString& popupTitel) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    if (knopf == 3 && p.AlleProjektArten && !NeueProjektArtWählen(popupTitel)) return false;
    if (kopien.text().trimmed().isEmpty()) kopien.setText(QStringLiteral("1"));
    // In Qt the current item need not be selected. Without a selected one tag_ keeps its value,
    // empty after schließen.
    if (QListWidgetItem* gewählt = liste.currentItem(); gewählt && gewählt->isSelected()) tag_ = gewählt->text();
    // The first entry, or no entry at all, gives -1; from index 1 on the number comes from the
    // item's data.
    p.AusgabeWährungNr = währung.currentIndex() <= 0 ? -1 : währung.currentData().toLongLong();
    return true;
}

QPushButton* Knopf(QWidget* eltern, int i, const char* text, const char* tipp) {
    auto* k = new QPushButton(QString::fromUtf8(text), eltern);
    k->setObjectName(QStringLiteral("commask_%1").arg(i));
    k->setToolTip(QString::fromUtf8(tipp));
    k->setAutoDefault(false);
    return k;
}

input::TDBText* Textfeld(QWidget* eltern, const char* name, const char* tipp) {
    auto* feld = Benannt(new input::TDBText(eltern), name, tipp);
    // F8 is not a key of these dialogs.
    feld->setClearKey(0);
    feld->setDropDownKey(Qt::Key_F7);
    QObject::connect(feld, &input::TDBText::closeUp, feld, [feld] { feld->setFocus(); });
    return feld;
}

// The width is read once, so call this after layout and again after a resize: 200 wide with faktor
// 3 gives 600.
void EditorBreiteSetzen(input::TDBText* feld, int faktor) {
    feld->setDropDownWidth(faktor * feld->width());
}

void AmCursorEinfügen(QWidget* feld, const QString& text) {
    if (text.isEmpty()) return;
    if (auto* zeile = qobject_cast<QLineEdit*>(feld))
        zeile->insert(text);
    else if (auto* mehrzeilig = qobject_cast<QPlainTextEdit*>(feld))
        mehrzeilig->insertPlainText(text);
}

bool MailAdresseÜbernehmen(QLineEdit& adresse, QCheckBox& emailAusgabe, const QFont& schrift) {
    QString gewählt;
    EMailAdressenAuswaehlen(schrift, gewählt);
    if (gewählt.isEmpty()) return false;
    // Ticking comes first, so whatever a toggled handler puts into the address field is replaced
    // by the chosen address.
    emailAusgabe.setChecked(true);
    adresse.setText(gewählt);
    return true;
}

void TextbausteinÜbernehmen(QLineEdit& betreff, QPlainTextEdit& text, const QFont& schrift, bool fokus) {
    QString body, titel;
    EMailTextbausteinAuswaehlen(schrift, body, titel);
    if (!body.isEmpty()) {
        text.setPlainText(body);
        if (fokus) text.setFocus();
    }
    // Body and subject are taken independently. When both are filled and fokus is set, the focus
    // ends on the subject.
    if (!titel.isEmpty()) {
        betreff.setText(titel);
        if (fokus) betreff.setFocus();
    }
}

QHBoxLayout* Zeile(QWidget* links, QWidget* rechts) {
    auto* z = new QHBoxLayout;
    z->addWidget(links, 1);
    z->addWidget(rechts);
    return z;
}

bool NeueProjektArtWählen(const QString& titel) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    const auto eintrag = [&](const char* text, int art) {
        return QString::fromUtf8(text) + QStringLiteral(";;;") + (p.ProjektArtNeu == art ? "1" : "0");
    };
    const int wahl = PopupAuswahl(
        titel, {eintrag("&Listen-Report anlegen", 2), eintrag("&Karteikarten-Report anlegen", 3),
                eintrag("&Etiketten-Report anlegen", 1), QString(), QStringLiteral("Abbruch;Ende")});
    // Maps the popup position to the kind: position 1 gives 2, 2 gives 3 and 3 gives 1. Index 0 is
    // only padding, and other results leave ProjektArtNeu unchanged.
    const int arten[] = {0, 2, 3, 1};
    if (wahl < 1 || wahl > 3) return false;
    p.ProjektArtNeu = std::int16_t(arten[wahl]);
    return true;
}

bool ReportlisteTaste(QListWidget& liste, QEvent* e) {
    if (e->type() != QEvent::KeyRelease) return false;
    const auto* taste = static_cast<QKeyEvent*>(e);
    if (taste->key() != Qt::Key_Delete || !liste.currentItem()) return false;
    const QString pfad = ReportOrdner + EintragDateiname(liste.currentItem()->text());
    if (taste->modifiers() & Qt::ControlModifier) {
        DruckerzuordnungZurücksetzen(pfad);
        return true;
    }
    // A report that was not deleted keeps its entry, yet the key still counts as handled.
    if (!ReportdateiMitBegleitdateienLöschen(pfad)) return true;
    const int zeile = liste.currentRow();
    // takeItem hands ownership to the caller, hence the delete.
    delete liste.takeItem(zeile);
    // The following entry moves up into the row. Removing row 4 of five entries selects row 3; an
    // emptied list gets -1, no current row.
    liste.setCurrentRow(std::min(zeile, liste.count() - 1));
    return true;
}

std::optional<QString> ExportdateiWählen(const QString& titel, const QString& beschriftung,
                                         const QString& endung, const QString& name) {
    QString start = OrdnerVonPfad(DatenbankPfad);
    // With endung "pdf", "Liste" becomes "Liste.pdf", while "Liste.PDF" stays as it is.
    if (!name.isEmpty())
        start = name.contains(QLatin1Char('.') + endung, Qt::CaseInsensitive)
                    ? name
                    : name + QLatin1Char('.') + endung;
    // The output asks about an existing file, for the name as it will be written.
    return dialogs::current().saveFile(
        titel, start, beschriftung + QStringLiteral("-Dateien (*.") + endung + QLatin1Char(')'), false);
}

} // namespace zarfin::druckfenster
