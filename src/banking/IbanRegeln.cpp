/*
 * Turns a bank code and an account number into an IBAN, a BIC and a hint by applying the rule that
 * the bank-code table names for that bank. Umwandlung handles one pair: it finds the row, moves on
 * to a successor if the row is marked deleted, takes the row's BIC and then lets the rule replace
 * bank code, account or BIC in place. IbanBilden computes the check digits from whatever those
 * fields hold at that moment, so replacements have to come before it. IbanRegelnAnwenden repeats
 * this over the rows of an array and writes the results back into it.
 */
#include "banking/IbanRegeln.h"

#include "banking/BLZDatei.h"
#include "banking/IbanRegelTabellen.h"
#include "core/Iban.h"
#include "core/TextHilfen.h"
#include "platform/grid/DatenArray.h"

#include <algorithm>
#include <span>

namespace zarfin {

namespace {

// Both sides are views of string literals, so the tables own no memory. The left side is compared
// as text, which makes leading zeros count: "36" does not match "0000000036".
struct Paar {
    QStringView von;
    QStringView nach;
};

// Replaces the text by the entry it matches exactly; false when none does.
bool ersetzen(std::span<const Paar> tabelle, QString& wert) {
    // Stops at the first match, so a replaced value is not looked up again in the same table.
    for (const Paar& p : tabelle)
        if (p.von == wert) {
            wert = p.nach.toString();
            return true;
        }
    return false;
}

bool enthalten(std::span<const QStringView> liste, const QString& wert) {
    for (QStringView eintrag : liste)
        if (eintrag == wert) return true;
    return false;
}

// Compares as text with both ends included. This equals numeric order only when all three texts
// have the same length, so callers pad the account or check its length first.
bool zwischen(const QString& wert, QStringView von, QStringView bis) {
    return QStringView(wert).compare(von) >= 0 && QStringView(wert).compare(bis) <= 0;
}

// Pads with zeros on the left, "36" to "0000000036"; a text longer than ten characters is not cut.
QString aufZehnStellen(const QString& konto) { return konto.rightJustified(10, u'0'); }

// The number the text begins with, after leading blanks; a text without digits
// there counts 0. Saturates far above any ten-digit account.
qint64 zahlAmAnfang(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    // The cap is applied after every digit, so the next step stays near 10 times 2^50, about
    // 1.1e16, and cannot overflow 64 bits however long the text is.
    qint64 zahl = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        zahl = std::min<qint64>(zahl * 10 + (text[i].unicode() - u'0'), qint64(1) << 50);
    return zahl;
}

// Table A (rule 000400).
constexpr Paar kTabelleA[] = {
    {u"135", u"0990021440"},   {u"1111", u"6600012020"},   {u"1900", u"0920019005"},   {u"7878", u"0780008006"},
    {u"8888", u"0250030942"},  {u"9595", u"1653524703"},   {u"97097", u"0013044150"},  {u"112233", u"0630025819"},
    {u"336666", u"6604058903"}, {u"484848", u"0920018963"},
};

// Rule 000600. The keys carry no leading zeros because the account is looked up as given, without
// padding.
constexpr Paar kRegel0006[] = {
    {u"1111111", u"20228888"}, {u"7777777", u"903286003"}, {u"34343434", u"1000506517"}, {u"70000", u"18180018"},
};

// Table B (rule 000700).
constexpr Paar kTabelleB[] = {
    {u"111", u"1115"},          {u"221", u"23002157"},      {u"1888", u"18882068"},      {u"2006", u"1900668508"},
    {u"2626", u"1900730100"},   {u"3004", u"1900637016"},   {u"3636", u"23002447"},      {u"4000", u"4028"},
    {u"4444", u"17368"},        {u"5050", u"73999"},        {u"8888", u"1901335750"},    {u"30000", u"9992959"},
    {u"43430", u"1901693331"},  {u"46664", u"1900399856"},  {u"55555", u"34407379"},     {u"102030", u"1900480466"},
    {u"151515", u"57762957"},   {u"222222", u"2222222"},    {u"300000", u"9992959"},     {u"333333", u"33217"},
    {u"414141", u"92817"},      {u"606060", u"91025"},      {u"909090", u"90944"},       {u"2602024", u"5602024"},
    {u"3000000", u"9992959"},   {u"7777777", u"2222222"},   {u"8090100", u"38901"},      {u"14141414", u"43597665"},
    {u"15000023", u"15002223"}, {u"15151515", u"57762957"}, {u"22222222", u"2222222"},   {u"200820082", u"1901783868"},
    {u"222220022", u"2222222"},
};

// Rule 001100.
constexpr Paar kRegel0011[] = {{u"1000", u"8010001"}, {u"47800", u"47803"}};

// Table C (rules 001500 and 001501); "94" only under 001501.
constexpr Paar kTabelleC[] = {
    {u"556", u"0000101010"},     {u"888", u"0031870011"},     {u"4040", u"4003600101"},  {u"5826", u"1015826017"},
    {u"25000", u"0025000110"},   {u"393393", u"0033013019"},  {u"444555", u"0032230016"}, {u"603060", u"6002919018"},
    {u"2120041", u"0002130041"}, {u"80868086", u"4007375013"}, {u"400569017", u"4000569017"},
};

// Table D (rule 001700).
constexpr Paar kTabelleD[] = {
    {u"100", u"2009090013"},    {u"909090", u"2009090013"}, {u"111", u"2111111017"},   {u"240", u"2100240010"},
    {u"4004", u"2204004016"},   {u"6060", u"2016060014"},   {u"102030", u"1102030016"}, {u"333333", u"2033333016"},
    {u"50005000", u"5000500013"},
};

// Rule 001800.
constexpr Paar kRegel0018[] = {
    {u"556", u"120440110"}, {u"5435435430", u"543543543"}, {u"2157", u"121787016"}, {u"9800", u"120800019"},
    {u"202050", u"1221864014"},
};

// Rule 002400.
constexpr Paar kRegel0024[] = {{u"94", u"1694"}, {u"248", u"17248"}, {u"345", u"17345"}, {u"400", u"14400"}};

// Rule 004900. The keys have ten digits because the account is padded before the lookup; a shorter
// key would never match.
constexpr Paar kRegel0049[] = {
    {u"0000000036", u"0002310113"}, {u"0000000936", u"0002310113"}, {u"0000000999", u"0001310113"},
    {u"0000006060", u"0000160602"},
};

// Rule 005100, also looked up with the padded account.
constexpr Paar kRegel0051[] = {
    {u"0000000333", u"7832500881"}, {u"0000000502", u"0001108884"}, {u"0502502502", u"0001108884"},
    {u"0500500500", u"0005005000"},
};

// Table F (rules 005400 and 005401), beside the accounts NN796740 (kTabelleFReihe).
constexpr Paar kTabelleF[] = {
    {u"500", u"500500"},           {u"5005000", u"500500"},     {u"502", u"502502"},       {u"18067", u"180670"},
    {u"484848", u"484849"},        {u"636306", u"63606"},       {u"760440", u"160440"},    {u"1018413", u"10108413"},
    {u"2601577", u"26015776"},     {u"16307000", u"163107000"}, {u"16610700", u"166107000"}, {u"26610700", u"266107000"},
    {u"1761070000", u"176107000"}, {u"2210531180", u"201053180"},
};

// The accounts NN796740 of table F with NN from 10 to 29, 45, and 50 to 69.
bool tabelleFReihe(QString& konto) {
    if (konto.size() != 8 || !konto.endsWith(u"796740")) return false;
    const QStringView nn = QStringView(konto).left(2);
    // Both characters must be digits before toInt, which would also take a sign, as in "+5".
    if (nn[0] < u'0' || nn[0] > u'9' || nn[1] < u'0' || nn[1] > u'9') return false;
    const int n = nn.toInt();
    if (!((n >= 10 && n <= 29) || n == 45 || (n >= 50 && n <= 69))) return false;
    // Only the last digit changes, from 0 to 3: "10796740" becomes "10796743".
    konto[7] = u'3';
    return true;
}

// List E (rule 003900).
constexpr QStringView kListeE[] = {
    u"25621327", u"26520017", u"26521703", u"26522319", u"26620010", u"26621413", u"26720028", u"28021002",
    u"28021301", u"28021504", u"28021623", u"28021705", u"28021906", u"28022015", u"28022412", u"28022511",
    u"28022620", u"28022822", u"28023224", u"28023325", u"28220026", u"28222208", u"28222621", u"28320014",
    u"28321816", u"28420007", u"28421030", u"28520009", u"28521518", u"29121731",
};

// List J (rule 005600).
constexpr QStringView kListeJ[] = {
    u"10010111", u"26510111", u"36210111", u"48010111", u"59010111", u"70010111", u"13010111", u"27010111",
    u"37010111", u"50010111", u"60010111", u"72010111", u"16010111", u"28010111", u"38010111", u"50510111",
    u"63010111", u"75010111", u"20010111", u"29010111", u"39010111", u"51010111", u"65310111", u"76010111",
    u"21010111", u"29210111", u"40010111", u"51310111", u"66010111", u"79010111", u"21210111", u"30010111",
    u"41010111", u"51410111", u"66610111", u"79510111", u"23010111", u"31010111", u"42010111", u"52010111",
    u"67010111", u"81010111", u"25010111", u"33010111", u"42610112", u"54210111", u"67210111", u"82010111",
    u"25410111", u"35010111", u"43010111", u"55010111", u"68010111", u"86010111", u"25910111", u"35211012",
    u"44010111", u"57010111", u"68310111", u"26010111", u"36010111", u"46010111", u"58510111", u"69010111",
};

// Table K (rule 005600): account to the fixed IBAN.
constexpr Paar kTabelleK[] = {
    {u"36", u"DE29380101111010240003"},        {u"50", u"DE55480101111328506100"},
    {u"99", u"DE26430101111826063000"},        {u"110", u"DE52250101111015597802"},
    {u"240", u"DE13380101111010240000"},       {u"333", u"DE15380101111011296100"},
    {u"555", u"DE54100101111600220800"},       {u"556", u"DE42390101111000556100"},
    {u"606", u"DE70250101111967153801"},       {u"700", u"DE92265101111070088000"},
    {u"777", u"DE72250101111006015200"},       {u"999", u"DE83380101111010240001"},
    {u"1234", u"DE91250101111369152400"},      {u"1313", u"DE48570101111017500000"},
    {u"1888", u"DE81370101111241113000"},      {u"1953", u"DE30250101111026500901"},
    {u"1998", u"DE47670101111547620500"},      {u"2007", u"DE62250101111026500907"},
    {u"4004", u"DE45370101111635100100"},      {u"4444", u"DE88670101111304610900"},
    {u"5000", u"DE20250101111395676000"},      {u"5510", u"DE96290101111611754300"},
    {u"6060", u"DE43500101111000400200"},      {u"6800", u"DE02670101111296401301"},
    {u"55555", u"DE13380101111027758200"},     {u"60000", u"DE98500101111005007001"},
    {u"66666", u"DE10200101111299807801"},     {u"102030", u"DE59370101111837501600"},
    {u"121212", u"DE48700101111249461502"},    {u"130500", u"DE78300101111413482100"},
    {u"202020", u"DE24370101111213431002"},    {u"414141", u"DE59380101111010555101"},
    {u"666666", u"DE49200101111798758900"},    {u"5000000", u"DE62370101111403124100"},
    {u"500500500", u"DE17600101111045720000"},
};

// Table I (rule 005200): bank code and account to the new account.
struct Ersatz {
    QStringView blz;
    QStringView konto;
    QStringView neu;
};
constexpr Ersatz kTabelleI[] = {
    {u"67220020", u"5308810004", u"0002662604"}, {u"67220020", u"5308810000", u"0002659600"},
    {u"67020020", u"5203145700", u"7496510994"}, {u"69421020", u"6208908100", u"7481501341"},
    {u"66620020", u"4840404000", u"7498502663"}, {u"64120030", u"1201200100", u"7477501214"},
    {u"64020030", u"1408050100", u"7469534505"}, {u"63020130", u"1112156300", u"0004475655"},
    {u"62030050", u"7002703200", u"7406501175"}, {u"69220020", u"6402145400", u"7485500252"},
};

// Rule 005300: accounts replaced per bank code.
constexpr Ersatz kRegel0053[] = {
    {u"55050000", u"35000", u"7401555913"},      {u"55050000", u"35100", u"7401555913"},
    {u"55050000", u"3500", u"7401555913"},       {u"55050000", u"119345106", u"7401555906"},
    {u"55050000", u"908", u"7401507480"},        {u"55050000", u"901", u"7401507497"},
    {u"55050000", u"910", u"7401507466"},        {u"55050000", u"902", u"7401507473"},
    {u"55050000", u"44000", u"7401555872"},      {u"55050000", u"55020100", u"7401555872"},
    {u"55050000", u"110132511", u"7401550530"},  {u"55050000", u"110024270", u"7401501266"},
    {u"55050000", u"110050002", u"7401502234"},  {u"55050000", u"110149226", u"7401512248"},
    {u"60020030", u"1047444300", u"7871538395"}, {u"60020030", u"1040748400", u"0001366705"},
    {u"60020030", u"1000617900", u"0002009906"}, {u"60020030", u"1003340500", u"0002001155"},
    {u"60020030", u"1002999900", u"0002588991"}, {u"60020030", u"1004184600", u"7871513509"},
    {u"60020030", u"1000919900", u"7871531505"}, {u"60020030", u"1054290000", u"7871521216"},
    {u"60050000", u"1523", u"0001364934"},       {u"60050000", u"2811", u"0001367450"},
    {u"60050000", u"2502", u"0001366705"},       {u"60050000", u"250412", u"7402051588"},
    {u"60050000", u"3009", u"0001367924"},       {u"60050000", u"3002", u"0001367924"},
    {u"60050000", u"4596", u"0001372809"},       {u"60050000", u"3080", u"0002009906"},
    {u"60050000", u"1029204", u"0002782254"},    {u"60050000", u"123456", u"0001362826"},
    {u"60050000", u"2535", u"0001119897"},       {u"60050000", u"5500", u"0001375703"},
    {u"66020020", u"4002401000", u"7495500967"}, {u"66020020", u"4000604100", u"0002810030"},
    {u"66020020", u"4002015800", u"7495530102"}, {u"66020020", u"4003746700", u"7495501485"},
    {u"66050000", u"86567", u"0001364934"},      {u"66050000", u"86345", u"7402046641"},
    {u"66050000", u"85304", u"7402045439"},      {u"66050000", u"85990", u"7402051588"},
    {u"86050000", u"1016", u"7461500128"},       {u"86050000", u"3535", u"7461505611"},
    {u"86050000", u"2020", u"7461500018"},       {u"86050000", u"4394", u"7461505714"},
};

// Bank code and account must both match, but only the account is replaced. The caller sets the new
// bank code afterwards; doing so earlier would make the lookup miss.
bool ersetzen(std::span<const Ersatz> tabelle, const QString& blz, QString& konto) {
    for (const Ersatz& e : tabelle)
        if (e.blz == blz && e.konto == konto) {
            konto = e.neu.toString();
            return true;
        }
    return false;
}

// Rule 003600: padded accounts in these closed ranges give no IBAN.
constexpr std::pair<qint64, qint64> kRegel0036Gesperrt[] = {
    {0, 99999},
    {900000, 29999999},
    {60000000, 99999999},
    {900000000, 999999999},
    {2000000000, 2999999999},
    {7100000000, 8499999999},
    {8600000000, 8999999999},
};

// One row at work: the values the rules replace, and the result.
class Umwandlung {
public:
    // The bank-code table and the rule tables are held by reference and must outlive this object,
    // while bank code and account are copied because the rules change them.
    Umwandlung(const grid::DatenArray& tabelle, const IbanRegelTabellen& regeln, const QString& blz, const QString& konto)
        : tabelle_(tabelle), regeln_(regeln), blz_(blz), konto_(konto) {}

    IbanErgebnis ausführen() {
        // A negative row means not found. Columns as used here: 0 bank code, 2 BIC, 3 check
        // method, 4 successor, 5 rule, 6 the mark "D" for a deleted entry.
        qint64 zeile = BLZSuchen(tabelle_, blz_);
        if (zeile >= 0 && text(zeile, 6) == u"D") {
            // A deleted bank code: its successor, followed once.
            const qint64 nachfolger = BLZSuchen(tabelle_, text(zeile, 4));
            // Without a row for the successor, the deleted row stays in use with its own BIC and
            // rule, and no hint 103 is set.
            if (nachfolger >= 0) {
                zeile = nachfolger;
                blz_ = text(zeile, 0);
                hinweis(103);
            }
        }
        if (zeile >= 0) {
            regel_ = text(zeile, 5);
            methode_ = text(zeile, 3);
        }
        // Tested before the missing row, so a code of the wrong length gets hint 5 and not hint 3.
        if (OhneRandLeerzeichen(blz_).size() != 8) {
            hinweis(5);
            return ergebnis_;
        }
        if (zeile < 0) {
            hinweis(3);
            return ergebnis_;
        }
        // Set before the rule runs, so that bank() and the single rules can overwrite it.
        ergebnis_.bic = text(zeile, 2);
        regelAnwenden();
        return ergebnis_;
    }

private:
    QString text(qint64 zeile, int spalte) const { return tabelle_.Value(zeile, spalte).toString(); }

    // Uses the current bank code and account, so a rule must finish its replacements before
    // calling this. It leaves the BIC alone.
    void standard() { ergebnis_.iban = IbanBilden(blz_, konto_); }

    // There is room for one hint: a later call replaces an earlier one, so hint 103 for a deleted
    // bank code is lost when the rule sets its own.
    void hinweis(int nummer) { ergebnis_.hinweis = IbanHinweis(nummer, regel_); }

    // A new bank code and the BIC that goes with it.
    void bank(QStringView blz, QStringView bic) {
        blz_ = blz.toString();
        ergebnis_.bic = bic.toString();
    }

    void regelAnwenden() {
        // A rule code is four digits for the rule and two for its version. As a number it loses
        // its leading zeros, so "000503" reaches case 503 and "005401" reaches case 5401. Anything
        // but six digits ends here.
        bool zahl = regel_.size() == 6;
        for (QChar c : regel_) zahl = zahl && c >= u'0' && c <= u'9';
        // A rule code that no case names keeps the file's BIC, without IBAN.
        if (!zahl) return;
        switch (regel_.toInt()) {
        case 0: standard(); break;
        case 100: hinweis(4); break;
        case 200:
            // Positions count from 0, so this looks at the eighth and ninth digits: 0000000860 has
            // "86" there and gets hint 1 instead of an IBAN.
            if (QStringView(konto_).mid(7, 2) == u"86" || QStringView(konto_).mid(7, 1) == u"6")
                hinweis(1);
            else
                standard();
            break;
        case 300:
            if (konto_ == u"6161604670")
                hinweis(1);
            else
                standard();
            break;
        // The result of the lookup is ignored on purpose in this and the similar cases: 1111
        // becomes 6600012020, while an account that is not listed goes on unchanged.
        case 400: ersetzen(kTabelleA, konto_); standard(); break;
        case 501:
        case 502:
        case 503: regel0005(); break;
        case 600: ersetzen(kRegel0006, konto_); standard(); break;
        case 700: ersetzen(kTabelleB, konto_); standard(); break;
        case 800: bank(u"50020200", u"BHFBDEFF500"); standard(); break;
        case 900:
            // Must come before bank(), which overwrites the bank code tested here. The last six
            // digits stay: 1116232594 becomes 3047232594.
            if (blz_ == u"68351976" && konto_.startsWith(u"1116")) konto_ = QStringLiteral("3047") + konto_.mid(4);
            bank(u"68351557", u"SOLADES1SFH");
            standard();
            break;
        case 1000:
        case 1001:
            if (blz_ == u"50050201" && konto_ == u"2000") {
                ergebnis_.iban = QStringLiteral("DE42500502010000222000");
            } else if (blz_ == u"50050201" && konto_ == u"800000") {
                ergebnis_.iban = QStringLiteral("DE89500502010000180802");
            } else {
                // Version 01 of the rule alone moves this bank code; under 001000 it is kept.
                if (regel_ == u"001001" && blz_ == u"50050222") blz_ = QStringLiteral("50050201");
                standard();
            }
            break;
        case 1100: ersetzen(kRegel0011, konto_); standard(); break;
        case 1201: bank(u"50050000", u"HELADEFFXXX"); standard(); break;
        case 1301: bank(u"30050000", u"WELADEDDXXX"); standard(); break;
        case 1400: bank(u"30060601", u"DAAEDEDDXXX"); standard(); break;
        case 1500:
        case 1501:
            if (regel_ == u"001501" && konto_ == u"94")
                konto_ = QStringLiteral("3008888018");
            else
                ersetzen(kTabelleC, konto_);
            standard();
            break;
        case 1600:
            if (konto_ == u"300000") konto_ = QStringLiteral("18128012");
            standard();
            break;
        case 1700: ersetzen(kTabelleD, konto_); standard(); break;
        case 1800: ersetzen(kRegel0018, konto_); standard(); break;
        case 1900:
            // The other bank codes under this rule keep their own code and BIC.
            if (blz_ == u"50130100" || blz_ == u"50220200" || blz_ == u"70030800") bank(u"50120383", u"DELBDE33XXX");
            standard();
            break;
        case 2001:
        case 2002:
            // The hint is set for every account of this rule, replaced or not.
            hinweis(101);
            if (blz_ == u"50070010" && konto_ == u"9999") konto_ = QStringLiteral("92777202");
            standard();
            break;
        case 2101: bank(u"36020030", u"NBAGDE3EXXX"); standard(); break;
        case 2200:
            if (konto_ == u"1111111") konto_ = QStringLiteral("2222200000");
            standard();
            break;
        case 2300:
            if (konto_ == u"700") konto_ = QStringLiteral("1000700800");
            standard();
            break;
        case 2400: ersetzen(kRegel0024, konto_); standard(); break;
        // Changes the bank code without bank(), so the BIC from the looked-up row stays. Rules
        // 002800, 003900 and 004600 do the same.
        case 2500: blz_ = QStringLiteral("60050101"); standard(); break;
        case 2600:
        case 2700:
        case 3000: standard(); break;
        case 2800:
            if (blz_ == u"25050299") blz_ = QStringLiteral("25050180");
            standard();
            break;
        case 2900:
            // Drops the fourth digit of a ten-digit account when it is 0; IbanBilden then pads on
            // the left. 1230456789 becomes 123456789 and enters the IBAN as 0123456789.
            if (konto_.size() == 10 && !konto_.startsWith(u'0') && konto_.at(3) == u'0') konto_.remove(3, 1);
            standard();
            break;
        case 3101:
        case 3200:
        case 3301:
        case 3400:
        case 3501: regel0031bis0035(); break;
        case 3600: regel0036(); break;
        case 3700:
            if (blz_ == u"20110700") bank(u"30010700", u"BOTKDEDXXXX");
            standard();
            break;
        case 3800:
            if (blz_ == u"26691213" || blz_ == u"28591579" || blz_ == u"25090300") bank(u"28590075", u"GENODEF1LER");
            standard();
            break;
        case 3900:
            if (enthalten(kListeE, blz_)) blz_ = QStringLiteral("28020050");
            standard();
            break;
        case 4001:
            if (blz_ == u"68051310") bank(u"68052328", u"SOLADES1STF");
            standard();
            break;
        case 4100:
            if (blz_ == u"62220000") {
                // One fixed IBAN for the whole bank code, whatever the account is.
                ergebnis_.iban = QStringLiteral("DE96500604000000011404");
                ergebnis_.bic = QStringLiteral("GENODEFFXXX");
            } else {
                standard();
            }
            break;
        case 4200: regel0042(); break;
        case 4300:
        case 4301:
            if (blz_ == u"60651070") bank(u"66650085", u"PZHSDE66XXX");
            standard();
            break;
        case 4400:
            if (konto_ == u"202") konto_ = QStringLiteral("2282022");
            standard();
            break;
        case 4500:
        case 4501:
            standard();
            ergebnis_.bic = QStringLiteral("ESSEDE5FXXX");
            break;
        case 4600: blz_ = QStringLiteral("31010833"); standard(); break;
        case 4700:
            // The zeros go to the end, unlike the padding in IbanBilden: 12345678 becomes
            // 1234567800, not 0012345678.
            if (konto_.size() == 8) konto_ += QStringLiteral("00");
            standard();
            break;
        case 4800:
            if (blz_ == u"10120800" || blz_ == u"27010200" || blz_ == u"60020300") bank(u"36010200", u"VONEDE33XXX");
            standard();
            break;
        case 4900:
            // Padding comes first because the fifth digit is read by position and the table keys
            // have ten digits.
            konto_ = aufZehnStellen(konto_);
            // A 9 as fifth digit moves the last six digits to the front: 0000912345 becomes
            // 9123450000. This applies to these three bank codes only.
            if ((blz_ == u"30060010" || blz_ == u"40060000" || blz_ == u"57060000") && konto_.at(4) == u'9')
                konto_ = konto_.mid(4, 6) + konto_.left(4);
            ersetzen(kRegel0049, konto_);
            standard();
            break;
        case 5000:
            if (blz_ == u"28252760") {
                // The replacement comes from the rule file. If it is empty, because the file was
                // not read or has no such row, the method leaves without an IBAN.
                if (regeln_.nachfolge0050.isEmpty()) {
                    hinweis(6);
                    return;
                }
                bank(regeln_.nachfolge0050, u"BRLADE21LER");
            }
            standard();
            break;
        case 5100:
            konto_ = aufZehnStellen(konto_);
            ersetzen(kRegel0051, konto_);
            standard();
            break;
        case 5200:
            // Under this rule an account that is not listed gets no IBAN. The lookup needs the old
            // bank code, so bank() follows it.
            if (ersetzen(kTabelleI, blz_, konto_)) {
                bank(u"60050101", u"SOLADEST600");
                standard();
            } else {
                hinweis(1);
            }
            break;
        case 5300:
            // Unlike rule 005200, an account that is not listed still gets an IBAN, with its own
            // bank code and BIC.
            if (ersetzen(kRegel0053, blz_, konto_)) bank(u"60050101", u"SOLADEST600");
            standard();
            break;
        case 5400:
        case 5401:
            // The series NN796740 is tried only when the table has no exact entry.
            if (!ersetzen(kTabelleF, konto_)) tabelleFReihe(konto_);
            standard();
            break;
        case 5500: bank(u"25410200", u"BHWBDE2HXXX"); standard(); break;
        case 5600: regel0056(); break;
        case 5700:
            if (blz_ == u"50810900") bank(u"66010200", u"BBSPDE6KXXX");
            standard();
            break;
        default: break;
        }
    }

    void regel0005() {
        // Refused before anything else, so neither the check method nor the tables can produce an
        // IBAN for this bank code.
        if (blz_ == u"50040033") {
            hinweis(2);
            return;
        }
        // Looks at the fourth digit of the bank code: 10040000 has "400" from there on and gets
        // this BIC, while a code with "411" in that place keeps the BIC of its row.
        if (QStringView(blz_).mid(3, 3) != u"411" && QStringView(blz_).mid(3, 1) == u"4")
            ergebnis_.bic = QStringLiteral("COBADEFFXXX");
        // Placed before the test for loaded tables, so these banks get an IBAN even when the rule
        // file could not be read.
        if (methode_ == u"09") {
            standard();
            return;
        }
        if (!regeln_.geladen) {
            hinweis(6);
            return;
        }
        // Set early as the normal case; the refusal below replaces it with hint 2.
        hinweis(101);
        // Both the refused range and the keys of table G have ten digits, so a shorter account
        // would match neither.
        konto_ = aufZehnStellen(konto_);
        // The Bundesbank refuses this account range only under the listed bank codes.
        if (zwischen(konto_, u"0998000000", u"0999499999") && regeln_.gesperrt0005.contains(blz_)) {
            hinweis(2);
            return;
        }
        const auto ersatz = regeln_.ersatzkonten.constFind(ErsatzkontoSchlüssel(blz_, konto_));
        // The rule's version picks the column of the row; an account without a row is kept.
        if (ersatz != regeln_.ersatzkonten.constEnd()) konto_ = regel_ == u"000501" ? ersatz->neu000501 : ersatz->neu;
        standard();
    }

    void regel0031bis0035() {
        // Leaves with neither IBAN nor hint; the BIC of the row remains in the result.
        if (regel_ == u"003101" && konto_.size() != 10) return;
        if (!regeln_.geladen) {
            hinweis(6);
            return;
        }
        // The first three digits select the account range: 8011234567 gives 801. The map's keys
        // are numbers as well, so leading zeros do not matter on either side.
        const int kreis = int(zahlAmAnfang(QStringView(konto_).left(3)));
        const auto neu = regeln_.kontenkreise.constFind(kreis);
        if (neu != regeln_.kontenkreise.constEnd()) {
            blz_ = *neu;
        } else if (kreis >= 800 && kreis <= 899) {
            // An empty bank code marks that no bank is known for a range from 800 to 899. The
            // special accounts below may still fill it in, so the decision falls only after them.
            if (regel_ == u"003400" || regel_ == u"003501" || (regel_ == u"003301" && blz_ != u"70020270")) blz_.clear();
        }
        if (regel_ == u"003301") {
            static constexpr Paar sonder[] = {
                {u"22222", u"5803435253"}, {u"1111111", u"39908140"},    {u"94", u"2711931"},
                {u"7777777", u"5800522694"}, {u"55555", u"5801800000"},
            };
            // The rule's special accounts override whatever the account range has set, including a
            // cleared bank code.
            if (ersetzen(sonder, konto_)) blz_ = QStringLiteral("70020270");
            // Accounts under ten digits belong to this one bank code under rule 003301, even if
            // their first three digits matched a range.
            if (konto_.size() < 10 && blz_ != u"70020270") blz_ = QStringLiteral("70020270");
        } else if (regel_ == u"003400") {
            static constexpr Paar sonder[] = {{u"500500500", u"4340111112"}, {u"502", u"4340118001"}};
            if (ersetzen(sonder, konto_)) blz_ = QStringLiteral("60020290");
        } else if (regel_ == u"003501") {
            if (konto_ == u"9696") {
                konto_ = QStringLiteral("1490196966");
                blz_ = QStringLiteral("79020076");
            }
        }
        // Hint 6 stands for a range that led to no bank code; otherwise the IBAN is formed and
        // hint 102 points to the changed bank code.
        if (blz_.isEmpty()) {
            hinweis(6);
        } else {
            standard();
            hinweis(102);
        }
        // The bank code may differ from the one looked up at the start, so the BIC is read again.
        // Without a row it becomes empty, since the earlier BIC could belong to another bank.
        const qint64 zeile = BLZSuchen(tabelle_, blz_);
        ergebnis_.bic = zeile >= 0 ? text(zeile, 2) : QString();
    }

    void regel0036() {
        // Applies to every account under this rule; the BIC of the looked-up row is kept.
        blz_ = QStringLiteral("21050000");
        // Six digits are a case of their own: 123456 becomes 123456000. Outside 100000 to 899999
        // the method leaves with neither IBAN nor hint.
        if (konto_.size() == 6) {
            if (zwischen(konto_, u"100000", u"899999")) {
                konto_ += QStringLiteral("000");
                standard();
            }
            return;
        }
        // Compared as a number, so the length of the account does not matter: 1234567 lies between
        // 900000 and 29999999 and gets hint 7, while 30000000 lies in no range and gets an IBAN
        // with hint 101.
        const qint64 wert = zahlAmAnfang(aufZehnStellen(konto_));
        for (const auto& [von, bis] : kRegel0036Gesperrt)
            if (wert >= von && wert <= bis) {
                hinweis(7);
                return;
            }
        standard();
        hinweis(101);
    }

    void regel0042() {
        if (konto_.size() != 8) {
            hinweis(8);
            return;
        }
        // With 0 as fourth digit the last five digits decide: 12300500 ends in 00500 and gets hint
        // 1, 12301000 ends in 01000 and gets an IBAN.
        if (konto_.at(3) == u'0') {
            if (zwischen(konto_.mid(3, 5), u"00000", u"00999"))
                hinweis(1);
            else
                standard();
            return;
        }
        // Other accounts get an IBAN only inside these two ranges; outside them the result has
        // neither IBAN nor hint.
        if (zwischen(konto_, u"50462000", u"50463999") || zwischen(konto_, u"50469000", u"50469999")) standard();
    }

    void regel0056() {
        bool ohneIban = false;
        // The method goes on after this hint because table K holds short accounts: 36 under a
        // listed bank code gets its fixed IBAN and keeps hint 1 beside it.
        if (enthalten(kListeJ, blz_) && konto_.size() != 10) {
            hinweis(1);
            ohneIban = true;
        }
        // Works on a copy, since table K returns a whole IBAN and not an account; konto_ must stay
        // usable for standard().
        QString fest = konto_;
        if (ersetzen(kTabelleK, fest))
            ergebnis_.iban = fest;
        else if (!ohneIban)
            standard();
    }

    // The fields from blz_ to methode_ are working values that the rules read and change;
    // ergebnis_ starts empty, so a rule that forms no IBAN leaves that field empty.
    const grid::DatenArray& tabelle_;
    const IbanRegelTabellen& regeln_;
    QString blz_;
    QString konto_;
    QString regel_;
    QString methode_;
    IbanErgebnis ergebnis_;
};

} // namespace

// The text begins with its own number, and an unknown number gives an empty text. A low number
// does not prove that the IBAN is missing, as rule 005600 can set hint 1 beside a fixed one.
QString IbanHinweis(int nummer, const QString& regel) {
    switch (nummer) {
    case 1: return QStringLiteral("1-Konto ohne IBAN-Berechnung, IBAN-Regel: ") + regel;
    case 2: return QStringLiteral("2-BLZ ist für eine IBAN-Berechnung gesperrt. Bitte eine neue Konto-Nr erfragen.");
    case 3: return QStringLiteral("3-BLZ ist nicht im Bundesbank-Bestand");
    case 4: return QStringLiteral("4-BLZ ohne IBAN-Ermittlung");
    case 5: return QStringLiteral("5-BLZ ist nicht 8-stellig");
    case 6: return QStringLiteral("6-IBAN-Berechnung nicht möglich, IBAN-Regel: ") + regel;
    case 7: return QStringLiteral("7-IBAN-Berechnung nicht möglich, gesperrte Kontenkreise, IBAN-Regel: ") + regel;
    case 8: return QStringLiteral("8-IBAN-Berechnung nur möglich für 8-stellige Kontonummern, IBAN-Regel: ") + regel;
    case 101: return QStringLiteral("101-Umwandlung ohne Neuberechnung der Kontenprüfziffer. Evtl. prüfen beim Kontoinhaber");
    case 102: return QStringLiteral("102-Unicredit-Konten mit BLZ-Umsetzung nach Kontokreisen. Evtl. prüfen beim Kontoinhaber");
    case 103: return QStringLiteral("103-Die gespeicherte BLZ wurde gelöscht und durch eine Nachfolge-BLZ ersetzt");
    default: return QString();
    }
}

// Blanks are removed first, then the account is brought to ten digits: 37040044 and 532013000 give
// 370400440532013000, whose remainder is 9, so the check digits are 98 - 9 = 89 and the result is
// DE89370400440532013000.
QString IbanBilden(const QString& Bankleitzahl, const QString& Kontonummer) {
    const QString blz = TextExaktErsetztLiefern(Bankleitzahl, QStringLiteral(" "), QString());
    const QString konto = TextExaktErsetztLiefern(Kontonummer, QStringLiteral(" "), QString());
    // Taking the last ten characters pads short accounts and also cuts a longer one, which loses
    // its leading digits.
    const QString bban = blz + (QStringLiteral("0000000000") + konto).right(10);
    // "1314" stands for the letters D and E, "00" for the check digits.
    const int prüfziffern = 98 - Modulo97NichtZiffernNull(QString(bban + QStringLiteral("131400")));
    // The check number runs from 2 to 98, as a remainder by 97 lies between 0 and 96; a single
    // digit gets a leading zero to keep the length fixed.
    return QStringLiteral("DE") + QStringLiteral("%1").arg(prüfziffern, 2, 10, QChar(u'0')) + bban;
}

IbanErgebnis IbanErmitteln(const QString& Bankleitzahl, const QString& Kontonummer, const grid::DatenArray& BLZTabelle,
                           const IbanRegelTabellen& tabellen) {
    // The temporary object holds references to both tables, which is enough because it ends with
    // this statement and the result is returned by value.
    return Umwandlung(BLZTabelle, tabellen, Bankleitzahl, Kontonummer).ausführen();
}

void IbanRegelnAnwenden(grid::DatenArray& Umwandlungsdaten, const grid::DatenArray& BLZTabelle,
                        const IbanRegelTabellen& tabellen) {
    // Both bounds are included. Column 2 holds the bank code and column 3 the account; they are
    // only read, so the run can be repeated.
    for (qint64 z = Umwandlungsdaten.LowerBound(1); z <= Umwandlungsdaten.UpperBound(1); ++z) {
        const IbanErgebnis e = IbanErmitteln(Umwandlungsdaten.Value(z, 2).toString(), Umwandlungsdaten.Value(z, 3).toString(),
                                             BLZTabelle, tabellen);
        // All three columns are written for every row, so a row without an IBAN has an older value
        // cleared rather than kept.
        Umwandlungsdaten.setValue(z, 4, e.bic);
        Umwandlungsdaten.setValue(z, 5, e.iban);
        Umwandlungsdaten.setValue(z, 6, e.hinweis);
    }
}

} // namespace zarfin
