/*
 * Edits the reminder fees and options and manages the folders for additional data. The fees and
 * options follow the plain path from laden to speichern. For the folders two lists are kept:
 * SpeicherortAlt holds the places in force and SpeicherortNeu the chosen ones, and both are equal
 * after loading. Choosing a folder, by label, button or the common reset, changes only the new
 * list and enables copying; the new places are handed on for saving in the Mahnung step, whereas
 * copying files happens at once after a confirmation.
 */
#include "admin/windows/OptAllgMahnung.h"

#include "admin/Hinweistabelle.h"
#include "admin/OptAllgSeiten.h"
#include "admin/OptAllgStatushilfe.h"
#include "core/DateiHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/input/windows/TDBNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarfin {

namespace {

const QString kUmkopierenTitel = QStringLiteral("Zusatzdateien umkopieren");

// Keeps a missing number missing on its way into a numeric field, which works with double.
std::optional<double> alsZahl(const std::optional<int>& wert) {
    return wert ? std::optional<double>(*wert) : std::nullopt;
}

} // namespace

// Builds the page and connects its buttons. fenster_ is kept for use after this call, so the
// window has to outlive the page object's use of it.
void OptAllgMahnung::aufbauen(OptAllg& fenster) {
    fenster_ = &fenster;
    QWidget* seite = fenster.Seite(SeiteMahnung);
    // Returns the new field so that the caller can set its range in the same statement. The index
    // goes into MskZahl, the object name and the tooltip alike.
    auto zahlfeld = [&](QWidget* eltern, int index, const QString& zugänglich) {
        auto* feld = new input::TDBNumber(eltern);
        fenster.Steuerelement(feld, QStringLiteral("MskZahl_%1").arg(index), MskZahlTooltip(index));
        feld->setAccessibleName(zugänglich);
        MskZahl[index] = feld;
        return feld;
    };

    auto* gebühren = new QGroupBox(QStringLiteral("Mahngebühr für"), seite);
    auto* gebührenForm = new QFormLayout(gebühren);
    for (int stufe = 1; stufe <= 4; ++stufe) {
        // The fees occupy the numbers 9 to 12: level 3 is MskZahl 11. laden and speichern
        // calculate with the same offset of 8.
        input::TDBNumber* feld = zahlfeld(gebühren, 8 + stufe, QStringLiteral("Mahngebühr Stufe %1").arg(stufe));
        feld->setRange(0, 999999);
        gebührenForm->addRow(QStringLiteral("Stufe %1:").arg(stufe), feld);
    }

    auto* weitere = new QGroupBox(QStringLiteral("Weitere Mahn-Optionen"), seite);
    auto* weitereForm = new QFormLayout(weitere);
    zahlfeld(weitere, 13, QStringLiteral("Zinssatz für Verzugszinsen"))->setRange(0, 999);
    weitereForm->addRow(QStringLiteral("Zinssatz für Verzugszinsen:"), MskZahl[13]);
    zahlfeld(weitere, 14, QStringLiteral("Liefersperre ab"))->setRange(0, 99);
    weitereForm->addRow(QStringLiteral("Liefersperre ab:"), MskZahl[14]);
    Check57 = fenster.Kontrollkästchen(weitere, 57, QStringLiteral("Mahnstufe erhöhen"));
    weitereForm->addRow(Check57);
    Combo3 = new QComboBox(weitere);
    fenster.Steuerelement(Combo3, QStringLiteral("Combo3"));
    Combo3->setProperty("Tag", QStringLiteral("\\2Bemerkungstext einsetzen"));
    Combo3->setAccessibleName(QStringLiteral("Bemerkungstext einsetzen"));
    weitereForm->addRow(QStringLiteral("Bemerkungstext einsetzen:"), Combo3);

    auto* orte = new QGroupBox(QStringLiteral("Speicherorte für Zusatzdaten"), seite);
    orte->setObjectName(QStringLiteral("VSElastic1_21"));
    auto* orteRaster = new QGridLayout(orte);
    // The button numbers follow from the place: ort is the copy button and ort + 4 the selection
    // button, so place 2 has 2 and 6. This leaves room for four places; a fifth would give its
    // copy button the number 4, already taken by place 0, and its selection button the number 8 of
    // the common reset.
    for (int ort = 0; ort < SpeicherortAnzahl; ++ort) {
        const QString bereich = SpeicherortBereich(ort);
        auto* rahmen = new QGroupBox(bereich, orte);
        auto* zeile = new QHBoxLayout(rahmen);
        Speicherort[ort] = new QLabel(rahmen);
        fenster.Steuerelement(Speicherort[ort], QStringLiteral("Speicherort_%1").arg(ort));
        Speicherort[ort]->setProperty("Tag", SpeicherortTags[std::size_t(ort)]);
        Speicherort[ort]->setAccessibleName(QStringLiteral("Speicherort ") + bereich);
        Speicherort[ort]->setCursor(Qt::PointingHandCursor);
        Speicherort[ort]->setTextInteractionFlags(Qt::NoTextInteraction);
        Speicherort[ort]->setMinimumWidth(120);
        // A label has no clicked signal, so its mouse events are routed through eventFilter, which
        // makes it act like the selection button.
        Speicherort[ort]->installEventFilter(this);
        Command1[ort + 4] = new QPushButton(QStringLiteral("..."), rahmen);
        fenster.Steuerelement(Command1[ort + 4], QStringLiteral("Command1_%1").arg(ort + 4),
                              QStringLiteral("Auswahl für den Speicherort ") +
                                  (ort == 2 ? QStringLiteral("Lokale Einstellungen")
                                   : ort == 3 ? QStringLiteral("Globale Einstellungen")
                                              : bereich));
        Command1[ort + 4]->setAccessibleName(QStringLiteral("Speicherort wählen: ") + bereich);
        Command1[ort + 4]->setMaximumWidth(40);
        Command1[ort] = new QPushButton(QStringLiteral("Kopieren"), rahmen);
        fenster.Steuerelement(Command1[ort], QStringLiteral("Command1_%1").arg(ort),
                              QStringLiteral("Umkopieren der Datenen zwischen altem und neuem Speicherort"));
        Command1[ort]->setAccessibleName(QStringLiteral("Kopieren: ") + bereich);
        // There is nothing to copy until a new folder has been chosen; ortZeigen enables the
        // button.
        Command1[ort]->setEnabled(false);
        // Push buttons in a dialog are auto-default, so Enter could otherwise trigger one of these
        // instead of the dialog's own default button.
        for (QPushButton* knopf : {Command1[ort], Command1[ort + 4]}) knopf->setAutoDefault(false);
        // ort is captured by value, so each button keeps the number of its own pass through the
        // loop.
        connect(Command1[ort + 4], &QPushButton::clicked, this, [this, ort] { ortWählen(ort); });
        connect(Command1[ort], &QPushButton::clicked, this, [this, ort] { umkopieren(ort); });
        zeile->addWidget(Speicherort[ort], 1);
        zeile->addWidget(Command1[ort + 4]);
        zeile->addWidget(Command1[ort]);
        // Two boxes per row: place 3 lands in row 1, column 1. The common button below takes row 2
        // and would collide with a fifth box.
        orteRaster->addWidget(rahmen, ort / 2, ort % 2);
    }
    Command1[8] = new QPushButton(QStringLiteral("Alle Speicherorte auf Programmordner einstellen"), orte);
    fenster.Steuerelement(Command1[8], QStringLiteral("Command1_8"),
                          QStringLiteral("Auf die Grundeinstellung (Programmordner bzw. Installationsordner) einstellen"));
    Command1[8]->setAutoDefault(false);
    connect(Command1[8], &QPushButton::clicked, this, [this] { alleAufProgrammordner(); });
    orteRaster->addWidget(Command1[8], 2, 0, 1, 2, Qt::AlignLeft);

    auto* raster = new QGridLayout(seite);
    raster->addWidget(gebühren, 0, 0);
    raster->addWidget(weitere, 0, 1);
    raster->addWidget(orte, 1, 0, 1, 2);
    raster->setColumnStretch(1, 1);
    raster->setRowStretch(2, 1);
}

// Sets up the formats and shows the stored values, in its own step only.
void OptAllgMahnung::laden(OptAllg&, Ladeschritt schritt) {
    if (schritt != Ladeschritt::Mahnung) return;
    const MahnungWerte w = MahnungLaden();
    for (int stufe = 1; stufe <= 4; ++stufe) {
        ZahlfeldEinrichten(MskZahl[8 + stufe], 0, QStringLiteral("###,##0.00"));
        MskZahl[8 + stufe]->setValue(w.gebühr[stufe - 1]);
    }
    ZahlfeldEinrichten(MskZahl[13], 0, QStringLiteral("##0.00%"));
    MskZahl[13]->setValue(w.zinssatz);
    // The parts of the format stand for positive, negative, zero and empty values. A 3 reads "3.
    // Mahnstufe", while 0 and an empty field both read "ausgeschaltet"; the negative part is
    // blank, as the range starts at 0. The backslashes mark the letters as plain text.
    ZahlfeldEinrichten(MskZahl[14], 1,
                       QStringLiteral("#\\. \\M\\a\\h\\n\\s\\t\\u\\f\\e;;\\a\\u\\s\\g\\e\\s\\c\\h\\a\\l\\t\\e\\t;"
                                      "\\a\\u\\s\\g\\e\\s\\c\\h\\a\\l\\t\\e\\t"));
    MskZahl[14]->setValue(alsZahl(w.liefersperreAb));
    Check57->setChecked(w.mahnstufeErhöhen);
    // Cleared first so that loading again does not append the entries a second time.
    Combo3->clear();
    Combo3->addItems(MahnBemerkungTexte());
    // The stored value is the position in the list, and speichern writes the position back.
    // Reordering the texts would change the meaning of values already saved.
    Combo3->setCurrentIndex(w.bemerkungEinsetzen);
    // Old and new start out equal, so a place that nobody touches is saved unchanged.
    SpeicherortAlt = SpeicherortNeu = SpeicherorteLaden();
    for (int ort = 0; ort < SpeicherortAnzahl; ++ort) Speicherort[ort]->setText(SpeicherortAlt[ort]);
}


// There is no filter at the top: the values are read for whatever step arrives, and
// MahnungSpeichern gets the step to decide by. Only the folders are tied to one step here.
void OptAllgMahnung::speichern(OptAllg&, Speicherschritt schritt) {
    MahnungWerte w;
    for (int stufe = 1; stufe <= 4; ++stufe) w.gebühr[stufe - 1] = MskZahl.at(8 + stufe)->value();
    w.zinssatz = MskZahl.at(13)->value();
    // Rounded to a whole level; an empty field leaves the value unset instead of making it 0.
    if (const std::optional<double> sperre = MskZahl.at(14)->value()) w.liefersperreAb = int(std::lround(*sperre));
    w.mahnstufeErhöhen = Check57->isChecked();
    w.bemerkungEinsetzen = Combo3->currentIndex();
    MahnungSpeichern(w, schritt);
    if (schritt == Speicherschritt::Mahnung) SpeicherorteSpeichern(SpeicherortAlt, SpeicherortNeu);
}

// Switches the label from the plain folder to two lines, old and new, and allows copying between
// them. It has to be called after SpeicherortNeu has been set.
void OptAllgMahnung::ortZeigen(int ort) {
    Speicherort[ort]->setText(QStringLiteral("Alt: ") + SpeicherortAlt[ort] + QStringLiteral("\nNeu: ") + SpeicherortNeu[ort]);
    Command1[ort]->setEnabled(true);
}

void OptAllgMahnung::ortWählen(int ort) {
    // The choice starts at the folder in force, also after an earlier choice.
    const std::optional<QString> gewählt = dialogs::current().folder(
        QStringLiteral("Speicherort %1 wählen").arg(SpeicherortBereich(ort)), SpeicherortAlt[ort],
        QStringLiteral("Alte Einstellung: ") + SpeicherortAlt[ort]);
    // Cancelling or an empty answer keeps whatever was chosen before.
    if (!gewählt || gewählt->isEmpty()) return;
    SpeicherortNeu[ort] = PfadMitSchrägstrich(*gewählt);
    ortZeigen(ort);
}

// Copies the files of one place from the old to the new folder right after the question,
// independent of whether the settings are saved later.
void OptAllgMahnung::umkopieren(int ort) {
    // All four values go into a single arg call, which replaces them in one pass. With chained
    // calls, a folder name containing something like %1 would be filled in by the next call.
    const QString frage =
        QStringLiteral("Möchten Sie die Zusatz- bzw. Einstellungsdateien für\r\r\t%1\r\t(Dateimaske: %2)\r\r"
                       "mit den folgenden Ordner-Angaben umkopieren?\r\rVon diesem Ordner: \r%3\r\rIn diesen Ordner: \r%4\r\r"
                       "Beachten Sie bitte, dass beim Umkopieren vorhandene Dateien mit gleichem Namen\rüberschrieben "
                       "werden. Bestätigen Sie diese Aktion bitte mit dem Schalter 'Ja',\ransonsten wird jetzt "
                       "abgebrochen.")
            .arg(SpeicherortBereich(ort), SpeicherortMasken(ort), SpeicherortAlt[ort], SpeicherortNeu[ort]);
    if (!dialogs::askYesNo(frage, false, kUmkopierenTitel)) return;
    const Umkopiert ergebnis = SpeicherortUmkopieren(ort, SpeicherortAlt[ort], SpeicherortNeu[ort]);
    // This can happen because choosing the folder already in force enables the button too.
    if (ergebnis.gleicherOrdner) {
        dialogs::message(QStringLiteral("Alter und neuer Speicherort sind derselbe Ordner, es wurde nichts umkopiert."),
                         dialogs::Icon::Information, kUmkopierenTitel);
        return;
    }
    const QString meldung = UmkopiertMeldung(ergebnis);
    // An empty text means there is nothing to report. The warning icon appears only if at least
    // one file failed.
    if (!meldung.isEmpty())
        dialogs::message(meldung, ergebnis.fehlgeschlagen.isEmpty() ? dialogs::Icon::None : dialogs::Icon::Warning);
}

// Points every place to the program folder, replacing earlier single choices as well. No file is
// moved; ortZeigen enables the copy buttons so that each place can be copied separately.
void OptAllgMahnung::alleAufProgrammordner() {
    const QString frage = QStringLiteral("Möchten Sie für alle Speicherorte jetzt das aktuelle Programm-Verzeichnis "
                                         "einstellen?\r\rAktuelles Programm-Verzeichnis: %1\r\rBitte beachten Sie, dass "
                                         "ein eventuelles Umkopieren der diversen Dateien\rüber die jeweiligen "
                                         "Kopieren-Schalter erfolgen muss, falls diese dort benötigt\rwerden sollten.")
                              .arg(ProgrammOrdner);
    if (!dialogs::askYesNo(frage, false)) return;
    for (int ort = 0; ort < SpeicherortAnzahl; ++ort) {
        SpeicherortNeu[ort] = PfadMitSchrägstrich(ProgrammOrdner);
        ortZeigen(ort);
    }
}

// Treats a released left button on one of the folder labels as a click. The event type is tested
// before the cast, since only then is the event known to be a QMouseEvent.
bool OptAllgMahnung::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (int ort = 0; ort < SpeicherortAnzahl; ++ort)
            if (watched == Speicherort[ort]) {
                // The selection runs to its end before true is returned, which keeps the label
                // from handling the event as well. Other events take the normal path below.
                ortWählen(ort);
                return true;
            }
    return QObject::eventFilter(watched, event);
}

} // namespace zarfin
