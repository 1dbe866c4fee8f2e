// The saved choices of the general import: one `Einstellungen` row per name
// ("Import-" + the name as typed) whose memo holds seven sections, each a
// header line and its values, every line ended by CR LF. Tables, index and
// search field are kept by their place in the wizard's lists, not by name.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zarfin {

inline const QString kImportdefinitionPräfix = QStringLiteral("Import-");

enum class Importabschnitt {
    ImportDatei,
    ZielTabelle,
    QuellTabelle,
    ZuweisungenNeueDaten,
    ZuweisungenVorhandeneDaten,
    IndexZielTabelle,
    SuchfeldQuellTabelle
};

// The header line of a section: "[ImportDatei]" ...
QString ImportabschnittKopf(Importabschnitt abschnitt);

struct Importdefinition {
    QString ImportDatei;
    int ZielTabelle = -1; // positions in their lists, -1 for none selected
    int QuellTabelle = -1;
    QStringList ZuweisungenNeueDaten;
    QStringList ZuweisungenVorhandeneDaten;
    int IndexZielTabelle = -1;
    int SuchfeldQuellTabelle = -1;
};

// The stored text.
QString ImportdefinitionText(const Importdefinition& definition);

// The values of a stored text in order, each with its section; empty lines and
// lines before the first header are left out. The wizard applies them one by one.
struct Importwert {
    Importabschnitt Abschnitt;
    QString Wert;
};
QList<Importwert> ImportdefinitionWerte(const QString& text);

// A position value: -1 clears the selection; none for a text that is no
// integer (the value is then passed over).
std::optional<int> ImportPosition(const QString& wert);

// An assignment line "Ziel = Quelle", and its two field names split at the first "=", trimmed.
QString ZuweisungText(const QString& zielfeld, const QString& quellfeld);
struct Zuweisung {
    QString Zielfeld;
    QString Quellfeld;
};
Zuweisung ZuweisungLesen(const QString& zeile);

struct GespeicherteImportdefinition {
    QString Name; // behind "Import-", blanks kept
    QString Text;
};
// Every stored definition in the order the database returns them.
QList<GespeicherteImportdefinition> ImportdefinitionenLesen();
// Adds or replaces the definition of the name; false when it could not be written.
bool ImportdefinitionSpeichern(const QString& name, const Importdefinition& definition);
// Deletes the row of exactly this name; false when the statement failed (logged).
bool ImportdefinitionLöschen(const QString& name);

} // namespace zarfin
