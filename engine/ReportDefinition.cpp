#include "ReportDefinition.h"

#include <stdexcept>

namespace engine {

SubReport::SubReport(QString name) : Element(std::move(name)), m_report(std::make_unique<Report>()) {}
SubReport::~SubReport() = default;

Report::Report() = default;
Report::~Report() = default;

Group *Report::addGroup(const QString &name, const QString &breakField)
{
    m_groups.push_back(std::make_unique<Group>(name));
    m_groups.back()->breakField = breakField;
    return m_groups.back().get();
}

Group *Report::group(const QString &name) const
{
    for (const auto &g : m_groups)
        if (g->name() == name)
            return g.get();
    return nullptr;
}

static Element *findIn(const ElementContainer &c, const QString &name)
{
    for (const auto &e : c.elements()) {
        if (e->name() == name)
            return e.get();
        if (e->kind() == ElementKind::Region)
            if (Element *found = findIn(static_cast<const Region &>(*e), name))
                return found;
    }
    return nullptr;
}

Element *Report::element(const QString &name) const
{
    for (const Band *b : {&title, &pageHeader, &detail, &summary, &pageFooter})
        if (Element *e = findIn(*b, name))
            return e;
    for (const auto &g : m_groups) {
        if (Element *e = findIn(g->header, name))
            return e;
        if (Element *e = findIn(g->footer, name))
            return e;
    }
    return nullptr;
}

void Report::throwMissing(const QString &name)
{
    throw std::invalid_argument("report element not found: " + name.toStdString());
}

QVariant Report::value(const QString &field) const
{
    return value(m_currentRow, field);
}

QVariant Report::value(int row, const QString &field) const
{
    if (!source || row < 0)
        return {};
    const int index = source->fieldIndex(field);
    return index < 0 ? QVariant() : source->value(row, index);
}

void Report::setCurrentRow(int row)
{
    m_currentRow = row;
    if (source && row >= 0)
        source->setCurrentRow(row);
}

} // namespace engine
