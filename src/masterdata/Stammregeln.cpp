/*
 * Decides, without a window or a database, what a master-data command, a data-source action or an
 * input leads to. The functions keep no state and show nothing: they return a value, a condition
 * or a list of texts, and the caller acts on it. ListeneingabeVorbereiten passes the case it does
 * not settle itself on to PicklisteVorbereiten.
 */
#include "masterdata/Stammregeln.h"

#include "core/Iban.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

namespace {

const QString kKorrigieren = QStringLiteral("\r\rDie Daten werden gespeichert, sollten aber korrigiert werden.");

QString gekürzt(const QString& text, int größe) { return größe > 0 ? text.left(größe) : text; }

} // namespace

long StammBefehlsRecht(int art, const QString& werkzeug) {
    struct Recht {
        const char* werkzeug;
        long artikel, konten, texte;
    };
    static const Recht rechte[] = {
        {"Neu", 40, 34, 43},     {"Ändern", 41, 35, 44},   {"Löschen", 42, 36, 45},  {"Protokoll", 33, 32, 33},
        {"Historie", 33, 32, 0}, {"Zahlungen", 0, 57, 0},  {"Mahnung", 0, 39, 0},    {"Briefe", 0, 38, 0},
        {"Rechnung", 0, 37, 0},  {"PreisInfo", 69, 69, 0},
    };
    // An art other than 1 and 2 reads the third column: Zahlungen gives 57 for art 2 and 0 for 1
    // or 4. An unknown name ends in 0 as well.
    for (const Recht& r : rechte)
        if (werkzeug == QString::fromUtf8(r.werkzeug)) return art == 1 ? r.artikel : art == 2 ? r.konten : r.texte;
    return 0;
}

Prüfweg PrüfwegFürAktion(int aktion) {
    switch (aktion) {
    case 5: return Prüfweg::Vorbereiten;
    case 6: return Prüfweg::Speichern;
    case 11: return Prüfweg::Entladen;
    default: return Prüfweg::Nichts;
    }
}

Feldvorgabe ListeneingabeVorbereiten(const QString& text, const QString& gebundenerWert, int größe) {
    if (text != gebundenerWert) return {Feldvorgabe::Wert, gekürzt(gebundenerWert, größe)};
    // Text and bound value are equal from here on, so an empty text means both are empty.
    if (text.isEmpty()) return {Feldvorgabe::Null, {}};
    return PicklisteVorbereiten(text, größe);
}

Feldvorgabe PicklisteVorbereiten(const QString& text, int größe) {
    if (größe > 0 && text.size() > größe) return {Feldvorgabe::Wert, text.left(größe)};
    return {};
}

QStringList BankWarnungen(const QString& iban, const QString& bic) {
    QStringList warnungen;
    if (!iban.isEmpty()) {
        QString hinweis;
        // The check digits are tested only when the length is right, so one IBAN gives at most one
        // warning.
        if (!IbanLängePrüfen(iban, hinweis))
            warnungen << "Es wurden Fehler beim Prüfen der IBAN festgestellt!\r" + hinweis + kKorrigieren;
        else if (!IbanPrüfzifferPrüfen(iban))
            warnungen << "Es wurden Fehler bei der Prüfziffer-Validierung der IBAN festgestellt!\r" + kKorrigieren;
    }
    if (!bic.isEmpty() && bic.size() != 8 && bic.size() != 11)
        warnungen << "Es wurden Fehler beim Prüfen der BIC festgestellt!\rDie BIC besteht aus 8 oder 11 Zeichen." +
                         kKorrigieren;
    return warnungen;
}

QString TelefonSuchkriterium(const QString& nummer) {
    const QString wert = jet::sql::quoted(nummer);
    // The OR stands without parentheses; whoever joins it with another condition must add them, as
    // StammlistenSQL does.
    return "Telefon1 = " + wert + " OR Telefon2 = " + wert;
}

} // namespace zarfin
