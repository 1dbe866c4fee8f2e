// The main window's command dispatcher: the command table's check, then the
// registered command; and the commands of the main window and the shell's windows.
#include "core/ArbeitsplatzOptionen.h"
#include "core/RechtPrüfen.h"
#include "core/windows/AnmeldungZeigen.h"
#include "core/windows/FensterPosition.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/Befehlstabelle.h"
#include "shell/DatenbankDialog.h"
#include "shell/Datensicherung.h"
#include "shell/EinstellungenKopieren.h"
#include "shell/Programmstart.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/DateiSuche.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/Sicherheitskonzept.h"
#include "shell/windows/WebUpdateStarten.h"
#include "shell/windows/about.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/TexteSymbolleiste.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zarfin {

namespace {
const QString kLaden = QStringLiteral("Bitte warten! Programmteil wird geladen...");

// The main window's own steps before an area's window runs: the options password
// guards the general settings; the slow work windows announce their loading, and
// an open transaction window comes to the front instead of a second one. False
// ends the command.
bool vorbereiten(MDIForm1& haupt, const QString& befehl) {
    // The prompt's result is the answer itself, so a refused password ends the command before the
    // register is asked.
    if (befehl == u"AllgemeineEinstellungen") return PasswortAbfragen(2, &haupt);
    static const QStringList langsam = {"Vorgangsmaske", "Umsatzstatistik", "KundenHistorie", "ArtikelHistorie",
                                        "Umsatzvergleich"};
    // Any command outside this list passes at once, without touching the status text.
    if (!langsam.contains(befehl)) return true;
    haupt.Hilfe(kLaden);
    if (befehl == u"Vorgangsmaske" && FensterNachVorne("Vorgangsmaske")) return false;
    haupt.Hilfe("");
    return true;
}
} // namespace

void MDIForm1::ActiveBar21_ToolClick(const bars::Tool& Tool) {
    // The table is searched by the tool's name. A tool without an entry yields null, and its click
    // is ignored without a message.
    const Befehl* befehl = BefehlSuchen(Tool.name);
    // The null test must come first, because the entry is dereferenced right after it. The table's
    // check also runs ahead of vorbereiten, so a user it turns away is neither asked for the
    // options password nor shown the loading text.
    if (!befehl || !BefehlPrüfen(*befehl, RechtPrüfen, AlleFensterSchließenPrüfen)) return;
    if (!vorbereiten(*this, befehl->befehl)) return;
    // The call carries the clicked tool's name beside the table's argument, so that handlers such
    // as Symbolgröße can find the tool to check. A false result leads to the notice with the
    // entry's text.
    if (!BefehlAusführen(befehl->befehl, {Tool.name, befehl->text, befehl->argument, befehl->suche}))
        NichtVerfügbar(befehl->text);
}

// Fills the register that ActiveBar21_ToolClick and StammdatenLaden run commands from. Commands
// that act on the main window go through the local helper; the others are registered directly and
// need no main window.
void ShellBefehleRegistrieren() {
    // The main window's own commands look it up at each click: tests build and destroy several.
    auto fenster = [](const QString& name, void (*befehl)(MDIForm1&, const Befehlsaufruf&)) {
        // Only the plain function pointer is captured, which is why the handlers below cannot
        // capture anything. With no main window at the time of the call, the command does nothing.
        BefehlRegistrieren(name, [befehl](const Befehlsaufruf& aufruf) {
            if (MDIForm1* haupt = MDIForm1::Instanz()) befehl(*haupt, aufruf);
        });
    };
    using A = const Befehlsaufruf&;
    // The active window can be null, for instance when no window is open; the command then does
    // nothing.
    fenster("NächstesFenster", [](MDIForm1& h, A) {
        if (QMdiSubWindow* aktiv = h.mdiArea_->activeSubWindow()) NächstesFensterAktivieren(aktiv->widget());
    });
    fenster("Ende", [](MDIForm1& h, A) { h.close(); });
    fenster("Stammdaten", [](MDIForm1& h, A a) { h.StammdatenLaden(a.argument, a.suche); });
    fenster("Überlappend", [](MDIForm1& h, A) { h.mdiArea_->cascadeSubWindows(); });
    fenster("Untereinander", [](MDIForm1& h, A) { h.Anordnen(Qt::Vertical); });
    fenster("Nebeneinander", [](MDIForm1& h, A) { h.Anordnen(Qt::Horizontal); });
    fenster("SymboleAnordnen", [](MDIForm1& h, A) { h.SymboleAnordnen(); });
    fenster("AlleSchließen", [](MDIForm1& h, A) { h.AlleSchließen(); });
    fenster("Direkthilfe", [](MDIForm1& h, A) {
        if (HilfeVorhanden()) h.ActiveBar21.enterWhatsThisMode();
    });
    fenster("MenüAnpassen", [](MDIForm1& h, A) { emit h.ActiveBar21.customizeRequested(); });
    fenster("MenüPersonalisiert", [](MDIForm1& h, A a) { h.MenüPersonalisieren(a.werkzeug); });
    fenster("Benutzeranmeldung", [](MDIForm1& h, A) { h.Benutzeranmeldung(); });
    // Argument 1 stands for small icons, every other value for large ones.
    fenster("Symbolgröße", [](MDIForm1& h, A a) { h.Symbolgröße(a.argument == 1, a.werkzeug); });
    fenster("Textanzeige", [](MDIForm1& h, A a) { h.Textanzeige(a.argument, a.werkzeug); });
    fenster("TexteÄndern", [](MDIForm1& h, A) { h.TexteÄndern(); });
    fenster("Grundeinstellung", [](MDIForm1& h, A) {
        // The password prompt goes in as a callback, so it appears only if
        // GrundeinstellungVornehmen calls it. Capturing h by reference is enough as long as the
        // callback is used during this call.
        GrundeinstellungVornehmen([&h] { return PasswortAbfragen(2, &h); }, AlleFensterSchließenPrüfen);
    });
    // Backup and restore share one function; the flag is true for the backup and false for the
    // restore below.
    fenster("Datensicherung", [](MDIForm1& h, A) { DatensicherungBefehl(true, h.SicherungsUmgebung()); });
    fenster("Datenrücksicherung",
            [](MDIForm1& h, A) { DatensicherungBefehl(false, h.SicherungsUmgebung()); });
    fenster("DateiSuche", [](MDIForm1& h, A) {
        DateiSuche suche(&h);
        suche.exec();
    });
    fenster("Sicherheitskonzept", [](MDIForm1& h, A) {
        Sicherheitskonzept konzept(&h);
        konzept.exec();
    });
    fenster("Info", [](MDIForm1& h, A) {
        about info(&h);
        // The start-up shows the same window class as its splash without making this button
        // visible.
        info.Weiter->setVisible(true);
        info.exec();
    });

    BefehlRegistrieren("Schriftart", [](A) { SchriftartDialog(); });
    BefehlRegistrieren("DatenbankDialog", [](A a) {
        DatenbankDialog(a.argument, {AlleFensterSchließenPrüfen,
                                     [](bool an) {
                                         // Qt keeps override cursors on a stack, so each call with
                                         // true needs one with false, or the hourglass stays.
                                         if (an) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                                         else QGuiApplication::restoreOverrideCursor();
                                     },
                                     QCoreApplication::applicationDirPath()});
    });
    BefehlRegistrieren("Reparieren", [](A) { DatenbankReparaturBefehl(); });
    BefehlRegistrieren("DatenImport", [](A a) { DatenImportAufruf(a.argument); });
    BefehlRegistrieren("Liste", [](A a) { ListenAufruf(a.argument); });
    BefehlRegistrieren("EinstellungenKopieren",
                       [](A) { EinstellungenAusDatenbankKopieren(AlleFensterSchließenPrüfen); });
    BefehlRegistrieren("WebUpdate", [](A) { WebUpdateStarten(); });
    BefehlRegistrieren("Hilfethemen", [](A) { HilfeAufrufen(HilfeInhalt); });
    BefehlRegistrieren("HilfeSuchen", [](A) { HilfeAufrufen(HilfeIndex); });
}

// Opens the master-data window for one of three areas: index 1 is articles with right 16, 2 is
// customers with right 11, and every other value is text blocks with right 21. The right is
// checked before the status text changes, so a refusal leaves no trace there.
void MDIForm1::StammdatenLaden(int index, const QString& mSuche) {
    // Every way into a master-data window meets its right: menu, toolbar, the buttons of other windows.
    if (!RechtPrüfen(index == 1 ? 16 : index == 2 ? 11 : 21)) return;
    Hilfe(kLaden);
    // A window that is already open is reused and receives the new search text; the command below
    // then does not run.
    if (FensterNachVorne("MaskeAllgemein", mSuche)) return;
    Hilfe("");
    // This choice must stay in step with the one for the right above: index 2, for example, checks
    // right 11 and gives the text "Kunden bearbeiten".
    const QString text =
        index == 1 ? "Artikel bearbeiten" : index == 2 ? "Kunden bearbeiten" : "Textbausteine bearbeiten";
    // The tool name stays empty, since this method is also reached without a toolbar click.
    if (!BefehlAusführen("MaskeAllgemein", {{}, text, index, mSuche})) NichtVerfügbar(text);
}

// Tiles the visible, not minimised windows as equal strips: Qt::Vertical puts them one above the
// other over the full width, Qt::Horizontal side by side over the full height.
void MDIForm1::Anordnen(Qt::Orientation richtung) {
    QList<QMdiSubWindow*> fenster;
    // Qt lists the topmost window last in stacking order. Prepending reverses that, so the window
    // in front gets the first strip, at the top or on the left.
    for (QMdiSubWindow* f : mdiArea_->subWindowList(QMdiArea::StackingOrder))
        if (f->isVisible() && !f->isMinimized()) fenster.prepend(f);
    // Besides having nothing to arrange, an empty list would lead to a division by zero below.
    if (fenster.isEmpty()) return;
    const QRect fläche = mdiArea_->viewport()->rect();
    const int n = int(fenster.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* f = fenster[i];
        // A maximised window has to return to its normal state before it can take a strip.
        f->showNormal();
        // Multiplying before dividing keeps rounding errors from adding up. With a height of 1000
        // and three windows the strips start at 0, 333 and 666 and are 333 high, which leaves one
        // pixel free at the bottom.
        if (richtung == Qt::Vertical)
            f->setGeometry(0, fläche.height() * i / n, fläche.width(), fläche.height() / n);
        else
            f->setGeometry(fläche.width() * i / n, 0, fläche.width() / n, fläche.height());
    }
}

void MDIForm1::SymboleAnordnen() {
    int x = 0;
    const int unten = mdiArea_->viewport()->height();
    for (QMdiSubWindow* f : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (!f->isMinimized()) continue;
        // Subtracting each window's own height lines up the lower edges even if the heights
        // differ; x then grows by the window's width, so the next one adjoins it.
        f->move(x, unten - f->height());
        x += f->width();
    }
}

// Closes the windows one by one, the oldest first.
void MDIForm1::AlleSchließen() {
    // The list is fetched anew at each use, because closing a window changes it and a kept copy
    // could hold pointers to windows already deleted.
    auto fenster = [this] { return mdiArea_->subWindowList(QMdiArea::CreationOrder); };
    while (!fenster().isEmpty()) {
        const qsizetype vorher = fenster().size();
        QMdiSubWindow* erstes = fenster().front();
        // A sub-window leaves the area's list on closing only with this attribute. Without it the
        // window would merely be hidden, the count would stay the same and the loop would end
        // after the first one.
        erstes->setAttribute(Qt::WA_DeleteOnClose);
        erstes->close();
        // A window that refuses to close ends the loop.
        if (fenster().size() == vorher) return;
    }
}

void MDIForm1::MenüPersonalisieren(const QString& werkzeug) {
    ActiveBar21.personalizedMenus = !ActiveBar21.personalizedMenus;
    // The same tool may sit in several bands, so the new state is copied to each occurrence; only
    // bands that contain it are refreshed.
    for (bars::Band* band : ActiveBar21.bands())
        if (bars::Tool* t = band->tool(werkzeug)) {
            t->checked = ActiveBar21.personalizedMenus;
            ActiveBar21.refreshBand(band->name);
        }
    ActiveBar21.recalcLayout();
}

void MDIForm1::Symbolgröße(bool klein, const QString& werkzeug) {
    if (bars::Band* band = ActiveBar21.band("mpAnpassenGröße")) {
        // Works like a radio group: the clicked tool is checked and its neighbours in the band are
        // cleared.
        for (bars::Tool& t : band->tools) t.checked = t.name == werkzeug;
        ActiveBar21.refreshBand(band->name);
    }
    IconHauptToolbarKlein = klein;
    ToolbarGrundeinstellung(true);
}

void MDIForm1::Textanzeige(int position, const QString& werkzeug) {
    if (bars::Band* band = ActiveBar21.band("mpAnpassenText")) {
        for (bars::Tool& t : band->tools) t.checked = t.name == werkzeug;
        ActiveBar21.refreshBand(band->name);
    }
    IconHauptToolbarTextanzeige = std::int16_t(position);
    for (bars::Band* band : ActiveBar21.bands()) {
        // Menus and other kinds of band keep their own style.
        if (band->kind != bars::BandKind::Toolbar) continue;
        for (bars::Tool& t : band->tools) {
            t.captionPosition = position;
            // Position 0 shows the icon alone; any other value adds the caption at that position.
            t.style = position == 0 ? bars::StyleIcon : bars::StyleIconAndCaption;
        }
        ActiveBar21.refreshBand(band->name);
    }
    ActiveBar21.recalcLayout();
}

void MDIForm1::TexteÄndern() {
    // Two parallel lists: the popup shows texte, and the chosen place is then looked up in namen,
    // so both must be filled together.
    QStringList namen, texte;
    for (bars::Band* band : ActiveBar21.bands())
        if (band->kind == bars::BandKind::Toolbar) {
            namen << band->name;
            texte << "Name der Funktionsleiste: " + band->caption;
        }
    // Without any toolbar there is nothing to edit.
    if (namen.isEmpty()) return;
    // Counts from 1, as the popup's answer does. With a single toolbar the popup is skipped and 1
    // stands for it.
    int n = 1;
    if (namen.size() > 1) {
        n = PopupAuswahl(texte, false, nullptr, "Welche Symbolleiste ändern", 0, 0, -1);
        // An answer below 1 means nothing was chosen. With three toolbars, answer 2 leads to
        // namen[1].
        if (n < 1) return;
    }
    TexteSymbolleiste::Zeigen(ActiveBar21, namen[n - 1]);
    ActiveBar21.recalcLayout();
}

void MDIForm1::Benutzeranmeldung() {
    if (!BenutzerverwaltungAktiv) {
        dialogs::message("Die Benutzeranmeldung ist momentan ausgeschaltet.\r\r"
                         "Mit 'Datei / Allgemeine Einstellungen' kann über die Option\r"
                         "'Benutzerverwaltung verwenden' diese eingeschaltet werden.",
                         dialogs::Icon::None, ProgrammTitel);
        return;
    }
    // No new sign-on takes place while the check on the open windows refuses.
    if (!AlleFensterSchließenPrüfen(-1)) return;
    // Takes one wait cursor off so that the sign-on is not shown under it; Qt ignores the call if
    // none is set.
    QGuiApplication::restoreOverrideCursor();
    BenutzerAnmeldungZeigen(this);
}

} // namespace zarfin
