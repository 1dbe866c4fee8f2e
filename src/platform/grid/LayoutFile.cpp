/*
 * Turns column sets into JSON and back, and keeps them by name in one file that several
 * workstations share. Reading goes from readLayouts, which checks the file's marker, through
 * keyOf, which finds the stored spelling of a name, to setFromJson, which builds the set with its
 * styles and columns. Adding and removing hand a small function to changeLayouts, which reads,
 * changes and writes the file under its lock. The other layouts pass through a change as raw JSON,
 * so their entries keep the fields they had.
 */
#include "platform/grid/LayoutFile.h"

#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"
#include "platform/system/FileLock.h"
#include "platform/system/SaveFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>

namespace zarfin::grid {

namespace {

// Marks a JSON file as a layout file. With another text here readLayouts would refuse the files
// already written, and addLayout could not change them.
const QString kFormat = QStringLiteral("ZarfinTabellenLayout");

QJsonObject styleToJson(const Style& s) {
    return {{"name", s.name}, {"parent", s.parent}, {"back", s.backColor}, {"fore", s.foreColor},
            {"valign", s.verticalAlignment}, {"bold", s.bold}, {"italic", s.italic}, {"picture", s.picture}};
}

// A missing key or a value of the wrong type takes the default given here, so a sparse entry still
// gives a complete style. The keys must match those of styleToJson exactly.
Style styleFromJson(const QJsonObject& o) {
    Style s;
    s.name = o["name"].toString();
    s.parent = o["parent"].toString();
    s.backColor = o["back"].toInteger(kNoColour);
    s.foreColor = o["fore"].toInteger(kNoColour);
    s.verticalAlignment = o["valign"].toInt(VAlignCenter);
    s.bold = o["bold"].toBool();
    s.italic = o["italic"].toBool();
    s.picture = o["picture"].toString();
    return s;
}

QJsonObject columnToJson(const Column& c) {
    QJsonArray items;
    // Each item becomes a pair such as ["1", "Ja"] in an outer array, which keeps the items in
    // order; a JSON object would sort them by key.
    for (const ValueItem& v : c.valueItems) items.append(QJsonArray{v.value, v.display});
    return {{"field", c.dataField}, {"caption", c.caption}, {"tag", c.tableTag}, {"default", c.defaultValue},
            {"format", c.numberFormat}, {"footer", c.footerText}, {"headingStyle", c.headingStyle},
            {"order", c.order}, {"width", c.width}, {"visible", c.visible}, {"align", c.alignment},
            {"headAlign", c.headAlignment}, {"back", c.backColor}, {"fore", c.foreColor},
            {"headBack", c.headBackColor}, {"headFore", c.headForeColor}, {"footerBack", c.footerBackColor},
            {"bold", c.bold}, {"italic", c.italic}, {"sizing", c.allowSizing}, {"locked", c.locked},
            {"wrap", c.wrap}, {"merge", c.merge}, {"checkBox", c.checkBox}, {"translate", c.translate},
            {"valueItems", items}, {"redNegatives", c.redNegatives}};
}

Column columnFromJson(const QJsonObject& o) {
    Column c;
    c.dataField = o["field"].toString();
    c.caption = o["caption"].toString();
    c.tableTag = o["tag"].toString();
    c.defaultValue = o["default"].toString();
    c.numberFormat = o["format"].toString();
    c.footerText = o["footer"].toString();
    c.headingStyle = o["headingStyle"].toString(styles::Heading);
    c.order = o["order"].toInt(-1);
    c.width = o["width"].toInt(1440);
    // This switch and "sizing" default to true, unlike the other switches, so a column whose entry
    // lacks the key is read as visible.
    c.visible = o["visible"].toBool(true);
    c.alignment = o["align"].toInt(AlignGeneral);
    c.headAlignment = o["headAlign"].toInt(AlignLeft);
    c.backColor = o["back"].toInteger(kNoColour);
    c.foreColor = o["fore"].toInteger(kNoColour);
    c.headBackColor = o["headBack"].toInteger(kNoColour);
    c.headForeColor = o["headFore"].toInteger(kNoColour);
    c.footerBackColor = o["footerBack"].toInteger(kNoColour);
    c.bold = o["bold"].toBool();
    c.italic = o["italic"].toBool();
    c.allowSizing = o["sizing"].toBool(true);
    c.locked = o["locked"].toBool();
    c.wrap = o["wrap"].toBool();
    c.merge = o["merge"].toInt();
    c.checkBox = o["checkBox"].toBool();
    c.translate = o["translate"].toBool();
    for (const QJsonValue& v : o["valueItems"].toArray()) {
        QJsonArray pair = v.toArray();
        // Reading past the end of a QJsonArray gives an undefined value, which becomes an empty
        // text: a short pair ["1"] yields the value "1" with an empty display.
        c.valueItems.append({pair.at(0).toString(), pair.at(1).toString()});
    }
    c.redNegatives = o["redNegatives"].toBool();
    return c;
}

QJsonObject setToJson(const ColumnSet& l) {
    QJsonArray styles, columns;
    for (const Style& s : l.styles) styles.append(styleToJson(s));
    for (const Column& c : l.columns) columns.append(columnToJson(c));
    return {{"caption", l.caption}, {"headLines", l.headLines}, {"rowHeight", l.rowHeight},
            {"rowSizing", l.allowRowSizing}, {"recordSelectors", l.recordSelectors}, {"filterBar", l.filterBar},
            {"footers", l.columnFooters}, {"alternating", l.alternatingRows}, {"allowUpdate", l.allowUpdate},
            {"allowAddNew", l.allowAddNew}, {"allowDelete", l.allowDelete},
            {"multiSelect", l.multiSelect}, {"colSelect", l.allowColSelect}, {"colMove", l.allowColMove},
            {"extendRight", l.extendRightColumn}, {"spring", l.springMode}, {"back", l.backColor}, {"fore", l.foreColor},
            {"styles", styles}, {"columns", columns}};
}

// Cannot report a bad entry: an empty object gives a set of defaults without styles or columns.
// Callers therefore check that they have an object first.
ColumnSet setFromJson(const QJsonObject& o) {
    ColumnSet l;
    l.caption = o["caption"].toString();
    l.headLines = o["headLines"].toInt(1);
    l.rowHeight = o["rowHeight"].toInt(255);
    l.allowRowSizing = o["rowSizing"].toBool(true);
    l.recordSelectors = o["recordSelectors"].toBool(true);
    l.filterBar = o["filterBar"].toBool();
    l.columnFooters = o["footers"].toBool();
    l.alternatingRows = o["alternating"].toBool(true);
    l.allowUpdate = o["allowUpdate"].toBool();
    l.allowAddNew = o["allowAddNew"].toBool();
    l.allowDelete = o["allowDelete"].toBool();
    l.multiSelect = o["multiSelect"].toBool();
    l.allowColSelect = o["colSelect"].toBool();
    l.allowColMove = o["colMove"].toBool();
    l.extendRightColumn = o["extendRight"].toBool();
    l.springMode = o["spring"].toBool();
    l.backColor = o["back"].toInteger(kNoColour);
    l.foreColor = o["fore"].toInteger(kNoColour);
    for (const QJsonValue& v : o["styles"].toArray()) l.styles.append(styleFromJson(v.toObject()));
    for (const QJsonValue& v : o["columns"].toArray()) l.columns.append(columnFromJson(v.toObject()));
    return l;
}

// The file's layouts by name; no value when the file exists but is no layout file,
// or cannot be read (then *refused says why).
std::optional<QJsonObject> readLayouts(const QString& file, QString* refused = nullptr) {
    QByteArray bytes;
    QString why;
    if (!system::readWhole(file, kLayoutFileLimit, &bytes, &why)) {
        if (!why.isEmpty()) errorlog::record(QStringLiteral("Tabellenlayout"), 0, why);
        if (refused) *refused = why;
        // A missing file counts as one without layouts, so the first addLayout can create it. The
        // test needs errno as readWhole left it, so nothing that may change errno can come between
        // when the reason is empty.
        return why.isEmpty() && errno == ENOENT ? std::optional(QJsonObject{}) : std::nullopt;
    }
    // A blank file also counts as one without layouts, and a later change can fill it.
    if (bytes.trimmed().isEmpty()) return QJsonObject{};
    QJsonDocument doc = QJsonDocument::fromJson(bytes);
    // Text that does not parse gives a null document, which fails isObject() too. *refused stays
    // empty here, and by that changeLayouts knows to give its own message.
    if (!doc.isObject() || doc.object()["format"].toString() != kFormat) return std::nullopt;
    return doc.object()["layouts"].toObject();
}

// Gives the name as the file spells it: with "Kunden" stored, "KUNDEN" finds "Kunden". Callers go
// on with the returned key because QJsonObject compares keys exactly; an empty result means no
// match.
QString keyOf(const QJsonObject& layouts, const QString& name) {
    for (auto it = layouts.begin(); it != layouts.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.key();
    return {};
}

bool writeLayouts(const QString& file, const QJsonObject& layouts, QString* why) {
    QJsonObject root{{"format", kFormat}, {"version", 1}, {"layouts", layouts}};
    return system::saveWhole(file, QJsonDocument(root).toJson(QJsonDocument::Indented), why);
}

// Runs `change` on the file's layouts under the file's lock and writes the result;
// why not (German) where that fails, empty where `change` changed nothing.
template <class Change>
bool changeLayouts(const QString& file, Change change, QString* why) {
    // Lives to the end of the function, so reading, changing and writing happen under one lock. If
    // it ended before the write, two workstations could start from the same state and the later
    // write would drop the earlier one's layout.
    const system::FileLock lock(file + QStringLiteral(".lock"), file, kLayoutLockWait);
    if (!lock.unshared().isEmpty()) errorlog::record(QStringLiteral("Tabellenlayout"), 0, lock.unshared());
    const auto failed = [&](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!lock.held()) {
        errorlog::record(QStringLiteral("Tabellenlayout"), 0, lock.refused());
        return failed(lock.refused());
    }
    QString refused;
    std::optional<QJsonObject> layouts = readLayouts(file, &refused);
    if (!layouts)
        return failed(refused.isEmpty() ? QStringLiteral("Die Datei %1 enthält keine Tabellenlayouts.").arg(file) : refused);
    // Nothing is written here, and the empty reason tells this case from a failure.
    if (!change(*layouts)) return failed({});
    QString reason;
    return writeLayouts(file, *layouts, &reason) || failed(reason);
}

} // namespace

QByteArray layoutToJson(const ColumnSet& layout) { return QJsonDocument(setToJson(layout)).toJson(QJsonDocument::Compact); }

std::optional<ColumnSet> layoutFromJson(const QByteArray& json) {
    QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject()) return std::nullopt;
    return setFromJson(doc.object());
}

// The names come sorted, as QJsonObject orders its keys. An unreadable file and one without
// layouts both give an empty list.
QStringList layoutNames(const QString& file) {
    std::optional<QJsonObject> layouts = readLayouts(file);
    return layouts ? layouts->keys() : QStringList{};
}

bool layoutExists(const QString& file, const QString& name) {
    std::optional<QJsonObject> layouts = readLayouts(file);
    return layouts && !keyOf(*layouts, name).isEmpty();
}

std::optional<ColumnSet> loadLayout(const QString& file, const QString& name) {
    std::optional<QJsonObject> layouts = readLayouts(file);
    if (!layouts) return std::nullopt;
    QString key = keyOf(*layouts, name);
    // An entry that is no object is refused, since setFromJson would turn it into a set of
    // defaults.
    if (key.isEmpty() || !(*layouts)[key].isObject()) return std::nullopt;
    return setFromJson((*layouts)[key].toObject());
}

bool addLayout(const QString& file, const QString& name, const ColumnSet& layout, QString* why) {
    // A control without a layout name or file keeps no layout.
    if (name.isEmpty() || file.isEmpty()) return false;
    return changeLayouts(file, [&](QJsonObject& layouts) {
        QString key = keyOf(layouts, name);
        // The old spelling goes first: adding "KUNDEN" over "Kunden" would otherwise leave both
        // keys, and keyOf would find just the first.
        layouts.remove(key);
        layouts.insert(name, setToJson(layout));
        return true;
    }, why);
}

bool removeLayout(const QString& file, const QString& name, QString* why) {
    return changeLayouts(file, [&](QJsonObject& layouts) {
        QString key = keyOf(layouts, name);
        // This also covers a missing file, which reads as no layouts: false is returned and no
        // file is created.
        if (key.isEmpty()) return false;
        layouts.remove(key);
        return true;
    }, why);
}

} // namespace zarfin::grid
