/*
 * Runs the backup of the company's files into a ZIP archive and their restoring from one, in a
 * single window whose direction aufruf_.sichern sets. For a backup the constructor collects the
 * files by the masks, and sichern() collects them again once the target is known. For a restore
 * ArchivAuswählen() must first have read an archive; it fills archiv_ and dateien_ together, and
 * zurücksichern() works on that pair. The called functions do the file work and hand back a status
 * and a report, which the window turns into messages. A failed write leaves the window open, a
 * successful one closes it.
 */
#include "shell/windows/DatensicherungKomponente.h"

#include "core/DateiHilfen.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ListedFiles.h"
#include "platform/profile/Profile.h"

#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarfin {

namespace {

const QString kSchlüsselArchiv = QStringLiteral("LetztesArchiv");
const QString kFilter = QStringLiteral("ZIP-Archive (*.zip);;Alle Dateien (*)");

// Holds the wait cursor for one block. The blocks that use it end before a message box opens, so
// the earlier cursor is back by then, also when the block is left by an exception.
struct Sanduhr {
    Sanduhr() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

DatensicherungKomponente::DatensicherungKomponente(const DatensicherungAufruf& aufruf, QWidget* parent)
    : QDialog(parent), aufruf_(aufruf), masken_(DateiMaskenZerlegen(aufruf.dateiMasken)) {
    setObjectName("DatensicherungKomponente");
    setWindowTitle(aufruf.titel);
    // The caller names an icon file ("...\\Grafik\\Sichern32.ico"); without that file the theme's icon of its name.
    const QFileInfo icon(DateisystemPfad(aufruf.iconDatei));
    // "Sichern32.ico" has the base name "Sichern32"; without its last two characters iconFile()
    // gets "Sichern" and, apart from it, "32.ico". A name that does not end in 32 sets no window
    // icon.
    if (QString name = icon.completeBaseName(); name.endsWith(QLatin1String("32"))) {
        name.chop(2);
        setWindowIcon(QIcon(bars::iconFile(icon.path(), name, "32.ico")));
    }
    if (!aufruf.schrift.name.isEmpty()) {
        QFont schrift(aufruf.schrift.name);
        // setPointSizeF() takes no size of zero or less, so the font keeps its default size then.
        if (aufruf.schrift.punkte > 0) schrift.setPointSizeF(aufruf.schrift.punkte);
        schrift.setBold(aufruf.schrift.fett);
        setFont(schrift);
    }

    Hinweis = new QLabel(this);
    Hinweis->setObjectName("Hinweis");
    Hinweis->setWordWrap(true);
    Dateien = new QTreeWidget(this);
    Dateien->setObjectName("Dateien");
    Dateien->setRootIsDecorated(false);
    Dateien->setHeaderLabels({"Datei", "Ordner", "Größe", "Geändert"});
    ArchivWählen = new QPushButton("Archiv wählen...", this);
    ArchivWählen->setObjectName("ArchivWählen");
    ArchivWählen->setVisible(!aufruf.sichern);
    Ausführen = new QPushButton(aufruf.sichern ? "Sichern..." : "Zurücksichern", this);
    Ausführen->setObjectName("Ausführen");
    Schließen = new QPushButton("Schließen", this);
    Schließen->setObjectName("Schließen");

    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(ArchivWählen);
    knöpfe->addStretch();
    knöpfe->addWidget(Ausführen);
    knöpfe->addWidget(Schließen);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(Hinweis);
    spalte->addWidget(Dateien);
    spalte->addLayout(knöpfe);

    connect(ArchivWählen, &QPushButton::clicked, this, [this] { ArchivAuswählen(); });
    connect(Ausführen, &QPushButton::clicked, this,
            [this] { aufruf_.sichern ? sichern() : zurücksichern(); });
    connect(Schließen, &QPushButton::clicked, this, &QDialog::reject);

    if (aufruf.sichern) {
        dateien_ = SicherungsDateienSammeln(masken_);
        Hinweis->setText("Diese Dateien werden in ein ZIP-Archiv gesichert:");
    } else {
        Hinweis->setText("Bitte wählen Sie das Archiv, aus dem die Dateien zurückgesichert werden.");
    }
    listeZeigen();

    // Placed over the main window, whose place the call passes in twips.
    const QRect haupt(int(aufruf.links / 15), int(aufruf.oben / 15), int(aufruf.breite / 15),
                      int(aufruf.höhe / 15));
    // The twips were divided by 15, so 15000 by 12000 become 1000 by 800 pixels, and this window
    // takes 600 by 480 centred over them. A call without a size leaves place and size to Qt.
    if (haupt.width() > 0 && haupt.height() > 0) {
        resize(haupt.width() * 6 / 10, haupt.height() * 6 / 10);
        move(haupt.center() - rect().center());
    }
}

void DatensicherungKomponente::Aufrufen(const DatensicherungAufruf& aufruf, QWidget* parent) {
    DatensicherungKomponente fenster(aufruf, parent);
    // For a restore the archive comes first: if the user cancels or the archive cannot be read,
    // the window is not shown at all.
    if (!aufruf.sichern && !fenster.ArchivAuswählen()) return;
    fenster.exec();
}

QString DatensicherungKomponente::letztesArchiv() const {
    // Read afresh on every call; an empty text means no archive is remembered, and the callers
    // then start in the database folder.
    return profile::readString(DateisystemPfad(aufruf_.iniDatei), aufruf_.iniAbschnitt, kSchlüsselArchiv);
}

void DatensicherungKomponente::melden(const QString& text, bool fehler) {
    dialogs::message(text, fehler ? dialogs::Icon::Critical : dialogs::Icon::Information, aufruf_.titel);
}

void DatensicherungKomponente::listeZeigen() {
    Dateien->clear();
    const QLocale ort;
    for (const SicherungsDatei& d : dateien_) {
        const QFileInfo info(d.pfad);
        Dateien->addTopLevelItem(
            new QTreeWidgetItem(QStringList{info.fileName(), info.absolutePath(), ort.toString(d.größe),
                                            ort.toString(d.geändert, QLocale::ShortFormat)}));
    }
    Dateien->header()->resizeSections(QHeaderView::ResizeToContents);
    // A backup may start with an empty list, because sichern() collects the files anew; a restore
    // needs the files an archive has delivered.
    Ausführen->setEnabled(aufruf_.sichern || !dateien_.isEmpty());
}

void DatensicherungKomponente::sichern() {
    const QString vorschlagOrdner =
        letztesArchiv().isEmpty() ? aufruf_.datenbankOrdner : OrdnerVonPfad(letztesArchiv());
    // Folder and name are joined with nothing between them, so the folder has to end with its
    // separator. With mitDatum the name gets an underscore and the day as year, month and day,
    // eight digits in all, so the suggestions of different days differ and sort by age.
    const QString vorschlag =
        vorschlagOrdner + aufruf_.sicherungsName +
        (aufruf_.mitDatum ? "_" + QDate::currentDate().toString("yyyyMMdd") : QString()) + ".zip";
    const std::optional<QString> ziel =
        dialogs::current().saveFile("Datensicherung: Archiv speichern unter", vorschlag, kFilter);
    if (!ziel || ziel->isEmpty()) return;
    // Collected again: files may have changed since the window opened, and the
    // archive must not hold itself.
    dateien_ = SicherungsDateienSammeln(masken_, *ziel);
    listeZeigen();
    if (dateien_.isEmpty()) {
        melden("Es wurden keine Dateien zum Sichern gefunden.", true);
        return;
    }
    zip::ZipStatus status;
    SicherungsBericht bericht;
    {
        Sanduhr sanduhr;
        status = SicherungSchreiben(*ziel, dateien_, aufruf_.datenbankPfad, &bericht);
    }
    if (!status.ok()) {
        melden("Die Datensicherung ist fehlgeschlagen:\r\r" + status.message, true);
        return;
    }
    // Stored only after the archive was written, so the next dialog does not start from a failed
    // target.
    profile::writeString(DateisystemPfad(aufruf_.iniDatei), aufruf_.iniAbschnitt, kSchlüsselArchiv, *ziel);
    QString text = "Die Datensicherung wurde erstellt:\r\r" + *ziel + "\r\r" + QString::number(bericht.gesichert) +
                   " Dateien wurden gesichert.";
    if (!bericht.ausgelassen.isEmpty())
        text += "\r\rDiese Dateien dürfen Sie nicht lesen; sie wurden nicht gesichert:\r\r" +
                dialogs::listed(bericht.ausgelassen, "\r");
    if (!bericht.nurFürSie.isEmpty())
        text += "\r\rDas Archiv ist nur für Sie lesbar:\r\r" + dialogs::listed(bericht.nurFürSie, "\r");
    // Files left out turn the message into an error one, although the archive exists and the
    // window closes.
    melden(text, !bericht.ausgelassen.isEmpty());
    accept();
}

bool DatensicherungKomponente::ArchivAuswählen() {
    const QString start = letztesArchiv().isEmpty() ? aufruf_.datenbankOrdner : letztesArchiv();
    const std::optional<QString> archiv =
        dialogs::current().openFile("Datenrücksicherung: Archiv wählen", start, kFilter);
    if (!archiv || archiv->isEmpty()) return false;
    // Read into a local list first: if the archive fails, archiv_ and dateien_ still hold the
    // earlier choice, and the list shown goes on matching what zurücksichern() would write.
    QList<SicherungsDatei> gelesen;
    zip::ZipStatus status;
    {
        Sanduhr sanduhr;
        status = RücksicherungLesen(*archiv, masken_, gelesen);
    }
    if (!status.ok()) {
        melden("Aus diesem Archiv ist keine Rücksicherung möglich:\r\r" + status.message +
                   "\r\rEs wurde keine Datei verändert.",
               true);
        return false;
    }
    archiv_ = *archiv;
    dateien_ = gelesen;
    Hinweis->setText("Diese Dateien aus dem Archiv " + archiv_ + " werden zurückgesichert:");
    listeZeigen();
    return true;
}

void DatensicherungKomponente::zurücksichern() {
    if (!dialogs::askYesNo("Möchten Sie " + QString::number(dateien_.size()) +
                               " Dateien aus dem Archiv:\r\r" + archiv_ +
                               "\r\rzurücksichern?\rVorhandene Dateien gleichen Namens werden dabei ersetzt.",
                           false, aufruf_.titel))
        return;
    zip::ZipStatus status;
    RücksicherungsBericht bericht;
    {
        Sanduhr sanduhr;
        status = RücksicherungSchreiben(archiv_, dateien_, aufruf_.datenbankPfad, &bericht);
    }
    if (!status.ok()) {
        melden("Die Rücksicherung ist fehlgeschlagen:\r\r" + status.message, true);
        return;
    }
    QString text = "Die Rücksicherung wurde durchgeführt:\r\r" + QString::number(bericht.zurückgesichert) +
                   " Dateien wurden zurückgesichert.";
    if (!bericht.aufbewahrt.isEmpty())
        text += "\r\rDie bisherigen Datenbanken liegen unter:\r\r" + bericht.aufbewahrt.join("\r");
    if (!bericht.ausgelassen.isEmpty())
        text += "\r\rDiese Dateien dürfen Sie nicht ersetzen; sie wurden nicht zurückgesichert:\r\r" +
                dialogs::listed(bericht.ausgelassen, "\r");
    // As in sichern(), files left out change the icon and not the outcome: the window still closes
    // with Accepted.
    melden(text, !bericht.ausgelassen.isEmpty());
    accept();
}

} // namespace zarfin
