/*
 * Finds and adds the tools of a band and resolves icon names to files. The tools lie by value in
 * one vector, so a pointer or reference handed out here can dangle after the next add, insert or
 * clear.
 */
#include "platform/bars/Band.h"

#include "platform/bars/IconTheme.h"

#include <QDir>
#include <QFileInfo>

namespace zarfin::bars {

Tool* Band::tool(const QString& toolName) {
    for (Tool& t : tools)
        if (t.name == toolName) return &t;
    return nullptr;
}

const Tool* Band::tool(const QString& toolName) const {
    // The shared search only reads, so casting const away changes nothing.
    return const_cast<Band*>(this)->tool(toolName);
}

Tool* Band::toolAt(int position) {
    return position >= 0 && position < count() ? &tools[size_t(position)] : nullptr;
}

Tool& Band::add(int id, const QString& toolName) {
    Tool t;
    t.id = id;
    t.name = toolName;
    tools.push_back(t);
    return tools.back();
}

Tool& Band::insert(const Tool& t, int position) {
    // With three tools, position 3 appends, while position 1 places the new tool before the
    // second.
    if (position < 0 || position >= count()) {
        tools.push_back(t);
        return tools.back();
    }
    return *tools.insert(tools.begin() + position, t);
}

QString iconFile(const QString& folder, const QString& iconName, const QString& suffix) {
    if (iconName.isEmpty()) return {};
    QString wanted = iconName + suffix;
    QDir dir(QString(folder).replace('\\', '/'));
    if (QFileInfo exact(dir.filePath(wanted)); exact.isFile()) return exact.filePath();
    for (const QString& entry : dir.entryList(QDir::Files))
        if (QString::compare(entry, wanted, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    // A suffix such as "16.ico" asks for size 16, anything else for 32.
    return themeIconFile(iconName, suffix.startsWith(QLatin1String("16")) ? 16 : 32);
}

} // namespace zarfin::bars
