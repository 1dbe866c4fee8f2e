// The plain-text line layout of mail bodies: every line of a transaction as one
// fixed-column text line of at most 255 characters, after a layout of items
// "{Ausgabefeld|Position|Länge|Ausrichtung|Format}". Called by the placeholder
// expansion for {Formulartexte.ZeilenaufbauEinzelzeile}.
#pragma once

#include <QString>

namespace zarfin {

// The Ausgabefeld of an item that writes its Format part as a fixed text.
inline const QString kFixtext = QStringLiteral("Fixtext_SpalteFormat");

// The lines of transaction `Nummer` (Vorgangszeilen by ZeilenNr) rendered after
// `Layout`, joined by CR LF. Empty when the layout is empty, the transaction has
// no lines or they cannot be read; it reports nothing.
QString EinzelzeilenTextErzeugen(const QString& Layout, qint32 Nummer);

} // namespace zarfin
