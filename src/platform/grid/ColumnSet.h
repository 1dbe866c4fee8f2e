// A grid's column set as plain data: columns, named styles and the grid-wide
// switches. Built by code (default column sets), read from the layout file, and
// applied to a grid, drop-down or combo by the windows target. Colours are
// 0xRRGGBB, -1 for "not set" (the grid's own colour); widths are in twips.
#pragma once

#include "platform/jet/StoredValue.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace zarfin::grid {

inline constexpr qint64 kNoColour = -1;
inline constexpr qint64 kRed = 0xFF0000;
// The number format that hands a column's display text to the grid's FormatText.
inline const QString kFormatTextEvent = QStringLiteral("FormatText Event");

// Column and heading alignments, numbered as layouts and the designer store them.
enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignGeneral = 3 };
// Vertical alignment of a style: the designer's list positions.
enum VerticalAlignment { VAlignTop = 0, VAlignBottom = 1, VAlignCenter = 2 };

struct Style {
    QString name;
    QString parent;  // the style it is derived from, "" for none
    qint64 backColor = kNoColour;
    qint64 foreColor = kNoColour;
    int verticalAlignment = VAlignCenter;
    bool bold = false;
    bool italic = false;
    QString picture;  // file shown beside the heading text
};

// A stored value shown as another text (value items with translation).
struct ValueItem {
    QString value;
    QString display;
};

struct Column {
    QString dataField;     // field name, "Table.Field" where a query has the field twice
    QString caption;       // CR LF separates two heading lines
    QString tableTag;      // names the table of the field (saved layouts only)
    QString defaultValue;  // the column's sort expression
    QString numberFormat;  // format text of the number format engine
    QString footerText;
    QString headingStyle = QStringLiteral("Heading");
    int order = -1;        // display position; -1: its place in the collection
    int width = 1440;
    int dataWidth = 0;     // the most characters the cell's editor takes, 0 for no limit
    bool visible = true;
    int alignment = AlignGeneral;
    int headAlignment = AlignLeft;
    qint64 backColor = kNoColour;
    qint64 foreColor = kNoColour;
    qint64 headBackColor = kNoColour;
    qint64 headForeColor = kNoColour;
    qint64 footerBackColor = kNoColour;
    bool bold = false;
    bool italic = false;
    bool allowSizing = true;
    bool locked = false;
    bool allowFocus = true;    // the cell cursor may stand in the column; else it passes over it
    bool wrap = false;
    // Equal cells of neighbouring rows drawn as one (the text on the first): 0 none,
    // 1 by the column's own values, 2 only where the nearest column to the left
    // that merges by its own values merges too.
    int merge = 0;
    bool checkBox = false;     // Boolean shown as a check box
    bool translate = false;    // value items replace the shown value
    QList<ValueItem> valueItems;
    bool redNegatives = false; // displayed text contains "-": drawn red
    QString redText;           // a cell showing exactly this text is drawn red (not kept in layouts)
    bool button = false;       // the current cell shows a button that raises ButtonClick (not kept in layouts)
    // The numbers a cell takes where its meaning narrows what its field's type holds (not kept in layouts).
    std::optional<jet::NumberRange> range;
};

// Standard style names the grid uses besides the named ones of its users.
namespace styles {
inline const QString Normal = QStringLiteral("Normal");
inline const QString Heading = QStringLiteral("Heading");
inline const QString HighlightRow = QStringLiteral("HighlightRow");
inline const QString EvenRow = QStringLiteral("EvenRow");
inline const QString OddRow = QStringLiteral("OddRow");
inline const QString FilterBar = QStringLiteral("FilterBar");
inline const QString Footer = QStringLiteral("Footer");
inline const QString Ascending = QStringLiteral("Aufsteigend");
inline const QString Descending = QStringLiteral("Absteigend");
} // namespace styles

struct ColumnSet {
    QString caption;             // title line above the headings
    int headLines = 1;
    int rowHeight = 255;         // twips
    bool allowRowSizing = true;
    bool recordSelectors = true;
    bool filterBar = false;
    bool columnFooters = false;
    bool alternatingRows = true;
    bool allowUpdate = false;    // cells of existing rows take typed values
    bool allowAddNew = false;    // an empty row below the last one starts a new row
    bool allowDelete = false;    // Del deletes the current or selected row
    bool multiSelect = false;
    bool allowColSelect = false; // design mode: a heading click selects the column
    bool allowColMove = false;
    bool extendRightColumn = false;
    bool springMode = false;     // columns grow and shrink with the grid
    qint64 backColor = kNoColour;
    qint64 foreColor = kNoColour;
    QList<Style> styles;
    QList<Column> columns;

    // Columns by data field without regard to case; -1 when missing.
    int indexOf(const QString& dataField) const;
    Column* column(const QString& dataField);
    const Column* column(const QString& dataField) const;
    Style* style(const QString& name);
    const Style* style(const QString& name) const;
    // The style of that name, added (derived from `parent`) when missing.
    Style& ensureStyle(const QString& name, const QString& parent = {});
    // Collection indices in display order (by `order`, ties by collection index).
    QList<int> displayOrder() const;
    // Gives every column its display position 0..n-1 from displayOrder().
    void normaliseOrder();
};

// One plain column per field name, captioned with the field name.
ColumnSet plainColumns(const QStringList& fieldNames);

} // namespace zarfin::grid
