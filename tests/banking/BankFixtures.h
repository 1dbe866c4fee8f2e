// Fixtures of the banking tests: lines of the Bundesbank's bank-code file in its
// fixed columns, a file of the banks the rule tests use, and the rule tables
// with the telling rows of the IBAN rules.
#pragma once

#include "support/TempDir.h"

#include <QByteArray>
#include <QString>

namespace zarfin::test {

// Supplies test data for bank codes and IBAN rules, and a check of finished IBANs. A Bank
// describes one record; BLZZeile lays it out in fixed columns without a line end, and
// BeispielBanken joins such records into the contents of a file, which the caller still has to
// write. IbanRegelnSchreiben writes its rule tables to disk itself; several of their bank codes
// are banks of that list, so the two are meant to be used together. IbanPrüfsummeStimmt shares no
// code with the others.
struct Bank {
    const char* blz;
    // Six digits, of which the first four are the rule: 000503 belongs to rule 0005. The last two
    // differ within a rule, as in 000501 to 000503.
    const char* regel;
    const char* methode = "00";
    const char* bic = "";
    const char* kennzeichen = "U";
    // Eight zeros mean no successor; the sample rows that name one also carry the flag D.
    const char* nachfolge = "00000000";
    const char* kurz = "Testbank";
};

// One record: bank code 1-8, feature 9, name 10-67, postcode 68-72, place 73-107,
// short name 108-134, BIC 140-150, method 151-152, record number 153-158, change
// flag 159, deletion 160, successor 161-168, rule 169-174.
inline QByteArray BLZZeile(const Bank& bank, char merkmal = '1') {
    // Starts as 174 blanks, so a field given an empty text, such as a missing BIC, stays blank and
    // the columns behind it keep their places.
    QByteArray zeile(174, ' ');
    // Positions count from 1, offsets from 0. The value replaces as many bytes as it has, so
    // nothing shifts: an eleven-character BIC at 140 fills offsets 139 to 149. A value longer than
    // its field would run into the next one.
    const auto setzen = [&](int position, const QByteArray& wert) { zeile.replace(position - 1, wert.size(), wert); };
    setzen(1, bank.blz);
    // Offset 8 is position 9.
    zeile[8] = merkmal;
    // Differs from the short name, so that reading the wrong name field shows up. The 22
    // characters in front leave 36 of the field's 58 for the short name.
    setzen(10, QByteArray("Lange Bezeichnung der ") + bank.kurz);
    setzen(68, "10117");
    setzen(73, "Berlin");
    setzen(108, bank.kurz);
    setzen(140, bank.bic);
    setzen(151, bank.methode);
    // The same record number in each line, so it cannot serve to tell lines apart.
    setzen(153, "000001");
    setzen(159, bank.kennzeichen);
    setzen(160, "0");
    setzen(161, bank.nachfolge);
    setzen(169, bank.regel);
    return zeile;
}

// The banks of the rule tests, one line each with CR LF, in no particular order.
inline QByteArray BeispielBanken() {
    // A row that stops early takes the defaults of Bank. The codes do not ascend, 10020000 stands
    // before 10010010, so a look-up cannot rely on the order of the file. Among the successors
    // 11111111 leads to 22222222, itself marked D and leading to 33333333; 44444444 names
    // 55555555, which has no row; 77777777 leads to 50070010, a bank with rule 0020.
    static const Bank banken[] = {
        {"10020000", "000000", "00", "BEVODEBBXXX"},
        {"10010010", "000100", "00", "PBNKDEFFXXX"},
        {"10020200", "000200", "00", "BHFBDEFF100"},
        {"10030000", "000300", "00", "TESTDE30XXX"},
        {"10040000", "000400", "00", "TESTDE40XXX"},
        {"37040044", "000503", "09", "COBADEFFXXX"},
        {"30040000", "000503", "13", "COBADEBBXXX"},
        {"47840065", "000503", "13", "COBADEFFXXX"},
        {"50040033", "000503", "13", "COBADEFFXXX"},
        {"55040022", "000501", "13", "COBADEFFXXX"},
        {"38040007", "000502", "13", "COBADEFFXXX"},
        {"35041100", "000503", "09", "ABCDDEFFXXX"},
        {"76026000", "000503", "09", "HYVEDEMM460"},
        {"10060000", "000600", "00", "TESTDE60XXX"},
        {"10070000", "000700", "00", "TESTDE70XXX"},
        {"10080000", "000800", "00", "TESTDE80XXX"},
        {"68351976", "000900", "00", "SOLADES1XXX"},
        {"50050201", "001000", "00", "HELADEF1XXX"},
        {"50050222", "001001", "00", "HELADEF2XXX"},
        {"10110000", "001100", "00", "TESTDE11XXX"},
        {"10120100", "001201", "00", "TESTDE12XXX"},
        {"10130100", "001301", "00", "TESTDE13XXX"},
        {"10140000", "001400", "00", "TESTDE14XXX"},
        {"10150000", "001500", "00", "TESTDE15XXX"},
        {"10150100", "001501", "00", "TESTDE15XXY"},
        {"10160000", "001600", "00", "TESTDE16XXX"},
        {"10170000", "001700", "00", "TESTDE17XXX"},
        {"10180000", "001800", "00", "TESTDE18XXX"},
        {"50130100", "001900", "00", "TESTDE19XXX"},
        {"10190000", "001900", "00", "TESTDE19XXY"},
        {"50070010", "002001", "00", "DEUTDEFFXXX"},
        {"10200200", "002002", "00", "DEUTDEFF102"},
        {"10210100", "002101", "00", "TESTDE21XXX"},
        {"10220000", "002200", "00", "TESTDE22XXX"},
        {"10230000", "002300", "00", "TESTDE23XXX"},
        {"10240000", "002400", "00", "TESTDE24XXX"},
        {"10250000", "002500", "00", "TESTDE25XXX"},
        {"10260000", "002600", "00", "TESTDE26XXX"},
        {"10270000", "002700", "00", "TESTDE27XXX"},
        {"25050299", "002800", "00", "TESTDE28XXX"},
        {"10290000", "002900", "00", "TESTDE29XXX"},
        {"10300000", "003000", "00", "TESTDE30XXY"},
        {"10310100", "003101", "00", "HYVEDEMM310"},
        {"10320000", "003200", "00", "HYVEDEMM320"},
        {"10330100", "003301", "00", "HYVEDEMM330"},
        {"70020270", "003301", "00", "HYVEDEMMXXX"},
        {"10340000", "003400", "00", "HYVEDEMM340"},
        {"10350100", "003501", "00", "HYVEDEMM350"},
        {"76020070", "000000", "00", "HYVEDEMM460"},
        {"10020890", "000000", "00", "HYVEDEMM488"},
        {"60020290", "000000", "00", "HYVEDEMM473"},
        {"10360000", "003600", "00", "TESTDE36XXX"},
        {"20110700", "003700", "00", "TESTDE37XXX"},
        {"26691213", "003800", "00", "TESTDE38XXX"},
        {"25621327", "003900", "00", "TESTDE39XXX"},
        {"68051310", "004001", "00", "TESTDE40XXY"},
        {"62220000", "004100", "00", "TESTDE41XXX"},
        {"10410000", "004100", "00", "TESTDE41XXY"},
        {"10420000", "004200", "00", "TESTDE42XXX"},
        {"60651070", "004301", "00", "TESTDE43XXX"},
        {"10430000", "004300", "00", "TESTDE43XXY"},
        {"10440000", "004400", "00", "TESTDE44XXX"},
        {"10450000", "004501", "00", "TESTDE45XXX"},
        {"10450100", "004500", "00", "TESTDE45XXY"},
        {"10460000", "004600", "00", "TESTDE46XXX"},
        {"10470000", "004700", "00", "TESTDE47XXX"},
        {"10120800", "004800", "00", "TESTDE48XXX"},
        {"30060010", "004900", "00", "GENODEDDXXX"},
        {"28252760", "005000", "00", "TESTDE50XXX"},
        {"10510000", "005100", "00", "TESTDE51XXX"},
        {"67220020", "005200", "00", "TESTDE52XXX"},
        {"55050000", "005300", "00", "TESTDE53XXX"},
        {"10540000", "005401", "00", "TESTDE54XXX"},
        {"10540100", "005400", "00", "TESTDE54XXY"},
        {"10550000", "005500", "00", "TESTDE55XXX"},
        {"38010111", "005600", "00", "ESSEDE5F380"},
        {"10560000", "005600", "00", "TESTDE56XXX"},
        {"50810900", "005700", "00", "TESTDE57XXX"},
        {"10990000", "009900", "00", "TESTDE99XXX"},
        // Successors: found, itself deleted, missing, and one whose rule writes a hint.
        {"11111111", "000100", "00", "ALTDEFFXXXX", "D", "22222222"},
        {"22222222", "000000", "00", "NEUDEFFXXXX", "D", "33333333"},
        {"33333333", "000000", "00", "DRITDEFFXXX"},
        {"44444444", "000000", "00", "WEGDEFFXXXX", "D", "55555555"},
        {"77777777", "000000", "00", "SIEBDEFFXXX", "D", "50070010"},
        // A bank without BIC.
        {"10000001", "000000", "00", ""},
    };
    QByteArray datei;
    // BLZZeile returns the bare record, so the line end is added here.
    for (const Bank& bank : banken) datei += BLZZeile(bank) + "\r\n";
    // Only lines with "1" in position 9 count.
    datei += BLZZeile({"99000000", "000000", "00", "NICHTDEXXXX"}, '2') + "\r\n";
    return datei;
}

// "IBANRegeln.txt" in the folder with the telling rows of tables G and H, two
// blocked bank codes of rule 0005 and the replacement of rule 0050.
inline QString IbanRegelnSchreiben(const TempDir& dir) {
    // The letter in front tells the table a row belongs to. In the G rows of 55040022 and 38040007
    // the last two columns differ: the fourth is the third moved two places to the right,
    // 0211050000 and 0002110500, so taking the wrong column shows up. 30040000 and 55040022 have
    // both G and S rows. H gives 635 and 636 the same bank code, so that code does not lead back
    // to one number. The bank codes of rows 209, 635 and 636 have no record in BeispielBanken.
    return dir.write("IBANRegeln.txt", "# Testtabellen\n"
                                       "G;30040000;0000000036;0261103600;0261103600\n"
                                       "G;47840065;0000000050;0150103000;0150103000\n"
                                       "G;70040041;0400500500;0400500500;0400500500\n"
                                       "G;55040022;0000000555;0211050000;0002110500\n"
                                       "G;55040022;0000343434;0217900000;0002179000\n"
                                       "G;38040007;0000909090;0119160000;0001191600\n"
                                       "S;30040000\n"
                                       "S;55040022\n"
                                       "H;100;76020070\n"
                                       "H;101;10020890\n"
                                       "H;132;60020290\n"
                                       "H;209;18020086\n"
                                       "H;635;70320090\n"
                                       "H;636;70320090\n"
                                       "H;798;70020270\n"
                                       "N;28252760;28550000\n");
}

// The ISO 7064 MOD 97-10 check of a whole IBAN, written apart from the program's.
inline bool IbanPrüfsummeStimmt(const QString& iban) {
    // Four characters move to the end, so at least one more has to remain in front.
    if (iban.size() < 5) return false;
    const QString umgestellt = iban.mid(4) + iban.left(4);
    // Holds the remainder of the digits read so far. Reducing at each character keeps it below 97,
    // so the long number of a whole IBAN never has to fit into an int.
    int rest = 0;
    // Letters count from A = 10 to Z = 35; lower case, blanks and other signs make the IBAN fail.
    for (QChar c : umgestellt) {
        int wert;
        if (c.isDigit())
            wert = c.digitValue();
        else if (c >= u'A' && c <= u'Z')
            wert = c.unicode() - u'A' + 10;
        else
            return false;
        // A letter adds two digits and a digit one, hence the factors 100 and 10. From 0, D (13)
        // gives 13, and E (14) then gives 1314 % 97 = 53.
        rest = wert >= 10 ? (rest * 100 + wert) % 97 : (rest * 10 + wert) % 97;
    }
    // Length and country are not looked at, so a true result vouches for the check digits alone.
    return rest == 1;
}

} // namespace zarfin::test
