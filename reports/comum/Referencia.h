#pragma once
// A typed handle on one element of a built report definition. It is resolved
// by name once, while the definition is built, so a wrong name or type fails
// there (std::invalid_argument naming it) and never when a page prints.

#include "ReportDefinition.h"

#include <array>

namespace relatorios {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const engine::Report &report, const QString &nome) : m_elemento(&report.get<T>(nome)) {}
    T *operator->() const { return m_elemento; }
    T &operator*() const { return *m_elemento; }
    explicit operator bool() const { return m_elemento != nullptr; }

private:
    T *m_elemento = nullptr;
};

// Several elements resolved at once, in the order of their names.
template <class T, size_t N>
std::array<T *, N> resolve(const engine::Report &report, const char *const (&nomes)[N])
{
    std::array<T *, N> r{};
    for (size_t i = 0; i < N; ++i)
        r[i] = &report.get<T>(QString::fromLatin1(nomes[i]));
    return r;
}

} // namespace relatorios
