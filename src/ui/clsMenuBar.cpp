/*
 * Fills a toolbar control from a definition text, applies a saved layout or the workstation's
 * default look, and answers the control's customise events. theBar has to run first: it stores the
 * control the handlers work on and connects them to its signals. The delete lock and the list of
 * hidden tools are applied again when the all-tools list closes and on a reset, as both can bring
 * tools back. LayoutSpeichern writes the file that the next theBar call with the same menu file
 * reads.
 */
#include "ui/clsMenuBar.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "platform/bars/Bar.h"
#include "platform/bars/BarLayoutFile.h"
#include "platform/system/SharedState.h"

namespace zarfin {

using bars::Band;
using bars::Bar;
using bars::Tool;

namespace {

const QString Funktionsleiste = QStringLiteral("mitb");
const QString AnpassenText = QStringLiteral("mpAnpassenText");
const QString AnpassenGröße = QStringLiteral("mpAnpassenGröße");

// One dialog shared by all toolbars. As a local static it is created on first use, so it does not
// depend on the order in which source files are initialised.
std::function<void(Bar&, const QString&)>& texteDialog() {
    static std::function<void(Bar&, const QString&)> dialog;
    return dialog;
}

// Back to none installed.
[[maybe_unused]] const bool texteDialogZurücksetzenAngemeldet = system::registerStateReset([] { texteDialog() = {}; });

// The bands every work window's toolbar control has from its design.
void Entwurf(Bar& bar) {
    // Each band is added only when missing, because theBar calls this again after loading a layout
    // to complete one that lacks a band.
    if (!bar.band(Funktionsleiste)) {
        Band& mitb = bar.addBand(Funktionsleiste, bars::BandKind::Toolbar);
        mitb.caption = "Funktionsleiste";
        mitb.dockingArea = bars::DockBottom;
    }
    if (!bar.band(AnpassenText)) {
        Band& text = bar.addBand(AnpassenText, bars::BandKind::Popup);
        const char* namen[] = {"mpTextaus", "mpTextlinks", "mpTextrechts", "mpTextoben", "mpTextunten"};
        const char* titel[] = {"Aus", "Links", "Rechts", "Oben", "Unten"};
        // The id less 1100 is the caption position that pToolbar_ToolClick sets, so the order of
        // the names must match the position values.
        for (int i = 0; i < 5; ++i)
            text.add(1100 + i, namen[i]).caption = titel[i];
    }
    if (!bar.band(AnpassenGröße)) {
        Band& größe = bar.addBand(AnpassenGröße, bars::BandKind::Popup);
        größe.add(1200, "mpklein").caption = "Klein";
        größe.add(1201, "mpgross").caption = "Groß";
    }
}

void Textanzeige(Tool& tool, int position) {
    tool.captionPosition = position;
    tool.style = position == bars::CaptionNone ? bars::StyleIcon : bars::StyleIconAndCaption;
}

} // namespace

clsMenuBar::clsMenuBar(QObject* parent) : QObject(parent) {}

void clsMenuBar::TexteDialogSetzen(std::function<void(Bar&, const QString&)> dialog) {
    texteDialog() = std::move(dialog);
}

void clsMenuBar::Symbolanzeige(Tool& tool, const QString& endung) const {
    // The tag names the icon. When no file is found, the tool keeps the picture it has.
    QString datei = bars::iconFile(GrafikOrdner, TextBisNullzeichen(tool.tag), endung);
    if (!datei.isEmpty()) tool.picture = datei;
}

void clsMenuBar::theBar(const QString& menudatei, const QString& mMenutext, Bar* mToolbar) {
    pToolbar = mToolbar;
    mMenudatei = menudatei;
    if (!pToolbar) return;
    mIconEndung = QString(IconFensterToolbarKlein ? "16" : "32") + ".ICO";
    Entwurf(*pToolbar);
    Band* mBand = pToolbar->band(Funktionsleiste);
    // Entwurf has just made sure of this band, so the pointer needs no test. Clearing it lets
    // theBar run again without doubling the tools.
    mBand->clear();
    const QStringList einträge = TextZerlegen(mMenutext, "|");
    for (int i = 0; i < einträge.size(); ++i) {
        QStringList felder = TextZerlegen(einträge[i], ";");
        // Fields left out at the end become empty, so that indexes 0 to 4 can be read: "Neu;Neu
        // anlegen" is filled up with three empty fields.
        while (felder.size() < 5)
            felder << QString();
        // Ids count from 1 in the order of the text, separators included. An entry without a name
        // becomes a separator and its other fields are ignored.
        Tool& tool = mBand->add(i + 1, felder[0].isEmpty() ? QStringLiteral("Trennlinie") : felder[0]);
        if (felder[0].isEmpty()) {
            tool.kind = bars::ToolKind::Separator;
            continue;
        }
        tool.caption = felder[1].isEmpty() ? felder[0] : felder[1];
        tool.tag = felder[2].isEmpty() ? felder[0] : felder[2];
        tool.toolTip = felder[3];
        if (!felder[4].isEmpty()) tool.shortcuts = felder[4].split(',');
    }
    pToolbar->setText(0, "Anpassen");
    pToolbar->setText(10, "Zurücksetzen");
    pToolbar->setText(41, "Weitere Schaltflächen");
    pToolbar->setText(43, "Strg+");
    pToolbar->setText(44, "Umschalt+");
    // Has to come before the layout is loaded; afterwards the user's saved changes would be kept
    // as the original.
    pToolbar->keepAsOriginal();

    const QString pfad = LokalerOrdner + mMenudatei;
    // The tests run from left to right, so loadLayout is called only for an existing file and
    // while IconFensterFixierenKomplett is off.
    bool geladen = DateiVorhanden(pfad) && !IconFensterFixierenKomplett &&
                   bars::loadLayout(*pToolbar, DateisystemPfad(pfad));
    // A loaded layout keeps its own captions and icons; the workstation's options supply them only
    // when none was loaded.
    if (geladen) {
        Entwurf(*pToolbar);
    } else {
        for (Tool& tool : pToolbar->band(Funktionsleiste)->tools) {
            Textanzeige(tool, IconFensterToolbarTextanzeige);
            Symbolanzeige(tool, mIconEndung);
        }
    }

    pToolbar->fontFamily = SymbolleistenSchrift.name;
    pToolbar->fontPointSize = SymbolleistenSchrift.punkte;
    pToolbar->showShortcutsInToolTips = true;
    // Fetched again, because loading a layout may have replaced the band the earlier pointer
    // refers to. What follows is set after loading and so overrides the layout.
    mBand = pToolbar->band(Funktionsleiste);
    if (Tool* löschen = mBand->tool("Löschen")) löschen->visible = !LöschSperreAktiv;
    // All three flags are cleared first, so that a flag from the layout does not outlast an option
    // that is switched off.
    mBand->flags &= ~(bars::FlagToolsRemovable | bars::FlagClosable | bars::FlagCloseButton);
    if (IconFensterBefehleEntfernbar) mBand->flags |= bars::FlagToolsRemovable;
    if (IconFensterLeisteSchliessbar) mBand->flags |= bars::FlagClosable | bars::FlagCloseButton;

    // UniqueConnection keeps a second theBar call on the same control from running each handler
    // twice.
    connect(pToolbar, &Bar::bandOpen, this, &clsMenuBar::pToolbar_BandOpen, Qt::UniqueConnection);
    connect(pToolbar, &Bar::bandClose, this, &clsMenuBar::pToolbar_BandClose, Qt::UniqueConnection);
    connect(pToolbar, &Bar::reset, this, &clsMenuBar::pToolbar_Reset, Qt::UniqueConnection);
    connect(pToolbar, &Bar::toolClick, this, &clsMenuBar::pToolbar_ToolClick, Qt::UniqueConnection);
    pToolbar->recalcLayout();
}

// Only stores the names; the tools are hidden at the next closing of the all-tools list or the
// next reset, not by this call.
void clsMenuBar::AusblendenTools(const QString& toolIDs) {
    mAusgeblendeteTools = TextZerlegen(toolIDs, ";");
    mAusblendenAktiv = true;
}

void clsMenuBar::ÄndernSperre(bool SperrFlag) {
    mSperre = SperrFlag;
}

void clsMenuBar::LayoutSpeichern() const {
    if (!pToolbar || IconFensterFixierenAktuell || IconFensterFixierenKomplett) return;
    bars::saveLayout(*pToolbar, DateisystemPfad(LokalerOrdner + mMenudatei));
}

void clsMenuBar::pToolbar_BandOpen(const QString& Band, bool& Cancel) {
    if (mSperre) {
        Cancel = true;
        return;
    }
    // The parameter hides the class name Band here, hence the full bars::Band.
    bars::Band* band = pToolbar->band(Band);
    // The branches below use tools.back(), which an empty band does not have.
    if (!band || band->count() == 0) return;
    if (Band == bars::MoreToolsPopup) {
        band->tools.back().caption = "Schaltflächen hinzufügen/entfernen";
    } else if (Band == bars::SysCustomize) {
        // Has to come before the additions, after which back() would be one of the new entries.
        band->tools.back().visible = false;
        Tool& text = band->add(8001, "Textanzeige");
        text.caption = text.name;
        text.subBand = AnpassenText;
        bars::Band* mitb = pToolbar->band(Funktionsleiste);
        // The first tool stands for the whole band: its caption position is the index of the entry
        // to tick. With an empty band, -1 ticks none.
        int position = mitb && mitb->count() > 0 ? mitb->tools.front().captionPosition : -1;
        if (bars::Band* popup = pToolbar->band(AnpassenText))
            for (int i = 0; i < popup->count(); ++i)
                popup->tools[size_t(i)].checked = i == position;
        Tool& größe = band->add(8002, "Symbolgröße");
        größe.caption = größe.name;
        größe.subBand = AnpassenGröße;
        if (bars::Band* popup = pToolbar->band(AnpassenGröße))
            for (Tool& t : popup->tools)
                t.checked = false;
        band->add(8003, "mTextanpassen").caption = "Texte ändern...";
    } else if (Band == bars::AllToolsPopup) {
        band->tools.back().visible = false;
    }
}

void clsMenuBar::pToolbar_BandClose(const QString& Band) {
    if (Band != bars::AllToolsPopup) return;
    bars::Band* mitb = pToolbar->band(Funktionsleiste);
    if (!mitb) return;
    if (LöschSperreAktiv) {
        if (Tool* löschen = mitb->tool("Löschen")) löschen->visible = false;
        pToolbar->recalcLayout();
    }
    // Hides the listed tools again, whatever was ticked in the all-tools list.
    if (mAusblendenAktiv) {
        for (const QString& name : mAusgeblendeteTools)
            if (Tool* t = mitb->tool(name)) t->visible = false;
        pToolbar->recalcLayout();
    }
}

void clsMenuBar::pToolbar_Reset(const QString& BandName) {
    bars::Band* band = pToolbar->band(BandName);
    if (!band) return;
    for (Tool& tool : band->tools) {
        // Sets the visibility both ways: a tool the user had hidden is shown again unless the
        // delete lock or the list of hidden tools keeps it out.
        tool.visible = !((tool.name == "Löschen" && LöschSperreAktiv) ||
                         (mAusblendenAktiv && mAusgeblendeteTools.contains(tool.name)));
        Textanzeige(tool, IconFensterToolbarTextanzeige);
        Symbolanzeige(tool, mIconEndung);
    }
    band->dockingArea = bars::DockBottom;
    pToolbar->recalcLayout();
}

void clsMenuBar::pToolbar_ToolClick(const Tool& Tool) {
    bars::Band* mitb = pToolbar->band(Funktionsleiste);
    if (!mitb) return;
    // The size goes to the present tools only; mIconEndung stays as it is, so a reset returns to
    // the workstation's icon size.
    if (Tool.name == "mpklein" || Tool.name == "mpgross") {
        for (bars::Tool& t : mitb->tools)
            Symbolanzeige(t, Tool.name == "mpklein" ? "16.ICO" : "32.ICO");
        pToolbar->recalcLayout();
    } else if (Tool.name.startsWith("mpText") && Tool.id >= 1100 && Tool.id <= 1104) {
        // Id 1103, "mpTextoben", gives position 3.
        for (bars::Tool& t : mitb->tools)
            Textanzeige(t, Tool.id - 1100);
        pToolbar->recalcLayout();
    } else if (Tool.name == "mTextanpassen") {
        // With no dialog installed the command changes no texts.
        if (texteDialog()) texteDialog()(*pToolbar, Funktionsleiste);
        pToolbar->recalcLayout();
    }
}

} // namespace zarfin
