// The common handling of the mask's inputs: status help and input colour on
// entering while a record is edited, the element's own colour back on leaving,
// Enter as Tab, the input help that completes typed text from the list, the
// file and address keys of the variable fields, preset-text combos kept within
// their field, and the picture panels' menus.
#include "core/DateiHilfen.h"
#include "core/FremdesProgramm.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/Grafikpopups.h"
#include "database/DatenbankZustand.h"
#include "masterdata/Eingabeereignisse.h"
#include "masterdata/Stammliste.h"
#include "masterdata/Stammnummern.h"
#include "database/Feldbeschriftungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/JetError.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/input/windows/InputLine.h"
#include "platform/input/windows/PicturePanel.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUrl>

namespace zarfin {

namespace {

// Ctrl+F4 and Shift+F4 in an input on a Vario field choose or open its file.
bool istVariofeldtaste(QWidget* w, const QKeyEvent* taste) {
    return qobject_cast<input::InputLine*>(w) && taste->key() == Qt::Key_F4 &&
           (taste->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) &&
           w->property("DataField").toString().contains("Variofeld", Qt::CaseInsensitive);
}

// A Windows colour value, system colours included.
QColor fensterfarbe(qint32 wert) {
    const long rgb = SystemfarbeUmrechnen(wert);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

void hintergrund(QWidget* w, const QColor& farbe) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, farbe);
    p.setColor(QPalette::Button, farbe);
    w->setPalette(p);
}

} // namespace

void MaskeAllgemein::EingabeFokusVerbinden() {
    eingaben_.clear();
    for (QWidget* w : Maskenfläche->findChildren<QWidget*>()) {
        const bool gebunden = !w->property("DataField").toString().isEmpty();
        if (auto* zeile = qobject_cast<input::InputLine*>(w)) {
            zeile->setEnterHandler(&TabulatorWeiter);
        } else if (auto* combo = qobject_cast<grid::TDBCombo*>(w)) {
            connect(combo, &grid::TDBCombo::ItemChange, this, [this, combo] { ComboKürzen(combo); });
        } else if (!gebunden || (!qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QCheckBox*>(w) &&
                                 !w->inherits("zarfin::input::OptionSet"))) {
            continue;
        }
        eingaben_.insert(w);
        w->installEventFilter(this);
    }
    // The lists of the mask keep only their entries: leaving one's text is watched at its input line.
    for (int i = 0; i < 7; ++i)
        if (grid::TDBCombo* combo = Maskenfläche->MskCB(i)) combo->editor()->installEventFilter(this);
    for (input::PicturePanel* bild : {Maskenfläche->MskGrafik(), Maskenfläche->MskGrafikDatei()})
        if (bild) bild->installEventFilter(this);
}

bool MaskeAllgemein::EingabeEreignis(QObject* watched, QEvent* event) {
    if (watched == Maskenfläche->MskGrafik() || watched == Maskenfläche->MskGrafikDatei()) {
        if (event->type() == QEvent::MouseButtonRelease) Grafikmenü(watched == Maskenfläche->MskGrafikDatei());
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    const bool aktiv = BearbeitungsModus && !GestaltenAktiv && !Maske.MaskengeneratorAktiv;
    if (auto* liste = w ? qobject_cast<grid::TDBCombo*>(w->parentWidget()) : nullptr;
        liste && w == liste->editor() && event->type() == QEvent::FocusOut && aktiv) {
        // For another input of the window, not for another window or the list's own drop-down; once the
        // list has taken what was typed.
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(event)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, [this, liste = QPointer<grid::TDBCombo>(liste)] {
                if (liste) NichtInListeMelden(*liste, false);
            }, Qt::QueuedConnection);
        return false;
    }
    if (!w || !eingaben_.contains(w)) return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (aktiv) {
            EingabefeldFokus(w, QString());
            if (Maske.MaskenKopf.FarbeEingabe != 0) hintergrund(w, fensterfarbe(Maske.MaskenKopf.FarbeEingabe));
        }
        Eingabehilfe(w, event);
        return false;
    case QEvent::FocusOut:
        if (aktiv && Maske.MaskenKopf.FarbeEingabe != 0) {
            const int k = Maskenfläche->MaskenElementSuchen(w);
            if (k > 0) {
                const qint32 eigene = Maske.MaskenElemente.value(k).Hintergrundfarbe;
                hintergrund(w, eigene != 0 ? fensterfarbe(eigene) : QApplication::palette().color(QPalette::Base));
            }
        }
        if (auto* combo = qobject_cast<grid::TDBCombo*>(w)) ComboKürzen(combo);
        Eingabehilfe(w, event);
        // Leaving the key input for another input of the window, not for another window or a popup.
        if (aktiv && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !SchlüsselPrüfen(w))
            w->setFocus();
        return false;
    case QEvent::KeyPress:
        if (IstEnter(event) && !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<input::InputLine*>(w)) {
            if (auto* combo = qobject_cast<grid::TDBCombo*>(w); combo && combo->IsOpen()) return false;
            TabulatorWeiter();
            return true;
        }
        return Eingabehilfe(w, event);
    case QEvent::KeyRelease:
        Eingabehilfe(w, event);
        return Variofeldtaste(w, static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride:
        // Ctrl+F4 in a Vario field chooses a file instead of closing the window.
        if (istVariofeldtaste(w, static_cast<QKeyEvent*>(event))) event->accept();
        return false;
    default:
        return false;
    }
}

bool MaskeAllgemein::SchlüsselPrüfen(QWidget* w) {
    auto* zeile = qobject_cast<QLineEdit*>(w);
    if (!zeile || zeile->property("DataField").toString().compare(Schlüsselfeld, Qt::CaseInsensitive) != 0) return true;
    const QString wert = zeile->text().trimmed();
    try {
        if (!SchlüsselVergeben(HauptDatenbank, TabellenDefinition.Name(), Schlüsselfeld, wert, AktuellerSchlüssel))
            return true;
    } catch (const jet::JetError& fehler) {
        // The save reports what the engine says.
        jet::logError(QStringLiteral("MaskeAllgemein.SchlüsselPrüfen"), fehler);
        return true;
    }
    dialogs::message(SchlüsselVergebenMeldung(Feldbeschriftung(TabellenDefinition.Name(), Schlüsselfeld), wert),
                     dialogs::Icon::Warning, windowTitle());
    return false;
}

bool MaskeAllgemein::Eingabehilfe(QWidget* w, QEvent* event) {
    auto* zeile = qobject_cast<input::InputLine*>(w);
    const int k = zeile ? Maskenfläche->MaskenElementSuchen(w) : 0;
    if (!zeile || k <= 0 || Maske.MaskenElemente.value(k).SteuerelementTyp != u"TDBText") return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        EingabehilfePosition = 0;
        EingabehilfeModus = Maske.MaskenElemente.value(k).Eingabehilfe;
        if (EingabehilfeModus == 1) EingabehilfeSatz = Data1.isOpen() ? Data1.Clone() : jet::Recordset();
        return false;
    case QEvent::FocusOut:
        EingabehilfePosition = 0;
        if (EingabehilfeModus == 1 && EingabehilfeSatz.isOpen()) EingabehilfeSatz.Close();
        EingabehilfeModus = 0;
        return false;
    case QEvent::KeyRelease:
        if (zeile->text().isEmpty()) EingabehilfePosition = 0;
        return false;
    case QEvent::KeyPress: {
        const QString zeichen = static_cast<QKeyEvent*>(event)->text();
        if (EingabehilfeModus != 1 || EingabehilfePosition < 0 || zeichen.size() != 1 || zeichen[0].unicode() < 32 ||
            zeichen[0].unicode() > 250 || !EingabehilfeSatz.isOpen())
            return false;
        const int stelle = zeile->cursorPosition();
        const QString feld = zeile->property("DataField").toString();
        try {
            EingabehilfeSatz.FindFirst(EingabehilfeKriterium(feld, zeile->text().left(stelle) + zeichen));
            if (EingabehilfeSatz.NoMatch()) {
                EingabehilfePosition = -1;
                return false;
            }
            const QString wert = EingabehilfeSatz.value(feld).toString();
            EingabehilfePosition = stelle + 1;
            zeile->setText(wert);
            zeile->setSelection(int(wert.size()), EingabehilfePosition - int(wert.size()));
            return true;
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Eingabehilfe"), fehler);
            EingabehilfePosition = -1;
            return false;
        }
    }
    default:
        return false;
    }
}

bool MaskeAllgemein::Variofeldtaste(QWidget* w, const QKeyEvent* taste) {
    if (!istVariofeldtaste(w, taste)) return false;
    auto* zeile = qobject_cast<input::InputLine*>(w);
    const QString feld = w->property("DataField").toString();
    const QString text = zeile->text();
    if (taste->modifiers() & Qt::ControlModifier) {
        const QString start = text.isEmpty() ? OrdnerVonPfad(DatenbankPfad) : text;
        if (const std::optional<QString> datei =
                dialogs::current().openFile("Dateiname auswählen: " + feld, start, "PDF-Dateien (*.PDF);;Alle Dateien (*.*)");
            datei && !datei->isEmpty())
            zeile->setText(*datei);
    } else if (taste->modifiers() & Qt::ShiftModifier) {
        if (text.contains("www.", Qt::CaseInsensitive)) {
            if (const std::optional<QUrl> url = WebadresseUrl(text)) QDesktopServices::openUrl(*url);
        } else if (DateiVorhanden(text) && FremdesDokumentFreigeben(DateisystemPfad(text))) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(DateisystemPfad(text)));
        }
    } else {
        return false;
    }
    zeile->setFocus();
    return true;
}

void MaskeAllgemein::ComboKürzen(grid::TDBCombo* combo) {
    if (Maske.MaskengeneratorAktiv || !BearbeitungsModus) return;
    const QString feld = combo->property("DataField").toString();
    if (feld.isEmpty()) return;
    int größe = 0;
    try {
        if (!Data1.isOpen() || !Data1.Fields().Contains(feld)) return;
        größe = int(Data1.Fields()[feld].Size());
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.Combo"), fehler);
        return;
    }
    const QString gebunden = combo->BoundText().toString();
    if (gebunden.size() > größe) combo->showValue(AufFeldgrößeKürzen(gebunden, größe));
    else if (gebunden.isEmpty() && combo->text().size() > größe) combo->setText(AufFeldgrößeKürzen(combo->text(), größe));
}

bool MaskeAllgemein::NichtInListeMelden(const grid::TDBCombo& liste, bool beimSpeichern) {
    const QString text = liste.text();
    // The save keeps the list's entry, not the text: the user hears so while the text is still in view.
    if (!BearbeitungsModus || text.trimmed().isEmpty() || text == liste.valueText()) return false;
    // Leaving the list after a save stopped at it ("Abbruch") says it no second time.
    const std::pair<const QWidget*, QString> gemeldet{&liste, text};
    if (!beimSpeichern && nichtInListeGemeldet_ == gemeldet) return true;
    nichtInListeGemeldet_ = gemeldet;
    // Named by the caption the page draws for it.
    dialogs::message("\"" + text + "\" steht nicht in der Liste \"" + liste.accessibleName() +
                         "\" und wird so nicht gespeichert.\rBitte wählen Sie einen Eintrag der Liste.",
                     dialogs::Icon::Information, windowTitle());
    return true;
}

bool MaskeAllgemein::ListenPrüfen() {
    for (int i = 0; i < 7; ++i) {
        grid::TDBCombo* liste = Maskenfläche->MskCB(i);
        if (!liste) continue;
        // A text typed and saved at once by key (F9) is taken as leaving the list takes it;
        // a list emptied is saved empty.
        if (liste->text() != liste->valueText()) liste->commit();
        if (liste->text().trimmed().isEmpty()) liste->setBoundText({});
        if (!NichtInListeMelden(*liste, true)) continue;
        const int element = Maskenfläche->MaskenElementSuchen(liste);
        if (element > 0 && Maske.MaskenElemente.value(element).Seite >= 1)
            Maskenfläche->C1Tab1()->setCurrentTab(Maske.MaskenElemente.value(element).Seite - 1);
        liste->editor()->setFocus();
        return false;
    }
    return true;
}

void MaskeAllgemein::Grafikmenü(bool ausDatei) {
    if (!hatDatensätze()) return;
    std::optional<QString> titel;
    try {
        titel = Bildtitel(StammArtFenster, Data1.value(Schlüsselfeld), Data1.value("Suchname"));
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.Grafik"), fehler);
    }
    if (!titel) return;
    if (!ausDatei) {
        QImage bild = Maskenfläche->MskGrafik()->picture();
        GrafikfeldMenü(bild, Maskenfläche->MskGrafik(), *titel, this);
        return;
    }
    QString pfad;
    try {
        pfad = Data1.value("GrafikDatei").toString();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.Grafik"), fehler);
    }
    const QString vorher = pfad;
    GrafikdateiMenü(pfad, Maskenfläche->MskGrafikDatei(), *titel, this);
    // The record takes the path at once, as an edit would store it; while it is edited, it is saved with it.
    if (BearbeitungsModus || pfad == vorher) return;
    DirektSchreiben([&pfad](QVariantMap& werte) {
        werte.insert("GrafikDatei", pfad.isEmpty() ? QVariant() : QVariant(pfad));
        return true;
    });
}

} // namespace zarfin
