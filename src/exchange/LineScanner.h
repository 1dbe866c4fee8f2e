// Reads a text file line by line and splits lines into fields; the imports and
// the bank-code reader read their files through it. Contract for every caller:
// - Text is code page 1252, or, with setKodierungErkennen on, what the file's
//   encoding is by the rule for users' files (system::textFileEncoding), its
//   byte order mark dropped; a file that rule refuses is not read: ErrorNumber()
//   is KodierungUnlesbar and Fehlermeldung() says why.
// - CR LF, LF and a lone CR each end a line; a last line without an end is
//   read; an empty line is a line (Scan is raised, LineNumber counts).
// - setAction(0) scans the file from its start: Begin, Scan once per line in file
//   order, then End, all raised before the call returns, so callers use the
//   results right after it. setAction(2) inside Scan lets the line in hand run
//   to its end, then no Scan follows; End still does. A file that cannot be read
//   gives Begin and End only, and ErrorNumber() is non-zero afterwards.
// - setAction(1) reads the next line; the first read after setFileName() or after
//   action 2 is line 1. ErrorNumber() is 0 when a line came, else non-zero (past
//   the last line, or the file cannot be read) and the current line is empty.
//   Callers note LineNumber(), read, and stop when ErrorNumber() is not 0 or
//   LineNumber() did not grow by one. setAction(2) closes the file.
// - Field(i) counts from 1; Field(0) and Line() are the whole line; a field
//   number beyond FieldCount() gives "". Fields are found by position: two
//   separators in a row give an empty field, a line ending in a separator an
//   empty last field, and an empty line has no field. With SwitchB on, a field
//   that begins with a double quote runs to the closing quote, may hold
//   separators and loses the quotes ("" inside stands for one quote). Runs of
//   separators are never merged, so the control's SwitchA and NumericSetting
//   have no counterpart here.
// - setLine() (the control's writing of Line or Field(0)) makes a text the
//   current line and splits it; a scanner without a file splits texts that way.
// - Percent() is the share of the file's bytes read so far, 0 to 100.
// - A name where no regular file stands (a pipe, a device, another user's link)
//   is not opened and waited on: ErrorNumber() is DateiFehlt and Fehlermeldung()
//   names what stands there. A line longer than kLängsteZeile bytes ends the read
//   (LesenFehlerhaft, Fehlermeldung() names the file and line).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zarfin {

class LineScanner {
public:
    enum Aktion { Durchlaufen = 0, NächsteZeile = 1, Anhalten = 2 };
    // ErrorNumber() values.
    static constexpr int DateiFehlt = 53;    // the file cannot be opened
    static constexpr int DateiZuEnde = 62;   // read past the last line
    static constexpr int LesenFehlerhaft = 57; // the read failed halfway
    static constexpr int KodierungUnlesbar = 54; // not the text its encoding claims
    // The longest line read: records of the imports take bytes, a memo field megabytes.
    static constexpr qint64 kLängsteZeile = qint64(16) << 20;

    LineScanner();
    ~LineScanner();
    LineScanner(const LineScanner&) = delete;
    LineScanner& operator=(const LineScanner&) = delete;

    // A new file closes the one being read and starts counting again.
    QString FileName() const { return fileName_; }
    void setFileName(const QString& pfad);
    // Each character separates fields; blank, comma and tab by default.
    QString Separator() const { return separator_; }
    void setSeparator(const QString& zeichen);
    bool SwitchB() const { return switchB_; }
    void setSwitchB(bool an);
    // For files users bring from other programs; takes effect when the file is opened.
    void setKodierungErkennen(bool an) { kodierungErkennen_ = an; }

    // 0 scan with events, 1 read the next line, 2 stop; other values do nothing.
    void setAction(int aktion);

    int ErrorNumber() const { return errorNumber_; }
    // The German message for a file refused (see above); empty otherwise.
    QString Fehlermeldung() const { return fehlermeldung_; }
    qint64 LineNumber() const { return lineNumber_; }
    int Percent() const;

    QString Line() const { return line_; }
    void setLine(const QString& zeile);
    int FieldCount() const;
    QString Field(int i) const;

    // Raised by action 0, inside the call.
    std::function<void()> Begin;
    std::function<void()> Scan;
    std::function<void()> End;

private:
    class Datei;

    void durchlaufen();
    bool öffnen();
    void schließen();
    bool zeileLesen();
    void zerlegen() const;

    QString fileName_;
    QString separator_ = QStringLiteral(" ,\t");
    bool switchB_ = false;
    bool kodierungErkennen_ = false;
    bool utf8_ = false; // the open file's lines are UTF-8
    QString fehlermeldung_;
    std::unique_ptr<Datei> datei_;
    bool scanLäuft_ = false;
    bool angehalten_ = false;
    int errorNumber_ = 0;
    qint64 lineNumber_ = 0;
    qint64 gelesen_ = 0;
    qint64 größe_ = 0;
    QString line_;
    // Split on first use: many callers read only the whole line.
    mutable QStringList fields_;
    mutable bool zerlegt_ = true;
};

} // namespace zarfin
