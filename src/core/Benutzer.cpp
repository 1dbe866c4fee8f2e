/*
 * Keeps a user's display name, rights and password in one settings row addressed by schlüssel. The
 * name goes scrambled into the plain value; rights and password share the memo value, which
 * memoLesen splits and rechteAusText turns into flags. Because they share it, code that writes one
 * has to write the other along with it.
 */
#include "core/Benutzer.h"

#include "core/Einstellungen.h"
#include "core/PasswortHash.h"
#include "core/TextVerschleiern.h"

namespace zarfin {

namespace {

QString schlüssel(int Nr) { return QStringLiteral("FormZustandA%1").arg(Nr, 2, 10, QLatin1Char('0')); }

struct Memo {
    QString Rechte;
    QString Passwort;
};

// Splits at the first ";", so a further ";" stays in the password part; a memo without one is all
// rights and no password.
Memo memoLesen(int Nr) {
    const QString memo = EinstellungLesen(schlüssel(Nr), {}, true);
    const qsizetype trenner = memo.indexOf(QLatin1Char(';'));
    if (trenner < 0) return {memo, {}};
    return {memo.left(trenner), memo.mid(trenner + 1)};
}

// For user 0 the text "01" refuses right 0, grants right 1 and leaves rights 2 to 75 at the
// administrator's default, granted.
QList<bool> rechteAusText(int Nr, const QString& text) {
    QList<bool> rechte(AnzahlRechte, Nr == BenutzerAdministrator);
    for (int k = 0; k < AnzahlRechte && k < text.size(); ++k) rechte[k] = text[k] == QLatin1Char('1');
    return rechte;
}

} // namespace

QString BenutzerStandardname(int Nr) {
    if (Nr == BenutzerAdministrator) return QStringLiteral("Administrator");
    if (Nr == BenutzerGast) return QStringLiteral("Gast");
    return QStringLiteral("Benutzer %1").arg(Nr - 1);
}

Benutzerdaten BenutzerdatenLesen(int Nr) {
    const Memo memo = memoLesen(Nr);
    // Read untrimmed: a scrambled character may be a blank.
    const QString name = TextVerschleiern(EinstellungLesen(schlüssel(Nr), {}, false, true)).trimmed();
    return {name, rechteAusText(Nr, memo.Rechte), memo.Passwort};
}

void BenutzerdatenSpeichern(int Nr, const Benutzerdaten& Daten) {
    QString rechte;
    for (int k = 0; k < AnzahlRechte; ++k) rechte += k < Daten.Rechte.size() && Daten.Rechte[k] ? '1' : '0';
    EinstellungSchreiben(schlüssel(Nr), TextVerschleiern(Daten.Anzeigename.trimmed()));
    EinstellungSchreiben(schlüssel(Nr), rechte + ';' + Daten.Passwort, true);
}

QList<bool> BenutzerRechteLesen(int Nr) { return rechteAusText(Nr, memoLesen(Nr).Rechte); }

bool BenutzerHatPasswort(int Nr) { return !memoLesen(Nr).Passwort.isEmpty(); }

bool BenutzerPasswortPrüfen(int Nr, const QString& Eingabe) {
    const Memo memo = memoLesen(Nr);
    // The callback stores the new hash together with the rights read above, as writing the memo
    // replaces both.
    return GespeichertesPasswortPrüfen(memo.Passwort, Eingabe, [Nr, &memo](const QString& hash) {
        EinstellungSchreiben(schlüssel(Nr), memo.Rechte + ';' + hash, true);
    });
}

} // namespace zarfin
