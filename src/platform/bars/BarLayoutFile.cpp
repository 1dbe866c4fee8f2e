/*
 * Writes a Bar's bands to JSON files and reads them back, in two formats. A layout file holds
 * whole bands and the library, and loading it replaces what the bar has. A changes file holds a
 * few fields per tool, and loading it edits matching bands in place, so the layout must be loaded
 * first. Both loaders go through readJson, which turns down a file before the bar is touched.
 * Neither loader emits a signal, so showing the result is up to the caller, for instance with
 * recalcLayout.
 */
#include "platform/bars/BarLayoutFile.h"

#include "platform/bars/Bar.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"
#include "platform/system/SaveFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zarfin::bars {

namespace {

// Written into the file and compared on reading, so a changes file is not taken for a layout or
// the other way round. Raising formatVersion makes files with the former number unreadable.
const QString layoutFormat = QStringLiteral("Zarfin-Menülayout");
const QString changesFormat = QStringLiteral("Zarfin-Menüänderungen");
constexpr int formatVersion = 1;

// The keys must match those in toolFromJson. The kind is stored as the enum's number, so
// renumbering ToolKind would change the meaning of saved files.
QJsonObject toJson(const Tool& t) {
    return {{"id", t.id},           {"name", t.name},
            {"caption", t.caption}, {"description", t.description},
            {"toolTip", t.toolTip}, {"category", t.category},
            {"tag", t.tag},         {"subBand", t.subBand},
            {"picture", t.picture}, {"shortcuts", QJsonArray::fromStringList(t.shortcuts)},
            {"kind", int(t.kind)},  {"captionPosition", t.captionPosition},
            {"style", t.style},     {"enabled", t.enabled},
            {"visible", t.visible}, {"checked", t.checked}};
}

// A missing or wrongly typed field gets a default instead of failing the load: enabled and visible
// become true, checked false, captionPosition CaptionBelow, and texts empty.
Tool toolFromJson(const QJsonObject& o) {
    Tool t;
    t.id = o["id"].toInt();
    t.name = o["name"].toString();
    t.caption = o["caption"].toString();
    t.description = o["description"].toString();
    t.toolTip = o["toolTip"].toString();
    t.category = o["category"].toString();
    t.tag = o["tag"].toString();
    t.subBand = o["subBand"].toString();
    t.picture = o["picture"].toString();
    for (const QJsonValue& s : o["shortcuts"].toArray())
        t.shortcuts << s.toString();
    int kind = o["kind"].toInt();
    // Compares with the known kinds rather than casting, so an unknown number becomes Normal and
    // no invalid enum value gets into a tool.
    t.kind = kind == int(ToolKind::Separator)    ? ToolKind::Separator
             : kind == int(ToolKind::Control)    ? ToolKind::Control
             : kind == int(ToolKind::WindowList) ? ToolKind::WindowList
                                                 : ToolKind::Normal;
    t.captionPosition = o["captionPosition"].toInt(CaptionBelow);
    t.style = o["style"].toInt();
    t.enabled = o["enabled"].toBool(true);
    t.visible = o["visible"].toBool(true);
    t.checked = o["checked"].toBool();
    return t;
}

QJsonArray toolsToJson(const Band& band) {
    QJsonArray tools;
    for (const Tool& t : band.tools)
        tools.append(toJson(t));
    return tools;
}

bool writeJson(const QString& path, const QJsonObject& root) {
    return system::saveWhole(path, QJsonDocument(root).toJson());
}

// Gives the root object only if the file can be read within the limit, parses as a JSON object and
// carries the expected format and version. The callers cannot tell these failures apart; only a
// reason given by readWhole goes to the error log.
std::optional<QJsonObject> readJson(const QString& path, const QString& format) {
    QByteArray bytes;
    QString refused;
    if (!system::readWhole(path, kBarLayoutFileLimit, &bytes, &refused)) {
        if (!refused.isEmpty()) errorlog::record(QStringLiteral("Symbolleisten"), 0, refused);
        return std::nullopt;
    }
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    QJsonObject root = document.object();
    if (root["format"].toString() != format || root["version"].toInt() != formatVersion) return std::nullopt;
    return root;
}

// Popups of the control itself, left out of both files. openBand builds SysCustomize and
// AllToolsPopup anew each time they are opened.
bool isSystemPopup(const QString& name) {
    return name == SysCustomize || name == AllToolsPopup || name == MoreToolsPopup;
}

} // namespace

bool saveLayout(Bar& bar, const QString& path) {
    QJsonArray bands;
    for (const Band* b : bar.bands()) {
        if (isSystemPopup(b->name)) continue;
        bands.append(QJsonObject{{"name", b->name},
                                 {"caption", b->caption},
                                 {"kind", int(b->kind)},
                                 {"visible", b->visible},
                                 {"flags", b->flags},
                                 {"dockingArea", b->dockingArea},
                                 {"tools", toolsToJson(*b)}});
    }
    return writeJson(path, {{"format", layoutFormat},
                            {"version", formatVersion},
                            {"bands", bands},
                            {"library", toolsToJson(bar.library())}});
}

bool loadLayout(Bar& bar, const QString& path) {
    std::optional<QJsonObject> root = readJson(path, layoutFormat);
    if (!root) return false;
    // Bands are collected here first. If the third of five has no name or a kind out of range, the
    // function returns false and the bar still has its old bands.
    std::vector<Band> bands;
    for (const QJsonValue& value : (*root)["bands"].toArray()) {
        QJsonObject o = value.toObject();
        int kind = o["kind"].toInt();
        // The range check must come before the cast to BandKind below. A missing kind reads as 0
        // and passes.
        if (o["name"].toString().isEmpty() || kind < 0 || kind > int(BandKind::Toolbar)) return false;
        Band b(o["name"].toString(), BandKind(kind));
        b.caption = o["caption"].toString();
        b.visible = o["visible"].toBool(true);
        b.flags = o["flags"].toInt();
        b.dockingArea = o["dockingArea"].toInt();
        for (const QJsonValue& t : o["tools"].toArray())
            b.tools.push_back(toolFromJson(t.toObject()));
        bands.push_back(std::move(b));
    }
    // From here on nothing returns false. clearBands also empties the library, so the tools
    // appended below do not add to old ones; all Band pointers obtained earlier become invalid.
    bar.clearBands();
    for (Band& b : bands)
        bar.addBand(b.name, b.kind) = std::move(b);
    for (const QJsonValue& t : (*root)["library"].toArray())
        bar.library().tools.push_back(toolFromJson(t.toObject()));
    return true;
}

// Writes every tool of a band, changed or not, since loadChanges counts tools of the same name and
// needs the full sequence to match them up.
bool saveChanges(Bar& bar, const QString& path) {
    QJsonArray bands;
    for (const Band* b : bar.bands()) {
        if (isSystemPopup(b->name)) continue;
        QJsonArray tools;
        for (const Tool& t : b->tools)
            tools.append(QJsonObject{{"name", t.name},
                                     {"caption", t.caption},
                                     {"toolTip", t.toolTip},
                                     {"visible", t.visible},
                                     {"captionPosition", t.captionPosition},
                                     {"style", t.style}});
        bands.append(QJsonObject{{"name", b->name}, {"visible", b->visible}, {"tools", tools}});
    }
    return writeJson(path, {{"format", changesFormat}, {"version", formatVersion}, {"bands", bands}});
}

// Bands and tools that the layout lacks are skipped, and those the file lacks stay untouched.
// Tools keep their place in the band. Returns true for any readable changes file, even if nothing
// matched.
bool loadChanges(Bar& bar, const QString& path) {
    std::optional<QJsonObject> root = readJson(path, changesFormat);
    if (!root) return false;
    for (const QJsonValue& value : (*root)["bands"].toArray()) {
        QJsonObject o = value.toObject();
        Band* b = bar.band(o["name"].toString());
        if (!b) continue;
        b->visible = o["visible"].toBool(b->visible);
        // The n-th saved entry of a name changes the n-th tool of that name (separators share names).
        QHash<QString, int> seen;
        for (const QJsonValue& tv : o["tools"].toArray()) {
            QJsonObject to = tv.toObject();
            QString name = to["name"].toString();
            // Counts from 0 per name, and the loop below lowers wanted only at tools of that name.
            // For saved entries A, B, A the last has wanted 1: the first tool A lowers it to 0,
            // the second A is taken.
            int wanted = seen[name]++;
            Tool* t = nullptr;
            for (Tool& candidate : b->tools)
                if (candidate.name == name && wanted-- == 0) {
                    t = &candidate;
                    break;
                }
            if (!t) continue;
            // The current value serves as default, so a field missing from the file leaves the
            // tool as it is.
            t->caption = to["caption"].toString(t->caption);
            t->toolTip = to["toolTip"].toString(t->toolTip);
            t->visible = to["visible"].toBool(t->visible);
            t->captionPosition = to["captionPosition"].toInt(t->captionPosition);
            t->style = to["style"].toInt(t->style);
        }
    }
    return true;
}

} // namespace zarfin::bars
