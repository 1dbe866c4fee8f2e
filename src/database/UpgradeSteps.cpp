/*
 * Describes the structure upgrade as data and leaves the database work to other code.
 * StrukturAktualisieren walks the list from upgradeSteps() and picks a handler by each entry's
 * kind. The currency lists are text that carries its own types and sizes, in the format
 * parseFieldSpecList reads. Each list is built on the first call and kept in a function-local
 * static, so callers share one object.
 */
#include "database/UpgradeSteps.h"

namespace zarfin::database {

namespace {

UpgradeStep addFields(const QString& table, const QStringList& fields)
{
    return {UpgradeStep::Kind::AddFields, table, fields};
}

UpgradeStep newTable(const QString& table) { return {UpgradeStep::Kind::NewTable, table, {}}; }

// Both ends are included: "Bank" from 1 to 3 gives Bank1, Bank2 and Bank3. With last below first
// the list is empty.
QStringList numbered(const QString& word, int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names += word + QString::number(n);
    return names;
}

QList<UpgradeStep> buildSteps()
{
    using Kind = UpgradeStep::Kind;
    // Missing fields are appended in list order, so moving a name changes the column order of
    // upgraded files. Each name must stand in the schema, since the runner takes type and size
    // from there.
    QList<UpgradeStep> steps = {
        addFields("Kunden", {"WährungVorgabe"}),
        {Kind::WidenBtx, "Kunden", {}},
        addFields("Kunden", {"VertreterNr2", "Webadresse", "WarnhinweisVorgangNeu", "Geändert_durch", "Geändert_am",
                             "GrafikDatei", "BankIBAN", "BankBIC", "SEPALastschriftMandatReferenz",
                             "SEPALastschriftMandatDatum", "SEPALastschriftMandatArt"}),
    };
    for (const QString address : {"Rechnungsanschrift", "Lieferanschrift"})
        steps += {newTable(address), addFields("Vorgang", {address})};
    const QStringList supplierFields = {"LieferantenNrArtikel", "RabattIntern"};
    steps += {
        newTable("Briefvorlagen"),
        newTable("SerienNummern"),
        addFields("Artikel", supplierFields),
        addFields("ProtokollArtikel", supplierFields),
        newTable("LieferantenRabatte"),
        newTable("Zahlungen"),
        newTable("VertreterSchlüssel"),
        addFields("Vorgang", QStringList{"TolvuExport", "Benutzername"} + numbered("Variofeld", 1, 8)
                                 + QStringList{"Lieferdatum", "RabattVorhanden", "ArtikelPreisNormalVK"}),
    };
    // Key 3, for example, adds Brutto3, Netto3 and USt3 to Vorgang and TextUSt3 to Formulartexte;
    // keys 0 to 2 add no text field.
    for (int key = 0; key <= 4; ++key) {
        const QString n = QString::number(key);
        steps += addFields("Vorgang", {"Brutto" + n, "Netto" + n, "USt" + n});
        if (key >= 3)
            steps += addFields("Formulartexte", {"TextUSt" + n});
    }
    QStringList revenueAccounts;
    for (int key = 0; key <= 4; ++key)
        revenueAccounts += {"Erlöskonto" + QString::number(key), "UStKonto" + QString::number(key)};
    // A newly created Erlöskonten already has the schema's fields, so the field step after it
    // matters for files whose table is older. AuditTables copies the source fields as they stand
    // in the file and must therefore follow the steps that extend its sources. Birthday comes
    // later still, because a field it adds to Kunden also goes into ProtokollKunden, which has to
    // exist by then.
    steps += {
        addFields("Vorgang", {"VertreterNr2", "GesamtProvision2", "Geändert_durch", "Geändert_am", "GesamtGewicht"}),
        addFields("Vorgangszeilen", {"Rabatt", "ArtikelPreisNormalVK", "RTFText", "Provision2", "EbeneNr",
                                     "ArtikelEinzelGewicht", "ArtikelGesamtGewicht", "Warengruppe", "OrderNr"}),
        newTable("Erlöskonten"),
        addFields("Erlöskonten", revenueAccounts),
        addFields("Artikel", {"AlternativErlösKonten", "RTFText", "OhneKundenRabatt", "Webadresse", "Kalkulationsart",
                              "GrafikDatei", "Geändert_durch", "Geändert_am", "EinzelGewicht", "Warengruppe"}),
        newTable("KundenVario"),
        newTable("Kontakte"),
        addFields("Vorgang", {"ABUmwandelnInRG", "SystemComputerName", "SystemAnwenderName", "SystemAktuelleZeit"}),
        addFields("Textbausteine", {"RTFText", "Webadresse", "Kalkulationsart", "Geändert_durch", "Geändert_am"}),
        addFields("Formulartexte", QStringList{"SteuerNr", "UStIdNr", "TextWerbungAllgemein", "TextWerbungSpeziell",
                                               "TextUrlaubshinweisAllgemein", "TextUrlaubshinweisSpeziell"}
                                       + numbered("Bank", 1, 3)
                                       + QStringList{"Webseite", "EMail", "ZeilenaufbauKopfzeile",
                                                     "ZeilenaufbauEinzelzeile", "ZeilenaufbauFusszeile"}),
        {Kind::AuditTables, {}, {}},
        {Kind::Birthday, "Kunden", {"Geburtstag"}},
    };
    return steps;
}

QString variofelder()
{
    // Joined without a closing semicolon, since parseFieldSpecList would read the empty rest as a
    // ninth, nameless field. The comma at the end of each entry leaves the attributes empty, which
    // count as 0.
    QStringList entries;
    for (int n = 1; n <= 8; ++n)
        entries += "Variofeld" + QString::number(n) + ",10,255,";
    return entries.join(';');
}

} // namespace

const QList<UpgradeStep>& upgradeSteps()
{
    static const QList<UpgradeStep> steps = buildSteps();
    return steps;
}

const QList<CurrencyFieldList>& currencyFieldLists()
{
    static const QString currencies =
        "Hauptwährung,10,5,;Währung,10,5,;Währungseinheit,7,0,;Währungkurs,7,0,;Kostenstelle,7,0,";
    // The shared currency text has no semicolon at its end, so each piece appended to it starts
    // with one.
    static const QList<CurrencyFieldList> lists = {
        {"Vorgang", currencies + ";FormulartexteLfdNr,4,0," + ";VersandNetto,5,0,;VersandUSt,5,0,;VersandBrutto,5,0,"},
        {"Rechnungsbuch", currencies},
        {"Wechselkurse", "Einheit,7,0,;Währung,10,5,;Kurs,7,0,;Hauptwährung,10,5,;LfdNr,4,0,16"},
        {"Formulartexte", "LfdNr,4,0,"},
        {"Artikel", variofelder()},
        {"Kunden", "VersandBisNetto,5,0,;VersandKosten,5,0,;" + variofelder()},
    };
    return lists;
}

const QStringList& letterTextFields()
{
    static const QStringList fields = [] {
        QStringList names = {"BriefTextRTF"};
        for (int level = 1; level <= 3; ++level)
            names += {"Mahnstufe" + QString::number(level) + "Einleitung",
                      "Mahnstufe" + QString::number(level) + "Nachspann"};
        return names;
    }();
    return fields;
}

QList<FieldSpec> parseFieldSpecList(const QString& list)
{
    QList<FieldSpec> fields;
    for (const QString& entry : list.split(';')) {
        QStringList parts = entry.split(',');
        // Padding lets the four reads below index without a check. "LfdNr,4,0,16" gives type 4,
        // size 0 and attributes 16; a bare name gets 0 for all three numbers.
        while (parts.size() < 4)
            parts += QString();
        FieldSpec f;
        f.name = parts[0].trimmed();
        f.type = static_cast<JetType>(parts[1].trimmed().toInt());
        f.size = parts[2].trimmed().toInt();
        f.attributes = parts[3].trimmed().toInt();
        fields += f;
    }
    return fields;
}

} // namespace zarfin::database
