// Rules of the master-data window that need no window: the right each command
// asks for, what the validation handler does per action of the data source,
// how list inputs are prepared for the write, the bank warnings on saving and
// the phone search's condition.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace zarfin {

// The right of a command of kind `art` (1, 2, 4); 0 when it needs none.
long StammBefehlsRecht(int art, const QString& werkzeug);

// What the validation handler does for an action code of the data source
// (0 Cancel, 1-4 moves, 5 AddNew, 6 Update, 7 Delete, 8 Find, 9 Bookmark,
// 10 Close, 11 Unload).
enum class Prüfweg { Nichts, Speichern, Vorbereiten, Entladen };
Prüfweg PrüfwegFürAktion(int aktion);

// A marked list input before the write: what its field gets.
struct Feldvorgabe {
    enum Art { Belassen, Null, Wert } art = Belassen;
    QString wert;
};
// A list input with a stored list: its bound value (cut) when the displayed text
// differs from it, Null when both are empty, the text cut when too long; else
// the data source writes it. A pick-list input (no bound value) only gets cut.
// `größe` 0 is a memo field, which is never cut.
Feldvorgabe ListeneingabeVorbereiten(const QString& text, const QString& gebundenerWert, int größe);
Feldvorgabe PicklisteVorbereiten(const QString& text, int größe);

// The warnings of saving a person's account with this IBAN and BIC as typed; an
// empty text is not checked. The save goes on after them.
QStringList BankWarnungen(const QString& iban, const QString& bic);

// The condition of the phone search over both phone fields.
QString TelefonSuchkriterium(const QString& nummer);

} // namespace zarfin
