// The load and OK orders of the general settings dialog: every page fills the
// steps its settings belong to, and the frame runs the steps in this order
// (each step over all pages in page order). Numbered as the dialog runs them.
#pragma once

namespace zarfin {

enum class Ladeschritt {
    Fenstersymbol = 1,      // the window's icon
    Registerkarten,         // tab look, pointer and the page icons
    Hinweise,               // most notes; lists filled right after their note
    Schriften,              // the two font copies and their panels
    Navigatorfarben,        // record-navigator colours
    Schalter,               // check boxes, option buttons and lists of shared variables, report date, mail provider
    Nummern,                // document and master-data numbers, number inputs, entry defaults
    Mahnung,                // dunning inputs and storage-folder panels with their notes
    SpäteHinweise,          // the notes of slots 56 to 62 and 73
    Provision,              // commission keys and the shipping-cost table
    Formulartexte,
    Passwörter,
    Konten,                 // posting accounts and texts, VAT keys
    Info,                   // the page "Info"
    LogoUndListen,          // logo display, saved toolbars and table layouts
    Seitengröße,            // the pages' sizing mode
    Wasserzeichen,
    Sicherung,              // backup at program end and its note
    Fenstergröße,           // the window grows to 1.4 x 1.35 of its design
    Tabellen,               // the look of every grid
    Statushilfe,            // the caption followed by " bearbeiten"
};

enum class Speicherschritt {
    Textposition = 1,       // default text position of work-window toolbars
    Reportoptionen,         // the four report-engine options, applied at once
    Benutzerverwaltung,     // report-file lock, user management and "FormZustand"
    Symbolleisten,          // toolbar switches and the mask-designer lock
    Protokollierung,        // audit switch with its setting, maximised work windows
    Verbuchung,             // posting switches
    Schalter,               // the remaining switches of the pages
    Navigatorfarben,
    Reportdatum,            // report date, mail provider, net purchase prices
    Schriften,              // fonts, main toolbar font, status band, global tools
    Dezimalstellen,         // decimals with the number formats, entry defaults
    Nummern,                // document numbers, display texts, master-data numbers
    Provision,              // commission keys, shipping-cost table
    Konten,                 // posting accounts and texts, VAT keys
    Formulartexte,          // the only step that reports its failure
    Passwörter,
    Mahnung,                // dunning fees, interest, delivery block, storage folders
    Sicherung,              // backup at program end
    Mahnvorgaben,           // dunning defaults and the print dialog's posting default
    ERechnung,              // the two e-invoice switches
};

inline constexpr int LadeschrittAnzahl = int(Ladeschritt::Statushilfe);
inline constexpr int SpeicherschrittAnzahl = int(Speicherschritt::ERechnung);

} // namespace zarfin
