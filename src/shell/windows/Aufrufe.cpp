#include "shell/windows/Aufrufe.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/RechtPrüfen.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/Befehlstabelle.h"
#include "shell/Programmstart.h"
#include "shell/windows/MDIForm1.h"
#include "ui/Befehlsregister.h"

#include <QGuiApplication>
#include <cmath>

namespace zarfin {

namespace {
const QString kLaden = QStringLiteral("Bitte warten! Programmteil wird geladen...");

void hilfe(const QString& text) {
    if (MDIForm1* h = MDIForm1::Instanz()) h->Hilfe(text);
}

struct Liste {
    const char* text;
    int art;              // the list window's kind
    const char* einmalig; // caption part of the one window, else null
};
// By list code.
const Liste kListen[] = {{"Kunden-Listen", 2, nullptr},
                         {"Artikel-Listen", 1, nullptr},
                         {"Artikel-Sonderlisten", 300, nullptr},
                         {"Texte auflisten", 4, nullptr},
                         {"Liste", 3, nullptr},
                         {"Provisionsabrechnung", 6, nullptr},
                         {"Rechnungsliste", 5, nullptr},
                         {"Kunden-Serienbriefe", 600, "Kunden-Serienbrief"},
                         {"Kunden-Mahnungen", 601, "Kunden-Mahnwesen"},
                         {"Artikel-Zugang", 500, "Artikel-Zugang"},
                         {"Artikel-Preiskorrekturen", 400, "Artikel-Preiskorrektur"},
                         {"Rechnungsbuch / OP's", 201, "Rechnungsbuch"},
                         {"Kunden-Sonderlisten", 700, nullptr}};

struct Import {
    const char* text;
    const char* fenster; // the registered window
};
// By kind 1 to 6; the general import takes the kind as its format.
const Import kImporte[] = {{"aus DBase III", "AllgImp"},
                           {"aus DBase IV", "AllgImp"},
                           {"aus MS-Access", "AllgImp"},
                           {"aus Textdatei", "AllgImp"},
                           {"aus Datanorm Version 3", "ImpDatanorm3"},
                           {"aus Datanorm Version 4.0/5.0", "ImpDatanorm5"}};

// Opens the window an area has registered, or tells that this version lacks it.
bool fensterÖffnen(const char* fenster, const QString& text, int argument) {
    if (BefehlAusführen(QString::fromUtf8(fenster), {{}, text, argument, {}})) return true;
    NichtVerfügbar(text);
    return false;
}
} // namespace

void NichtVerfügbar(const QString& menütext) {
    dialogs::message(NichtVerfügbarText(menütext), dialogs::Icon::Information, ProgrammTitel);
}

void ListenAufruf(int Code) {
    if (Code < 0 || Code > 12) return;
    const Liste& liste = kListen[Code];
    hilfe(kLaden);
    if (liste.einmalig && FensterNachVorne("StammTabellen", QString::fromUtf8(liste.einmalig))) {
        hilfe("");
        return;
    }
    hilfe("");
    fensterÖffnen("StammTabellen", QString::fromUtf8(liste.text), liste.art);
}

void DatenImportAufruf(int Nr) {
    if (Nr < 1 || Nr > 6) return;
    if (!RechtPrüfen(7) || !AlleFensterSchließenPrüfen(-1)) return;
    const Import& import = kImporte[Nr - 1];
    // The shared recordsets and settings must see what the general import wrote.
    if (fensterÖffnen(import.fenster, QString::fromUtf8(import.text), Nr) && Nr <= 4) {
        DatenbankSchließen();
        DatenbankÖffnen(false);
    }
}

void SchriftartDialog() {
    dialogs::FontChoice vorgabe;
    vorgabe.family = BildschirmSchrift.name;
    // The dialog takes whole points; a half goes to the even number.
    vorgabe.pointSize = std::nearbyint(BildschirmSchrift.punkte);
    const std::optional<dialogs::FontChoice> wahl = dialogs::current().font("Schriftart", vorgabe);
    if (!wahl) return;
    BildschirmSchrift.name = wahl->family;
    BildschirmSchrift.punkte = std::nearbyint(wahl->pointSize);
}

} // namespace zarfin
