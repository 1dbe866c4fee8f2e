// The structure upgrade of the company database: the steps that bring a file of
// an older program version up to the current schema. The opening runs them on
// `HauptDatenbank` when the stored structure version is below the current one.
// Every step only adds what is missing, ignores errors operation by operation
// and reports nothing unless its own text says so; each tells whether all its
// operations succeeded, so the version is stamped only after a whole upgrade.
#pragma once

namespace zarfin::jet {
class Database;
}

namespace zarfin {

// The field, table and audit-table steps in their order, the widening of
// `Kunden.BTX` among them. With `Kunden` attached from the bookkeeping program,
// its fields go into that database's `Personenkonten`.
bool StrukturAktualisieren(jet::Database& db);

// The currency fields and the exchange-rate table. `währungsfelderNeu` becomes
// true when a field was added that marks a database without currencies, false
// when an append failed (after the message), else stays. Ends by giving each
// audit table the fields its source table has gained.
bool StrukturWährungErgänzen(jet::Database& db, bool& währungsfelderNeu);

// Zero-length text in the text fields of `Kunden` (when local) and `Artikel`,
// and the letter and dunning texts of `Formulartexte`.
bool StrukturFormulartexteErgänzen(jet::Database& db);

// The version-9 adaptation, after the company settings are loaded: optional
// `KundenNr`, the `VorgangsDatum` default, `Artikelzugang.SerienNr`, and
// `LSEinfügung` and `ZeileVerbucht` with their fill-ins.
bool StrukturVorgangAnpassen(jet::Database& db);

// The fields the schema gained after the last structure version, appended
// where missing at every opening (after the version-9 adaptation, so that the
// fields stand in the schema's order): a file stamped with the current
// version runs no upgrade and would lack them. True when nothing failed.
bool SpäteFelderErgänzen(jet::Database& db);

// Gives every local table of the schema the indexes a new file has and the
// file lacks (by name), so a file made before an index was added searches as
// fast as a new one. Runs at every opening: the structure version does not
// tell which indexes a file has. True when nothing failed.
bool IndizesErgänzen(jet::Database& db);

// Adds to each audit table every field of its source table that it lacks,
// with the source's type and size.
bool ProtokolltabellenVervollständigen(jet::Database& db);

} // namespace zarfin
