/*
 * Links the search commands to windows that are installed from outside as callable objects. Each
 * setter fills one slot, the matching call uses it, and an empty slot is handled before it would
 * be called. SuchDialogAufrufen turns the search state into a request and writes the answer back
 * into the same state. FeldwertAuswählen gets its result by another route: the list window leaves
 * the chosen text on the clipboard, and from there it goes into the field.
 */
#include "core/windows/Suchdialoge.h"

#include "database/HauptDatenbank.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/system/SharedState.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <exception>

namespace zarfin {

namespace {

// Created on first use, so a setter that runs during the static initialisation of another source
// file already finds a finished object. The three slots below work the same way.
SuchDialog& suchDialog() {
    static SuchDialog dialog;
    return dialog;
}

Suchliste& suchliste() {
    static Suchliste liste;
    return liste;
}

SuchenErsetzenFenster& suchenErsetzen() {
    static SuchenErsetzenFenster fenster;
    return fenster;
}

FeldwertListe& feldwertListe() {
    static FeldwertListe liste;
    return liste;
}

// Back to none installed.
[[maybe_unused]] const bool suchhilfenZurücksetzenAngemeldet = system::registerStateReset([] {
    suchDialog() = {};
    suchliste() = {};
    suchenErsetzen() = {};
    feldwertListe() = {};
});

// A drop-down list of the grid layer shows the text and binds it.
void textEinsetzen(QWidget& feld, const QString& text) {
    // The first matching kind wins, so a combo box with a BoundText property is filled through its
    // properties. A widget of no listed kind stays unchanged.
    if (auto* zahl = qobject_cast<input::TDBNumber*>(&feld)) {
        // Read as a typed number: a text the input refuses leaves its value and says why.
        zahl->setText(text);
        zahl->commit();
    } else if (feld.metaObject()->indexOfProperty("BoundText") >= 0) {
        feld.setProperty("Text", text);
        // Binds what the widget holds after the assignment rather than the text passed in, so the
        // two properties agree even if the widget altered it.
        feld.setProperty("BoundText", feld.property("Text"));
    } else if (auto* zeile = qobject_cast<QLineEdit*>(&feld)) {
        zeile->setText(text);
    } else if (auto* liste = qobject_cast<QComboBox*>(&feld)) {
        liste->setCurrentText(text);
    } else if (auto* rtf = qobject_cast<QTextEdit*>(&feld)) {
        rtf->setPlainText(text);
    } else if (auto* mehrzeilig = qobject_cast<QPlainTextEdit*>(&feld)) {
        mehrzeilig->setPlainText(text);
    }
}

} // namespace

void SuchDialogSetzen(SuchDialog dialog) { suchDialog() = std::move(dialog); }

void SuchlisteSetzen(Suchliste liste) { suchliste() = std::move(liste); }

std::optional<QByteArray> SuchlisteAufrufen(const SuchlisteAnfrage& anfrage) {
    // No value tells the caller that no list is installed.
    if (!suchliste()) return std::nullopt;
    return suchliste()(anfrage);
}

bool SuchDialogAufrufen(SuchZustand& zustand, jet::Recordset& satz, const QWidget* fenster, const QFont& schrift,
                        bool& suchenErsetzen) {
    // A cleared search leaves -1 behind; the dialog starts from 0 instead.
    if (zustand.SuchArt < 0) zustand.SuchArt = 0;
    // Without a given window the active one supplies the caption, and if there is none either, the
    // caption is empty.
    if (!fenster) fenster = QApplication::activeWindow();
    const SuchDialogAnfrage anfrage{zustand.SuchVolltextForm, zustand.SuchArt,  zustand.Suchunterart,
                                    zustand.Suchwert,         fenster ? fenster->windowTitle() : QString(),
                                    schrift,                  &satz,            suchenErsetzen};
    // Cleared before the dialog runs, so that a cancelled search hands false back to the caller.
    suchenErsetzen = false;
    const SuchDialogAntwort antwort = suchDialog() ? suchDialog()(anfrage) : SuchDialogAntwort{};
    // On -2 nothing of the answer is copied. The earlier search stays in place, apart from a
    // negative SuchArt already raised to 0.
    if (antwort.SuchArt == -2) return false;
    zustand.SuchArt = antwort.SuchArt;
    zustand.Suchwert = antwort.Suchwert;
    zustand.Suchunterart = antwort.Suchunterart;
    zustand.suchsql = antwort.suchsql;
    zustand.SuchVolltextForm = antwort.SuchVolltextForm;
    suchenErsetzen = antwort.SuchenErsetzenAusgewählt;
    // Has to follow the copying, otherwise the answer's values would overwrite the emptied state.
    // The caller still gets true, because the dialog was not cancelled.
    if (zustand.SuchArt == -1) SuchZustandLeeren(zustand);
    return true;
}

void SuchenErsetzenSetzen(SuchenErsetzenFenster fenster) { suchenErsetzen() = std::move(fenster); }

void SuchenErsetzenAufrufen(const QFont& schrift, const QString& verbundFeldname, const QString& stammtabelle,
                            const jet::Recordset& satz) {
    if (suchenErsetzen()) suchenErsetzen()(schrift, verbundFeldname, stammtabelle, satz);
}

void FeldwertListeSetzen(FeldwertListe liste) { feldwertListe() = std::move(liste); }

void FeldwertAuswählen(QWidget& feld, const jet::Recordset& satz) {
    const QString abfrage = FeldwertAbfrage(satz, feld.property("DataField").toString());
    // Checked before the clipboard is touched, so a field without a query does not cost the user
    // its content.
    if (abfrage.isEmpty() || !feldwertListe()) return;
    QClipboard* zwischenablage = QGuiApplication::clipboard();
    // Emptied first, so that any text found afterwards counts as the choice made in the list and
    // not as something copied earlier.
    zwischenablage->clear();
    try {
        jet::Recordset werte = HauptDatenbank.OpenRecordset(abfrage, jet::dbOpenDynaset, jet::dbReadOnly);
        feldwertListe()(werte, feld.font());
        werte.Close();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("FeldwertAuswählen"), fehler);
        // After a database error the field keeps its value.
        return;
    }
    const QString text = zwischenablage->text();
    // An empty clipboard means that nothing was chosen, and the field stays as it is.
    if (text.isEmpty()) return;
    textEinsetzen(feld, text);
    // The text was only on its way to the field and should not turn up in a later paste.
    zwischenablage->clear();
}

} // namespace zarfin
