/*
 * Lets the user choose a period, data areas and a target file, and then leads through the
 * preparation of data for a tax audit in fixed stages: input checks, one question for the whole
 * run, an optional check of the stored data with an optional repair, a second question, and the
 * creation of the database. The choices live in the controls, the target name in a label, and the
 * run reads them from there. Checking and creating are done by functions of their own; the dialog
 * hands them the choices and shows the log.
 */
#include "admin/windows/DatenGDPdU.h"

#include "admin/GDPdUAufbereitung.h"
#include "admin/GDPdUDatenPrüfen.h"
#include "admin/GDPdUDatenbankErzeugen.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiGeschrieben.h"
#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/input/windows/OptionSet.h"
#include "platform/input/windows/TDBDate.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/TextAnzeige.h"
#include "ui/windows/Fensterfortschritt.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarfin {

namespace {

constexpr int kGDPdUHilfeKontext = 194;

// Qt stacks override cursors, so each call with true needs exactly one with false, or the
// hourglass stays.
void gdpduSanduhr(bool beschäftigt) {
    if (beschäftigt) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

} // namespace

// Builds the whole window in code. The control arrays have gaps in their numbering, and
// AktionenDurchführen addresses check boxes and option sets by these numbers, so a renumbering
// here has to be repeated there. Boxes are created before their contents, which need them as
// parents.
DatenGDPdU::DatenGDPdU(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DatenGDPdU"));
    setWindowTitle(QStringLiteral("Daten für eine Betriebsprüfung aufbereiten (GDPdU)"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, QStringLiteral("Datenauslagern"), QStringLiteral("32.ico"))));

    const QStringList titel = {QStringLiteral("Welche Daten sollen bearbeitet werden:"), QString(),
                               QStringLiteral("Welche Aktionen sollen zusätzlich durchgeführt werden:"),
                               QStringLiteral("Dateiname für die zu erzeugende Zarfin-Datenbank mit den GDPdU-Daten:")};
    for (int i : {0, 2, 3}) {
        C1Elastic1[i] = new QGroupBox(titel[i], this);
        C1Elastic1[i]->setObjectName(QStringLiteral("C1Elastic1_%1").arg(i));
    }

    auto* daten = new QGridLayout(C1Elastic1[0]);
    const int jahr = QDate::currentDate().year();
    const QStringList datumsTitel = {QStringLiteral("Von-Datum"), QStringLiteral("Bis-Datum")};
    auto* datumsZeile = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        VonBisDatum[i] = new input::TDBDate(C1Elastic1[0]);
        VonBisDatum[i]->setObjectName(QStringLiteral("VonBisDatum_%1").arg(i));
        VonBisDatum[i]->setAccessibleName(datumsTitel[i]);
        VonBisDatum[i]->setProperty("Tag", datumsTitel[i]);
        DatumsfeldEinrichten(VonBisDatum[i]);
        // The period starts as the current calendar year: opened on any day of 2024 it runs from
        // 01.01.2024 to 31.12.2024.
        VonBisDatum[i]->setValue(i == 0 ? QDate(jahr, 1, 1) : QDate(jahr, 12, 31));
        auto* beschriftung = new QLabel(datumsTitel[i] + ":", C1Elastic1[0]);
        beschriftung->setBuddy(VonBisDatum[i]);
        datumsZeile->addWidget(beschriftung);
        datumsZeile->addWidget(VonBisDatum[i], 1);
        datumsZeile->addSpacing(12);
    }
    daten->addLayout(datumsZeile, 0, 0, 1, 2);

    // A null alle marks an area without a choice of scope; it gets a check box but no option set.
    struct Bereich {
        const char* text;
        const char* alle;
        const char* nur;
        const char* tipp;
    };
    const Bereich bereiche[] = {
        {"Vorgänge", "Alle Vorgänge", "Nur Rechnungen / Gutschriften",
         "Sollen alle Vorgänge oder nur Rechnungen und Gutschriften selektiert werden"},
        {"Kunden", "Alle Kunden", "Nur für vorhandene Vorgänge",
         "Sollen alle Kunden oder nur die in Vorgängen vorhandenen Kunden selektiert werden"},
        {"Artikel", "Alle Artikel", "Nur für vorhandene Vorgänge",
         "Sollen alle Artikel oder nur die in Vorgängen vorhandenen Artikel selektiert werden"},
        {"Rechnungsbuch", nullptr, nullptr, nullptr}};
    const auto kästchen = [this](int index, const QString& text, QWidget* eltern) {
        Check1[index] = new QCheckBox(text, eltern);
        Check1[index]->setObjectName(QStringLiteral("Check1_%1").arg(index));
        Check1[index]->setAccessibleName(text.trimmed());
    };
    for (int i = 0; i < 4; ++i) {
        kästchen(i, QString::fromUtf8(bereiche[i].text), C1Elastic1[0]);
        Check1[i]->setChecked(true);
        daten->addWidget(Check1[i], i + 1, 0);
        if (!bereiche[i].alle) continue;
        SSDBOptSet1[i] = new input::OptionSet(C1Elastic1[0]);
        SSDBOptSet1[i]->setObjectName(QStringLiteral("SSDBOptSet1_%1").arg(i));
        SSDBOptSet1[i]->setColumns(2);
        // Position and value of each option are the same number: 0 for all records, 1 for the
        // restricted choice, which is preset below.
        SSDBOptSet1[i]->addOption(QString::fromUtf8(bereiche[i].alle), 0);
        SSDBOptSet1[i]->addOption(QString::fromUtf8(bereiche[i].nur), 1);
        SSDBOptSet1[i]->setToolTip(QString::fromUtf8(bereiche[i].tipp));
        SSDBOptSet1[i]->setAccessibleName(QString::fromUtf8(bereiche[i].text) + " Auswahl");
        SSDBOptSet1[i]->setValue(1);
        daten->addWidget(SSDBOptSet1[i], i + 1, 1);
        // No first call is needed to bring the two into step: the box is already checked, and a
        // new option set is enabled.
        connect(Check1[i], &QCheckBox::toggled, SSDBOptSet1[i], &QWidget::setEnabled);
    }
    daten->setColumnStretch(1, 1);

    auto* aktionen = new QVBoxLayout(C1Elastic1[2]);
    kästchen(5, QStringLiteral("Prüfung der Daten auf eventuelle Speicherfehler "), C1Elastic1[2]);
    kästchen(6, QStringLiteral("Reparaturversuch für bei der Prüfung festgestellte Fehler"), C1Elastic1[2]);
    // Only the check is preset. The repair box has an effect only together with this one, because
    // a repair follows a check that found something repairable.
    Check1[5]->setChecked(true);
    aktionen->addWidget(Check1[5]);
    aktionen->addWidget(Check1[6]);

    const QStringList knopfTexte = {QStringLiteral("Schließen"),
                                    QStringLiteral("Aktionen durchführen und GDPdU-Daten erzeugen"),
                                    QStringLiteral("Auswählen...")};
    for (int i = 0; i < 3; ++i) {
        commask[i] = new QPushButton(knopfTexte[i], this);
        commask[i]->setObjectName(QStringLiteral("commask_%1").arg(i));
        // Buttons in a QDialog are auto-default unless told otherwise, so Enter could press one of
        // them; in the date fields Enter is to move on like Tab.
        commask[i]->setAutoDefault(false);
    }
    commask[2]->setToolTip(QStringLiteral("GDPdU-Datenbank auswählen"));
    connect(commask[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(commask[1], &QPushButton::clicked, this, &DatenGDPdU::AktionenDurchführen);
    connect(commask[2], &QPushButton::clicked, this, &DatenGDPdU::DateiWählen);

    // This label holds the target name for the whole dialog: DateiWählen replaces it and
    // AktionenDurchführen reads it. The text may contain placeholders, which are filled only for
    // the run.
    AktuellerDateiname = new QLabel(GDPdUDateiVorlage, C1Elastic1[3]);
    AktuellerDateiname->setObjectName(QStringLiteral("AktuellerDateiname"));
    AktuellerDateiname->setAccessibleName(QStringLiteral("Dateiname"));
    AktuellerDateiname->setToolTip(QStringLiteral("Diese Datei ist als Ausgabe für die GDPdU-Daten eingestellt"));
    AktuellerDateiname->setFrameShape(QFrame::StyledPanel);
    AktuellerDateiname->setWordWrap(true);
    AktuellerDateiname->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* datei = new QHBoxLayout(C1Elastic1[3]);
    datei->addWidget(AktuellerDateiname, 1);
    datei->addWidget(commask[2]);

    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(commask[1]);
    knöpfe->addStretch(1);
    knöpfe->addWidget(commask[0]);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(C1Elastic1[0]);
    spalte->addWidget(C1Elastic1[2]);
    spalte->addWidget(C1Elastic1[3]);
    spalte->addStretch(1);
    spalte->addLayout(knöpfe);

    // Has to come after all controls are built, as findChildren sees only those present now. A
    // date field added later would neither pass on its help text nor take Enter as Tab.
    for (QWidget* feld : findChildren<QWidget*>())
        if (feld->focusPolicy() != Qt::NoFocus) feld->installEventFilter(this);
    if (!VariableSchriftgröße) SchriftAnwenden(this);
    FensterPosition(this, false, false, 80);
}

DatenGDPdU::~DatenGDPdU() { HilfeZeigen(QString()); }

// Passes the tool tip of a control that gets the focus on as its help text, which is empty for a
// control without one. Only the date fields treat Enter as Tab; when EnterAlsTab has handled the
// event, it ends here and does not reach the field.
bool DatenGDPdU::eventFilter(QObject* objekt, QEvent* ereignis) {
    auto* feld = qobject_cast<QWidget*>(objekt);
    if (feld && ereignis->type() == QEvent::FocusIn) EingabefeldFokus(feld, feld->toolTip());
    if (qobject_cast<input::TDBDate*>(feld) && EnterAlsTab(feld, ereignis)) return true;
    return QDialog::eventFilter(objekt, ereignis);
}

void DatenGDPdU::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_F1 && ereignis->modifiers() == Qt::NoModifier) {
        HilfeAufrufen(HilfeThema, kGDPdUHilfeKontext);
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

void DatenGDPdU::DateiWählen() {
    const QString start = DatenbankPfad.isEmpty() ? ProgrammOrdner : DatenbankPfad;
    // Cuts the file name off the path and keeps the closing separator, so that the name can be
    // appended directly: C:\Daten\Firma.mdb leaves C:\Daten\.
    const QString ordner = start.left(start.size() - DateinameVonPfad(start).size());
    // The run asks about an existing file, for the name with its placeholders filled.
    const std::optional<QString> gewählt = dialogs::current().saveFile(
        QStringLiteral("Dateiname für die GDPdU-Daten"), ordner + AktuellerDateiname->text(), QString(), false);
    if (gewählt && !gewählt->isEmpty()) AktuellerDateiname->setText(*gewählt);
}

// Runs one pass over the data, checking or repairing according to korrekturmodus, shows its log
// and tells whether a repair is possible. Both dates must be set, as their values are taken
// without a test; AktionenDurchführen therefore calls it only after its refusals.
bool DatenGDPdU::prüfen(bool korrekturmodus) {
    const GDPdUZeitraum zeitraum{*VonBisDatum[0]->value(), *VonBisDatum[1]->value()};
    GDPdUPrüfung prüfung;
    {
        // The inner block ends the progress display before the log window opens; the result is
        // declared outside to outlive it.
        Fensterfortschritt fortschritt;
        gdpduSanduhr(true);
        prüfung = GDPdUDatenPrüfen(HauptDatenbank, zeitraum, VonBisDatum[0]->text(), VonBisDatum[1]->text(),
                                   korrekturmodus, DatenbankPfad);
        gdpduSanduhr(false);
    }
    TextAnzeige anzeige(Hauptfenster ? Hauptfenster : this);
    anzeige.AnzeigeDateinamenÜbergeben(GDPdUProtokolldatei(DatenbankPfad, korrekturmodus));
    anzeige.AnzeigetextÜbergeben(prüfung.protokoll);
    anzeige.AnzeigeTitelÜbergeben(GDPdUProtokollTitel);
    anzeige.exec();
    return prüfung.korrekturMöglich;
}

// Each stage can end the run by returning. The refusals and the question about an existing target
// come before the first pass over the data, so that no long check is spent on a target that cannot
// be used.
void DatenGDPdU::AktionenDurchführen() {
    // A date the input refuses prepares nothing.
    if (!EingabeÜbernehmen(this)) return;
    QString liste;
    // Check and repair are listed before the data areas, because the question below announces the
    // actions in this order.
    for (int i : {5, 6})
        if (Check1[i]->isChecked()) liste += "- " + Check1[i]->text() + "\r";
    for (int i = 0; i < 4; ++i)
        if (Check1[i]->isChecked()) liste += "- Daten aufbereiten für: " + Check1[i]->text() + "\r";
    if (liste.isEmpty()) {
        dialogs::message(QStringLiteral("Bitte wählen Sie zuerst die zu bearbeitenden Daten aus und eventuell die "
                                        "gewünschten zusätzlichen Aktionen."));
        return;
    }
    // The target can be worked out only from a complete period. Without one it stays empty and
    // GDPdUAbweisung has to refuse, since the code below dereferences both dates without another
    // test.
    const std::optional<QDate> von = VonBisDatum[0]->value(), bis = VonBisDatum[1]->value();
    const QString zieldatei = von && bis ? GDPdUZieldateiErmitteln(AktuellerDateiname->text(), DatenbankPfad, {*von, *bis})
                                         : QString();
    if (const std::optional<QString> abweisung = GDPdUAbweisung(von, bis, zieldatei, DatenbankPfad)) {
        dialogs::message(*abweisung, dialogs::Icon::Warning);
        return;
    }
    if (!HauptDatenbank.isOpen()) {
        dialogs::message(QStringLiteral("Es ist keine Zarfin-Datenbank geöffnet."), dialogs::Icon::Warning);
        return;
    }
    // Asked for the resolved name, as the one in the label may still hold placeholders.
    if (!DateiErsetzenErlaubt(zieldatei)) return;
    const QString frage = "Folgende Aktionen werden in dieser Reihenfolge durchgeführt.\r"
                          "Vor den Aktionen erfolgt nochmals eine separate Abfrage:\r\r" +
                          liste +
                          "\rFalls momentan andere Stationen mit der aktiven Zarfin-Datenbank\r"
                          "arbeiten sollten, müssen diese jetzt beendet werden.\r\r"
                          "Sollen die Aktionen jetzt durchgeführt werden?";
    if (dialogs::current().messageBox(frage, dialogs::programTitle(), dialogs::Buttons::YesNo,
                                      dialogs::Icon::Information, dialogs::Answer::Yes) != dialogs::Answer::Yes)
        return;

    // Runs at most twice. The first pass only checks; if box 5 is off, prüfen is not called and
    // the repair is skipped with it. When the repair is ticked, possible and confirmed, a second
    // pass follows in correction mode and leaves the loop whatever it reports. With repairable
    // errors and a Yes the sequence is prüfen(false), prüfen(true), then the question about the
    // database.
    for (bool korrekturmodus = false;;) {
        const bool möglich = Check1[5]->isChecked() && prüfen(korrekturmodus);
        if (korrekturmodus || !Check1[6]->isChecked() || !möglich) break;
        const dialogs::Answer antwort = dialogs::current().messageBox(
            QStringLiteral("Möchten Sie jetzt den Reparaturversuch für die gefundenen Speicherfehler durchführen?\r\r"
                           "Da hierbei Daten in der aktuellen Zarfin-Datenbank geändert werden, sollte eine\r"
                           "Datensicherung vorher von Ihnen erstellt worden sein!"),
            dialogs::programTitle(), dialogs::Buttons::YesNoCancel, dialogs::Icon::Question, dialogs::Answer::No);
        // Cancel ends the whole run, while No skips just the repair and goes on to the question
        // about the database.
        if (antwort == dialogs::Answer::Cancel) return;
        if (antwort != dialogs::Answer::Yes) break;
        korrekturmodus = true;
    }

    const QString zeitraumText = VonBisDatum[0]->text() + " - " + VonBisDatum[1]->text();
    if (dialogs::current().messageBox("Möchten Sie jetzt die GDPdU-Datenbank erzeugen?\r\rDatenbank: " + zieldatei +
                                          "\rZeitraum: " + zeitraumText,
                                      dialogs::programTitle(), dialogs::Buttons::YesNo, dialogs::Icon::Information,
                                      dialogs::Answer::Yes) != dialogs::Answer::Yes)
        return;

    // The three choices of scope are passed on even for an area that is not ticked, as a disabled
    // option set keeps its selection; the flags next to them carry the ticks.
    GDPdUDatenbereiche bereiche;
    bereiche.kunden = Check1[1]->isChecked();
    bereiche.artikel = Check1[2]->isChecked();
    bereiche.rechnungsbuch = Check1[3]->isChecked();
    bereiche.vorgangsAuswahl = SSDBOptSet1[0]->index();
    bereiche.kundenAuswahl = SSDBOptSet1[1]->index();
    bereiche.artikelAuswahl = SSDBOptSet1[2]->index();
    {
        // The hourglass function is handed over, so the creation can switch the cursor itself,
        // whereas prüfen sets it around its call.
        Fensterfortschritt fortschritt;
        GDPdUDatenbankErzeugen(zieldatei, {*von, *bis}, bereiche, fortschritt, gdpduSanduhr);
    }
    commask[0]->setFocus();
}

} // namespace zarfin
