#include "module/TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {

std::unique_ptr<QTranslator> &traducao()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}

// A standard button's text that every translation of Qt carries.
bool textosDoQtJaTraduzidos()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel");
}

} // namespace

void CarregaTraducoesQt()
{
    if (traducao() || !QCoreApplication::instance() || textosDoQtJaTraduzidos())
        return;
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    if (QCoreApplication::installTranslator(t.get()))
        traducao() = std::move(t);
}

void LiberaTraducoesQt()
{
    if (!traducao())
        return;
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(traducao().get());
    traducao().reset();
}
