#include "exchange/LineScanner.h"

#include "core/DateiHilfen.h"
#include "core/Zeilenenden.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/CodePage.h"
#include "platform/system/FileAccess.h"
#include "platform/tablefile/TableFile.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <algorithm>

namespace zarfin {

// The open file with a read-ahead buffer; its lines end as every text file's do
// (Zeilenendelänge).
class LineScanner::Datei {
public:
    explicit Datei(const QString& pfad) : pfad_(pfad) {}

    // A file picked or found in a folder others share: a pipe or device there is
    // never waited on, another user's link never followed.
    bool öffnen(QString* verweigert) { return system::openToRead(file_, pfad_, verweigert); }
    qint64 größe() const { return quelle_->size(); }
    bool fehlerhaft() const { return fehlerhaft_; }
    QString fehlertext() const { return quelle_->errorString(); }
    // The last read stopped at a line longer than kLängsteZeile.
    bool zuLang() const { return zuLang_; }
    // Reads the whole file once, before its first line. A file in UTF-16 or
    // UTF-32 is then read as its text in UTF-8, so lines end at the same bytes.
    system::TextFileEncoding kodierung() {
        const system::TextFileEncoding k = system::textFileEncoding(file_);
        fehlerhaft_ = !file_.seek(0);
        if (k.fault == system::TextFileEncoding::Fault::None && k.encoding != system::TextEncoding::Ansi1252 &&
            k.encoding != system::TextEncoding::Utf8) {
            umgesetzt_.setData(system::decodeTextFile(file_.readAll(), k.encoding).toUtf8());
            umgesetzt_.open(QIODevice::ReadOnly);
            quelle_ = &umgesetzt_;
        }
        return k;
    }

    // The next line without its end, and the bytes it took with its end; false
    // at the end of the file or after a failed read.
    bool zeile(QByteArray& zeile, qint64& bytes) {
        // How far behind pos_ the search for the line end has come: reloads move the buffer.
        qsizetype gesucht = 0;
        for (;;) {
            const QByteArrayView text(puffer_);
            qsizetype stelle = pos_ + gesucht;
            while (stelle < text.size() && Zeilenendelänge(text, stelle) == 0) ++stelle;
            gesucht = stelle - pos_;
            if (stelle < text.size()) {
                // A CR at the buffer's end may be the first half of CR LF.
                if (text[stelle] == '\r' && stelle + 1 == text.size() && !amEnde_) {
                    nachladen();
                    continue;
                }
                const qsizetype länge = stelle - pos_;
                const qsizetype schluss = Zeilenendelänge(text, stelle);
                zeile = puffer_.mid(pos_, länge);
                pos_ += länge + schluss;
                bytes = länge + schluss;
                return true;
            }
            // A file without line ends (a sparse file of zeros) would fill the memory.
            if (text.size() - pos_ > kLängsteZeile) {
                zuLang_ = fehlerhaft_ = true;
                return false;
            }
            if (amEnde_) {
                if (pos_ == puffer_.size()) return false;
                zeile = puffer_.mid(pos_);
                bytes = zeile.size();
                pos_ = puffer_.size();
                return true;
            }
            nachladen();
        }
    }

private:
    void nachladen() {
        constexpr qint64 kBlock = 1 << 16;
        puffer_.remove(0, pos_);
        pos_ = 0;
        const qsizetype alt = puffer_.size();
        puffer_.resize(alt + kBlock);
        const qint64 n = quelle_->read(puffer_.data() + alt, kBlock);
        puffer_.resize(alt + std::max<qint64>(0, n));
        if (n <= 0) amEnde_ = true;
        if (n < 0) fehlerhaft_ = true;
    }

    QString pfad_;
    QFile file_;
    QBuffer umgesetzt_;
    QIODevice* quelle_ = &file_;
    QByteArray puffer_;
    qsizetype pos_ = 0;
    bool amEnde_ = false;
    bool fehlerhaft_ = false;
    bool zuLang_ = false;
};

LineScanner::LineScanner() = default;
LineScanner::~LineScanner() = default;

void LineScanner::setFileName(const QString& pfad) {
    schließen();
    fileName_ = pfad;
    lineNumber_ = 0;
    errorNumber_ = 0;
    gelesen_ = 0;
    größe_ = 0;
}

void LineScanner::setSeparator(const QString& zeichen) {
    separator_ = zeichen;
    zerlegt_ = false;
}

void LineScanner::setSwitchB(bool an) {
    switchB_ = an;
    zerlegt_ = false;
}

void LineScanner::setAction(int aktion) {
    switch (aktion) {
    case Durchlaufen:
        if (!scanLäuft_) durchlaufen();
        break;
    case NächsteZeile:
        if (scanLäuft_) break;
        if (!datei_ && !öffnen()) {
            setLine(QString());
            return;
        }
        if (!zeileLesen()) setLine(QString());
        break;
    case Anhalten:
        if (scanLäuft_)
            angehalten_ = true;
        else
            schließen();
        break;
    default:
        break;
    }
}

void LineScanner::durchlaufen() {
    scanLäuft_ = true;
    angehalten_ = false;
    schließen();
    if (Begin) Begin();
    if (öffnen()) {
        while (!angehalten_ && zeileLesen())
            if (Scan) Scan();
        // Reaching the end is how a scan finishes, not an error.
        if (errorNumber_ == DateiZuEnde) errorNumber_ = 0;
        schließen();
    }
    scanLäuft_ = false;
    if (End) End();
}

bool LineScanner::öffnen() {
    lineNumber_ = 0;
    gelesen_ = 0;
    größe_ = 0;
    errorNumber_ = 0;
    fehlermeldung_.clear();
    auto datei = std::make_unique<Datei>(DateisystemPfad(fileName_));
    if (fileName_.isEmpty() || !datei->öffnen(&fehlermeldung_)) {
        errorNumber_ = DateiFehlt;
        if (!fehlermeldung_.isEmpty()) errorlog::record(QStringLiteral("LineScanner"), errorNumber_, fehlermeldung_);
        return false;
    }
    utf8_ = false;
    if (kodierungErkennen_) {
        const system::TextFileEncoding kodierung = datei->kodierung();
        fehlermeldung_ = system::textFileFault(fileName_, kodierung);
        if (!fehlermeldung_.isEmpty()) {
            errorNumber_ = KodierungUnlesbar;
            return false;
        }
        utf8_ = kodierung.encoding != system::TextEncoding::Ansi1252;
    }
    größe_ = datei->größe();
    datei_ = std::move(datei);
    return true;
}

void LineScanner::schließen() { datei_.reset(); }

bool LineScanner::zeileLesen() {
    QByteArray bytes;
    qint64 anzahl = 0;
    if (!datei_ || !datei_->zeile(bytes, anzahl)) {
        errorNumber_ = DateiZuEnde;
        if (datei_ && datei_->zuLang()) {
            errorNumber_ = LesenFehlerhaft;
            fehlermeldung_ = QStringLiteral("Die Datei %1 kann nicht gelesen werden: Zeile %2 ist länger als %3 Bytes.")
                                 .arg(fileName_)
                                 .arg(lineNumber_ + 1)
                                 .arg(QLocale(QLocale::German).toString(kLängsteZeile));
            errorlog::record(QStringLiteral("LineScanner"), errorNumber_, fehlermeldung_);
        } else if (datei_ && datei_->fehlerhaft()) {
            errorNumber_ = LesenFehlerhaft;
            errorlog::record(QStringLiteral("LineScanner ") + fileName_, errorNumber_, datei_->fehlertext());
        }
        return false;
    }
    errorNumber_ = 0;
    ++lineNumber_;
    gelesen_ += anzahl;
    // A UTF-8 mark stands before line 1.
    if (utf8_ && lineNumber_ == 1 && bytes.startsWith(system::kByteOrderMark)) bytes.remove(0, system::kByteOrderMark.size());
    setLine(utf8_ ? QString::fromUtf8(bytes) : system::toUnicode(bytes));
    return true;
}

int LineScanner::Percent() const {
    if (größe_ <= 0) return 0;
    return int(std::min<qint64>(100, gelesen_ * 100 / größe_));
}

void LineScanner::setLine(const QString& zeile) {
    line_ = zeile;
    zerlegt_ = false;
}

int LineScanner::FieldCount() const {
    zerlegen();
    return int(fields_.size());
}

QString LineScanner::Field(int i) const {
    if (i == 0) return line_;
    zerlegen();
    return i > 0 && i <= fields_.size() ? fields_[i - 1] : QString();
}

void LineScanner::zerlegen() const {
    if (zerlegt_) return;
    zerlegt_ = true;
    // An empty line has no field.
    fields_ = line_.isEmpty() ? QStringList()
                              : tablefile::splitFields(line_, separator_, tablefile::Separator::EachCharacter,
                                                       switchB_ ? tablefile::Quotes::OpenRunsToLineEnd
                                                                : tablefile::Quotes::Off);
}

} // namespace zarfin
