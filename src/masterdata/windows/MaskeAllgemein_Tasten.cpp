// Keyboard commands of the master-data window. The window previews every key of
// its controls: F1 acts when the key goes down, Esc on the typed character and
// the other commands when the key is released.
#include "core/TextHilfen.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/FokusMerken.h"
#include "core/windows/Suchdialoge.h"
#include "core/Iban.h"
#include "masterdata/Stammregeln.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/system/AfterKey.h"
#include "reports/RtfBearbeiten.h"
#include "shell/Programmstart.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QSplitter>
#include <QTableView>
#include <QUrl>

namespace zarfin {

namespace {

constexpr int kShift = 1, kStrg = 2;
constexpr int kF1 = 112, kF2 = 113, kF5 = 116, kF6 = 117, kF7 = 118, kF8 = 119, kF9 = 120, kF11 = 122, kF12 = 123;
constexpr int kI = 73, kK = 75, kR = 82, kT = 84;

// Qt's key as the virtual-key code the commands are written for.
int virtuelleTaste(int qtTaste) {
    if (qtTaste >= Qt::Key_F1 && qtTaste <= Qt::Key_F24) return kF1 + (qtTaste - Qt::Key_F1);
    if ((qtTaste >= Qt::Key_A && qtTaste <= Qt::Key_Z) || (qtTaste >= Qt::Key_0 && qtTaste <= Qt::Key_9)) return qtTaste;
    return 0;
}

int umschaltBits(Qt::KeyboardModifiers mod) {
    return (mod & Qt::ShiftModifier ? kShift : 0) | (mod & Qt::ControlModifier ? kStrg : 0) | (mod & Qt::AltModifier ? 4 : 0);
}

// A filter of its own on the application, so that the window's filter on its
// inputs does not see their events twice.
class Tastenfilter : public QObject {
public:
    explicit Tastenfilter(MaskeAllgemein* fenster) : QObject(fenster), fenster_(fenster) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return fenster_->Tastenvorschau(watched, event); }

private:
    MaskeAllgemein* fenster_;
};

// The open cell editor of a grid.
bool offeneZelle(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* grid = qobject_cast<grid::TDBGrid*>(p)) return grid->cellEditor() == w;
    return false;
}

} // namespace

void MaskeAllgemein::TastenvorschauEinrichten() {
    delete tastenfilter_;
    tastenfilter_ = new Tastenfilter(this);
    qApp->installEventFilter(tastenfilter_);
}

bool MaskeAllgemein::Tastenvorschau(QObject* watched, QEvent* event) {
    const QEvent::Type typ = event->type();
    // An open drop-down or menu keeps its keys (Esc closes it, not the window).
    if ((typ != QEvent::KeyPress && typ != QEvent::KeyRelease) || QApplication::activePopupWidget()) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != this && !isAncestorOf(w)) || QApplication::focusWidget() != w) return false;
    // Its press has acted where it went (ended the edit, closed a dialog): here nothing acts on it again.
    if (gedrückt_.strayRelease(w, event)) return true;
    auto* taste = static_cast<QKeyEvent*>(event);
    if (taste->isAutoRepeat()) return false;
    int code = virtuelleTaste(taste->key());
    const int umschalt = umschaltBits(taste->modifiers());
    if (typ == QEvent::KeyPress) {
        if (taste->key() == Qt::Key_Escape) {
            int zeichen = 27;
            Form_KeyPress(zeichen);
            return zeichen == 0;
        }
        if (code == 0) return false;
        Form_KeyDown(code, umschalt);
        return code == 0;
    }
    if (code == 0) return false;
    if (offeneZelle(w)) {
        // Its command may open a window, which is not to happen while the cell editor still receives its key.
        system::afterKey(this, code, [this, code, umschalt] {
            int taste = code;
            Form_KeyUp(taste, umschalt);
        });
        return true;
    }
    Form_KeyUp(code, umschalt);
    return code == 0;
}

void MaskeAllgemein::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode != kF1) return;
    if (!HilfeDatei.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(HilfeDatei));
    KeyCode = 0;
}

void MaskeAllgemein::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != 27) return;
    // A detail grid, its open cell included, handles Esc itself while a record is edited.
    QWidget* fokus = QApplication::focusWidget();
    grid::TDBGrid* grid = nullptr;
    for (QWidget* w = fokus; w && !grid; w = w->parentWidget()) grid = qobject_cast<grid::TDBGrid*>(w);
    if (BearbeitungsModus && grid && grid != TDBGrid1) return;
    ActiveBar21_ToolClick("Schließen");
    KeyAscii = 0;
}

void MaskeAllgemein::Form_KeyUp(int& KeyCode, int Shift) {
    const bool strg = Shift & kStrg, umschalt = Shift & kShift;
    const FokusMerken fokus;
    const auto fokusZurück = [&fokus] { fokus.zurückgeben(); };
    switch (KeyCode) {
    case kF1: KeyCode = 0; return;
    case kF2:
        Rechnen(fokus.widget(), BearbeitungsModus, false);
        KeyCode = 0;
        return;
    case kF5: {
        if (BearbeitungsModus || !hatDatensätze()) return;
        QString filter = SuchZustandFenster.suchsql;
        if (!FilterText.isEmpty()) filter += (filter.isEmpty() ? "" : " AND ") + FilterText;
        SuchlisteAnfrage anfrage;
        anfrage.RecSet = Data1;
        anfrage.Suchfeld = SuchfeldF5;
        anfrage.SQLText = BasisSQL;
        anfrage.ft = C1Elastic1->font();
        anfrage.VorgabeSuchRec = AktuellerSchlüssel;
        anfrage.AufrufSuchVorgabe = filter;
        anfrage.Videofeld = "Suchname";
        anfrage.StammArt = std::int16_t(StammArtFenster);
        const std::optional<QByteArray> zeichen = SuchlisteAufrufen(anfrage);
        AuswahlLesezeichen = zeichen.value_or(QByteArray());
        if (zeichen) {
            TDBGrid1->setBookmark(*zeichen);
            Data1_Reposition();
        }
        TDBGrid1->view()->setFocus();
        KeyCode = 0;
        return;
    }
    case kF6: {
        QWidget* feld = fokus.widget();
        if (!BearbeitungsModus || !feld || feld->property("DataField").toString().isEmpty()) return;
        FeldwertAuswählen(*feld, Data1);
        fokusZurück();
        KeyCode = 0;
        return;
    }
    case kF7:
        if (!BearbeitungsModus) PosSuche->setFocus();
        return;
    case kF8:
        if (!BearbeitungsModus) Volltextsuche->setFocus();
        return;
    case kF9:
        if (umschalt && !BearbeitungsModus) {
            NeuAlsKopie = true;
            ActiveBar21_ToolClick("Neu");
        }
        return;
    case kF11: NächstesFensterAktivieren(this); return;
    case kF12: {
        if (StammArtFenster == 2) return;
        QString text;
        try {
            text = WertAlsText(Data1.value("RTFText"));
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.F12"), fehler);
            return;
        }
        KeyCode = 0;
        if (BearbeitungsModus) {
            RTFTextBearbeiten(text, Data1, this, true);
        } else {
            // Stored as an edit stores it: with the change right, the stamp and the audit row.
            DirektSchreiben([this, &text](QVariantMap& werte) {
                const std::optional<QString> neu = RTFTextEditieren(text, this);
                if (!neu || *neu == text) return false;
                werte.insert("RTFText", *neu);
                return true;
            });
        }
        fokusZurück();
        return;
    }
    default: break;
    }
    if (!strg) return;
    if (KeyCode == kK && umschalt) {
        MaskenmenüPerTaste();
        return;
    }
    if (KeyCode == kR && !BearbeitungsModus) {
        StammlisteAbfragen();
        SymbolleisteDatensatzFreigabe(false);
    } else if (KeyCode == kT && !BearbeitungsModus && StammArtFenster == 2) {
        if (!umschalt) {
            TelefonWählen();
            return;
        }
        const std::optional<QString> nummer =
            dialogs::input("Welche Telefon-Nummer soll gesucht werden?", dialogs::programTitle(), QString());
        if (!nummer || nummer->isEmpty()) return;
        try {
            AuswahlLesezeichen = Data1.Bookmark();
            Data1.FindFirst(TelefonSuchkriterium(*nummer));
            if (Data1.NoMatch()) Data1.setBookmark(AuswahlLesezeichen);
            TDBGrid1->setBookmark(Data1.Bookmark());
            Data1_Reposition();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Telefonsuche"), fehler);
        }
    } else if (KeyCode == kI && umschalt && !GestaltenModus && StammArtFenster == 2) {
        KeyCode = 0;
        QString blz, konto;
        if (BearbeitungsModus) {
            blz = EingabetextLesen("BankBLZ");
            konto = EingabetextLesen("BankKontoNr");
        } else {
            // Browsing an empty list has no record to derive from.
            if (Data1.Bof() || Data1.Eof()) return;
            blz = WertAlsText(Data1.value("BankBLZ"));
            konto = WertAlsText(Data1.value("BankKontoNr"));
        }
        QString bic, iban, hinweis;
        if (!IbanUmrechnungAufrufen(blz, konto, bic, iban, hinweis)) {
            const QVariantMap bank{{"BankBIC", bic},
                                   {"BankIBAN", iban},
                                   {"IBANKonvertierHinweis", hinweis},
                                   {"BankBLZ", blz},
                                   {"BankKontoNr", konto}};
            if (BearbeitungsModus) {
                // Into the edit, which the save stores.
                try {
                    VorhandeneFelderSetzen(Data1, bank);
                } catch (const jet::JetError& fehler) {
                    jet::logError(QStringLiteral("MaskeAllgemein.IBAN"), fehler);
                }
                // Only the bank inputs: what the user typed elsewhere stays in the mask.
                GebundeneEingabenLaden(bank.keys());
            } else {
                DirektSchreiben([&bank](QVariantMap& werte) {
                    werte.insert(bank);
                    return true;
                });
            }
        }
        fokusZurück();
    }
}

} // namespace zarfin
