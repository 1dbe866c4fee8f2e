/*
 * Picks the reader for an import file, opens it and lists its tables. ImportquelleÖffnen settles
 * text files first, then makes its refusals, and only then calls AccessQuelle or DbaseQuelle; a
 * refusal or failure is told in a dialog and returns a result without tables. AccessQuelle looks
 * at the first bytes of the file to choose between the engine and mdbtools. Beside this stand the
 * helpers for names and paths, and the marker that carries an unreadable value inside a QVariant.
 */
#include "exchange/Importquelle.h"

#include "core/DateiHilfen.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/Errors.h"
#include "platform/jet/LogError.h"
#include "platform/system/FileAccess.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace zarfin {

namespace {
// A type of its own, so that an unreadable value cannot be mistaken for an ordinary string with
// the same text.
struct Unlesbar {
    QString text;
};
} // namespace

QVariant UnlesbarerWert(const QString& text) {
    return QVariant::fromValue(Unlesbar{text});
}

std::optional<QString> UnlesbarerText(const QVariant& wert) {
    // Compares the exact type and tries no conversion; an invalid QVariant (Null) therefore gives
    // none as well.
    if (wert.metaType() != QMetaType::fromType<Unlesbar>()) return std::nullopt;
    return wert.value<Unlesbar>().text;
}

QStringList NachNamenSortiert(QStringList namen) {
    // The locale is fixed, so the order does not depend on the settings of the machine.
    QCollator sortierung(QLocale(QLocale::German, QLocale::Germany));
    sortierung.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(namen.begin(), namen.end(), sortierung);
    return namen;
}

QString QuelltabellenName(const QString& pfad) {
    QString name = DateinameVonPfad(pfad);
    if (name.isEmpty()) name = pfad;
    return name.section(u'.', 0, 0);
}

bool GleicheDatei(const QString& a, const QString& b) {
    const QString ka = QFileInfo(DateisystemPfad(a)).canonicalFilePath();
    // The canonical path of a file that does not exist is empty; without the first test two
    // missing files would count as the same.
    return !ka.isEmpty() && ka == QFileInfo(DateisystemPfad(b)).canonicalFilePath();
}

void QuelldateiÖffnen(QFile& datei, const QString& pfad) {
    QString verweigert;
    if (system::openToRead(datei, DateisystemPfad(pfad), &verweigert)) return;
    if (!verweigert.isEmpty()) throw jet::JetError(jet::kCannotOpenFile, verweigert);
    // Relies on errno still being that of the failed open, so no other system call may come
    // between.
    jet::raise(errno == ENOENT ? jet::kFileNotFound : jet::kCannotOpenFile, pfad);
}

std::unique_ptr<Importquelle> AccessQuelle(const QString& datei) {
    QFile f;
    // Throws for a missing or refused file before either reader gets the path.
    QuelldateiÖffnen(f, datei);
    // Files of our own format are SQLite files; anything else goes to mdbtools.
    if (f.read(16) == QByteArray("SQLite format 3", 16)) return Datenbankquelle(datei);
    return MdbQuelle(datei);
}

GeöffneteImportquelle ImportquelleÖffnen(int importformat, const QString& pfad, bool gespeichert) {
    GeöffneteImportquelle q;
    if (importformat == kTextdatei) {
        q.Tabellen = {QuelltabellenName(pfad)};
        return q;
    }
    if (gespeichert && HauptDatenbank.isOpen())
        if (const QString verweigert = HauptDatenbank.UnbindableFile(DateisystemPfad(pfad), false); !verweigert.isEmpty()) {
            dialogs::message("Die Importdatei der gespeicherten Importdefinition wird nicht geöffnet.\r" + verweigert,
                             dialogs::Icon::Warning);
            return q;
        }
    // Another path form or a link to the company file is the same file.
    if (importformat == kAccess && (pfad == DatenbankPfad || GleicheDatei(pfad, DatenbankPfad))) {
        dialogs::message(QStringLiteral("Bitte eine andere Datenbank auswählen\r"
                                        "Die aktuelle Datenbank kann nicht in sich selbst import werden"));
        return q;
    }
    try {
        q.Quelle = importformat == kAccess ? AccessQuelle(pfad) : DbaseQuelle(pfad);
        // Stays inside the try because listing the tables can fail after the source was opened.
        q.Tabellen = q.Quelle->Tabellen();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("AllgImp.QuelleÖffnen"), fehler);
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Öffnen der gewählten Datenbank\r") + pfad, fehler,
                                           QStringLiteral("\r"), QStringLiteral("Fehler: ")));
        // Drops a source that opened but could not be listed, so the caller never gets one
        // together with an error.
        q = {};
    }
    return q;
}

} // namespace zarfin
