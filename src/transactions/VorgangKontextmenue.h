// The entries of the transaction window's context menus ("text;icon;disabled;
// checked", an empty text a separator): edit mode, browse mode, converting
// into another kind, the header field groups and the save options. Choice n
// of a popup is entry n - 1.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace zarfin {

// The flag field of an entry: "1" when on, else empty.
inline QString Menüschalter(bool an) { return an ? QStringLiteral("1") : QString(); }

QStringList BearbeitungsmenüEinträge(bool vorgangNeu);

struct Blätternlage {
    qint64 zeilen = 0;  // rows of the overview
    QString art;        // kind of the overview's current row
    bool löschSperre = false;
    bool sepa = false;
    bool symbolleisteAusgeblendet = false;
    bool hintergrundHervorheben = false;
    bool sperreMaskenGenerator = false;
    bool summierung = false;
};
QStringList BlätternmenüEinträge(const Blätternlage& lage);

// The kind's own entry is disabled, and "into an invoice" for a delivery note
// already taken into one.
QStringList UmwandelnmenüEinträge(const QString& art, bool lsEingefügt);
// Position 1 to 6 of the kind in "RNALGB" without regard to case, 0 for none.
int VorgangsartPosition(const QString& art);

// Groups 1 and 3 to 8, checked while shown.
QStringList FeldgruppenmenüEinträge(const std::array<bool, 9>& ausgeblendet);
// The group a choice of 1 to 7 stands for; -1 for any other choice.
int FeldgruppeDerWahl(int wahl);

QStringList SpeicheroptionenEinträge(int speicherfeldModus, bool neueingabenDrucken);

} // namespace zarfin
