// dBASE III and IV tables: the header with its field descriptors, records of
// fixed length behind it (deleted ones marked "*"), memos in the ".DBT" file
// beside the table by block number. dBASE III memos run to a 0x1A; dBASE IV
// blocks start with FF FF 08 00 and the memo's length. Texts are in the code
// page the language-driver byte names, 850 when it names none. Index files
// are not read: the table lists no index and is read in file order.
#include "exchange/Importquelle.h"

#include "core/DateiHilfen.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Errors.h"
#include "platform/system/CodePage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace zarfin {

namespace {

// One column as the reader needs it: the description handed out by Felder, and the type letter,
// offset and length by which Lesen cuts the value from a record.
struct Dbasefeld {
    Quellfeld feld;
    char art = 'C';
    int start = 0;  // within the record, behind the deletion mark
    int länge = 0;
};

// Maps the language-driver byte of the header to the code page used for texts, memos and
// unreadable values alike.
const char* codepage(unsigned char treiber) {
    switch (treiber) {
    case 0x01: return "CP437";
    case 0x03:
    case 0x57:
    case 0x58:
    case 0x59: return "CP1252";
    case 0x64: return "CP852";
    case 0x65:
    case 0x66: return "CP865";
    case 0x67: return "CP861";
    case 0x6A: return "CP737";
    case 0x6B: return "CP857";
    case 0x26: return "CP866";
    case 0xC8: return "CP1250";
    case 0xC9: return "CP1251";
    default: return "CP850";
    }
}

// Unknown type letters become text, which matches the default branch of wert; the two switches
// have to be changed together.
int typ(char art) {
    switch (art) {
    case 'N':
    case 'F': return jet::dbDouble;
    case 'D': return jet::dbDate;
    case 'L': return jet::dbBoolean;
    case 'M': return jet::dbMemo;
    default: return jet::dbText;
    }
}

// The memo file beside the table, found without regard to the case of its extension.
QString memodatei(const QString& tabelle) {
    // The folder is listed instead of testing one spelling, because file names may be
    // case-sensitive. Only the last extension is cut off: kunden.alt.dbf looks for kunden.alt.dbt.
    // An empty result means there is none.
    const QFileInfo info(tabelle);
    const QString basis = info.completeBaseName();
    for (const QString& name : QDir(info.absolutePath()).entryList(QDir::Files))
        if (name.compare(basis + QStringLiteral(".dbt"), Qt::CaseInsensitive) == 0) return info.absolutePath() + u'/' + name;
    return {};
}

// The constructor reads and checks the header once and keeps the layout; Lesen opens the file anew
// on each call and relies on those checked lengths.
class Dbasetabelle final : public Importquelle {
public:
    explicit Dbasetabelle(const QString& pfad) : pfad_(pfad), name_(QuelltabellenName(pfad)) {
        datei_ = DateisystemPfad(pfad);
        QFile f;
        QuelldateiÖffnen(f, pfad);
        const QByteArray kopf = f.read(32);
        if (kopf.size() < 32) jet::raise(jet::kUnrecognizedFormat, pfad);
        const auto* k = reinterpret_cast<const uchar*>(kopf.constData());
        // The low three bits hold the version, higher ones are flags: 0x83, a dBASE III table with
        // memos, gives 3.
        const uchar version = k[0] & 0x07;
        if (version != 3 && version != 4) jet::raise(jet::kUnrecognizedFormat, pfad);
        // The header's numbers are little-endian: the record count at byte 4, the header length at
        // 8 and the record length at 10.
        anzahl_ = qFromLittleEndian<quint32>(k + 4);
        kopflänge_ = qFromLittleEndian<quint16>(k + 8);
        satzlänge_ = qFromLittleEndian<quint16>(k + 10);
        codepage_ = codepage(k[29]);
        const QByteArray beschreibungen = f.read(qMax(0, kopflänge_ - 32));
        // Byte 0 of a record is the deletion mark, so the first field starts at 1. Fields of 10
        // and 8 bytes start at 1 and 11 and leave start at 19.
        int start = 1;
        bool memo = false;
        // Descriptors are 32 bytes each and end at a carriage return; an incomplete one at the end
        // is not read.
        for (qsizetype p = 0; p + 32 <= beschreibungen.size() && beschreibungen[p] != '\r'; p += 32) {
            const auto* b = reinterpret_cast<const uchar*>(beschreibungen.constData() + p);
            Dbasefeld feld;
            // The name takes up to 11 bytes and ends at the first zero byte, if there is one.
            feld.feld.Name = QString::fromLatin1(reinterpret_cast<const char*>(b), qstrnlen(reinterpret_cast<const char*>(b), 11));
            feld.art = char(b[11]);
            // In a character field the bytes 44 and 1 make 44 + 256 = 300. For other types the
            // second byte is the number of decimals and must not be added.
            feld.länge = b[16];
            // Character fields longer than 255 keep the high byte in the decimals' place.
            if (feld.art == 'C') feld.länge += b[17] << 8;
            feld.start = start;
            feld.feld.Typ = typ(feld.art);
            feld.feld.Größe = feld.feld.Typ == jet::dbText ? qMin(feld.länge, 255) : 0;
            memo = memo || feld.art == 'M';
            start += feld.länge;
            felder_.append(feld);
        }
        // After this check every field lies inside its record, so the slices cut in Lesen cannot
        // run past it. As start is at least 1, the record length is not zero either, and Lesen can
        // divide by it.
        if (felder_.isEmpty() || start > satzlänge_ || kopflänge_ < 33) jet::raise(jet::kUnrecognizedFormat, pfad);
        // A table with a memo field but no memo file is refused at opening, not at the first row.
        if (memo) {
            memodatei_ = memodatei(datei_);
            if (memodatei_.isEmpty()) jet::raise(jet::kFileNotFound, QFileInfo(pfad).completeBaseName() + ".DBT");
        }
    }

    QStringList Tabellen() const override { return {name_}; }

    QList<Quellfeld> Felder(const QString& tabelle) const override {
        prüfen(tabelle);
        QList<Quellfeld> liste;
        for (const Dbasefeld& f : felder_) liste.append(f.feld);
        return liste;
    }

    QStringList Indizes(const QString& tabelle) const override {
        prüfen(tabelle);
        return {};
    }

    // Reads up to 1024 records at a time: 2500 records come as 1024, 1024 and 452. Rows are handed
    // over in file order.
    void Lesen(const QString& tabelle, const std::function<void(const QVariantList&)>& zeile) const override {
        prüfen(tabelle);
        QFile f;
        QuelldateiÖffnen(f, datei_);
        if (!f.seek(kopflänge_)) jet::raise(jet::kCannotOpenFile, pfad_);
        QFile memos;
        if (!memodatei_.isEmpty()) QuelldateiÖffnen(memos, memodatei_);
        // Without memo fields no memo file is open, and the 512 is just a placeholder that wert
        // does not use.
        const int block = memodatei_.isEmpty() ? 512 : blockgröße(memos);
        constexpr quint32 kJeLesen = 1024;
        QVariantList werte;
        for (quint32 gelesen = 0; gelesen < anzahl_;) {
            const quint32 n = qMin(kJeLesen, anzahl_ - gelesen);
            const QByteArray sätze = f.read(qint64(n) * satzlänge_);
            // Rounds down to whole records, so a record cut off at the end of the file is dropped.
            const quint32 vorhanden = quint32(sätze.size() / satzlänge_);
            for (quint32 i = 0; i < vorhanden; ++i) {
                const char* satz = sätze.constData() + qsizetype(i) * satzlänge_;
                if (satz[0] == '*') continue;
                // An end-of-file mark where the deletion mark belongs ends the table, even if the
                // header counts more records.
                if (satz[0] == 0x1A) return;
                werte.clear();
                // The slices point into `sätze` without a copy, so wert has to convert them while
                // this batch is alive.
                for (const Dbasefeld& feld : felder_)
                    werte.append(wert(feld, QByteArray::fromRawData(satz + feld.start, feld.länge), memos, block));
                zeile(werte);
            }
            if (vorhanden < n) return; // the file ends before its count
            gelesen += n;
        }
    }

private:
    // The source holds a single table, so any other name is an error; case does not matter.
    void prüfen(const QString& tabelle) const {
        if (tabelle.compare(name_, Qt::CaseInsensitive) != 0) jet::raise(jet::kNoSuchTable, tabelle);
    }

    // The size is a two-byte number at offset 20. A header too short to hold it counts as 0 and
    // also gets 512. The file position this leaves behind does not matter, as memo seeks before
    // each read.
    int blockgröße(QFile& memos) const {
        QByteArray kopf = memos.read(24);
        const int größe = kopf.size() >= 22 ? qFromLittleEndian<quint16>(kopf.constData() + 20) : 0;
        // dBASE III leaves the place empty: its blocks are 512 bytes.
        return größe >= 64 ? größe : 512;
    }

    // Converts the raw bytes of one field by its type letter. An empty field gives a null value,
    // and content that does not fit the type goes to unlesbar instead of becoming null.
    QVariant wert(const Dbasefeld& feld, const QByteArray& roh, QFile& memos, int block) const {
        switch (feld.art) {
        case 'N':
        case 'F': {
            const QByteArray t = roh.trimmed();
            if (t.isEmpty()) return {};
            bool ok = false;
            const double d = t.toDouble(&ok);
            return ok ? QVariant(d) : unlesbar(t);
        }
        case 'D': {
            // Blanks or zeros: no date.
            const QByteArray t = roh.trimmed();
            if (t.isEmpty() || t.count('0') == t.size()) return {};
            // Eight digits are not enough: 20240230 names no real day and is passed on as
            // unreadable.
            const QDate d = QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
            return d.isValid() ? QVariant(d) : unlesbar(t);
        }
        case 'L': {
            // "?", a blank or nothing: not yet set.
            const char c = roh.isEmpty() ? ' ' : roh[0];
            // J and N are accepted beside T, Y and F, for the German ja and nein.
            if (QByteArray("TtYyJj").contains(c)) return true;
            if (QByteArray("FfNn").contains(c)) return false;
            if (c == '?' || c == ' ' || c == '\0') return {};
            return unlesbar(roh.trimmed());
        }
        case 'M': {
            // The block number, as text or (dBASE IV variants) as a binary 4-byte number.
            bool ok = false;
            qint64 nummer = roh.trimmed().toLongLong(&ok);
            // Tried only when the text reading failed, and only for exactly four bytes; the other
            // order would misread digits as a binary number.
            if (!ok && roh.size() == 4) nummer = qFromLittleEndian<quint32>(roh.constData()), ok = true;
            if (!ok || nummer <= 0) return {};
            // Block numbers count from the start of the memo file: block 12 at 512 bytes lies at
            // 6144.
            return memo(memos, nummer * block, block);
        }
        default: {
            // Only the padding at the end is removed; leading blanks belong to the value.
            QByteArray t = roh;
            while (!t.isEmpty() && (t.back() == ' ' || t.back() == '\0')) t.chop(1);
            return system::toUnicode(t, codepage_);
        }
        }
    }

    QVariant unlesbar(const QByteArray& text) const {
        return UnlesbarerWert(system::toUnicode(text, codepage_));
    }

    // Reads eight bytes first and decides by them which of the two memo layouts is present,
    // independent of the table's version byte.
    QVariant memo(QFile& memos, qint64 stelle, int block) const {
        if (!memos.seek(stelle)) jet::raise(jet::kDatabaseDamaged, memodatei_);
        QByteArray kopf = memos.read(8);
        QByteArray text;
        if (kopf.size() == 8 && uchar(kopf[0]) == 0xFF && uchar(kopf[1]) == 0xFF && kopf[2] == 0x08 && kopf[3] == 0) {
            // The stored length includes these eight bytes: 28 means 20 bytes of text. A length
            // below 8 gives an empty text, as the unsigned subtraction would otherwise wrap to a
            // huge number.
            const quint32 länge = qFromLittleEndian<quint32>(kopf.constData() + 4);
            text = memos.read(länge >= 8 ? länge - 8 : 0);
        } else {
            // Here the eight bytes are already the beginning of the text and must be kept. Further
            // blocks are added until the end mark appears or the file ends, and the mark and what
            // follows are cut off.
            text = kopf;
            while (!text.contains('\x1A')) {
                const QByteArray weiter = memos.read(block);
                if (weiter.isEmpty()) break;
                text += weiter;
            }
            if (const qsizetype ende = text.indexOf('\x1A'); ende >= 0) text.truncate(ende);
        }
        return system::toUnicode(text, codepage_);
    }

    // The path as given serves the error messages, while datei_ is the form used for opening the
    // file in Lesen.
    QString pfad_;
    QString name_;
    QString datei_;
    // Empty when the table has no memo field; Lesen tests this to decide whether to open a second
    // file.
    QString memodatei_;
    quint32 anzahl_ = 0;
    int kopflänge_ = 0;
    int satzlänge_ = 0;
    const char* codepage_ = "CP850";
    QList<Dbasefeld> felder_;
};

} // namespace

// The header is read during construction, so a file that is no such table raises its error here
// already.
std::unique_ptr<Importquelle> DbaseQuelle(const QString& datei) { return std::make_unique<Dbasetabelle>(datei); }

} // namespace zarfin
