/*
 * Moves transactions or contacts of a period into the archive database or back, after showing the
 * affected rows. AuslagerungVoranzeige is the centre: the radio buttons, the list and a changed
 * date lead to it, and it closes and reopens ExterneDatenbank, fills Data1 for the grid and
 * enables the action button only when rows were found. DatenBearbeiten then works on that open
 * archive with a selection read afresh by Auswahl. On closing, done releases grid, record set and
 * archive in that order and writes the two deletion switches back to the INI section they came
 * from.
 */
#include "admin/windows/Dateneinauslagern.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Ini.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "shell/windows/HilfeAufrufen.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarfin {

namespace {
constexpr int kAuslagernHilfeKontext = 189;
// Serves as window title and as INI section of the deletion switches, so a changed wording would
// also make the constructor look for the stored switches elsewhere.
const QString kAbschnitt = QStringLiteral("Daten auslagern");
} // namespace

Dateneinauslagern::Dateneinauslagern(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Dateneinauslagern"));
    setWindowTitle(kAbschnitt);
    setWindowIcon(QIcon(GrafikOrdner + "Datenauslagern32.ico"));

    auto* oben = new QGroupBox(QStringLiteral("Welche Daten sollen bearbeitet werden:"));
    const char* daten[] = {"Keine Daten", "Vorgänge", "Kontakte"};
    for (int i = 0; i < 3; ++i)
        Option1[std::size_t(i)] = Bezeichnet(new QRadioButton(QString::fromUtf8(daten[i])), QStringLiteral("Option1_%1").arg(i));
    Option1[0]->setChecked(true);
    Combo1 = Bezeichnet(new QComboBox, QStringLiteral("Combo1"), QStringLiteral("Vorgangsart wählen"));
    for (int i = 0; i < 2; ++i) {
        VonBisDatum[std::size_t(i)] = Bezeichnet(new input::TDBDate, QStringLiteral("VonBisDatum_%1").arg(i),
                                                       i == 0 ? QStringLiteral("Von-Datum") : QStringLiteral("Bis-Datum"));
        DatumsfeldEinrichten(VonBisDatum[std::size_t(i)]);
        VonBisDatum[std::size_t(i)]->setValue(QDate::currentDate());
    }
    auto* wahl = new QGridLayout;
    wahl->addWidget(Option1[0], 0, 0);
    wahl->addWidget(Option1[1], 1, 0);
    wahl->addWidget(Combo1, 1, 1);
    wahl->addWidget(Option1[2], 2, 0);
    wahl->addWidget(VonBisDatum[0], 0, 2);
    wahl->addWidget(VonBisDatum[1], 1, 2);
    wahl->setColumnStretch(3, 1);
    Vorschau = Bezeichnet(new QGroupBox(VorschauTitel), QStringLiteral("Vorschau"));
    TDBGrid1 = Bezeichnet(new grid::TDBGrid, QStringLiteral("TDBGrid1"), VorschauTitel);
    (new QVBoxLayout(Vorschau))->addWidget(TDBGrid1);
    auto* obenSpalte = new QVBoxLayout(oben);
    obenSpalte->addLayout(wahl);
    obenSpalte->addWidget(Vorschau, 1);

    auto* unten = new QGroupBox(QStringLiteral("Welche Aktion soll durchgeführt werden:"));
    Option2[0] = Bezeichnet(new QRadioButton(QStringLiteral("Keine Aktion")), QStringLiteral("Option2_0"));
    Option2[1] = Bezeichnet(new QRadioButton(QStringLiteral("Auslagern in externe Datenbank (Zarfin-Datenbank --> externe Datenbank)")),
                                  QStringLiteral("Option2_1"));
    Option2[2] = Bezeichnet(new QRadioButton(QStringLiteral("Einstellen in Zarfin-Datenbank (externe Datenbank --> Zarfin-Datenbank) ")),
                                  QStringLiteral("Option2_2"));
    Option2[0]->setChecked(true);
    Check1[0] = Bezeichnet(new QCheckBox(QStringLiteral("nach Auslagern Daten in der Zarfin-Datenbank löschen")),
                                 QStringLiteral("Check1_0"));
    Check1[1] = Bezeichnet(new QCheckBox(QStringLiteral("nach Einstellen Daten in der externen Datenbank löschen")),
                                 QStringLiteral("Check1_1"));
    auto* aktionen = new QGridLayout(unten);
    aktionen->setColumnMinimumWidth(0, 24);
    aktionen->addWidget(Option2[0], 0, 0, 1, 2);
    aktionen->addWidget(Option2[1], 1, 0, 1, 2);
    aktionen->addWidget(Check1[0], 2, 1);
    aktionen->addWidget(Option2[2], 3, 0, 1, 2);
    aktionen->addWidget(Check1[1], 4, 1);

    commask[1] = Bezeichnet(new QPushButton(AktionsText(Auslagerungsrichtung::Keine)), QStringLiteral("commask_1"));
    commask[0] = Bezeichnet(new QPushButton(QStringLiteral("Schließen")), QStringLiteral("commask_0"));
    commask[1]->setEnabled(false);
    // With auto-default left on, QDialog could let Enter in an input press a button, and here that
    // could start the move.
    for (QPushButton* k : commask) k->setAutoDefault(false);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(commask[1], 2);
    knöpfe->addStretch(1);
    knöpfe->addWidget(commask[0]);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(oben, 1);
    spalte->addWidget(unten);
    spalte->addLayout(knöpfe);

    // A stored number counts as on unless it is 0, and text that is no number falls back to the
    // default: "abc" gives on for moving out (i = 0) and off for moving back (i = 1).
    for (int i = 0; i < 2; ++i) {
        bool zahl = false;
        const int wert = IniLesen(kAbschnitt, i == 0 ? QStringLiteral("DatenlöschenAuslagern") : QStringLiteral("DatenlöschenEinstellen"),
                                  i == 0 ? QStringLiteral("1") : QStringLiteral("0"))
                             .trimmed()
                             .toInt(&zahl);
        Check1[std::size_t(i)]->setChecked(zahl ? wert != 0 : i == 0);
    }
    connect(commask[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(commask[1], &QPushButton::clicked, this, &Dateneinauslagern::DatenBearbeiten);
    // clicked and activated report the user's choices, not setChecked or setCurrentIndex, so the
    // first preview needs the explicit call at the end of the filling.
    for (QRadioButton* o : Option1) connect(o, &QRadioButton::clicked, this, &Dateneinauslagern::AuslagerungVoranzeige);
    for (QRadioButton* o : Option2) connect(o, &QRadioButton::clicked, this, &Dateneinauslagern::AuslagerungVoranzeige);
    connect(Combo1, &QComboBox::activated, this, &Dateneinauslagern::AuslagerungVoranzeige);
    // Filling the list chooses its first entry, which makes (or opens) the archive once.
    Combo1->addItems({QStringLiteral("alle Vorgänge"), QStringLiteral("Rechnungen"), QStringLiteral("Gutschriften"),
                      QStringLiteral("Lieferscheine"), QStringLiteral("Auftragsbestätigungen"), QStringLiteral("Angebote"),
                      QStringLiteral("Bestellungen")});
    Combo1->setCurrentIndex(0);
    AuslagerungVoranzeige();

    // findChildren sees the widgets only now that the layouts have given them to the dialog. A
    // focusable widget added later would get neither the focus handling nor Enter as Tab.
    for (QWidget* feld : findChildren<QWidget*>())
        if (feld->focusPolicy() != Qt::NoFocus) feld->installEventFilter(this);
    tafeln_ = {oben, unten};
    for (QGroupBox* tafel : tafeln_) tafel->installEventFilter(this);
    if (!VariableSchriftgröße) SchriftAnwenden(this);
    FensterPosition(this, false, false, 70);
}

Dateneinauslagern::~Dateneinauslagern() = default;

void Dateneinauslagern::KalenderEinrichten(const QWidget* tafel) {
    for (input::TDBDate* datum : VonBisDatum) {
        // The calendar scales with its field: a field of 100 by 24 pixels gets a calendar of 190
        // by 192.
        datum->setCalendarSize(QSize(qRound(datum->width() * 1.9), datum->height() * 8));
        QFont schrift = datum->calendarFont();
        schrift.setFamily(tafel->font().family());
        schrift.setPointSizeF(tafel->font().pointSizeF());
        datum->setCalendarFont(schrift);
    }
}

Auslagerungsauswahl Dateneinauslagern::Auswahl() const {
    Auslagerungsauswahl a;
    a.daten = Option1[1]->isChecked()   ? Auslagerungsdaten::Vorgänge
              : Option1[2]->isChecked() ? Auslagerungsdaten::Kontakte
                                        : Auslagerungsdaten::Keine;
    a.richtung = Option2[1]->isChecked()   ? Auslagerungsrichtung::Auslagern
                 : Option2[2]->isChecked() ? Auslagerungsrichtung::Einstellen
                                           : Auslagerungsrichtung::Keine;
    a.von = VonBisDatum[0]->value();
    a.bis = VonBisDatum[1]->value();
    // The number is the list position: 0 is "alle Vorgänge", 1 "Rechnungen", 6 "Bestellungen".
    // Reordering the entries in the constructor would change what is selected.
    a.vorgangsart = Combo1->currentIndex();
    a.löschen = a.richtung == Auslagerungsrichtung::Auslagern ? Check1[0]->isChecked() : Check1[1]->isChecked();
    return a;
}

// Called on each way out of AuslagerungVoranzeige, so the grid ends up bound to the current Data1,
// which is empty after an early return or a failed query.
void Dateneinauslagern::VorschauBinden() {
    TDBGrid1->setRecordset(Data1);
    TDBGrid1->clearFields();
}

// Starts from a disabled button and a plain title, so an early return or an error leaves no action
// to press for rows that are no longer shown.
void Dateneinauslagern::AuslagerungVoranzeige() {
    commask[1]->setText(AktionsText(Auslagerungsrichtung::Keine));
    commask[1]->setEnabled(false);
    Vorschau->setTitle(VorschauTitel);
    // The grid lets go of the record set first, then Data1 is dropped, and only then is the
    // database behind them closed.
    TDBGrid1->setRecordset({});
    Data1 = {};
    if (ExterneDatenbank.isOpen()) ExterneDatenbank.Close();
    ExterneDatenbank = {};
    const std::optional<QString> pfad = ArchivPfad(DatenbankPfad);
    if (!pfad) {
        // Moving out with deletion would write into the company file itself.
        if (!pfadGemeldet_) dialogs::message(KeinArchivMeldung, dialogs::Icon::Warning);
        // The refresh runs after many inputs; the flag limits this warning to one per dialog.
        pfadGemeldet_ = true;
        VorschauBinden();
        return;
    }
    archivPfad_ = *pfad;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Archivöffnung a = ArchivÖffnen(PfadMitSchrägstrich(ProgrammOrdner) + "ZARF.MDB", archivPfad_, ExklusivÖffnen);
    QApplication::restoreOverrideCursor();
    // A non-empty message means failure: ExterneDatenbank stays empty and the button disabled.
    if (!a.meldung.isEmpty()) {
        dialogs::message(a.meldung);
        VorschauBinden();
        return;
    }
    ExterneDatenbank = a.archiv;
    const Auslagerungsauswahl auswahl = Auswahl();
    // With an empty query text Data1 stays empty, the title shows no count and the button stays
    // disabled.
    if (!AuslagerungsAbfrage(auswahl).isEmpty()) {
        try {
            Data1 = AuslagerungsVorschau(auswahl, ExterneDatenbank);
            // Counting comes before title and button are changed, so an error here leaves both as
            // they were reset above.
            const qint64 anzahl = Data1.RecordCount();
            Vorschau->setTitle(VorschauTitel + QStringLiteral(", Anzahl Datensätze: %1").arg(anzahl));
            if (anzahl >= 1) {
                commask[1]->setText(AktionsText(auswahl.richtung));
                commask[1]->setEnabled(true);
            }
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("AuslagerungVoranzeige"), fehler);
            Data1 = {};
            dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Ermitteln der zu bearbeitenden Daten."), fehler,
                                               QStringLiteral("\r"), QStringLiteral("Fehler: ")));
        }
    }
    VorschauBinden();
}

void Dateneinauslagern::DatenBearbeiten() {
    // A date the input refuses moves nothing.
    if (!EingabeÜbernehmen(this)) return;
    const Auslagerungsauswahl auswahl = Auswahl();
    qint64 anzahl = 0;
    try {
        // The number serves only the question: DatenVerschieben gets the selection and the
        // archive, not the previewed rows. A closed Data1 or a failed count gives 0.
        anzahl = Data1.isOpen() ? Data1.RecordCount() : 0;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("DatenBearbeiten"), fehler);
    }
    if (!dialogs::askYesNo(AuslagerungsFrage(auswahl.richtung, anzahl, archivPfad_), false)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Auslagerungsergebnis e = DatenVerschieben(auswahl, ExterneDatenbank);
    QApplication::restoreOverrideCursor();
    dialogs::message(e.meldung);
    // accept leads through done, which closes the archive. If the move is not reported as done,
    // the dialog stays open after the message.
    if (e.erledigt) accept();
}

bool Dateneinauslagern::eventFilter(QObject* objekt, QEvent* ereignis) {
    auto* feld = qobject_cast<QWidget*>(objekt);
    auto* datum = qobject_cast<input::TDBDate*>(feld);
    // A panel's filter sees its resizing before its layout moves the children: the sizes are read after.
    if (ereignis->type() == QEvent::Resize && (objekt == tafeln_[0] || objekt == tafeln_[1])) {
        const QWidget* tafel = tafeln_[objekt == tafeln_[1]];
        // Queued with the dialog as context, the call runs once control is back in the event loop,
        // and it is dropped if the dialog is gone by then.
        QMetaObject::invokeMethod(this, [this, tafel] { KalenderEinrichten(tafel); }, Qt::QueuedConnection);
    }
    if (feld && ereignis->type() == QEvent::FocusIn) {
        EingabefeldFokus(feld, feld->toolTip());
        if (datum) VorherigerDatumswert = datum->variantValue();
    }
    // A date refreshes the preview only when it was changed.
    if (datum && ereignis->type() == QEvent::FocusOut) {
        // commit comes first so that the comparison sees the finished input: entering at 01.03.
        // and changing to 31.03. refreshes, leaving it at 01.03. does not.
        datum->commit();
        if (datum->variantValue() != VorherigerDatumswert) {
            // Stored before the refresh, because a message shown there can move the focus again; a
            // second FocusOut with the same value then does nothing.
            VorherigerDatumswert = datum->variantValue();
            AuslagerungVoranzeige();
        }
    }
    // Keys in the grid are left to the grid. Elsewhere a true result swallows the event, so the
    // widget does not handle the same Enter as well.
    if (feld && !TDBGrid1->isAncestorOf(feld) && EnterAlsTab(feld, ereignis, EnterAufKnopf::Weiter)) return true;
    return QDialog::eventFilter(objekt, ereignis);
}

void Dateneinauslagern::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_F1 && ereignis->modifiers() == Qt::NoModifier) {
        HilfeAufrufen(HilfeThema, kAuslagernHilfeKontext);
        return;
    }
    // The action button is the dialog's cancel button: Escape presses it while it can be pressed.
    if (ereignis->key() == Qt::Key_Escape) {
        if (commask[1]->isEnabled()) commask[1]->click();
        // Returning even when the button is disabled keeps QDialog::keyPressEvent from turning
        // Escape into a reject that closes the dialog.
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

// accept and reject both end here, so the switches are stored whether or not anything was moved.
void Dateneinauslagern::done(int ergebnis) {
    IniSchreiben(kAbschnitt, QStringLiteral("DatenlöschenAuslagern"), Check1[0]->isChecked() ? "1" : "0");
    IniSchreiben(kAbschnitt, QStringLiteral("DatenlöschenEinstellen"), Check1[1]->isChecked() ? "1" : "0");
    TDBGrid1->setRecordset({});
    Data1 = {};
    if (ExterneDatenbank.isOpen()) ExterneDatenbank.Close();
    HilfeZeigen(QString());
    QDialog::done(ergebnis);
}

void DatenAuslagernBefehlRegistrieren() {
    // The dispatcher has checked right 9 and closed the other windows.
    BefehlRegistrieren(QStringLiteral("DatenAuslagern"), [](const Befehlsaufruf&) {
        // A new dialog is built for each call, so data, action and dates start at their defaults,
        // while the deletion switches come from the INI values that done wrote.
        Dateneinauslagern dialog(Hauptfenster);
        dialog.exec();
    });
}

} // namespace zarfin
