// A report project: the kind (label, list, card), its description, the page
// and its objects in millimetres. Stored in our own text form: the section
// "[Description]" with "Text=" (which the print dialogs read), "[Projekt]"
// and one section per object, UTF-8 with signature.
#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace zarfin::report {

// Project kinds as the program numbers them.
enum ProjectKind { Etikett = 1, Liste = 2, Karte = 3 };

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 10;   // points
    bool bold = false;
    bool italic = false;
};

enum class Align { Left, Center, Right };

struct Column {
    QString title;
    double width = 30;   // mm
    Align align = Align::Left;
    QString expression;
    QString footer;      // expression of the column's cell in the table's footer
};

struct LayoutObject {
    enum Type { Text, Line, Rectangle, Picture, Table };
    Type type = Text;
    QString name;
    QRectF rect;                 // mm from the page's (or label's) top left
    FontSpec font;
    Align align = Align::Left;
    QStringList lines;           // text: one expression per line; picture: one expression
    QString condition;           // printed only when it is true (empty: always)
    bool skipEmptyLines = false;
    bool afterTable = false;     // text printed below the end of the table, on the last page
    double lineWidth = 0.3;      // mm
    QColor fill;                 // rectangle; invalid: none
    // table
    QList<Column> columns;
    FontSpec headFont;
    bool separators = true;
    // mm: the table's top on a document's later pages, where the first page's
    // head is not printed; 0: the same top as on the first page.
    double followTop = 0;
};

struct LabelSheet {
    int rows = 1, columns = 1;
    double width = 70, height = 37;   // one label, mm
    double left = 0, top = 0;         // first label's offset on the page
    double gapX = 0, gapY = 0;
};

struct Project {
    int kind = Liste;
    QString description;
    QSizeF page{210, 297};
    QList<LayoutObject> objects;
    QList<QPair<QString, QString>> sums;   // sum variable name, expression added per table row
    // A list's rows whose value of this expression changes begin a new letter:
    // new page, page numbers and sums from 1 and 0. Empty: one run.
    QString groupBreak;
    LabelSheet labels;

    const LayoutObject* table() const;
};

// The extension of a kind without "." ("lbl", "lst", "crd").
QString projectExtension(int kind);

// The largest project file read, and file beside it (printer settings, an export's
// page texts): a project with its pictures takes megabytes.
inline constexpr qint64 kProjectFileLimit = qint64(64) << 20;

// Reads a project file; nothing when it cannot be read, holds more than
// kProjectFileLimit bytes or is not ours.
std::optional<Project> readProject(const QString& path, QString* error = nullptr);
QString projectText(const Project& project);
// Writes through a temporary file; false when that fails.
bool writeProject(const Project& project, const QString& path);

} // namespace zarfin::report
