// Files of rows that other programs read: a delimited text file (code page
// 1252, CR LF, ";" between fields, with a "Schema.ini" beside it), an HTML
// page holding one table, and an xlsx workbook with one sheet. The engine's
// SELECT INTO ... IN '<folder>' '<type>;' and the report engine's Excel output
// write through these; nothing else writes such files.
// Every writer builds its file under a temporary name and puts it in place in
// finish(), so a failed export never leaves half a file or destroys the old one.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace zarfin::tablefile {

// The field types a column can have, as the text driver's "Schema.ini" names them.
enum class FieldKind { Boolean, Byte, Short, Long, Currency, Single, Double, Date, Text, Memo };

struct Column {
    QString name;
    FieldKind kind = FieldKind::Text;
};

class Writer {
public:
    virtual ~Writer() = default;
    // Starts the file; a names row when there are columns. False (with
    // errorString()) when the file cannot be made.
    virtual bool begin(const QList<Column>& columns) = 0;
    // One row; values are typed (numbers, dates, texts, Booleans, Null).
    virtual bool row(const QVariantList& values) = 0;
    // Closes the file and puts it in place.
    virtual bool finish() = 0;
    QString errorString() const { return error_; }
    // Why the rows cannot go into this kind of file at all (nothing was written);
    // empty when a failure was the file's own.
    QString refusal() const { return refusal_; }

protected:
    QString error_;
    QString refusal_;
};

// Texts in double quotes with inner quotes doubled, numbers and dates in the
// German regional form; "Schema.ini" in the same folder gets the file's section.
// Rows with characters code page 1252 lacks refuse the file at finish().
std::unique_ptr<Writer> delimitedTextWriter(const QString& path);
// A UTF-8 HTML5 page: the caption, a heading row of names, escaped cell texts.
std::unique_ptr<Writer> htmlWriter(const QString& path, const QString& caption);
// An xlsx workbook written row by row in constant memory: numbers as numbers,
// dates as dates. The sheet name is cut to what spreadsheet programs accept.
std::unique_ptr<Writer> xlsxWriter(const QString& path, const QString& sheet);

// A value as the text and HTML files show it: "1234,5", "13.12.2026",
// "13.12.2026 08:15:00", "Wahr"/"Falsch"; currency with two decimals.
QString cellText(const QVariant& value, FieldKind kind);

// A text field of a delimited file: in double quotes, inner quotes doubled;
// separators and line breaks inside stay as they are (RFC 4180).
QString quotedField(const QString& text);

// What parts the fields of a line: each character of the separator text, or
// the text as a whole.
enum class Separator { EachCharacter, WholeText };
// Whether a field may be quoted, and how a quote that never closes is read: as
// the rest of the line, or as an unquoted field that keeps its quote.
enum class Quotes { Off, OpenRunsToLineEnd, OpenStandsAsWritten };

// The fields of a delimited line, found by position: two separators in a row
// give an empty field, a line ending in a separator an empty last field, an
// empty line one empty field; an empty separator parts nothing. A quoted field
// (blanks before its quote allowed, and then dropped) may hold separators and
// loses its quotes ("" inside is one quote); text after the closing quote up
// to the next separator joins it.
QStringList splitFields(QStringView line, QStringView separator, Separator kind, Quotes quotes);

// A record of a delimited text and the line it begins on, from 1.
struct Record {
    QStringList fields;
    qint64 line = 0;
};
// The records of a whole text, split as lines are: each line (ended by CR LF,
// LF or a lone CR) is one, except where a quoted field holds line ends. Such a
// field must close as a field does (before a separator, a line end or the end
// of the text); one that does not is read within its line. A text ending in a
// line end gives an empty last record, "" one empty record.
QList<Record> splitRecords(QStringView text, QStringView separator, Separator kind, Quotes quotes);

// The most rows a sheet holds, the names row included.
inline constexpr qint64 kMostSheetRows = 1048576;

} // namespace zarfin::tablefile
