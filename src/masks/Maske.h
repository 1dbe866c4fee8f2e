// A mask in memory (header and elements, placed in percent of their page) and
// the user mask file that stores it: code page 1252, CR LF, ";"-separated
// fields, Single values in the workstation's number text.
#pragma once

#include <QList>
#include <QString>

namespace zarfin {

namespace ElementKlasse {
inline const QString Eingabe = QStringLiteral("Eingabe");
inline const QString Anzeige = QStringLiteral("Anzeige");
inline const QString Sonstiges = QStringLiteral("Sonstiges");
} // namespace ElementKlasse

struct MaskenElementSatz {
    QString Klasse;
    QString Feld;
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool Eingabesperre = false;
    qint32 Textfarbe = 0;
    qint32 Hintergrundfarbe = 0;
    QString Beschriftung;
    QString ElementHilfstext;
    qint16 Seite = 0;
    qint16 Ausrichtung = 0;
    QString Wert1;
    QString Wert2;
    bool Schalter1 = false;
    QString SteuerelementTyp; // set by the builder, never stored
    qint16 SteuerelementIndex = 0;
    bool DropDown = false;
    qint32 Negativfarbe = 0;
    qint16 Eingabehilfe = 0;
    bool Pflichtfeld = false;

    bool operator==(const MaskenElementSatz&) const = default;
};

struct MaskenKopfSatz {
    QString SeitenTitel;
    qint32 FarbeEingabe = 0;
    float TabLeft = 0;
    float TabTop = 0;
    float TabWidth = 0;
    float TabHeight = 0;
    bool Mehrzeilig = false;
    qint16 SeitenProZeile = 0;
    bool AutoFüllAus = false;
    qint16 FührendeNullen = 0;
    // Index = page; page 0 is the area outside the tab strip.
    QList<qint32> SeitenFarbe{0};
    QList<qint16> SeitenPosition{0};
    QList<qint16> SeitenAusrichtung{0};
    QList<qint16> SeitenEffekt{0};
    QString ZwischenablageFormat;

    bool operator==(const MaskenKopfSatz&) const = default;
};

// The mask state of a master-data window.
struct MaskenZustand {
    int StammArt = 0;            // 1 articles, 2 persons' accounts, 4 text blocks
    QString StammName;           // "Artikel", "Kunden", "Textbaustein"
    int Maskenformat = 1;        // 0 the user mask file, 1 to 3 a built-in variant
    QString Benutzermaskendatei; // without folder; "" = no user mask
    MaskenKopfSatz MaskenKopf;
    QList<MaskenElementSatz> MaskenElemente{MaskenElementSatz{}}; // slot 0 holds no element
    int MaskenElementAnzahl = 0;
    int SeitenAnzahl = 0;
    bool MaskengeneratorAktiv = false;
};

inline constexpr int MaxMaskenElemente = 999;

// Parses one element line into the record; fields that are missing or do not
// convert leave the record's value, the run-time fields are not touched.
void MaskenElementZerlegen(MaskenElementSatz& Element, const QString& Zeile);
// The 20 fields of the record as a line, without line end.
QString MaskenElementZeile(const MaskenElementSatz& Element);
// The header line of 15 fields and the page line of page p (1 to n).
QString MaskenKopfZeile(const MaskenKopfSatz& Kopf);
QString MaskenSeitenZeile(const MaskenKopfSatz& Kopf, int p);

// Full path of a user mask file in GlobalerOrdner; "" for an empty name and for
// one that is no file name there (a path: the name is a company setting, which a
// colleague may have set).
QString BenutzermaskenPfad(const QString& Dateiname);
// Why the name is no user mask file in GlobalerOrdner, naming it and the folder
// (German, for messages); "" where it is one, and for an empty name.
QString BenutzermaskenFehler(const QString& Dateiname);

// The two sections of the user mask file (Maskenformat 0 and a file with
// content), else of the built-in mask, which may change Maskenformat. A name
// that is no file name in the folder, or names a file that is no mask file (by
// what stands there: a database, a document), is not read, and the user is told.
// Sections not found leave Allgemeines and Elemente as passed.
void MaskeLesen(const QString& Dateiname, QString& Allgemeines, QString& Elemente, int StammArt,
                int& Maskenformat);
// The two sections of a mask text; both stay as passed without "[Allgemeines]".
void MaskenabschnitteTrennen(const QString& text, QString& Allgemeines, QString& Elemente);

// Replaces the user mask file by Allgemeines, an empty line and Elemente, where
// nothing or a mask file stands under its name. On a failed write, for a name that
// is no file name in the folder and for a file that is no mask file, the previous
// file stays and the user is told; returns false.
bool MaskeSchreiben(const QString& Dateiname, const QString& Allgemeines, const QString& Elemente);

// Reads the settings "Benutzermaske" and "Maskenformat" of the kind.
void MaskenEinstellungenLesen(MaskenZustand& maske);

// Loads the mask of the kind into MaskenKopf and MaskenElemente (the builder
// runs after it).
void MaskeLaden(MaskenZustand& maske);

// Where the designer measured the tab strip, in percent of page 0.
struct TabStreifenLage {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

// Writes the loaded mask (its elements as the designer placed them) into the
// user mask file and, only after that succeeded, stores the file name in the
// setting "Benutzermaske" of the kind. False when nothing was written.
bool MaskeSpeichern(MaskenZustand& maske, const TabStreifenLage& tabStreifen);

// The number of tab pages the header's titles give.
int SeitenTitelAnzahl(const MaskenKopfSatz& Kopf);

} // namespace zarfin
