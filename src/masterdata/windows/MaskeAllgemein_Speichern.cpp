// Saving the record of the master-data window: the data source's check with its
// action codes, preparing the inputs, the change stamp and the bank warnings,
// the write with its key cascade, and writes of fields in browse mode.
#include "core/RechtPrüfen.h"
#include "core/SystemAbfragen.h"
#include "core/TextHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "masterdata/Stammregeln.h"
#include "masterdata/windows/Detailgrids.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/input/windows/OptionSet.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBMask.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

#include <QCheckBox>
#include <QDateTime>
#include <QPlainTextEdit>

namespace zarfin {

namespace {

// Gathers what the mask's inputs hold, checks it and stores it as one change. An input belongs to
// a column through its DataField property; eingabewert and gleich decide whether it differs from
// the record. Data1Aktualisieren looks for a difference and calls Data1_Validate, which prepares
// the inputs, checks the keys and writes the values that Eingabewerte collects. vorbereiteteWerte_
// holds values settled beforehand, vorbereitet_ the inputs that Eingabewerte then passes over. A
// refusal comes back as Action 0 with the window still in edit mode. DirektSchreiben is the
// separate way for writes while browsing.
QString feldVon(const QWidget* w) { return w->property("DataField").toString(); }

// A masked input's value: its text without the blanks the mask lays out between groups.
QString maskenwert(const input::TDBMask* maske) { return maske->text().remove(u' '); }

// What an input would write into its field.
QVariant eingabewert(const QWidget* w) {
    // The special inputs are asked before the plain QLineEdit, so that one derived from it yields
    // its typed value or its unmasked text and not the text as displayed.
    if (auto* zahl = qobject_cast<const input::TDBNumber*>(w)) return zahl->variantValue();
    if (auto* datum = qobject_cast<const input::TDBDate*>(w)) return datum->variantValue();
    if (auto* maske = qobject_cast<const input::TDBMask*>(w)) return maskenwert(maske);
    // A combo with a bound column yields the bound value; without one, the visible text is what
    // gets stored.
    if (auto* combo = qobject_cast<const grid::TDBCombo*>(w))
        return combo->BoundColumn().isEmpty() ? QVariant(combo->text()) : combo->BoundText();
    if (auto* text = qobject_cast<const QLineEdit*>(w)) return text->text();
    if (auto* mehrzeilig = qobject_cast<const QPlainTextEdit*>(w)) return mehrzeilig->toPlainText();
    if (auto* schalter = qobject_cast<const QCheckBox*>(w)) return schalter->isChecked();
    if (auto* optionen = qobject_cast<const input::OptionSet*>(w)) return optionen->value();
    return {};
}

bool gleich(const QVariant& eingabe, const QVariant& feld) {
    // A Null field equals an unchecked box, and any number other than 0 a checked one, so Jet's -1
    // for yes compares as true.
    if (eingabe.typeId() == QMetaType::Bool) return eingabe.toBool() == (!feld.isNull() && feld.toDouble() != 0);
    // qFuzzyCompare is of no use against 0, hence the 1 added on both sides: 0 and 0 are compared
    // as 1 and 1. A Null field is left to the text comparison below, where a typed 0 differs from
    // it.
    if (eingabe.typeId() == QMetaType::Double && !feld.isNull()) return qFuzzyCompare(eingabe.toDouble() + 1, feld.toDouble() + 1);
    return WertAlsText(eingabe) == WertAlsText(feld);
}

bool leer(const QVariant& wert) { return wert.isNull() || WertAlsText(wert).isEmpty(); }

} // namespace

// Returns the text of the first input bound to the field, whatever the case of the name, and an
// empty string if there is none. A combo gives its visible text here, not the bound value that
// eingabewert would take.
QString MaskeAllgemein::EingabetextLesen(const QString& Feldname) const {
    for (QWidget* w : Maskenfläche->findChildren<QWidget*>()) {
        if (feldVon(w).compare(Feldname, Qt::CaseInsensitive) != 0) continue;
        if (auto* maske = qobject_cast<input::TDBMask*>(w)) return maskenwert(maske);
        if (auto* combo = qobject_cast<grid::TDBCombo*>(w)) return combo->text();
        if (auto* text = qobject_cast<QLineEdit*>(w)) return text->text();
        if (auto* mehrzeilig = qobject_cast<QPlainTextEdit*>(w)) return mehrzeilig->toPlainText();
        return WertAlsText(eingabewert(w));
    }
    return {};
}

// Takes the snapshot that EingabenGetippt compares with. It is keyed by widget, so inputs created
// by a later rebuild are not in it and would count as untouched until this runs again.
void MaskeAllgemein::EingabenMerken() {
    eingabenBeiBeginn_.clear();
    nichtInListeGemeldet_ = {};
    for (QWidget* w : Maskenfläche->findChildren<QWidget*>())
        if (!feldVon(w).isEmpty()) eingabenBeiBeginn_.insert(w, eingabewert(w));
}

bool MaskeAllgemein::EingabenGetippt() const {
    if (EingabeOffen(this)) return true;
    // A list's text typed and not yet taken, also one that none of its entries shows.
    for (int i = 0; i < 7; ++i)
        if (const grid::TDBCombo* liste = Maskenfläche->MskCB(i); liste && liste->text() != liste->valueText())
            return true;
    // Compared with the snapshot and not with the record: a value that was already in the input
    // when the snapshot was taken does not count as typed.
    for (QWidget* w : Maskenfläche->findChildren<QWidget*>())
        if (const auto vorher = eingabenBeiBeginn_.constFind(w);
            vorher != eingabenBeiBeginn_.cend() && !gleich(eingabewert(w), *vorher))
            return true;
    return Details->ZeilenEingegeben(NeuerDatensatz);
}

// Both parameters carry the answer back: Action 0 means refused, and Save false means nothing was
// stored. What happens at all depends on the way that PrüfwegFürAktion finds for the incoming
// action.
void MaskeAllgemein::Data1_Validate(int& Action, bool& Save) {
    switch (PrüfwegFürAktion(Action)) {
    case Prüfweg::Nichts: return;
    case Prüfweg::Vorbereiten:
        if (Save) EingabenVorbereiten(true);
        return;
    case Prüfweg::Entladen:
        Save = false;
        // Closing does not store; with an edit open, this command cancels it.
        if (BearbeitungsModus) ActiveBar21_ToolClick("Schließen");
        return;
    case Prüfweg::Speichern: break;
    }
    if (Save) EingabenVorbereiten(false);
    // During an edit the method goes on even without a changed input, because detail rows may
    // still be open and the edit with its lock has to be ended.
    if (!Save && !BearbeitungsModus) return;
    // A key another record has is told in words before the engine refuses it.
    for (QWidget* w : Maskenfläche->findChildren<QWidget*>())
        if (Save && BearbeitungsModus && !SchlüsselPrüfen(w)) {
            w->setFocus();
            Save = false;
            Action = 0;
            return;
        }
    // Off while the write runs. The refusals below and the normal end all switch it on again, so
    // the caller gets the window back in edit mode.
    BearbeitungsModus = false;
    QByteArray zeichen;
    try {
        zeichen = Data1.Bookmark();
        // Under optimistic locking the record must still be as the edit read it.
        Schreibauftrag auftrag{StammArtFenster,
                               TabellenDefinition.Name(),
                               Schlüsselfeld,
                               AktuellerSchlüssel,
                               NeuerDatensatz,
                               KundenVerknüpft,
                               änderungProtokollieren_ ? &ProtokollFeldwerte : nullptr,
                               SperrModus == jet::dbPessimistic ? nullptr : &stand_};
        // The detail rows still in edit and the record are stored together or not at all.
        const bool geschrieben = StammsatzMitZeilenSpeichern(
            HauptDatenbank, [this] { return Details->OffeneZeilenSchreiben(); },
            [this] {
                // Whatever filled the edit (inputs, a copy, the bank data), what is written carries the stamp.
                QVariantMap werte = Eingabewerte();
                if (!werte.isEmpty() || NeuerDatensatz) werte.insert(Änderungsvermerk());
                return werte;
            },
            auftrag);
        if (!geschrieben) {
            // The row's refusal is told once the rows are back in edit.
            Details->ZeilenZurücknehmen();
            BearbeitungsModus = true;
            Save = false;
            Action = 0;
            return;
        }
    } catch (const jet::JetError& fehler) {
        Details->ZeilenZurücknehmen();
        BearbeitungsModus = true;
        fehlerNummer_ = fehler.number();
        fehlerText_ = fehler.description();
        dialogs::message(jet::errorMessage("Fehler beim Speichern der Daten!", fehlerNummer_, fehlerText_),
                         dialogs::Icon::Information, windowTitle());
        Save = false;
        Action = 0;
        return;
    }
    // On again before the list is reloaded, so that the row changes this causes are ignored by the
    // grid's handler; the single Data1_Reposition further down loads the stored record.
    BearbeitungsModus = true;
    // These belong to the write just done; left in place, they would keep Eingabewerte from
    // reading the inputs concerned.
    vorbereitet_.clear();
    vorbereiteteWerte_.clear();
    // The edit ends with its lock; the list shows the stored row, also one just added, and the key as stored.
    try {
        Data1.CancelUpdate();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.Data1_Validate"), fehler);
    }
    ListeNeuLesen(zeichen);
    // Off just for this call, so that navigator and detail grids are loaded as for browsing. The
    // caller, not this method, ends edit mode.
    BearbeitungsModus = false;
    Data1_Reposition();
    BearbeitungsModus = true;
}

// Puts the recordset on the record first and the grid after it, so both agree when the row change
// arrives. An empty bookmark leaves the reloaded list where it is, and so does one that can no
// longer be set, which is logged.
void MaskeAllgemein::ListeNeuLesen(const QByteArray& zeichen) {
    TDBGrid1->reload();
    if (zeichen.isEmpty()) return;
    try {
        Data1.setBookmark(zeichen);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.ListeNeuLesen"), fehler);
        return;
    }
    TDBGrid1->setBookmark(zeichen);
}

// Returns false when the save was refused. The comparison stops at the first input that differs,
// as Eingabewerte later finds the full set itself.
bool MaskeAllgemein::Data1Aktualisieren(bool änderungProtokollieren) {
    bool save = false;
    try {
        for (QWidget* w : Maskenfläche->findChildren<QWidget*>()) {
            const QString feld = feldVon(w);
            if (!feld.isEmpty() && Data1.Fields().Contains(feld) && !gleich(eingabewert(w), Data1.value(feld))) {
                save = true;
                break;
            }
        }
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.Data1Aktualisieren"), fehler);
    }
    int aktion = 6;
    // Valid for this one call: Data1_Validate hands the old field values to the write for logging
    // while it is set, and it is taken back right after.
    änderungProtokollieren_ = änderungProtokollieren;
    Data1_Validate(aktion, save);
    änderungProtokollieren_ = false;
    return aktion != 0;
}

// Settles inputs whose raw value must not go straight into the field. With neuerSatz, the combos
// handled here are marked as done even without a value, so Eingabewerte does not read them.
void MaskeAllgemein::EingabenVorbereiten(bool neuerSatz) {
    vorbereitet_.clear();
    vorbereiteteWerte_.clear();
    const auto setzen = [this](QWidget* w, const QVariant& wert) {
        vorbereiteteWerte_.insert(feldVon(w), wert);
        vorbereitet_.insert(w);
    };
    const auto geändert = [this](QWidget* w) {
        const QString feld = feldVon(w);
        try {
            // An input without a field, or with one the recordset lacks, counts as unchanged, as
            // does one whose field cannot be read.
            return !feld.isEmpty() && Data1.Fields().Contains(feld) && !gleich(eingabewert(w), Data1.value(feld));
        } catch (const jet::JetError& fehler) {
            jet::logIgnored(QStringLiteral("MaskeAllgemein.Speichern"), fehler);
            return false;
        }
    };
    const auto größe = [this](QWidget* w) {
        try {
            return int(Data1.Fields()[feldVon(w)].Size());
        } catch (const jet::JetError& fehler) {
            jet::logIgnored(QStringLiteral("MaskeAllgemein.Speichern"), fehler);
            return 0;
        }
    };
    // A number or date that was emptied is stored as Null. These indexes start at 1, those of the
    // MskCB combos below at 0.
    for (Steuerelement art : {Steuerelement::MskZahl, Steuerelement::MskDate})
        for (int i = 1; i <= Maskenfläche->HöchsterIndex(art); ++i)
            if (QWidget* w = Maskenfläche->Steuerelement(art, i); w && geändert(w) && eingabewert(w).isNull())
                setzen(w, QVariant());
    for (int i = 0; i < 7; ++i) {
        grid::TDBCombo* combo = Maskenfläche->MskCB(i);
        // Hidden combos are not prepared and not marked, so Eingabewerte treats them like ordinary
        // inputs.
        if (!combo || !combo->isVisible()) continue;
        if (geändert(combo)) {
            // If the result is neither Null nor a value, nothing is settled here, and in a save
            // without neuerSatz Eingabewerte takes the combo's own value.
            const Feldvorgabe v = ListeneingabeVorbereiten(combo->text(), WertAlsText(combo->BoundText()), größe(combo));
            if (v.art == Feldvorgabe::Null) setzen(combo, QVariant());
            else if (v.art == Feldvorgabe::Wert) setzen(combo, v.wert);
        }
        if (neuerSatz) vorbereitet_.insert(combo);
    }
    for (Steuerelement art : {Steuerelement::MskInpComboFix, Steuerelement::MskInpComboVariabel})
        for (int i = 1; i <= Maskenfläche->HöchsterIndex(art); ++i) {
            auto* combo = qobject_cast<grid::TDBCombo*>(Maskenfläche->Steuerelement(art, i));
            if (!combo) continue;
            if (geändert(combo))
                if (const Feldvorgabe v = PicklisteVorbereiten(combo->text(), größe(combo)); v.art == Feldvorgabe::Wert)
                    setzen(combo, v.wert);
            if (neuerSatz) vorbereitet_.insert(combo);
        }
    // The warnings only inform; the save goes on after them.
    if (StammArtFenster == 2)
        for (const QString& warnung : BankWarnungen(EingabetextLesen("BankIBAN"), EingabetextLesen("BankBIC")))
            dialogs::message(warnung);
}

// Builds the values in three layers, a later one replacing an earlier one for the same field: what
// is already in the edit buffer, what EingabenVorbereiten settled, and the remaining inputs. If a
// copy put "A" into the buffer and the input now shows "B", "B" is stored.
QVariantMap MaskeAllgemein::Eingabewerte() const {
    QVariantMap werte;
    try {
        // What the window's editors wrote into the edit: a copy's values, the long text, the bank data, the graphic.
        for (qsizetype i = 0; i < stand_.felder.size(); ++i)
            if (const QVariant wert = Data1.value(stand_.felder[i]); wert != stand_.werte.value(i))
                werte.insert(stand_.felder[i], wert);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.Eingabewerte"), fehler);
    }
    werte.insert(vorbereiteteWerte_);
    for (QWidget* w : Maskenfläche->findChildren<QWidget*>()) {
        const QString feld = feldVon(w);
        if (feld.isEmpty() || vorbereitet_.contains(w)) continue;
        try {
            if (!Data1.Fields().Contains(feld)) continue;
            const QVariant wert = eingabewert(w);
            // Compared with the edit buffer: an equal value needs no entry, since the first layer
            // has already taken it if it differs from stand_.
            if (gleich(wert, Data1.value(feld))) continue;
            // An emptied text stores Null, as the table's fields take no empty text.
            werte.insert(feld, leer(wert) && wert.typeId() != QMetaType::Bool ? QVariant() : wert);
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Eingabewerte"), fehler);
        }
    }
    return werte;
}

// To be called once Edit has begun, so that the write uses the key as read then. A Null key keeps
// the one known so far.
const QVariant& MaskeAllgemein::SchlüsselNachEdit() {
    if (const QVariant gelesen = Data1.value(Schlüsselfeld); !gelesen.isNull()) AktuellerSchlüssel = gelesen;
    return AktuellerSchlüssel;
}

QVariantMap MaskeAllgemein::Änderungsvermerk() const {
    QVariantMap vermerk{{"Geändert_am", QDateTime::currentDateTime()}};
    try {
        // Cut to the field's size, as a longer name would not fit. If the size cannot be read, the
        // stamp carries the time alone.
        vermerk.insert("Geändert_durch", WindowsBenutzername().left(int(Data1.Fields()["Geändert_durch"].Size())));
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.Änderungsvermerk"), fehler);
    }
    return vermerk;
}

// Writes the fields that the callback fills in, without entering edit mode. The callback returns
// false to call the write off; the lock is then released and nothing is stored.
bool MaskeAllgemein::DirektSchreiben(const std::function<bool(QVariantMap&)>& setzen) {
    if (!RechtPrüfen(StammBefehlsRecht(StammArtFenster, "Ändern"))) return false;
    // The record stays locked while the values are gathered: a record held elsewhere is refused before any dialog.
    const auto freigeben = [this] {
        try {
            // When Edit itself was refused there is no edit to cancel, and CancelUpdate would
            // raise an error of its own.
            if (Data1.EditMode() != jet::dbEditNone) Data1.CancelUpdate();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.DirektSchreiben"), fehler);
        }
    };
    try {
        Data1.Edit();
        // Read before the write, as the log needs the old values.
        const Protokollwerte vorher = ProtokollwerteLesen(Data1);
        QVariantMap werte;
        if (!setzen(werte)) {
            freigeben();
            return false;
        }
        werte.insert(Änderungsvermerk());
        StammsatzSpeichern(HauptDatenbank, werte,
                           {StammArtFenster, TabellenDefinition.Name(), Schlüsselfeld, SchlüsselNachEdit(), false,
                            KundenVerknüpft, StammdatenProtokollAktiv ? &vorher : nullptr});
    } catch (const jet::JetError& fehler) {
        // Released before the report, so that the record is not kept locked while the user reads
        // it.
        freigeben();
        Fehlerbericht("Fehler beim Versuch, die Daten zu ändern!", true, fehler);
        return false;
    }
    // The edit serves as the lock alone; the values went through StammsatzSpeichern, so its buffer
    // is dropped here before the list reads the stored row.
    freigeben();
    ListeNeuLesen(Data1.Bookmark());
    Data1_Reposition();
    return true;
}

} // namespace zarfin
