// The settlement of the CII document: payment means chosen from the payment
// text by search words, the VAT breakdown per category and rate, the document
// charges and allowances that explain the stored totals (shipping, rounding),
// the payment terms and the totals as the document stores them.
#include "einvoice/CiiAufbau.h"

#include "core/TextHilfen.h"
#include "core/UStKategorien.h"
#include "database/FirmenEinstellungen.h"
#include "einvoice/ERechnungEinstellungen.h"
#include "einvoice/XmlText.h"
#include "reports/Vorgangsreportdaten.h"
#include "transactions/Zahlungsziel.h"

#include <QDate>
#include <algorithm>
#include <vector>

namespace zarfin {

using jet::Currency;

namespace {

struct Zahlungsart {
    const char* suchwort;
    const char* code;
};
// In the order they are tried.
const Zahlungsart zahlungsarten[] = {
    {"SEPAEinzug", "59"},          {"SEPAÜberweisung", "58"},          {"Kreditkarte", "48"},
    {"Bar", "10"},                 {"Scheck", "20"},                   {"Kreditkarte_54", "54"},
    {"Kreditkarte_55", "55"},      {"ÜberweisungNichtSEPA_30", "30"},  {"EinzugNichtSEPA_31", "31"},
    {"EinzugNichtSEPA_49", "49"},  {"ZahlungaufBankkonto_42", "42"},   {"Dauerauftrag_57", "57"}};

// The codes by which the buyer pays into the seller's account, named with it.
bool anVerkäufer(const QString& code) {
    return code == u"58" || code == u"10" || code == u"20" || code == u"30" || code == u"42" || code == u"57";
}

// The codes by which a credit note's refund goes to the buyer's account.
bool aufKäuferkonto(const QString& code) {
    return code == u"58" || code == u"30" || code == u"42";
}

QString erstattungscode(const QString& code, const Feldwerte& kunde) {
    if (code == u"10" || code == u"20" || CiiKartencode(code)) return code;
    if (kunde.text("BankIBAN").isEmpty()) return QStringLiteral("1");
    return aufKäuferkonto(code) ? code : QStringLiteral("58");
}

QString zahlungscode(const ERechnungsdaten& daten, const QString& zahlungstext) {
    QString code;
    for (const Zahlungsart& art : zahlungsarten) {
        const QString wort = ZUGFeRDVariable(QStringLiteral("SuchwortZahlungsbedingung") + QString::fromUtf8(art.suchwort));
        if (!wort.isEmpty() && zahlungstext.contains(wort, Qt::CaseInsensitive)) {
            code = QString::fromLatin1(art.code);
            break;
        }
    }
    const Feldwerte& kunde = daten.Kunde;
    const QVariant export_ = daten.Vorgang.wert("TolvuExport");
    if (!export_.isNull() && export_.toBool() && !ZUGFeRDVariable("SEPALastschriftGläubigerID").isEmpty() &&
        !kunde.text("SEPALastschriftMandatReferenz").isEmpty() && !kunde.text("BankIBAN").isEmpty())
        code = QStringLiteral("59");
    return CiiGutschrift(daten.Vorgang) ? erstattungscode(code, kunde) : code;
}

// "{Vorgang.Feld}" placeholders of the template from the document's fields.
QString zahlungsreferenz(const Feldwerte& vorgang) {
    QString text = ZUGFeRDVariable("Zahlungsreferenz");
    if (!text.contains(u'{')) return text;
    for (const auto& [name, wert] : vorgang.felder()) {
        if (wert.isNull()) continue;
        const QString feld = name.startsWith(u"Vorgang.", Qt::CaseInsensitive) ? name.mid(8) : name;
        TextErsetzen(text, "{Vorgang." + feld + "}", WertAlsText(wert));
    }
    return text;
}

QString währung(const Feldwerte& vorgang) {
    QString c = vorgang.text("Währung");
    if (c.isEmpty()) c = AktuelleHauptwährung;
    return c.contains(u"eur", Qt::CaseInsensitive) ? QStringLiteral("EUR") : c;
}

QByteArray zahlungsmittel(const CiiKontext& K, const QString& code, const QString& iban, const QString& bic) {
    const Feldwerte& kunde = K.Daten.Kunde;
    QByteArray x = "<ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>" + code.toLatin1() + "</ram:TypeCode>";
    if (K.En16931) x += ZUGFeRDTextElement(CiiZahlungshinweis(K.Daten), "<ram:Information>", "</ram:Information>");
    if (CiiEinzugscode(code)) {
        x += ZUGFeRDFeldElement(kunde, "BankIBAN", "<ram:PayerPartyDebtorFinancialAccount><ram:IBANID>",
                                "</ram:IBANID></ram:PayerPartyDebtorFinancialAccount>");
    } else if (anVerkäufer(code)) {
        x += ZUGFeRDTextElement(iban, "<ram:PayeePartyCreditorFinancialAccount><ram:IBANID>",
                                "</ram:IBANID></ram:PayeePartyCreditorFinancialAccount>");
        if (K.En16931)
            x += ZUGFeRDTextElement(bic, "<ram:PayeeSpecifiedCreditorFinancialInstitution><ram:BICID>",
                                    "</ram:BICID></ram:PayeeSpecifiedCreditorFinancialInstitution>");
    } else if (CiiKartencode(code) && K.En16931) {
        const QString nummer = kunde.text("KreditkartenNr");
        if (nummer.size() > 6)
            x += ZUGFeRDTextElement(nummer.right(6), "<ram:ApplicableTradeSettlementFinancialCard><ram:ID>",
                                    "</ram:ID></ram:ApplicableTradeSettlementFinancialCard>");
    }
    return x + "</ram:SpecifiedTradeSettlementPaymentMeans>";
}

// One entry of the VAT breakdown: the keys of one category and rate.
struct Steuergruppe {
    QString Kategorie;
    Currency Satz, Basis, Steuer;
    Currency Ausgleich; // what the basis carries beyond the keys' stored net
};

// One entry per category and rate of the keys in use, in the order of their
// first key, with the stored VAT. Gross prices store the VAT the gross holds,
// which the stored net times the rate may miss by a cent (400,00 at 19 %:
// 336,13 and 63,87, where 336,13 × 19 % is 63,86), and the rules want the
// breakdown's VAT to be its basis times its rate: such an entry's basis is
// moved to one that gives its VAT, by a charge or allowance of its own, and an
// entry "Z" at 0 % takes the move back. Net, VAT and gross stand as the page
// prints them.
struct Steueraufteilung {
    std::vector<Steuergruppe> gruppen;
    Currency ausgleich; // the moves of all entries
};

Steueraufteilung steueraufteilung(const CiiKontext& K) {
    Steueraufteilung a;
    std::array<bool, 5> erledigt{};
    for (std::size_t k = 0; k < 5; ++k) {
        const CiiSchlüssel& s = K.Schlüssel[k];
        if (erledigt[k] || !CiiSchlüsselVerwendet(K, k)) continue;
        Steuergruppe g{s.Kategorie, s.Satz, {}, {}, {}};
        for (std::size_t j = k; j < 5; ++j) {
            const CiiSchlüssel& t = K.Schlüssel[j];
            if (erledigt[j] || !CiiSchlüsselVerwendet(K, j) || t.Kategorie != s.Kategorie || t.Satz != s.Satz) continue;
            erledigt[j] = true;
            g.Basis += t.Netto;
            g.Steuer += t.USt;
        }
        g.Ausgleich = CiiBasisFürSteuer(g.Basis, g.Steuer, g.Satz) - g.Basis.roundHalfUp(2);
        g.Basis += g.Ausgleich;
        a.ausgleich += g.Ausgleich;
        a.gruppen.push_back(g);
    }
    if (a.ausgleich == Currency()) return a;
    const auto null = std::find_if(a.gruppen.begin(), a.gruppen.end(),
                                   [](const Steuergruppe& g) { return g.Kategorie == u"Z" && g.Satz == Currency(); });
    if (null != a.gruppen.end()) null->Basis -= a.ausgleich;
    else a.gruppen.push_back({QStringLiteral("Z"), Currency(), -a.ausgleich, Currency(), Currency()});
    return a;
}

QByteArray aufschlüsselung(const Steueraufteilung& a) {
    QByteArray x;
    for (const Steuergruppe& g : a.gruppen) {
        x += "<ram:ApplicableTradeTax><ram:CalculatedAmount>" + CiiBetrag(g.Steuer) +
             "</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode>";
        if (const QString grund = UStKategorieBefreiungsgrund(g.Kategorie); !grund.isEmpty())
            x += ZUGFeRDVariableElement(grund, "<ram:ExemptionReason>", "</ram:ExemptionReason>");
        x += "<ram:BasisAmount>" + CiiBetrag(g.Basis) + "</ram:BasisAmount>";
        x += ZUGFeRDTextElement(g.Kategorie, "<ram:CategoryCode>", "</ram:CategoryCode>");
        x += "<ram:RateApplicablePercent>" + CiiBetrag(g.Satz) + "</ram:RateApplicablePercent></ram:ApplicableTradeTax>";
    }
    return x;
}

struct Zuschläge {
    QByteArray xml;
    Currency zuschlag, abschlag;

    void hinzu(Currency betrag, const QString& grund, const QString& kategorie, Currency satz) {
        if (betrag == Currency()) return;
        const bool istZuschlag = betrag > Currency();
        (istZuschlag ? zuschlag : abschlag) += betrag.abs();
        xml += "<ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>" +
               QByteArray(istZuschlag ? "true" : "false") + "</udt:Indicator></ram:ChargeIndicator><ram:ActualAmount>" +
               CiiBetrag(betrag.abs()) + "</ram:ActualAmount>" + ZUGFeRDTextElement(grund, "<ram:Reason>", "</ram:Reason>") +
               "<ram:CategoryTradeTax><ram:TypeCode>VAT</ram:TypeCode>" +
               ZUGFeRDTextElement(kategorie, "<ram:CategoryCode>", "</ram:CategoryCode>") +
               "<ram:RateApplicablePercent>" + CiiSatzText(satz) +
               "</ram:RateApplicablePercent></ram:CategoryTradeTax></ram:SpecifiedTradeAllowanceCharge>";
    }
    void hinzu(Currency betrag, const QString& grund, const CiiSchlüssel& s) { hinzu(betrag, grund, s.Kategorie, s.Satz); }
};

// Shipping has no line of its own, and a key's stored net may differ from its
// lines (gross prices): both go in as document charges or allowances of the key;
// so do the moves of the VAT breakdown's bases.
Zuschläge zuschläge(const CiiKontext& K, const Steueraufteilung& steuern) {
    Zuschläge z;
    const Feldwerte& v = K.Daten.Vorgang;
    const int versandSchlüssel = VersandSchlüssel(v.wert("VorgabeUSt"));
    const Currency versand = Currency::fromVariant(v.wert("VersandNetto")).roundHalfUp(2);
    if (versandSchlüssel >= 0 && versand != Currency())
        z.hinzu(versand, "Versandkosten", K.Schlüssel[std::size_t(versandSchlüssel)]);
    std::array<Currency, 5> netto{};
    for (std::size_t k = 0; k < 5; ++k) netto[k] = K.Schlüssel[k].Netto;
    const std::array<Currency, 5> rest = Rundungsdifferenzen(K.Summen, netto, versand, versandSchlüssel);
    for (std::size_t k = 0; k < 5; ++k)
        if (CiiSchlüsselVerwendet(K, k)) z.hinzu(rest[k], "Rundungsdifferenz", K.Schlüssel[k]);
    const QString ausgleich = QStringLiteral("Rundungsausgleich Umsatzsteuer");
    for (const Steuergruppe& g : steuern.gruppen) z.hinzu(g.Ausgleich, ausgleich, g.Kategorie, g.Satz);
    z.hinzu(-steuern.ausgleich, ausgleich, QStringLiteral("Z"), Currency());
    return z;
}

QDate fälligkeit(const CiiKontext& K) {
    return Fälligkeitsdatum(K.Daten.Vorgang.wert("VorgangsDatum"),
                            Zahlungsziel(K.Daten.Vorgang.wert("VorgabeFaelligTage"), K.Daten.Kunde.wert("VorgabeFaelligTage")));
}

// A credit note is paid to the buyer: no terms or due date tell him to pay. BASIC,
// which has no words for terms, keeps the date the refund is due: its rules ask
// for a date where an amount is due.
QByteArray zahlungsbedingungen(const CiiKontext& K, bool lastschrift, const QString& zahlungstext) {
    if (CiiGutschrift(K.Daten.Vorgang) && K.En16931) return {};
    QByteArray inhalt;
    if (K.En16931)
        inhalt += ZUGFeRDTextElement(lastschrift ? ZUGFeRDVariable("SEPALastschriftInfotext") : zahlungstext,
                                     "<ram:Description>", "</ram:Description>");
    const QDate fällig = fälligkeit(K);
    if (fällig.isValid())
        inhalt += "<ram:DueDateDateTime><udt:DateTimeString format=\"102\">" + fällig.toString(u"yyyyMMdd").toLatin1() +
                  "</udt:DateTimeString></ram:DueDateDateTime>";
    if (lastschrift)
        inhalt += ZUGFeRDFeldElement(K.Daten.Kunde, "SEPALastschriftMandatReferenz", "<ram:DirectDebitMandateID>",
                                     "</ram:DirectDebitMandateID>");
    return inhalt.isEmpty() ? QByteArray() : "<ram:SpecifiedTradePaymentTerms>" + inhalt + "</ram:SpecifiedTradePaymentTerms>";
}

} // namespace

Currency CiiSteuer(Currency Basis, Currency Satz) {
    // basis × rate is the VAT in cents; exact, as both have two decimals.
    const qint64 n = (Basis.roundHalfUp(2) * Satz.roundHalfUp(2)).units() + Currency::kScale / 2;
    const qint64 cent = n >= 0 ? n / Currency::kScale : -((-n + Currency::kScale - 1) / Currency::kScale);
    return Currency::fromUnits(cent * (Currency::kScale / 100));
}

Currency CiiBasisFürSteuer(Currency Netto, Currency Steuer, Currency Satz) {
    const Currency cent = Currency::fromUnits(Currency::kScale / 100);
    const Currency ust = Steuer.roundHalfUp(2);
    const Currency start = Netto.roundHalfUp(2);
    Currency basis = start;
    // The VAT grows with the basis: a few cents' steps at most.
    for (int schritt = 0; schritt < 1000; ++schritt) {
        const Currency s = CiiSteuer(basis, Satz);
        if (s == ust) return basis;
        basis += s < ust ? cent : -cent;
    }
    return start;
}

bool CiiSchlüsselVerwendet(const CiiKontext& K, std::size_t k) {
    return K.Summen.Verwendet[k] || K.Schlüssel[k].Netto != Currency();
}

bool CiiKategorieBekannt(const QString& Kategorie) {
    // "O" (not subject to VAT) is offered by no list, but written as the rules ask.
    if (Kategorie == u"O") return true;
    for (const UStKategorie& k : UStKategorien())
        if (Kategorie == QLatin1String(k.code)) return true;
    return false;
}

bool CiiGutschrift(const Feldwerte& Vorgang) {
    return Vorgang.text("Vorgangsart") == u"G";
}

bool CiiEinzugscode(const QString& Code) { return Code == u"59" || Code == u"31" || Code == u"49"; }
bool CiiKartencode(const QString& Code) { return Code == u"48" || Code == u"54" || Code == u"55"; }

QString CiiZahlungstext(const Feldwerte& Vorgang) {
    const QString text = Vorgang.text("Zahlung");
    return text.isEmpty() ? ZUGFeRDVariable("ZahlungsbedingungWennLeer") : text;
}

QString CiiZahlungshinweis(const ERechnungsdaten& Daten) {
    const Feldwerte& v = Daten.Vorgang;
    return Zahlungshinweis(v.text("Vorgangsart"), v.text("Zahlung"), v.text("KundenNr"));
}

QString CiiZahlungscode(const ERechnungsdaten& Daten) {
    const QString code = zahlungscode(Daten, CiiZahlungstext(Daten.Vorgang));
    return code.isEmpty() ? QStringLiteral("58") : code;
}

QByteArray CiiAbrechnung(const CiiKontext& K) {
    const Feldwerte& v = K.Daten.Vorgang;
    const QString zahlungstext = CiiZahlungstext(v);
    QString code = zahlungscode(K.Daten, zahlungstext);
    const bool lastschrift = code == u"59" || (K.En16931 && (code == u"31" || code == u"49"));
    const QString c = währung(v);

    QByteArray x = "<ram:ApplicableHeaderTradeSettlement>";
    if (CiiEinzugscode(code))
        x += ZUGFeRDVariableElement("SEPALastschriftGläubigerID", "<ram:CreditorReferenceID>", "</ram:CreditorReferenceID>");
    x += ZUGFeRDTextElement(zahlungsreferenz(v), "<ram:PaymentReference>", "</ram:PaymentReference>");
    x += "<ram:InvoiceCurrencyCode>" + XmlZeichenUmwandeln(c) + "</ram:InvoiceCurrencyCode>";
    if (code.isEmpty()) code = QStringLiteral("58");
    if (CiiGutschrift(v)) {
        // The refund goes to the buyer, never into the seller's account.
        const bool konto = aufKäuferkonto(code);
        x += zahlungsmittel(K, code, konto ? K.Daten.Kunde.text("BankIBAN") : QString(),
                            konto ? K.Daten.Kunde.text("BankBIC") : QString());
    } else {
        x += zahlungsmittel(K, code, ZUGFeRDVariable("IBAN"), ZUGFeRDVariable("BIC"));
        if (const QString iban2 = ZUGFeRDVariable("IBAN2"); !iban2.isEmpty() && anVerkäufer(code))
            x += zahlungsmittel(K, code, iban2, ZUGFeRDVariable("BIC2"));
    }
    const Steueraufteilung steuern = steueraufteilung(K);
    x += aufschlüsselung(steuern);
    const Zuschläge z = zuschläge(K, steuern);
    x += z.xml;
    x += zahlungsbedingungen(K, lastschrift, zahlungstext);

    const QVariant anzahlung = v.wert("Anzahlung");
    const bool angezahlt = Currency::fromVariant(anzahlung) != Currency();
    x += "<ram:SpecifiedTradeSettlementHeaderMonetarySummation><ram:LineTotalAmount>" + CiiBetrag(K.Summen.Gesamt) +
         "</ram:LineTotalAmount><ram:ChargeTotalAmount>" + CiiBetrag(z.zuschlag) +
         "</ram:ChargeTotalAmount><ram:AllowanceTotalAmount>" + CiiBetrag(z.abschlag) +
         "</ram:AllowanceTotalAmount><ram:TaxBasisTotalAmount>" +
         ZUGFeRDBetragFormat(v.wert("GesamtNetto"), "##########0.00") + "</ram:TaxBasisTotalAmount>"
         "<ram:TaxTotalAmount currencyID=\"" + XmlZeichenUmwandeln(c) + "\">" +
         ZUGFeRDBetragFormat(v.wert("GesamtUSt"), "##########0.00") + "</ram:TaxTotalAmount><ram:GrandTotalAmount>" +
         ZUGFeRDBetragFormat(v.wert("GesamtBrutto"), "##########0.00") + "</ram:GrandTotalAmount>";
    if (angezahlt)
        x += "<ram:TotalPrepaidAmount>" + ZUGFeRDBetragFormat(anzahlung, "##########0.00") + "</ram:TotalPrepaidAmount>";
    x += "<ram:DuePayableAmount>" +
         ZUGFeRDBetragFormat(v.wert(angezahlt ? "Rest" : "GesamtBrutto"), "##########0.00") +
         "</ram:DuePayableAmount></ram:SpecifiedTradeSettlementHeaderMonetarySummation>";
    return x + "</ram:ApplicableHeaderTradeSettlement>";
}

} // namespace zarfin
